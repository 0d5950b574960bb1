#include "support/TestMain.h"

#include "platform/foundation/InMemoryKeychain.h"
#include "platform/foundation/SecretServiceKeychain.h"

#include <QDirIterator>

namespace {
QStringList logLines;
void recordLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    logLines << message;
}

// Files under `root` whose bytes hold `needle` in UTF-8 or UTF-16.
QStringList filesContaining(const QString &root, const QString &needle)
{
    QStringList found;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        const QByteArray utf16(reinterpret_cast<const char *>(needle.utf16()), needle.size() * 2);
        if (bytes.contains(needle.toUtf8()) || bytes.contains(utf16))
            found << file.fileName();
    }
    return found;
}
} // namespace

class TestKeychain : public QObject
{
    Q_OBJECT
private slots:
    void inMemoryReplacesReadsAndDeletes()
    {
        InMemoryKeychain keychain;
        QCOMPARE(keychain.password("zovmarket", "mobile").status, Keychain::Status::NotFound);
        QVERIFY(keychain.setPassword("zovmarket", "mobile", "13800000000").ok());
        QVERIFY(keychain.setPassword("zovmarket", "mobile", "密码 ✓").ok());
        QVERIFY(keychain.setPassword("other", "mobile", "x").ok());
        QCOMPARE(keychain.count(), 2);
        const Keychain::PasswordResult read = keychain.password("zovmarket", "mobile");
        QVERIFY(read.ok());
        QCOMPARE(read.password, QStringLiteral("密码 ✓"));

        QVERIFY(keychain.deletePassword("zovmarket", "mobile").ok());
        QCOMPARE(keychain.password("zovmarket", "mobile").status, Keychain::Status::NotFound);
        QCOMPARE(keychain.deletePassword("zovmarket", "mobile").status, Keychain::Status::NotFound);
        QCOMPARE(keychain.password("other", "mobile").password, QStringLiteral("x"));
    }

    void inMemoryCanPlayAMachineWithoutKeychain()
    {
        InMemoryKeychain keychain;
        keychain.setPassword("s", "a", "kept");
        keychain.setAvailable(false);
        QCOMPARE(keychain.setPassword("s", "a", "new").status, Keychain::Status::NoKeychain);
        QCOMPARE(keychain.password("s", "a").status, Keychain::Status::NoKeychain);
        QCOMPARE(keychain.deletePassword("s", "a").status, Keychain::Status::NoKeychain);
        keychain.setAvailable(true);
        QCOMPARE(keychain.password("s", "a").password, QStringLiteral("kept"));
    }

    void sharedCanBeSwapped()
    {
        auto memory = std::make_unique<InMemoryKeychain>();
        InMemoryKeychain *installed = memory.get();
        Keychain::setShared(std::move(memory));
        QCOMPARE(&Keychain::shared(), static_cast<Keychain *>(installed));
        Keychain::shared().setPassword("s", "a", "v");
        QCOMPARE(installed->count(), 1);
        Keychain::setShared(nullptr);
        QVERIFY(dynamic_cast<SecretServiceKeychain *>(&Keychain::shared()));
    }

    void secretServiceWithoutASessionBusSaysNoKeychainAndKeepsNothing()
    {
        // This process has no session bus of its own; make sure none is inherited either.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qunsetenv("DISPLAY");
        const QString secret = QStringLiteral("s3cret-%1").arg(QDateTime::currentMSecsSinceEpoch());
        SecretServiceKeychain keychain;
        logLines.clear();
        QtMessageHandler previous = qInstallMessageHandler(recordLog);

        // "No keychain" (not a timed-out call) is the proof that it answered at once rather than
        // waiting on a bus; a hang would run into the test's time limit.
        const Keychain::Result written = keychain.setPassword("zovmarket", "password", secret);
        const Keychain::PasswordResult read = keychain.password("zovmarket", "password");
        const Keychain::Result deleted = keychain.deletePassword("zovmarket", "password");
        qInstallMessageHandler(previous);

        QCOMPARE(written.status, Keychain::Status::NoKeychain);
        QCOMPARE(read.status, Keychain::Status::NoKeychain);
        QCOMPARE(deleted.status, Keychain::Status::NoKeychain);
        QVERIFY(read.password.isEmpty());

        QVERIFY(!written.errorString.contains(secret));
        for (const QString &line : std::as_const(logLines))
            QVERIFY2(!line.contains(secret), qPrintable(line));
        for (const char *folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            QCOMPARE(filesContaining(qEnvironmentVariable(folder), secret), QStringList());
        QCOMPARE(filesContaining(QDir::currentPath(), secret), QStringList());
    }
};

ZOV_TEST_MAIN(TestKeychain)
#include "tst_Keychain.moc"
