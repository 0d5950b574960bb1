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
// One operation, waited for: its answer, or none when it never came.
template <typename R, typename Start>
std::optional<R> waitedFor(Start start)
{
    std::optional<R> answer;
    start([&answer](const R &r) { answer = r; });
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, TestSupport::waitMs))
        return std::nullopt;
    return answer;
}

std::optional<Keychain::Result> write(Keychain &keychain, const QString &service, const QString &account,
                                      const QString &secret)
{
    return waitedFor<Keychain::Result>(
        [&](Keychain::Answer answer) { keychain.setPassword(service, account, secret, nullptr, std::move(answer)); });
}

std::optional<Keychain::PasswordResult> read(Keychain &keychain, const QString &service, const QString &account)
{
    return waitedFor<Keychain::PasswordResult>(
        [&](Keychain::PasswordAnswer answer) { keychain.password(service, account, nullptr, std::move(answer)); });
}

std::optional<Keychain::Result> remove(Keychain &keychain, const QString &service, const QString &account)
{
    return waitedFor<Keychain::Result>(
        [&](Keychain::Answer answer) { keychain.deletePassword(service, account, nullptr, std::move(answer)); });
}

Keychain::Status status(const std::optional<Keychain::Result> &answer)
{
    return answer ? answer->status : Keychain::Status::Error;
}
} // namespace

class TestKeychain : public QObject
{
    Q_OBJECT
private slots:
    void inMemoryReplacesReadsAndDeletes()
    {
        InMemoryKeychain keychain;
        QCOMPARE(status(read(keychain, "zovmarket", "mobile")), Keychain::Status::NotFound);
        QCOMPARE(status(write(keychain, "zovmarket", "mobile", "13800000000")), Keychain::Status::Ok);
        QCOMPARE(status(write(keychain, "zovmarket", "mobile", "密码 ✓")), Keychain::Status::Ok);
        QCOMPARE(status(write(keychain, "other", "mobile", "x")), Keychain::Status::Ok);
        QCOMPARE(keychain.count(), 2);
        const std::optional<Keychain::PasswordResult> got = read(keychain, "zovmarket", "mobile");
        QVERIFY(got && got->ok());
        QCOMPARE(got->password, QStringLiteral("密码 ✓"));

        QCOMPARE(status(remove(keychain, "zovmarket", "mobile")), Keychain::Status::Ok);
        QCOMPARE(status(read(keychain, "zovmarket", "mobile")), Keychain::Status::NotFound);
        QCOMPARE(status(remove(keychain, "zovmarket", "mobile")), Keychain::Status::NotFound);
        QCOMPARE(read(keychain, "other", "mobile")->password, QStringLiteral("x"));
    }

    void inMemoryCanPlayAMachineWithoutKeychain()
    {
        InMemoryKeychain keychain;
        keychain.setPassword("s", "a", "kept");
        keychain.setAvailable(false);
        QCOMPARE(status(write(keychain, "s", "a", "new")), Keychain::Status::NoKeychain);
        QCOMPARE(status(read(keychain, "s", "a")), Keychain::Status::NoKeychain);
        QCOMPARE(status(remove(keychain, "s", "a")), Keychain::Status::NoKeychain);
        keychain.setAvailable(true);
        QCOMPARE(read(keychain, "s", "a")->password, QStringLiteral("kept"));
    }

