#include "support/TestMain.h"

#include "support/BadShapes.h"
#include "OkWhateverItsMsg.h"
#include "support/FakeShopServer.h"
#include "support/ScreenFixture.h"

#include "account/CodeCountdown.h"
#include "account/FindPassWordViewController.h"
#include "app/AppDelegate.h"
#include "app/ScreenTable.h"
#include "core/AppConfig.h"
#include "core/Config.h"
#include "core/MemberSession.h"
#include "core/ScreenRoutes.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/InMemoryKeychain.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"

#include <QLineEdit>
#include <QPushButton>

#include <memory>

using namespace TestSupport;

namespace {
const QString kTel = QStringLiteral("13800138000");

// Answers come in the order the keychain was asked: once a question asked now is answered, so
// is every one asked before, and what those answers wrote is stored.
bool keychainAnswered()
{
    bool answered = false;
    Keychain::shared().password("probe", "probe", nullptr, [&answered](const Keychain::PasswordResult &) { answered = true; });
    return QTest::qWaitFor([&answered] { return answered; }, TestSupport::waitMs);
}

QString stored(const QString &account)
{
    // The test's in-memory keychain, read as it stands.
    return static_cast<InMemoryKeychain &>(Keychain::shared()).item(MemberSession::keychainService, account).value_or(QString());
}

void fill(FindPassWordViewController *screen, const QString &tel, const QString &code, const QString &password)
{
    screen->phoneField()->setText(tel);
    screen->checkCodeField()->setText(code);
    screen->newPassWordField()->setText(password);
}

void tap(QPushButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}
} // namespace

class TestFindPassWordViewController : public QObject
{
    Q_OBJECT

    FakeShopServer server;
    ScreenFixture screens;
    InMemoryKeychain *keychain = nullptr;

    FindPassWordViewController *open(int type)
    {
        screens.open();
        auto *screen = new FindPassWordViewController;
        screen->setPassWordType(type);
        return screens.push(screen);
    }

    bool isOnTop(ViewController *screen) const { return screens.nav()->topViewController() == screen; }

    // A member signed in with the password, the session running out within the re-login window.
    static void signIn()
    {
        Config &config = Config::currentConfig();
        config.setToken(QStringLiteral("member-token"));
        config.setLoginType(MemberSession::PasswordSession);
        config.setTokenValidity(Clock::now() + 100);
    }

    static void signOut()
    {
        Config &config = Config::currentConfig();
        config.setToken(QString());
        config.setLoginType(MemberSession::NoSession);
        config.setTokenValidity(0);
    }

    // The application's re-logins after the member left the screen: a launch's first answer of
    // the network, then an activation with the network three hours later, past every window.
    // False when a re-login did not end in time; each ends after its keychain answer or its reply.
    [[nodiscard]] bool reLogins(FakeClock &clock)
    {
        AppDelegate delegate;
        int asked = 0;
        int over = 0;
        // The delegate's own re-login, told when it is over.
        delegate.setLoginHandler([&delegate, &asked, &over] {
            ++asked;
            MemberSession::autoLogin(&delegate, [&over](bool) { ++over; });
        });
        delegate.monitoringNetwork();
        if (!QTest::qWaitFor([&] { return asked == 1 && over == 1; }, TestSupport::waitMs))
            return false;
        Application::shared().setState(Application::State::Background);
        clock.advance(3 * 3600);
        Application::shared().setState(Application::State::Active);
        return QTest::qWaitFor([&] { return over == asked; }, TestSupport::waitMs);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(serveShop(server));
        ScreenTable::defineAll();
    }

    void init()
    {
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        auto memory = std::make_unique<InMemoryKeychain>();
        keychain = memory.get();
        Keychain::setShared(std::move(memory));
        QVERIFY(freshRecord(server));
        server.setJson("/verify", "短信已发送");
        server.setJson("/user/reset", "重置成功");
        server.setJson("/member/password", "修改成功");
        server.setJson("/user/login", QJsonObject{{"token", "renewed"}, {"nickname", "n"}, {"expire", 86400}});
        signOut();
    }

