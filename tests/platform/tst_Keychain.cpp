#include "support/TestMain.h"

#include "platform/foundation/InMemoryKeychain.h"

#include "BuildConfig.h"

#include <QDirIterator>
#include <QScopeGuard>

namespace {
QStringList logLines;
void recordLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    logLines << message;
}

// Files under `root` written since `since` whose bytes hold `needle` in UTF-8 or UTF-16. Older
// files cannot hold a secret made during the test, and reading them (the whole build tree, when
// the test runs in it) took most of a minute.
QStringList filesContaining(const QString &root, const QString &needle, const QDateTime &since)
{
    QStringList found;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (it.fileInfo().lastModified() < since)
            continue;
        QFile file(it.filePath());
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
        // The default again: the module's keychain, which knows nothing of the one installed.
        QVERIFY(&Keychain::shared() != static_cast<Keychain *>(installed));
        QVERIFY(Keychain::shared().password("s", "a").password.isEmpty());
    }

    // Without its module the keychain keeps nothing and every call says why.
    void aKeychainModuleThatCannotLoadKeepsNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QDir::temp().filePath("nowhere/libzovkeychain.so") << "is not at";
        QTest::newRow("another module") << QString::fromUtf8(BuildConfig::networkModulePath) << "is not the keychain module";
    }
    void aKeychainModuleThatCannotLoadKeepsNothing()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        qputenv("ZOV_KEYCHAIN_MODULE", path.toUtf8());
        const auto restore = qScopeGuard([] {
            qunsetenv("ZOV_KEYCHAIN_MODULE");
            Keychain::setShared(nullptr);
        });
        Keychain::setShared(nullptr);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(reason) + ".*passwords are not kept"));
        Keychain &keychain = Keychain::shared();
        const Keychain::Result written = keychain.setPassword("zovmarket", "password", "secret-1");
        QCOMPARE(written.status, Keychain::Status::NoKeychain);
        QVERIFY2(written.errorString.contains(reason), qPrintable(written.errorString));
        const Keychain::PasswordResult read = keychain.password("zovmarket", "password");
        QCOMPARE(read.status, Keychain::Status::NoKeychain);
        QVERIFY(read.password.isEmpty());
        QCOMPARE(keychain.deletePassword("zovmarket", "password").status, Keychain::Status::NoKeychain);
    }

    void secretServiceWithoutASessionBusSaysNoKeychainAndKeepsNothing()
    {
        // This process has no session bus of its own; make sure none is inherited either.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qunsetenv("DISPLAY");
        // File times may be kept in whole seconds.
        const QDateTime started = QDateTime::currentDateTime().addSecs(-2);
        const QString secret = QStringLiteral("s3cret-%1").arg(QDateTime::currentMSecsSinceEpoch());
        Keychain::setShared(nullptr);
        Keychain &keychain = Keychain::shared(); // the module's Secret Service keychain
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
            QCOMPARE(filesContaining(qEnvironmentVariable(folder), secret, started), QStringList());
        QCOMPARE(filesContaining(QDir::currentPath(), secret, started), QStringList());
    }
};

ZOV_TEST_MAIN(TestKeychain)
#include "tst_Keychain.moc"