    // The caller's code never runs inside its own call: an answer given at once waits for the
    // event loop, from every keychain (the in-memory one, and the one without its module).
    void anAnswerNeverComesBeforeTheCallReturns_data()
    {
        QTest::addColumn<bool>("withoutModule");
        QTest::newRow("in memory") << false;
        QTest::newRow("no keychain module") << true;
    }
    void anAnswerNeverComesBeforeTheCallReturns()
    {
        QFETCH(bool, withoutModule);
        const auto restore = qScopeGuard([] {
            qunsetenv("ZOV_KEYCHAIN_MODULE");
            Keychain::setShared(nullptr);
        });
        if (withoutModule) {
            qputenv("ZOV_KEYCHAIN_MODULE", QDir::temp().filePath("nowhere/libzovkeychain.so").toUtf8());
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("passwords are not kept"));
            Keychain::setShared(nullptr);
        } else {
            Keychain::setShared(std::make_unique<InMemoryKeychain>());
        }
        Keychain &keychain = Keychain::shared();
        QStringList answers;
        keychain.setPassword("s", "a", "v", nullptr, [&answers](const Keychain::Result &) { answers << "set"; });
        keychain.password("s", "a", nullptr, [&answers](const Keychain::PasswordResult &) { answers << "read"; });
        keychain.deletePassword("s", "a", nullptr, [&answers](const Keychain::Result &) { answers << "delete"; });
        QVERIFY(answers.isEmpty());
        ZOV_TRY_COMPARE(answers, QStringList({"set", "read", "delete"}));
    }

    // A slow keychain: nothing is applied or answered while it is held; released, the operations
    // take effect and are answered in the order they were made. An answer for a context that went
    // meanwhile is dropped, the operation itself is not.
    void aSlowKeychainAnswersInOrderAndOnlyToContextsThatLive()
    {
        InMemoryKeychain keychain;
        keychain.setPassword("s", "a", "old");
        keychain.setHeld(true);
        auto screen = std::make_unique<QObject>();
        QObject stays;
        QStringList answers;
        keychain.setPassword("s", "a", "new", screen.get(), [&answers](const Keychain::Result &r) {
            answers << (r.ok() ? "screen: written" : "screen: failed");
        });
        keychain.password("s", "a", &stays, [&answers](const Keychain::PasswordResult &r) { answers << r.password; });
        keychain.deletePassword("s", "b", &stays, [&answers](const Keychain::Result &r) {
            answers << (r.status == Keychain::Status::NotFound ? "b: not found" : "b: ?");
        });
        QCOMPARE(keychain.pendingCount(), 3);
        QCOMPARE(keychain.item("s", "a"), std::optional<QString>("old"));
        QCoreApplication::processEvents();
        QVERIFY(answers.isEmpty());

        screen.reset(); // the screen that asked closes before the keychain answers
        keychain.setHeld(false);
        ZOV_TRY_COMPARE(answers, QStringList({"new", "b: not found"}));
        QCOMPARE(keychain.item("s", "a"), std::optional<QString>("new")); // the write is not lost
        QCOMPARE(keychain.pendingCount(), 0);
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
        const std::optional<Keychain::PasswordResult> got = read(Keychain::shared(), "s", "a");
        QVERIFY(got);
        QVERIFY(got->password.isEmpty());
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
        const std::optional<Keychain::Result> written = write(keychain, "zovmarket", "password", "secret-1");
        QCOMPARE(status(written), Keychain::Status::NoKeychain);
        QVERIFY2(written->errorString.contains(reason), qPrintable(written->errorString));
        const std::optional<Keychain::PasswordResult> got = read(keychain, "zovmarket", "password");
        QCOMPARE(status(got), Keychain::Status::NoKeychain);
        QVERIFY(got->password.isEmpty());
        QCOMPARE(status(remove(keychain, "zovmarket", "password")), Keychain::Status::NoKeychain);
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
        const std::optional<Keychain::Result> written = write(keychain, "zovmarket", "password", secret);
        const std::optional<Keychain::PasswordResult> got = read(keychain, "zovmarket", "password");
        const std::optional<Keychain::Result> deleted = remove(keychain, "zovmarket", "password");
        qInstallMessageHandler(previous);

        QCOMPARE(status(written), Keychain::Status::NoKeychain);
        QCOMPARE(status(got), Keychain::Status::NoKeychain);
        QCOMPARE(status(deleted), Keychain::Status::NoKeychain);
        QVERIFY(got->password.isEmpty());

        QVERIFY(!written->errorString.contains(secret));
        for (const QString &line : std::as_const(logLines))
            QVERIFY2(!line.contains(secret), qPrintable(line));
        for (const char *folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            QCOMPARE(filesContaining(qEnvironmentVariable(folder), secret, started), QStringList());
        QCOMPARE(filesContaining(QDir::currentPath(), secret, started), QStringList());
    }
};

ZOV_TEST_MAIN(TestKeychain)
#include "tst_Keychain.moc"