    void cleanup()
    {
        signOut();
        screens.close();
        Keychain::setShared(nullptr);
        keychain = nullptr;
    }

    void modes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("forget");
        QTest::newRow("reset") << 0 << "找回密码" << false;
        QTest::newRow("change") << 1 << "修改密码" << true;
    }
    void modes()
    {
        QFETCH(int, type);
        QFETCH(QString, title);
        QFETCH(bool, forget);
        FindPassWordViewController *screen = open(type);
        QCOMPARE(screen->title(), title);
        QCOMPARE(screen->forgetButton() != nullptr, forget);
        if (forget) {
            QVERIFY(screen->forgetButton()->isVisible());
            QCOMPARE(screen->forgetButton()->geometry().bottom() + 1, screen->saveButton()->y());
            QCOMPARE(screen->forgetButton()->text(), QString("忘记密码？"));
        }
        QCOMPARE(screen->newPassWordField()->echoMode(), QLineEdit::Password);
        QCOMPARE(screen->codeButton()->text(), QString("获取验证码"));
        QVERIFY(screen->codeButton()->isEnabled());
        // The return key walks down the form.
        screen->phoneField()->setFocus();
        QTest::keyClick(screen->phoneField(), Qt::Key_Return);
        // Offscreen no window is active: the focus is where the window will give it.
        QWidget *top = screen->view()->window();
        QCOMPARE(top->focusWidget(), screen->checkCodeField());
        QTest::keyClick(screen->checkCodeField(), Qt::Key_Return);
        QCOMPARE(top->focusWidget(), screen->newPassWordField());
        QTest::keyClick(screen->newPassWordField(), Qt::Key_Return);
        QVERIFY(top->focusWidget() != screen->newPassWordField());
    }

    void codeRequest_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("sentType");
        QTest::newRow("reset") << 0 << "reset";
        QTest::newRow("change") << 1 << "password";
    }
    void codeRequest()
    {
        QFETCH(int, type);
        QFETCH(QString, sentType);
        FakeClock clock;
        FindPassWordViewController *screen = open(type);
        screen->phoneField()->setText(kTel);
        tap(screen->codeButton());
        QVERIFY(screen->HUD() && screen->HUD()->isShowing());
        QVERIFY(server.waitForRequest("/verify"));
        ZOV_TRY_VERIFY(screen->countdown()->isRunning());
        const RecordedRequest sent = server.lastRequest("/verify");
        QCOMPARE(sent.query.value("tel"), kTel);
        QCOMPARE(sent.query.value("type"), sentType);
        QCOMPARE(screen->codeButton()->text(), QString("90秒后获取"));
        QVERIFY(!screen->codeButton()->isEnabled());
        QVERIFY(!screen->HUD()->isShowing());
        QVERIFY(toastText(screen).isEmpty());
    }

    // What the server answers to a code request or a save that it does not accept, and the bad
    // answers of a shop server: each is told (its text, a fallback, or the failure text), what
    // the member typed stays, the stored password stays, and the button works again.
    void notAccepted_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("toast");
        const QString fallback = "操作失败，请稍后再试";
        const QString failure = "网络或数据错误！";
        for (int type : {0, 1}) {
            const QString save = type == 1 ? "/member/password" : "/user/reset";
            const QString mode = type == 1 ? "change" : "reset";
            const auto row = [&mode](const char *name) { return (mode + ", " + name).toUtf8(); };
            QTest::newRow(row("code refused")) << FakeReply::envelope("该手机号未注册", "error") << type << "/verify"
                                               << "该手机号未注册";
            QTest::newRow(row("code refused, blank reason")) << FakeReply::envelope(" ", "error") << type << "/verify"
                                                             << fallback;
            QTest::newRow(row("code, not an envelope")) << FakeReply::json(QJsonArray{1, 2}) << type << "/verify"
                                                        << failure;
            QTest::newRow(row("save refused")) << FakeReply::envelope("验证码错误", "error") << type << save
                                               << "验证码错误";
            for (const QString &path : {QStringLiteral("/verify"), save}) {
                const QString screen = mode + (path == "/verify" ? ", code" : ", save");
                // An "ok" is done whatever its "msg" holds: only the shapes that are no "ok" fail.
                for (const BadShape &shape : badShapes(QJsonObject{{"id", 1}}, QJsonValue("ok"))) {
                    if (QByteArray(shape.name).startsWith("ok,"))
                        continue;
                    QTest::newRow((screen + ": " + shape.name).toUtf8().constData())
                        << shape.reply << type << path << (shape.refusal ? fallback : failure);
                }
                // A refusal's number is no text for the member.
                QTest::newRow((screen + ": refused, a number").toUtf8().constData())
                    << FakeReply::envelope(500, "error") << type << path << fallback;
            }
        }
    }
    void notAccepted()
    {
        QFETCH(FakeReply, reply);
        QFETCH(int, type);
        QFETCH(QString, path);
        QFETCH(QString, toast);
        const ShortTimeout shortTimeout(reply);
        server.setReply(path, reply);
        keychain->setPassword(MemberSession::keychainService, MemberSession::mobileAccount, kTel);
        keychain->setPassword(MemberSession::keychainService, MemberSession::passwordAccount, "old-pass");
        FindPassWordViewController *screen = open(type);
        fill(screen, kTel, "123456", "new-pass");
        QPushButton *button = path == "/verify" ? screen->codeButton() : screen->saveButton();
        tap(button);
        QVERIFY(server.waitForRequest(path));
        ZOV_TRY_COMPARE(toastText(screen), toast);
        QVERIFY(!screen->HUD()->isShowing());
        QVERIFY(isOnTop(screen));
        QCOMPARE(screen->phoneField()->text(), kTel);
        QCOMPARE(screen->checkCodeField()->text(), QString("123456"));
        QCOMPARE(screen->newPassWordField()->text(), QString("new-pass"));
        QVERIFY(!screen->countdown()->isRunning());
        QVERIFY(screen->codeButton()->isEnabled());
        QVERIFY(keychainAnswered());
        QCOMPARE(stored(MemberSession::passwordAccount), QString("old-pass"));
        // The button works again: a second tap asks again.
        tap(button);
        QVERIFY(server.waitForRequest(path, TestSupport::waitMs, 2));
    }

    // A failed request says so in the words of the network's state when it fails.
    void failedWithTheNetworkGone()
    {
        server.setReply("/user/reset", FakeReply::dropped().withDelay(200));
        FindPassWordViewController *screen = open(0);
        fill(screen, kTel, "123456", "new-pass");
        tap(screen->saveButton());
        QVERIFY(server.waitForRequest("/user/reset"));
        Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        ZOV_TRY_COMPARE(toastText(screen), QString("当前网络不可用，请检测网络设置"));
        QVERIFY(isOnTop(screen));
        QCOMPARE(screen->newPassWordField()->text(), QString("new-pass"));
    }

    // Checks of the form, in their order; a failing one sends nothing.
    void checks_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("tel");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("toast");
        const QString offline = "当前网络不可用，请检测网络设置";
        QTest::newRow("code, offline") << false << kTel << "" << "" << false << offline;
        QTest::newRow("code, 10 digits") << true << "1380013800" << "" << "" << false << "手机号只能为11位数字";
        QTest::newRow("code, empty") << true << "" << "" << "" << false << "手机号只能为11位数字";
        QTest::newRow("code, 11 but no mobile") << true << "12345678901" << "" << "" << false << "手机号有误";
        QTest::newRow("code, 11 with a space") << true << "1380013800 " << "" << "" << false << "手机号有误";
        QTest::newRow("save, offline before all") << false << "" << "" << "" << true << offline;
        QTest::newRow("save, bad telephone") << true << "138001380001" << "1" << "p" << true << "手机号只能为11位数字";
        QTest::newRow("save, no code") << true << kTel << "" << "any" << true << "请输入验证码";
        QTest::newRow("save, no password") << true << kTel << "123456" << "" << true << "请输入新密码";
    }
    void checks()
    {
        QFETCH(bool, online);
        QFETCH(QString, tel);
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(bool, save);
        QFETCH(QString, toast);
        Reachability::shared().setStatusForTesting(online ? Reachability::ReachableViaWiFi
                                                          : Reachability::NotReachable);
        FindPassWordViewController *screen = open(1);
        fill(screen, tel, code, password);
        tap(save ? screen->saveButton() : screen->codeButton());
        QCOMPARE(toastText(screen), toast);
        QVERIFY(roundTrip(server));
        QCOMPARE(server.requestCount(), 1); // the marker alone
        QVERIFY(isOnTop(screen));
    }

    // A save the server accepts closes the screen. The screen signs nobody in: the stored
    // password follows only a signed-in member whose keychain telephone is this one, so the
    // silent re-login goes on working; signed out (the telephone kept for the sign-in form, the
    // password gone with the sign-out) nothing is written, and no later re-login signs in.
    void saved_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("keychainTel");
        QTest::addColumn<QString>("keychainPassword");
        QTest::addColumn<QString>("expectedPassword");
        const QString other = "13900139000";
        QTest::newRow("reset, signed in, same telephone") << 0 << true << kTel << "old-pass" << "new-pass";
        QTest::newRow("reset, signed in, other telephone") << 0 << true << other << "old-pass" << "old-pass";
        QTest::newRow("reset, signed in, nothing stored") << 0 << true << "" << "" << "";
        QTest::newRow("reset, signed out, the telephone kept") << 0 << false << kTel << "" << "";
        QTest::newRow("reset, signed out, another telephone kept") << 0 << false << other << "" << "";
        QTest::newRow("reset, signed out, nothing stored") << 0 << false << "" << "" << "";
        QTest::newRow("reset, signed out, a pair left whole") << 0 << false << kTel << "old-pass" << "old-pass";
        QTest::newRow("change, signed in, same telephone") << 1 << true << kTel << "old-pass" << "new-pass";
        QTest::newRow("change, signed in, other telephone") << 1 << true << other << "old-pass" << "old-pass";
        QTest::newRow("change, signed in, the telephone kept alone") << 1 << true << kTel << "" << "new-pass";
    }
    void saved()
    {
        QFETCH(int, type);
        QFETCH(bool, signedIn);
        QFETCH(QString, keychainTel);
        QFETCH(QString, keychainPassword);
        QFETCH(QString, expectedPassword);
        FakeClock clock;
        if (signedIn)
            signIn();
        if (!keychainTel.isEmpty())
            keychain->setPassword(MemberSession::keychainService, MemberSession::mobileAccount, keychainTel);
        if (!keychainPassword.isEmpty())
            keychain->setPassword(MemberSession::keychainService, MemberSession::passwordAccount, keychainPassword);
        FindPassWordViewController *screen = open(type);
        QPointer<FindPassWordViewController> alive(screen);
        fill(screen, kTel, "123456", "new-pass");
        tap(screen->saveButton());
        const QString path = type == 1 ? "/member/password" : "/user/reset";
        QVERIFY(server.waitForRequest(path));
        const RecordedRequest sent = server.lastRequest(path);
        QCOMPARE(sent.query, (QMap<QString, QString>{{"tel", kTel}, {"verify", "123456"}, {"password", "new-pass"}}));
        ZOV_TRY_VERIFY(!isOnTop(screen) || alive.isNull());
        settle();
        QVERIFY(alive.isNull());
        QVERIFY(keychainAnswered());
        QCOMPARE(stored(MemberSession::mobileAccount), keychainTel);
        QCOMPARE(stored(MemberSession::passwordAccount), expectedPassword);
        QCOMPARE(server.requestCount(), 1); // nothing follows the save
        QCOMPARE(AppConfig::isLogin(), signedIn);

        // Only a signed-in member with the whole pair is signed in again, with what is stored.
        QVERIFY(reLogins(clock));
        const bool pair = !keychainTel.isEmpty() && !expectedPassword.isEmpty();
        if (!signedIn || !pair) {
            QCOMPARE(server.requestCount("/user/login"), 0);
            QCOMPARE(AppConfig::isLogin(), signedIn);
            return;
        }
        QCOMPARE(server.requestCount("/user/login"), 2);
        const RecordedRequest reLogin = server.lastRequest("/user/login");
        QCOMPARE(reLogin.query.value("username"), keychainTel);
        QCOMPARE(reLogin.query.value("password"), expectedPassword);
        QCOMPARE(Config::currentConfig().token(), QString("renewed"));
    }

    // "/verify", "/user/reset" and "/member/password" bring nothing back: any "ok" is done. A code
    // starts the countdown; a save closes the screen, and gives a signed-in member's keychain the
    // new password, so the next silent sign-in goes on working.
    void anOkIsDoneWhateverItsMsg_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("path");
        QTest::addColumn<FakeReply>("reply");
        const auto oks = okWhateverItsMsg();
        for (int type : {0, 1}) {
            const QString mode = type == 1 ? "change" : "reset";
            const QStringList paths{"/verify", type == 1 ? "/member/password" : "/user/reset"};
            for (const QString &path : paths)
                for (const auto &[shape, reply] : oks)
                    QTest::newRow((mode + ", " + path + ", msg " + shape).toUtf8().constData())
                        << type << path << reply;
        }
    }
    void anOkIsDoneWhateverItsMsg()
    {
        QFETCH(int, type);
        QFETCH(QString, path);
        QFETCH(FakeReply, reply);
        server.setReply(path, reply);
        keychain->setPassword(MemberSession::keychainService, MemberSession::mobileAccount, kTel);
        keychain->setPassword(MemberSession::keychainService, MemberSession::passwordAccount, "old-pass");
        FakeClock clock;
        signIn();
        FindPassWordViewController *screen = open(type);
        QPointer<FindPassWordViewController> alive(screen);
        fill(screen, kTel, "123456", "new-pass");
        if (path == "/verify") {
            tap(screen->codeButton());
            QVERIFY(server.waitForAnswer(path));
            ZOV_TRY_VERIFY(screen->countdown()->isRunning());
            QCOMPARE(screen->codeButton()->text(), QString("90秒后获取"));
            QCOMPARE(toastText(screen), QString());
            return;
        }
        tap(screen->saveButton());
        QVERIFY(server.waitForAnswer(path));
        ZOV_TRY_VERIFY(alive.isNull() || !isOnTop(screen));
        QVERIFY(keychainAnswered());
        QCOMPARE(stored(MemberSession::mobileAccount), kTel);
        QCOMPARE(stored(MemberSession::passwordAccount), QString("new-pass"));
    }

    void aTapWhileAskingSendsNothingMore_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("code") << "/verify";
        QTest::newRow("save") << "/user/reset";
    }
    void aTapWhileAskingSendsNothingMore()
    {
        QFETCH(QString, path);
        server.setReply(path, FakeReply::envelope("稍等", "error").withDelay(300));
        FindPassWordViewController *screen = open(0);
        fill(screen, kTel, "123456", "new-pass");
        QPushButton *button = path == "/verify" ? screen->codeButton() : screen->saveButton();
        tap(button);
        tap(button);
        tap(button);
        QVERIFY(server.waitForAnswer(path));
        QVERIFY(roundTrip(server));
        QCOMPARE(server.requestCount(path), 1);
    }

    // The seconds shown are the end minus now at each tick, rounded up: a late or missed tick
    // shows the true time left, and the button comes back after 90 seconds whatever the ticks did.
    void countdownFollowsTheClock()
    {
        FakeClock clock;
        QPushButton button;
        CodeCountdown countdown(CodeCountdown::makeButton(&button), nullptr);
        countdown.start();
        QPushButton *b = countdown.button();
        QCOMPARE(b->text(), QString("90秒后获取"));
        QVERIFY(!b->isEnabled());
        QVERIFY(countdown.isRunning());

        clock.advance(1.004); // a tick a little late
        countdown.tick();
        QCOMPARE(b->text(), QString("89秒后获取"));
        clock.advance(1.990); // a tick a little early, after a skipped one
        countdown.tick();
        QCOMPARE(b->text(), QString("88秒后获取"));
        clock.advance(86.006);
        countdown.tick();
        QCOMPARE(b->text(), QString("1秒后获取"));
        QVERIFY(!b->isEnabled());
        clock.advance(1.0);
        countdown.tick();
        QCOMPARE(b->text(), QString("重新获取"));
        QVERIFY(b->isEnabled());
        QVERIFY(!countdown.isRunning());

        // A clock far ahead (the machine slept) ends it at the first tick.
        countdown.start();
        clock.advance(500);
        countdown.tick();
        QCOMPARE(b->text(), QString("重新获取"));
        QVERIFY(!countdown.isRunning());
        // A clock set back cannot show more than the full count.
        countdown.start();
        clock.advance(-500);
        countdown.tick();
        QCOMPARE(b->text(), QString("90秒后获取"));
    }

    // "忘记密码？" opens a reset over the change; the change's countdown, cut off, is ready again
    // when the member comes back, and after the reset the member is back on the change screen.
    void forgetOpensAResetOnTop()
    {
        FakeClock clock;
        FindPassWordViewController *change = open(1);
        change->phoneField()->setText(kTel);
        tap(change->codeButton());
        ZOV_TRY_VERIFY(change->countdown()->isRunning());

        tap(change->forgetButton());
        auto *reset = qobject_cast<FindPassWordViewController *>(screens.nav()->topViewController());
        QVERIFY(reset && reset != change);
        QCOMPARE(reset->passWordType(), 0);
        QVERIFY(!change->countdown()->isRunning());

        fill(reset, kTel, "123456", "new-pass");
        tap(reset->saveButton());
        QVERIFY(server.waitForRequest("/user/reset"));
        ZOV_TRY_COMPARE(screens.nav()->topViewController(), change);
        QCOMPARE(change->codeButton()->text(), QString("重新获取"));
        QVERIFY(change->codeButton()->isEnabled());
    }

    void routeMakesTheScreen_data()
    {
        QTest::addColumn<QVariantMap>("inputs");
        QTest::addColumn<int>("type"); // -1: the route turns the inputs down
        QTest::newRow("change") << QVariantMap{{"passWordType", 1}} << 1;
        QTest::newRow("reset as text") << QVariantMap{{"passWordType", "0"}} << 0;
        QTest::newRow("by type") << QVariantMap{{"type", 1}} << 1;
        QTest::newRow("none") << QVariantMap{} << 0;
        QTest::newRow("unknown number") << QVariantMap{{"passWordType", 7}} << 0;
        QTest::newRow("not a number") << QVariantMap{{"passWordType", "x"}} << -1;
    }
    void routeMakesTheScreen()
    {
        QFETCH(QVariantMap, inputs);
        QFETCH(int, type);
        std::unique_ptr<ViewController> made(ScreenRoutes::make(ScreenRoutes::FindPassWord, inputs));
        auto *screen = qobject_cast<FindPassWordViewController *>(made.get());
        if (type < 0) {
            QVERIFY(!made);
            return;
        }
        QVERIFY(screen);
        QCOMPARE(screen->passWordType(), type);
    }
};

ZOV_TEST_MAIN(TestFindPassWordViewController)
#include "tst_FindPassWordViewController.moc"
