/*
 * Drives LoginViewController through a fake shop server, fake WeChat, Weibo and QQ clients, a fake
 * clock and an in-memory keychain. The tests cover its three modes (sign-in, registration and
 * telephone binding), the form checks, the verification-code countdown and what each server answer
 * leaves behind. init rebuilds all shared state before each test: routes that answer success, a
 * reachable network, a logged-out Config, a cart count of 3 and an empty keychain. cleanup tears
 * the screens down before the fakes they were built with. Each test calls open() to place the
 * screen on a navigation stack inside a tab bar and acts on its widgets or slots. It then waits on
 * the server's recorded requests and checks the toast, Config, UserCenter and the keychain.
 */
#include "support/BadShapes.h"
#include "OkWhateverItsMsg.h"
#include "support/FakeShopServer.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "account/LoginViewController.h"
#include "app/AppDelegate.h"
#include "app/HandBackSource.h"
#include "app/ScreenTable.h"
#include "core/AppConfig.h"
#include "core/Config.h"
#include "core/MainTabs.h"
#include "core/MemberSession.h"
#include "core/NotificationNames.h"
#include "support/PendingScreen.h"
#include "core/ScreenRoutes.h"
#include "core/ServerConfig.h"
#include "core/UserCenter.h"
#include "core/UserInfoDTO.h"
#include "member/MyViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/network/CookieStore.h"
#include "platform/foundation/InMemoryKeychain.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Reachability.h"
#include "platform/services/DesktopWeChatClient.h"
#include "platform/services/DesktopWeiboClient.h"
#include "platform/services/FakeQQClient.h"
#include "platform/services/FakeServices.h"
#include "platform/services/FakeWeChatClient.h"
#include "platform/services/FakeWeiboClient.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkCookie>
#include <QPushButton>
#include <QSettings>

#include <memory>

using namespace TestSupport;

namespace {
// The fake WeChat and Weibo clients are registered with this id and key in init. The hand-back
// tests build their response URLs from the same values, so the delegate takes those URLs as
// answers for this app.
const QString kWeChatAppId = QStringLiteral("wx1234567890abcdef");
const QString kWeiboAppKey = QStringLiteral("2045436852");
// An eleven-digit telephone that passes every phone check of the form. The password has ten
// characters, inside the 6 to 14 range that formChecks enforces.
const QString kPhone = QStringLiteral("13800138000");
const QString kPassword = QStringLiteral("secret-pw1");

// Body of a successful sign-in: a token, a nickname and an expiry in seconds. Third-party routes
// pass their own token, so a test can tell from Config which road signed in. passwordSignIn
// expects the validity to be the clock plus this 86400.
QJsonObject signInMsg(const QString &token = QStringLiteral("tok-1"))
{
    return {{"token", token}, {"nickname", "小明"}, {"expire", 86400}};
}
// Body of a profile answer. Its nested userprofile carries the nickname and the sex text that
// UserCenter's UserInfoDTO reads, and passwordSignIn expects that sex to come back as "male".
QJsonObject profileMsg()
{
    return {{"id", "20091"}, {"level", "1"}, {"userprofile", QJsonObject{{"nickname", "小明"}, {"sex", "男"}}}};
}

// Returns the item kept for one account under the session's service, or an empty string when
// nothing was written. An empty result is how tests assert that no pair was kept. The static_cast
// holds only because init installs an InMemoryKeychain as the shared one.
QString stored(const QString &account)
{
    // The test's in-memory keychain, read as it stands.
    return static_cast<InMemoryKeychain &>(Keychain::shared()).item(MemberSession::keychainService, account).value_or(QString());
}

// A root that records what the sign-in sends to the cart badge, as the application's root does.
class BadgeRoot : public TabBarController
{
public:
    // The badge callback appends every value it is sent, in order. passwordSignIn therefore
    // expects the list to be exactly {3}, the cart count set in init.
    BadgeRoot()
    {
        MainTabs::install(this, {{}, [this](const QVariant &value) { badges << value; }});
    }
    QList<QVariant> badges;
};

// Counts the posts of one notification while it lives.
struct PostCounter {
    // The observer is registered against this owner object, and the lambda holds this, so the
    // counter only counts while it exists. Tests create it before open() so that a post made
    // during sign-in is counted.
    QObject owner;
    int count = 0;
    explicit PostCounter(const char *name)
    {
        NotificationCenter::defaultCenter().addObserver(&owner, name, [this](const Notification &) { ++count; });
    }
};
} // namespace

// Each private slot is one Qt Test case. A slot ending in _data builds the rows that QFETCH reads
// in the slot of the same name without the suffix.
class TestLoginViewController : public QObject
{
    Q_OBJECT

    FakeShopServer server;
    // Closed in cleanup after the test window is destroyed.
    ScreenFixture screens;
    // Replaced in init by a fake clock that starts at 1700000000 seconds. The token validity and
    // countdown tests move time by hand with advance(), never by waiting.
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<FakeServices> fakes;
    // Borrowed pointer to the keychain that init installs as the shared one. It is only usable
    // between init and cleanup, because cleanup empties the shared slot.
    InMemoryKeychain *keychain = nullptr;
    // A tab bar over a navigation controller, as the member reaches the screen from a tab.
    std::unique_ptr<Window> tabWindow;
    // Set by the last call to open() and reassigned by every later call. closed() and the toast
    // checks read the stack through tabNav.
    BadgeRoot *tabs = nullptr;
    NavigationController *tabNav = nullptr;

    // Builds a new window, tab bar and navigation stack, then pushes a new LoginViewController in
    // the given mode without animation. It finishes the transition, so the screen is on top when
    // returned. A null root becomes a plain BaseViewController under the screen. That root is the
    // screen the toast-after-leaving tests read once the login screen has been popped.
    LoginViewController *open(int mode, ViewController *root = nullptr)
    {
        tabWindow = std::make_unique<Window>();
        tabs = new BadgeRoot;
        if (!root)
            root = new BaseViewController;
        tabNav = new NavigationController(root);
        tabs->setViewControllers({tabNav});
        tabWindow->setRootViewController(tabs);
        tabWindow->makeKeyAndVisible();
        auto *login = new LoginViewController;
        login->setLoginType(mode);
        tabNav->pushViewController(login, false);
        tabNav->finishTransition();
        return login;
    }

    // Fills the three fields shared by registration and binding exactly as given. Empty or
    // malformed values therefore reach the form checks unchanged.
    static void fillRegister(LoginViewController *login, const QString &phone, const QString &code,
                             const QString &password)
    {
        login->phoneField()->setText(phone);
        login->checkCodeField()->setText(code);
        login->registerPassWordFeild()->setText(password);
    }

    // The form of the mode, filled and sent: sign-in, registration or binding.
    static void submitForm(LoginViewController *login, int mode)
    {
        // Every mode other than SignIn takes the second branch: registerUser() serves both
        // Register and BindTelephone. That branch always sends the code 123456 with kPhone and
        // kPassword.
        if (mode == LoginViewController::SignIn) {
            login->userField()->setText(kPhone);
            login->passwordField()->setText(kPassword);
            login->login();
        } else {
            fillRegister(login, kPhone, "123456", kPassword);
            login->registerUser();
        }
    }

    // finishTransition runs first so that a pop started by leftButton or by a finished sign-in is
    // applied before the stack is read. Returns true once the screen is no longer on the stack.
    bool closed(LoginViewController *login) const
    {
        tabNav->finishTransition();
        return !tabNav->viewControllers().contains(login);
    }

    // Nothing of a session was written.
    static void verifySignedOut()
    {
        // A loginType of -1 is what Config holds after the AppConfig::logout in init. Any other
        // value means a session kind was written.
        QCOMPARE(Config::currentConfig().token(), QString());
        QCOMPARE(Config::currentConfig().loginType(), -1);
        QVERIFY(!UserCenter::defaultCenter().userInfoDTO());
        QCOMPARE(stored(MemberSession::passwordAccount), QString());
    }

private slots:
    // Runs once for the whole class: the fake shop server must start, and the screen table is
    // defined for every test that follows.
    void initTestCase()
    {
        QVERIFY(serveShop(server));
        ScreenTable::defineAll();
    }

    // Resets every piece of shared state the tests touch, so each test starts from the same point
    // whatever ran before it.
    void init()
    {
        // 375 by 667 is the default main size. panelWithAndWithoutWeChat overrides it with its own
        // width and height.
        Screen::setMainSize(QSize(375, 667));
        // Reachable by default. formChecks and signInNotAccepted switch the network off for their
        // offline rows.
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        // Every requestCount assertion in this class relies on the record starting fresh here.
        QVERIFY(freshRecord(server));
        clock = std::make_unique<FakeClock>(1700000000.0);
        fakes = std::make_unique<FakeServices>();
        fakes->weChat().registerApp(kWeChatAppId, QString());
        fakes->weibo().registerApp(kWeiboAppKey);
        // The fresh keychain is installed before AppConfig::logout runs, so logout and every later
        // step meet this test's empty store.
        auto store = std::make_unique<InMemoryKeychain>();
        keychain = store.get();
        Keychain::setShared(std::move(store));
        AppConfig::logout();
        Config::currentConfig().setDeviceToken(QString());
        // BadgeRoot is expected to receive this count of 3 after a password sign-in.
        Config::currentConfig().setCartGoodsCount(3);
        // Emptied so passwordSignIn can check that after sign-in the jar holds the token cookie
        // alone.
        CookieStore::shared().deleteAllCookies();
        // Every route answers success by default. A test that needs a refusal, a delay or a bad
        // shape replaces one route with setJson or setReply after init.
        server.setJson("/verify", "ok");
        server.setJson("/user/login", signInMsg());
        server.setJson("/user/reg", "ok");
        server.setJson("/member/bind/tel", "ok");
        server.setJson("/member/user", profileMsg());
        // Each third-party callback returns its own token: wx-tok, wb-tok or qq-tok.
        server.setJson("/third/weixin/callback", signInMsg("wx-tok"));
        server.setJson("/third/weibo/callback", signInMsg("wb-tok"));
        server.setJson("/third/qq/callback", signInMsg("qq-tok"));
        server.setJson("/devicetoken/add", "ok");
        // The marker route is answered so that roundTrip can complete. formChecks counts this
        // marker as the only request it expects to see.
        server.setJson(QString::fromLatin1(markerPath), "ok");
    }

    // The order matters. The window and screens go first, and settle lets their deferred deletions
    // run while the fakes, clock and keychain they were created with still exist. Only then are
    // those released and the shared keychain slot emptied.
    void cleanup()
    {
        tabWindow.reset();
        screens.close();
        settle();
        fakes.reset();
        clock.reset();
        Keychain::setShared(nullptr);
    }

    // ------------------------------------------------------------ the three modes

    void modes_data()
    {
        // Columns: the mode, the expected title, whether the sign-in/registration switch exists,
        // whether the sign-in form shows rather than the registration form, and the action
        // button's text.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("hasSwitch");
        QTest::addColumn<bool>("signInFormShown");
        QTest::addColumn<QString>("actionTitle");
        QTest::newRow("sign in") << 0 << "" << true << true << "注册";
        QTest::newRow("register") << 1 << "" << true << false << "注册";
        QTest::newRow("bind telephone") << 2 << "绑定手机号" << false << false << "绑定";
        // 7 matches no mode and must fall back to sign-in, with every column the same as in the
        // first row.
        QTest::newRow("unknown mode is sign in") << 7 << "" << true << true << "注册";
    }
    void modes()
    {
        QFETCH(int, mode);
        QFETCH(QString, title);
        QFETCH(bool, hasSwitch);
        QFETCH(bool, signInFormShown);
        QFETCH(QString, actionTitle);
        // The binding mode has neither the switch nor the third-party panel, so that row stops
        // after checking that the sign-in form is hidden too.
        LoginViewController *login = open(mode);
        QCOMPARE(login->title(), title);
        QCOMPARE(login->segmentedControl() != nullptr, hasSwitch);
        QCOMPARE(login->registerButton()->text(), actionTitle);
        QVERIFY(login->hidesBottomBarWhenPushed());
        // Exactly one of the two forms shows: registerView is visible precisely when the sign-in
        // form is not.
        QVERIFY(login->registerView()->isVisible() != signInFormShown);
        if (!hasSwitch) {
            QVERIFY(!login->loginView()->isVisible());
            QVERIFY2(!login->thirdLoginView()->isVisible(), "binding has no third-party panel");
            return;
        }
        QCOMPARE(login->loginView()->isVisible(), signInFormShown);
        // The switch's checked id equals the mode: 0 for sign-in, 1 for registration.
        QCOMPARE(login->segmentedControl()->checkedId(), signInFormShown ? 0 : 1);
        // The panel lives in the form on show.
        QWidget *shownForm = signInFormShown ? login->loginView() : login->registerView();
        // There is one panel widget, and it is reparented into whichever form shows rather than
        // duplicated in both.
        QCOMPARE(login->thirdLoginView()->parentWidget(), shownForm);
        QVERIFY(login->thirdLoginView()->isVisible());

        // The switch flips the form, the panel and the mode.
        const int other = signInFormShown ? 1 : 0;
        // Clicking the other button sets LoginType to that button's id. From sign-in (0), a click
        // on button 1 makes LoginType 1, hides the sign-in form and moves the panel into
        // registerView.
        QTest::mouseClick(login->segmentedControl()->button(other), Qt::LeftButton);
        QCOMPARE(login->LoginType(), other);
        QCOMPARE(login->loginView()->isVisible(), other == 0);
        QCOMPARE(login->thirdLoginView()->parentWidget(), other == 0 ? login->loginView() : login->registerView());
    }

    // Both password fields, the sign-in one and the registration one, mask their text.
    void passwordFieldsEchoAsPasswords()
    {
        LoginViewController *login = open(0);
        QCOMPARE(login->passwordField()->echoMode(), QLineEdit::Password);
        QCOMPARE(login->registerPassWordFeild()->echoMode(), QLineEdit::Password);
    }

    // Return walks the two sign-in fields and the three registration fields in order. On the last
    // field of each form it drops focus instead of wrapping back to the first.
    void returnKeyMovesThroughTheFields()
    {
        LoginViewController *login = open(0);
        // Focus only takes effect in an active window, so the test waits for activation before
        // checking hasFocus.
        login->view()->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(login->view()->window()));
        login->userField()->setFocus();
        QTest::keyClick(login->userField(), Qt::Key_Return);
        QVERIFY(login->passwordField()->hasFocus());
        // selectedTextField follows whichever field took focus.
        QCOMPARE(login->selectedTextField(), login->passwordField());
        QTest::keyClick(login->passwordField(), Qt::Key_Return);
        QVERIFY(!login->passwordField()->hasFocus());

        // segmentedAction(1) switches to the registration form directly, without a click on the
        // switch.
        login->segmentedAction(1);
        login->phoneField()->setFocus();
        QTest::keyClick(login->phoneField(), Qt::Key_Return);
        QVERIFY(login->checkCodeField()->hasFocus());
        QTest::keyClick(login->checkCodeField(), Qt::Key_Return);
        QVERIFY(login->registerPassWordFeild()->hasFocus());
        QTest::keyClick(login->registerPassWordFeild(), Qt::Key_Return);
        QVERIFY(!login->registerPassWordFeild()->hasFocus());
    }

    // The telephone kept under mobileAccount fills the account field. The comparison is retried
    // because the keychain read may answer after open() returns.
    void signInFormTakesTheKeptTelephone()
    {
        keychain->setPassword(MemberSession::keychainService, MemberSession::mobileAccount, kPhone);
        LoginViewController *login = open(0);
        ZOV_TRY_COMPARE(login->userField()->text(), kPhone);
    }

    // A slow keychain freezes nothing: the form is there at once, and the kept telephone comes
    // when the keychain answers, unless the member typed meanwhile or has left the screen.
    void keptTelephoneFromASlowKeychain_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("leave");
        QTest::newRow("answer comes") << "" << false;
        QTest::newRow("member typed first") << "13900139000" << false;
        QTest::newRow("screen closed first") << "" << true;
    }
    void keptTelephoneFromASlowKeychain()
    {
        QFETCH(QString, typed);
        QFETCH(bool, leave);
        keychain->setPassword(MemberSession::keychainService, MemberSession::mobileAccount, kPhone);
        keychain->setHeld(true);
        // The keychain is held, so open() must still return with the form visible, an empty
        // account field and exactly one pending read.
        LoginViewController *login = open(0);
        QPointer<LoginViewController> alive = login;
        QVERIFY(login->loginView()->isVisible());
        QCOMPARE(login->userField()->text(), QString());
        QCOMPARE(keychain->pendingCount(), 1);
        // An empty typed value leaves the field as the member found it, so in the first row the
        // kept telephone still fills it.
        login->userField()->setText(typed);
        // Leaving and settling destroys the controller before the read is answered; the QPointer
        // proves it is gone. The answer that arrives later must find no screen to write into.
        if (leave) {
            login->leftButton();
            QVERIFY(closed(login));
            settle();
            QVERIFY(alive.isNull());
        }
        // Releasing the hold answers the pending read, and processEvents lets that answer reach
        // the screen before the field is read.
        keychain->setHeld(false);
        QCoreApplication::processEvents();
        // A typed number wins over the kept one. The second row expects 13900139000 to stay, while
        // the first row expects kPhone from the keychain.
        if (!leave)
            QCOMPARE(login->userField()->text(), typed.isEmpty() ? kPhone : typed);
    }

    // Leaving the screen while the server works on a sign-in, a registration or a binding does
    // not undo what the server did: the session is recorded (and the keychain pair kept, by a
    // keychain that answers only after the screen is gone), and the member is told on the screen
    // now shown.
    void anAnswerCountsAfterLeavingTheScreen_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("leaveDuring");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("toast");
        QTest::newRow("sign-in, during the profile") << 0 << "/member/user" << "tok-1" << "登录成功";
        QTest::newRow("sign-in, during the sign-in") << 0 << "/user/login" << "tok-1" << "登录成功";
        QTest::newRow("registration") << 1 << "/user/reg" << "tok-1" << "登录成功";
        QTest::newRow("binding") << 2 << "/member/bind/tel" << "wx-session" << "绑定成功";
    }
    void anAnswerCountsAfterLeavingTheScreen()
    {
        QFETCH(int, mode);
        QFETCH(QString, leaveDuring);
        QFETCH(QString, token);
        QFETCH(QString, toast);
        // A binding needs a live third-party session to bind to, so a WeChat token and session
        // kind are set first. The binding row expects that same token at the end.
        if (mode == LoginViewController::BindTelephone) {
            Config::currentConfig().setToken("wx-session");
            Config::currentConfig().setLoginType(MemberSession::WeChatSession);
        }
        // The delayed route gets the same body it would send normally, so after the 300 ms delay
        // the flow continues exactly as a plain success.
        const QJsonValue answer = leaveDuring == "/member/user" ? QJsonValue(profileMsg())
                                  : leaveDuring == "/user/login" ? QJsonValue(signInMsg())
                                                                 : QJsonValue("ok");
        server.setReply(leaveDuring, FakeReply::envelope(answer).withDelay(300));
        PostCounter head(NotificationName::RefreshMyViewControlHead);
        LoginViewController *login = open(mode);
        QPointer<LoginViewController> alive = login;
        submitForm(login, mode);
        // Waiting for the request first makes sure the screen is left while the server is working
        // on it, not before anything was sent.
        QVERIFY(server.waitForRequest(leaveDuring));
        keychain->setHeld(true); // a slow keychain from here on
        login->leftButton();
        QVERIFY(closed(login));
        settle();
        QVERIFY(alive.isNull());

        // The last request of each flow: sign-in and registration end with the profile fetch,
        // binding with its own call.
        const QString last = mode == LoginViewController::BindTelephone ? "/member/bind/tel" : "/member/user";
        QVERIFY(server.waitForAnswer(last));
        // With the login screen popped, the root beneath it is on top, and the toast must appear
        // there.
        auto *root = qobject_cast<BaseViewController *>(tabNav->topViewController());
        QVERIFY(root);
        ZOV_TRY_COMPARE(toastText(root), toast);
        Config &config = Config::currentConfig();
        QCOMPARE(config.token(), token);
        // Sign-in and registration write a password session (type 0), a profile and one
        // head-refresh post. Binding leaves the WeChat session kind in place.
        if (mode != LoginViewController::BindTelephone) {
            QCOMPARE(config.loginType(), 0);
            QVERIFY(config.isLogin());
            QVERIFY(UserCenter::defaultCenter().userInfoDTO());
            QCOMPARE(head.count, 1);
        } else {
            QCOMPARE(config.loginType(), int(MemberSession::WeChatSession));
        }
        // The pair waits for the keychain, and is not lost when it answers.
        QCOMPARE(stored(MemberSession::passwordAccount), QString());
        // Releasing the hold applies the queued writes immediately. No events are processed before
        // the two reads that follow.
        keychain->setHeld(false);
        QCOMPARE(stored(MemberSession::mobileAccount), kPhone);
        QCOMPARE(stored(MemberSession::passwordAccount), kPassword);
    }

    // A binding is for the session it was sent in: when its "ok" comes after that session ended
    // (signed out, or signed in again by another road), the pair is nobody's and is not kept, so
    // no re-login signs anybody in with it.
    void aBindingForASessionThatEndedKeepsNoPair_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("signed out") << "";
        QTest::newRow("signed in again") << "other-session";
    }
    void aBindingForASessionThatEndedKeepsNoPair()
    {
        QFETCH(QString, meanwhile);
        Config::currentConfig().setToken("wx-session");
        Config::currentConfig().setLoginType(MemberSession::WeChatSession);
        server.setReply("/member/bind/tel", FakeReply::envelope("ok").withDelay(300));
        LoginViewController *login = open(LoginViewController::BindTelephone);
        submitForm(login, LoginViewController::BindTelephone);
        QVERIFY(server.waitForRequest("/member/bind/tel"));
        // The session the binding was sent in ends while its answer is delayed. In the second row
        // a different token then takes its place.
        AppConfig::logout();
        if (!meanwhile.isEmpty())
            Config::currentConfig().setToken(meanwhile);
        QVERIFY(server.waitForAnswer("/member/bind/tel"));
        // The screen still closes as for any successful binding, but neither the telephone nor the
        // password is kept.
        ZOV_TRY_VERIFY(closed(login)); // the binding is done all the same
        QCOMPARE(stored(MemberSession::mobileAccount), QString());
        QCOMPARE(stored(MemberSession::passwordAccount), QString());
    }

    // After leaving, a refusal reaches the member as well, and nothing of a session is written.
    void aRefusalAfterLeavingTheScreenIsShown_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("refusing");
        QTest::addColumn<QString>("toast");
        QTest::newRow("sign-in refused") << 0 << "/user/login" << "密码错误";
        QTest::newRow("profile refused") << 0 << "/member/user" << "密码错误";
        QTest::newRow("registration refused") << 1 << "/user/reg" << "密码错误";
        // When the sign-in that follows a successful registration meets a refused profile, the
        // registration's own text is shown rather than the refusal. It is the same text
        // registrationWhoseSignInFailsSaysSo expects.
        QTest::newRow("registration's sign-in refused") << 1 << "/member/user" << "注册成功，请登录";
        QTest::newRow("binding refused") << 2 << "/member/bind/tel" << "密码错误";
    }
    void aRefusalAfterLeavingTheScreenIsShown()
    {
        QFETCH(int, mode);
        QFETCH(QString, refusing);
        QFETCH(QString, toast);
        // Every row's route refuses with status error after 300 ms, which is time enough for the
        // screen to be left first.
        server.setReply(refusing, FakeReply::envelope("密码错误", "error").withDelay(300));
        LoginViewController *login = open(mode);
        submitForm(login, mode);
        QVERIFY(server.waitForRequest(refusing));
        login->leftButton();
        QVERIFY(closed(login));
        settle();
        QVERIFY(server.waitForAnswer(refusing));
        auto *root = qobject_cast<BaseViewController *>(tabNav->topViewController());
        ZOV_TRY_COMPARE(toastText(root), toast);
        // No session kind, token, profile or kept password may appear, whichever step of the flow
        // refused.
        verifySignedOut();
    }

    void makerReadsTheModeNullSafe_data()
    {
        QTest::addColumn<QVariant>("type");
        QTest::addColumn<int>("mode");
        QTest::newRow("register") << QVariant(1) << 1;
        QTest::newRow("bind as text") << QVariant("2") << 2;
        QTest::newRow("missing") << QVariant() << 0;
        QTest::newRow("not a number") << QVariant("x") << 0;
        // 1 shifted left by 40 does not fit an int, so like a missing or non-numeric type it falls
        // back to 0. A numeric string such as "2" is read as its number.
        QTest::newRow("huge") << QVariant(qint64(1) << 40) << 0;
    }
    void makerReadsTheModeNullSafe()
    {
        QFETCH(QVariant, type);
        QFETCH(int, mode);
        QVariantMap inputs;
        if (type.isValid())
            inputs.insert("type", type);
        // The screen is made through the route table rather than open(), so no window or stack is
        // involved. The unique_ptr deletes it when the test ends.
        std::unique_ptr<ViewController> screen(ScreenRoutes::make(ScreenRoutes::Login, inputs));
        auto *login = qobject_cast<LoginViewController *>(screen.get());
        QVERIFY(login);
        QCOMPARE(login->LoginType(), mode);
    }

    void forgetPasswordOpensTheResetScreen()
    {
        LoginViewController *login = open(0);
        QTest::mouseClick(login->forgetButton(), Qt::LeftButton);
        tabNav->finishTransition();
        ViewController *top = tabNav->topViewController();
        QVERIFY(top != login);
        // The push yields either a PendingScreen or the reset screen itself. Both branches check
        // that the FindPassWord screen was asked for, and a PendingScreen must also carry type 0.
        if (auto *pending = qobject_cast<PendingScreen *>(top)) {
            QCOMPARE(pending->screenName(), ScreenRoutes::FindPassWord);
            QCOMPARE(pending->inputs().value("type").toInt(), 0);
        } else {
            QCOMPARE(QString(top->metaObject()->className()), ScreenRoutes::FindPassWord);
        }
    }

    // ------------------------------------------------------------ checks before sending

    void formChecks_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("action"); // login, register, code
        QTest::addColumn<QString>("account"); // user field or phone field
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("toast");
        // In every action offline is checked first: the offline rows carry otherwise valid input,
        // so only the network can be the reason.
        const QString noNet = "当前网络不可用，请检测网络设置";
        QTest::newRow("sign-in offline") << 0 << "login" << kPhone << "" << kPassword << false << noNet;
        QTest::newRow("sign-in no account") << 0 << "login" << "" << "" << kPassword << true << "请输入账号";
        QTest::newRow("sign-in no password") << 0 << "login" << "anyname" << "" << "" << true << "请输入密码";
        QTest::newRow("code offline") << 1 << "code" << kPhone << "" << "" << false << noNet;
        // The code request checks the phone's length before its form. Five digits and an empty
        // field give the length text; eleven digits that break the rule give the other text.
        QTest::newRow("code, five digits") << 1 << "code" << "13800" << "" << "" << true << "手机号只能为11位数字";
        QTest::newRow("code, empty phone") << 1 << "code" << "" << "" << "" << true << "手机号只能为11位数字";
        QTest::newRow("code, 11 digits off the rule") << 1 << "code" << "12000000000" << "" << "" << true
                                                     << "手机号有误";
        QTest::newRow("register offline") << 1 << "register" << kPhone << "1234" << kPassword << false << noNet;
        QTest::newRow("register bad phone") << 1 << "register" << "1540000000x" << "1234" << kPassword << true
                                            << "手机号有误";
        // A code of a single space is refused like an empty one.
        QTest::newRow("register no code") << 1 << "register" << kPhone << " " << kPassword << true << "请输入验证码";
        QTest::newRow("register no password") << 1 << "register" << kPhone << "1234" << "" << true << "请输入密码";
        // Passwords must have 6 to 14 characters: 5 and 15 characters are refused with the same
        // text.
        QTest::newRow("register short password") << 1 << "register" << kPhone << "1234" << "12345" << true
                                                 << "请输入6-14位密码";
        QTest::newRow("register long password") << 1 << "register" << kPhone << "1234" << "123456789012345"
                                                << true << "请输入6-14位密码";
        // Binding goes through the same registerButton checks as registration.
        QTest::newRow("bind no code") << 2 << "register" << kPhone << "" << kPassword << true << "请输入验证码";
    }
    void formChecks()
    {
        QFETCH(int, mode);
        QFETCH(QString, action);
        QFETCH(QString, account);
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(bool, online);
        QFETCH(QString, toast);
        LoginViewController *login = open(mode);
        // The network state is switched after open(), so the check reads it at the moment of the
        // click.
        Reachability::shared().setStatusForTesting(online ? Reachability::ReachableViaWiFi
                                                          : Reachability::NotReachable);
        if (action == "login") {
            login->userField()->setText(account);
            login->passwordField()->setText(password);
            QTest::mouseClick(login->loginButton(), Qt::LeftButton);
        } else {
            fillRegister(login, account, code, password);
            QTest::mouseClick(action == "code" ? login->checkCodeButton() : login->registerButton(), Qt::LeftButton);
        }
        // The toast is read at once, with no retry: every check runs synchronously inside the
        // click.
        QCOMPARE(toastText(login), toast);
        // The network is restored so that roundTrip can reach the server. A total of one request,
        // the marker, proves that the refused action sent nothing.
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        QVERIFY(roundTrip(server));
        QCOMPARE(server.requestCount(), 1); // the marker alone
    }

    // ------------------------------------------------------------ the code and its countdown

    void codeRequest_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("type");
        QTest::newRow("register") << 1 << "reg";
        QTest::newRow("bind") << 2 << "bind";
    }
    void codeRequest()
    {
        QFETCH(int, mode);
        QFETCH(QString, type);
        LoginViewController *login = open(mode);
        login->phoneField()->setText(kPhone);
        QTest::mouseClick(login->checkCodeButton(), Qt::LeftButton);
        QTest::mouseClick(login->checkCodeButton(), Qt::LeftButton); // in flight: sends nothing more
        QVERIFY(server.waitForAnswer("/verify"));
        // The countdown starts only after the answer arrives, so it is awaited with a retry.
        ZOV_TRY_VERIFY(login->countingDown());
        QCOMPARE(server.requestCount("/verify"), 1);
        const RecordedRequest sent = server.lastRequest("/verify");
        QCOMPARE(sent.query.value("tel"), kPhone);
        // The type parameter names the code's purpose: reg for registration, bind for binding.
        QCOMPARE(sent.query.value("type"), type);
    }

    // daojishi is called by hand as the tick. The title comes from the fake clock, not from a
    // count of ticks. After 1 s it shows 89, after 3 s more 86, and after 85 s more 1 with the
    // button still disabled. The 90th second re-enables the button and ends the count.
    void countdownRunsOnTheClock()
    {
        LoginViewController *login = open(1);
        login->phoneField()->setText(kPhone);
        login->checkCodeButtonAction();
        ZOV_TRY_VERIFY(login->countingDown());
        QPushButton *button = login->checkCodeButton();
        QCOMPARE(button->text(), QString("90秒后获取"));
        QVERIFY(!button->isEnabled());

        clock->advance(1);
        login->daojishi();
        QCOMPARE(button->text(), QString("89秒后获取"));
        // A tick that came late (the machine was busy): the title shows the time really left.
        clock->advance(3);
        login->daojishi();
        QCOMPARE(button->text(), QString("86秒后获取"));
        clock->advance(85);
        login->daojishi();
        QCOMPARE(button->text(), QString("1秒后获取"));
        QVERIFY(!button->isEnabled());
        clock->advance(1);
        login->daojishi();
        QCOMPARE(button->text(), QString("重新获取"));
        QVERIFY(button->isEnabled());
        QVERIFY(!login->countingDown());
    }

    // Timers fire a little early or late: each tick shows the seconds really left, rounded up as
    // every countdown of the shop reads them, and the count ends when none is left.
    void countdownTicksEarlyOrLate_data()
    {
        // Seconds left are 90 minus the elapsed time, rounded up. 0.98 leaves 89.02, shown as 90.
        // 1.004 leaves 88.996, shown as 89. 89.97 leaves 0.03, shown as 1. At exactly 90 nothing
        // is left and the button comes back.
        QTest::addColumn<double>("after"); // seconds since the code went out
        QTest::addColumn<QString>("title");
        QTest::newRow("first tick early") << 0.98 << "90秒后获取";
        QTest::newRow("first tick late") << 1.004 << "89秒后获取";
        QTest::newRow("early after a skipped one") << 1.97 << "89秒后获取";
        QTest::newRow("last second") << 89.02 << "1秒后获取";
        QTest::newRow("last tick early") << 89.97 << "1秒后获取";
        QTest::newRow("on time") << 90.0 << "重新获取";
        QTest::newRow("long after") << 600.0 << "重新获取";
    }
    void countdownTicksEarlyOrLate()
    {
        QFETCH(double, after);
        QFETCH(QString, title);
        LoginViewController *login = open(1);
        login->phoneField()->setText(kPhone);
        login->checkCodeButtonAction();
        ZOV_TRY_VERIFY(login->countingDown());
        clock->advance(after);
        login->daojishi();
        QCOMPARE(login->checkCodeButton()->text(), title);
        // The button is enabled only when the count is over.
        QCOMPARE(login->checkCodeButton()->isEnabled(), title == "重新获取");
    }

    // A clock set back is no time given back: the wait for another code does not grow.
    void countdownIgnoresAClockSetBack()
    {
        // After 10 s the title reads 80. A step back of 3600 s changes nothing, and the next 80 s
        // forward end the count, so the step back added no wait: 10 + 0 + 80 = 90.
        LoginViewController *login = open(1);
        login->phoneField()->setText(kPhone);
        login->checkCodeButtonAction();
        ZOV_TRY_VERIFY(login->countingDown());
        clock->advance(10);
        login->daojishi();
        QCOMPARE(login->checkCodeButton()->text(), QString("80秒后获取"));
        clock->advance(-3600);
        login->daojishi();
        QCOMPARE(login->checkCodeButton()->text(), QString("80秒后获取"));
        clock->advance(80);
        login->daojishi();
        QCOMPARE(login->checkCodeButton()->text(), QString("重新获取"));
        QVERIFY(!login->countingDown());
    }

    void refusedCodeLeavesTheButton()
    {
        // A refused code shows the server's text. Because the countdown starts only on an ok, the
        // button keeps its first title and stays free to try again.
        server.setJson("/verify", "该手机号已注册", "error");
        LoginViewController *login = open(1);
        login->phoneField()->setText(kPhone);
        login->checkCodeButtonAction();
        QVERIFY(server.waitForAnswer("/verify"));
        ZOV_TRY_COMPARE(toastText(login), QString("该手机号已注册"));
        QCOMPARE(login->checkCodeButton()->text(), QString("获取验证码"));
        QVERIFY(login->checkCodeButton()->isEnabled());
        QVERIFY(!login->countingDown());
    }

    // Covering the screen stops the countdown at once. On return the button shows the re-fetch
    // title and is enabled, rather than resuming the count.
    void countdownLeftBehindResetsOnReturn()
    {
        LoginViewController *login = open(1);
        login->phoneField()->setText(kPhone);
        login->checkCodeButtonAction();
        ZOV_TRY_VERIFY(login->countingDown());
        // The password screen goes over it and comes back.
        tabNav->pushViewController(new BaseViewController, false);
        tabNav->finishTransition();
        QVERIFY(!login->countingDown());
        tabNav->popViewControllerAnimated(false);
        tabNav->finishTransition();
        QCOMPARE(login->checkCodeButton()->text(), QString("重新获取"));
        QVERIFY(login->checkCodeButton()->isEnabled());
    }

    // ------------------------------------------------------------ password sign-in and the session step

    void passwordSignInEstablishesTheSession_data()
    {
        QTest::addColumn<QString>("deviceToken");
        QTest::newRow("with a device token") << "a1b2c3d4";
        QTest::newRow("without one") << "";
    }
    void passwordSignInEstablishesTheSession()
    {
        QFETCH(QString, deviceToken);
        Config::currentConfig().setDeviceToken(deviceToken);
        // An old cookie is planted so that the size check below proves sign-in leaves the token
        // cookie alone in the jar.
        CookieStore::shared().setCookie(QNetworkCookie("old", "1"));
        PostCounter head(NotificationName::RefreshMyViewControlHead);
        LoginViewController *login = open(0);
        QPointer<LoginViewController> alive = login;
        login->userField()->setText(kPhone);
        login->passwordField()->setText(kPassword);
        QTest::mouseClick(login->loginButton(), Qt::LeftButton);
        QTest::mouseClick(login->loginButton(), Qt::LeftButton); // in flight: nothing more

        QVERIFY(server.waitForAnswer("/member/user"));
        // The screen may already be deleted after it is popped, so either a null pointer or
        // absence from the stack counts as closed.
        ZOV_TRY_VERIFY(alive.isNull() || closed(login));
        QCOMPARE(server.requestCount("/user/login"), 1);
        const RecordedRequest signIn = server.lastRequest("/user/login");
        QCOMPARE(signIn.query.value("username"), kPhone);
        QCOMPARE(signIn.query.value("password"), kPassword);
        // Source and channel are fixed values; the registration request carries the same two.
        QCOMPARE(signIn.query.value("source"), QString("iosapp"));
        QCOMPARE(signIn.query.value("channel"), QString("appstore"));
        // The profile request carries the token from the sign-in answer.
        QCOMPARE(server.lastRequest("/member/user").query.value("token"), QString("tok-1"));

        Config &config = Config::currentConfig();
        QCOMPARE(config.token(), QString("tok-1"));
        QCOMPARE(config.userName(), QString("小明"));
        QCOMPARE(config.loginType(), 0);
        // The validity is the clock's start plus the answer's 86400 seconds, that is 1700086400.
        QCOMPARE(config.tokenValidity(), 1700000000.0 + 86400);
        QVERIFY(config.isLogin());
        QVERIFY(UserCenter::defaultCenter().userInfoDTO());
        QCOMPARE(UserCenter::defaultCenter().userInfoDTO()->sex(), QString("male"));
        const QList<QNetworkCookie> cookies = CookieStore::shared().cookies();
        QCOMPARE(cookies.size(), 1);
        QCOMPARE(cookies.first().name(), QByteArray("token"));
        QCOMPARE(cookies.first().value(), QByteArray("tok-1"));
        QCOMPARE(stored(MemberSession::mobileAccount), kPhone);
        QCOMPARE(stored(MemberSession::passwordAccount), kPassword);
        // The badge receives the count of 3 set in init, exactly once.
        QCOMPARE(tabs->badges, QList<QVariant>{3});
        QCOMPARE(head.count, 1);

        // Device-token registration follows the sign-in, so a round trip comes before counting it.
        // No request is made when the device token is empty.
        QVERIFY(roundTrip(server));
        QCOMPARE(server.requestCount("/devicetoken/add"), deviceToken.isEmpty() ? 0 : 1);
        if (!deviceToken.isEmpty()) {
            const RecordedRequest device = server.lastRequest("/devicetoken/add");
            QCOMPARE(device.query.value("source"), QString("ios"));
            QCOMPARE(device.query.value("token"), QString("tok-1"));
            QCOMPARE(device.query.value("device_token"), deviceToken);
            QCOMPARE(device.cookies.value("token"), QString("tok-1")); // the new session rides along
        }
        // The password went nowhere but the keychain.
        QSettings settings;
        // Every stored setting is scanned, so the plain password must appear under no key.
        for (const QString &key : settings.allKeys())
            QVERIFY2(!settings.value(key).toString().contains(kPassword), qPrintable(key));
    }

    // Sign-in pops every screen above a member-centre root: the three-deep stack ends with
    // MyViewController alone on it.
    void signInFromTheMemberCentreReturnsToItsRoot()
    {
        auto *centre = new MyViewController;
        LoginViewController *login = open(0, centre);
        // A screen between the root and the sign-in (a member screen that asked for it).
        tabNav->setViewControllers({centre, new BaseViewController, login}, false);
        login->userField()->setText(kPhone);
        login->passwordField()->setText(kPassword);
        login->login();
        QVERIFY(server.waitForAnswer("/member/user"));
        ZOV_TRY_COMPARE(tabNav->viewControllers().size(), 1);
        QCOMPARE(tabNav->topViewController(), centre);
    }

    void sessionWaitsForTheProfile_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QJsonValue>("msg");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused") << "error" << QJsonValue("请重新登录") << "请重新登录";
        QTest::newRow("refused without a reason") << "error" << QJsonValue() << "登录失败";
        QTest::newRow("ok without a profile") << "ok" << QJsonValue("x") << "网络或数据错误！";
    }
    void sessionWaitsForTheProfile()
    {
        QFETCH(QString, status);
        QFETCH(QJsonValue, msg);
        QFETCH(QString, toast);
        // The profile is delayed 200 ms so the state can be read while the profile is still
        // pending.
        server.setReply("/member/user", FakeReply::envelope(msg, status).withDelay(200));
        LoginViewController *login = open(0);
        login->userField()->setText(kPhone);
        login->passwordField()->setText(kPassword);
        login->login();
        QVERIFY(server.waitForRequest("/member/user"));
        verifySignedOut(); // not before the profile has arrived
        QVERIFY(server.waitForAnswer("/member/user"));
        ZOV_TRY_COMPARE(toastText(login), toast);
        verifySignedOut();
        // Not even the telephone is kept when the profile fails.
        QCOMPARE(stored(MemberSession::mobileAccount), QString());
        QVERIFY(!closed(login));
        // isBusy false means the screen takes a new try.
        QVERIFY(!login->isBusy());
    }

    // A sign-in reply that is not a sign-in: the member is told (the server's text, a fallback,
    // or the failure text in the words of the network's state), nothing of a session is written,
    // what was typed stays and the screen waits for the next try.
    void signInNotAccepted_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("networkGoes");
        QTest::addColumn<QString>("toast");
        const QString failure = "网络或数据错误！";
        const auto ok = [](const QJsonValue &msg) { return FakeReply::envelope(msg); };
        QTest::newRow("no token") << ok(QJsonObject{{"nickname", "小明"}, {"expire", 10}}) << kPhone << false
                                  << failure;
        QTest::newRow("empty token") << ok(QJsonObject{{"token", ""}}) << kPhone << false << failure;
        QTest::newRow("token a number") << ok(QJsonObject{{"token", 42}}) << kPhone << false << failure;
        QTest::newRow("msg is text") << ok("ok") << kPhone << false << failure;
        QTest::newRow("refused") << FakeReply::envelope("密码错误", "error") << "not-a-phone" << false << "密码错误";
        QTest::newRow("refused, blank reason") << FakeReply::envelope("  ", "error") << kPhone << false << "登录失败";
        QTest::newRow("dropped, network gone meanwhile") << FakeReply::dropped(200) << kPhone << true
                                                         << "当前网络不可用，请检测网络设置";
    }
    void signInNotAccepted()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, account);
        QFETCH(bool, networkGoes);
        QFETCH(QString, toast);
        server.setReply("/user/login", reply);
        LoginViewController *login = open(0);
        login->userField()->setText(account); // any account is sent
        login->passwordField()->setText(kPassword);
        login->login();
        QVERIFY(server.waitForRequest("/user/login"));
        // The network is dropped after the request leaves, so the lost reply is reported with the
        // offline text rather than the generic failure.
        if (networkGoes)
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        ZOV_TRY_COMPARE(toastText(login), toast);
        QCOMPARE(server.lastRequest("/user/login").query.value("username"), account);
        QVERIFY(roundTrip(server));
        // No profile fetch follows a sign-in that was not accepted.
        QCOMPARE(server.requestCount("/member/user"), 0);
        verifySignedOut();
        QVERIFY(!closed(login));
        QVERIFY(!login->isBusy());
        // Both fields keep what was typed, including an account that is not a telephone.
        QCOMPARE(login->userField()->text(), account);
        QCOMPARE(login->passwordField()->text(), kPassword);
    }

    // The bad answers of a shop server to every action of the screen: each is told as a failure
    // (a refusal without text by the action's fallback), nothing is signed in, bound or kept,
    // what the member typed stays, and the same button tried again sends again.
    void badAnswers_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("toast");
        struct Action {
            const char *name;
            int mode;
            const char *path;
            QJsonValue wrongKind;
            QJsonValue good;
            const char *fallback;
        };
        // An object is the wrong kind for confirmations, whose good msg is text. Sign-in actions
        // use text as their wrong kind, because their good msg is an object.
        const QJsonValue object = QJsonObject{{"id", 1}};
        const Action actions[] = {
            {"sign-in", 0, "/user/login", "ok", signInMsg(), "登录失败"},
            {"sign-in's profile", 0, "/member/user", "ok", profileMsg(), "登录失败"},
            {"QQ sign-in", 0, "/third/qq/callback", "ok", signInMsg("qq-tok"), "登录失败"},
            {"registration", 1, "/user/reg", object, "注册成功", "注册失败"},
            {"registration's code", 1, "/verify", object, "验证码已发送", "验证码发送失败"},
            {"binding", 2, "/member/bind/tel", object, "绑定成功", "绑定失败"},
            {"binding's code", 2, "/verify", QJsonArray{}, "验证码已发送", "验证码发送失败"},
        };
        for (const Action &action : actions) {
            // A confirmation's "ok" is done whatever its "msg" holds: only a sign-in's and a
            // profile's "ok" can lack what they must bring.
            const bool confirmation = action.good.isString();
            // Each shape from badShapes becomes one row named after the action and the shape.
            for (const BadShape &shape : badShapes(action.wrongKind, action.good)) {
                if (confirmation && QByteArray(shape.name).startsWith("ok,"))
                    continue;
                const QByteArray row = QByteArray(action.name) + ": " + shape.name;
                QTest::newRow(row.constData())
                    << shape.reply << action.mode << action.path
                    << (shape.refusal ? QString::fromUtf8(action.fallback) : QStringLiteral("网络或数据错误！"));
            }
            // A refusal whose "msg" is a number is told with the fallback, never the number.
            const QByteArray numbered = QByteArray(action.name) + ": refused, a number";
            // Status error with the number 500 as msg.
            QTest::newRow(numbered.constData()) << FakeReply::envelope(500, "error") << action.mode << action.path
                                                << QString::fromUtf8(action.fallback);
        }
    }
    void badAnswers()
    {
        QFETCH(FakeReply, reply);
        QFETCH(int, mode);
        QFETCH(QString, path);
        QFETCH(QString, toast);
        const ShortTimeout shortTimeout(reply);
        // Binding rows need a WeChat session in place; its token is checked after the failure.
        if (mode == LoginViewController::BindTelephone) {
            Config::currentConfig().setToken("wx-session");
            Config::currentConfig().setLoginType(MemberSession::WeChatSession);
        }
        server.setReply(path, reply);
        LoginViewController *login = open(mode);
        const bool code = path == "/verify";
        const bool qq = path == "/third/qq/callback";
        // The button pressed for the second try: the sign-in button in mode 0, the code button for
        // /verify rows, and registerButton otherwise. QQ rows retry through act instead of the
        // button.
        QPushButton *button = mode == LoginViewController::SignIn ? login->loginButton()
                              : code                              ? login->checkCodeButton()
                                                                  : login->registerButton();
        if (mode == LoginViewController::SignIn) {
            login->userField()->setText(kPhone);
            login->passwordField()->setText(kPassword);
        } else {
            fillRegister(login, kPhone, "123456", kPassword);
        }
        // act repeats the first action: either a click, or for QQ a new third-party sign-in that
        // the fake client completes with an access token.
        const auto act = [&] {
            if (!qq) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
            login->thirdLogin(LoginViewController::QQTag);
            fakes->qq().completeLogin("qq-access");
        };
        act();
        QVERIFY(server.waitForRequest(path));
        ZOV_TRY_COMPARE(toastText(login), toast);
        QVERIFY(!login->isBusy());
        QVERIFY(!closed(login));
        if (mode == LoginViewController::SignIn) {
            QCOMPARE(login->userField()->text(), kPhone);
            QCOMPARE(login->passwordField()->text(), kPassword);
        } else {
            // Registration and binding stay in their mode, with the registration form shown and
            // all three fields kept.
            QCOMPARE(login->LoginType(), mode);
            QVERIFY(login->registerView()->isVisible());
            QCOMPARE(login->phoneField()->text(), kPhone);
            QCOMPARE(login->checkCodeField()->text(), QString("123456"));
            QCOMPARE(login->registerPassWordFeild()->text(), kPassword);
        }
        if (code) {
            QVERIFY(!login->countingDown());
            QCOMPARE(login->checkCodeButton()->text(), QString("获取验证码"));
        }
        QVERIFY(roundTrip(server));
        // Only a password sign-in row reaches /user/login. Registration and binding rows fail
        // before any sign-in, and QQ signs in through its callback.
        QCOMPARE(server.requestCount("/user/login"), mode == LoginViewController::SignIn && !qq ? 1 : 0);
        QCOMPARE(stored(MemberSession::passwordAccount), QString());
        // A failed binding must leave the WeChat session token as it was. Every other mode must
        // leave no session at all.
        if (mode == LoginViewController::BindTelephone) {
            QCOMPARE(Config::currentConfig().token(), QString("wx-session"));
        } else {
            verifySignedOut();
        }
        // The screen is usable: the same button sends again.
        const QString first = path == "/member/user" ? QStringLiteral("/user/login") : path;
        const int sent = server.requestCount(first);
        QVERIFY(button->isEnabled());
        act();
        // Waits until the route's count reaches sent + 1, which proves the second try went out.
        QVERIFY(server.waitForRequest(first, TestSupport::waitMs, sent + 1));
        ZOV_TRY_VERIFY(!login->isBusy()); // the second try has ended, within this test
    }

    // ------------------------------------------------------------ registration and binding

    void registrationSignsIn()
    {
        LoginViewController *login = open(1);
        QPointer<LoginViewController> alive = login;
        fillRegister(login, kPhone, "123456", kPassword);
        QTest::mouseClick(login->registerButton(), Qt::LeftButton);
        QTest::mouseClick(login->registerButton(), Qt::LeftButton); // in flight: nothing more
        QVERIFY(server.waitForRequest("/user/reg"));
        // Not kept before the server has taken the password and the session stands.
        QCOMPARE(stored(MemberSession::passwordAccount), QString());
        QVERIFY(server.waitForAnswer("/member/user"));
        ZOV_TRY_VERIFY(alive.isNull() || closed(login));

        // The double click sent exactly one registration.
        QCOMPARE(server.requestCount("/user/reg"), 1);
        const RecordedRequest reg = server.lastRequest("/user/reg");
        QCOMPARE(reg.query.value("tel"), kPhone);
        QCOMPARE(reg.query.value("verify"), QString("123456"));
        QCOMPARE(reg.query.value("password"), kPassword);
        QCOMPARE(reg.query.value("source"), QString("iosapp"));
        QCOMPARE(reg.query.value("channel"), QString("appstore"));
        // The sign-in after registration uses the registered telephone as its account.
        QCOMPARE(server.lastRequest("/user/login").query.value("username"), kPhone);
        QCOMPARE(Config::currentConfig().loginType(), 0); // a registration's sign-in is a password session
        QCOMPARE(Config::currentConfig().token(), QString("tok-1"));
        QCOMPARE(stored(MemberSession::mobileAccount), kPhone);
        QCOMPARE(stored(MemberSession::passwordAccount), kPassword);
    }

    void registrationWhoseSignInFailsSaysSo_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<bool>("dropped");
        QTest::newRow("sign-in refused") << "/user/login" << false;
        QTest::newRow("sign-in lost") << "/user/login" << true;
        QTest::newRow("profile refused") << "/member/user" << false;
    }
    void registrationWhoseSignInFailsSaysSo()
    {
        QFETCH(QString, failing);
        QFETCH(bool, dropped);
        // Each row fails the sign-in that follows a successful registration: by a refusal, by a
        // dropped reply or by a refused profile.
        server.setReply(failing, dropped ? FakeReply::dropped() : FakeReply::envelope("refused", "error"));
        LoginViewController *login = open(1);
        fillRegister(login, kPhone, "123456", kPassword);
        login->registerUser();
        QVERIFY(server.waitForAnswer(failing));
        ZOV_TRY_COMPARE(toastText(login), QString("注册成功，请登录"));
        QVERIFY(!closed(login));
        // The sign-in form is ready with the new account's telephone.
        QCOMPARE(login->LoginType(), 0);
        QVERIFY(login->loginView()->isVisible());
        QCOMPARE(login->userField()->text(), kPhone);
        QVERIFY(login->passwordField()->text().isEmpty());
        verifySignedOut();
    }

    void refusedRegistrationShowsTheServersText()
    {
        // A wrong-code refusal stops the flow before any sign-in, and nothing is kept.
        server.setJson("/user/reg", "验证码错误", "error");
        LoginViewController *login = open(1);
        fillRegister(login, kPhone, "000000", kPassword);
        login->registerUser();
        QVERIFY(server.waitForAnswer("/user/reg"));
        ZOV_TRY_COMPARE(toastText(login), QString("验证码错误"));
        QVERIFY(roundTrip(server));
        QCOMPARE(server.requestCount("/user/login"), 0);
        QCOMPARE(stored(MemberSession::passwordAccount), QString());
    }

    // Binding sends the telephone, code and password and keeps that pair in the keychain. The
    // WeChat token and session kind stay as they were, and no password sign-in follows.
    void bindingKeepsTheSessionKind()
    {
        Config::currentConfig().setToken("wx-session");
        Config::currentConfig().setLoginType(MemberSession::WeChatSession);
        LoginViewController *login = open(2);
        QPointer<LoginViewController> alive = login;
        fillRegister(login, kPhone, "123456", kPassword);
        login->registerUser();
        QVERIFY(server.waitForAnswer("/member/bind/tel"));
        ZOV_TRY_VERIFY(alive.isNull() || closed(login));
        const RecordedRequest bind = server.lastRequest("/member/bind/tel");
        QCOMPARE(bind.query.value("tel"), kPhone);
        QCOMPARE(bind.query.value("verify"), QString("123456"));
        QCOMPARE(bind.query.value("password"), kPassword);
        QCOMPARE(Config::currentConfig().loginType(), int(MemberSession::WeChatSession));
        QCOMPARE(Config::currentConfig().token(), QString("wx-session"));
        QCOMPARE(stored(MemberSession::mobileAccount), kPhone);
        QCOMPARE(stored(MemberSession::passwordAccount), kPassword);
        QVERIFY(roundTrip(server));
        QCOMPARE(server.requestCount("/user/login"), 0);
    }

    // "/verify", "/user/reg" and "/member/bind/tel" bring nothing back: an "ok" is done whatever
    // its "msg" holds (or lacks). A code starts the countdown, a registration goes on to sign in
    // through "/user/login", a binding keeps the pair and closes.
    void anOkIsDoneWhateverItsMsg_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("path");
        QTest::addColumn<FakeReply>("reply");
        // Each entry pairs a shape name with an ok reply, and every action gets one row per entry.
        const auto oks = okWhateverItsMsg();
        const QList<std::tuple<const char *, int, const char *>> actions{
            {"registration", LoginViewController::Register, "/user/reg"},
            {"registration's code", LoginViewController::Register, "/verify"},
            {"binding", LoginViewController::BindTelephone, "/member/bind/tel"},
            {"binding's code", LoginViewController::BindTelephone, "/verify"},
        };
        for (const auto &[name, mode, path] : actions)
            for (const auto &[shape, reply] : oks)
                QTest::newRow((QByteArray(name) + ", msg " + shape).constData()) << mode << QString(path) << reply;
    }
    void anOkIsDoneWhateverItsMsg()
    {
        QFETCH(int, mode);
        QFETCH(QString, path);
        QFETCH(FakeReply, reply);
        if (mode == LoginViewController::BindTelephone) {
            Config::currentConfig().setToken("wx-session");
            Config::currentConfig().setLoginType(MemberSession::WeChatSession);
        }
        server.setReply(path, reply);
        LoginViewController *login = open(mode);
        QPointer<LoginViewController> alive = login;
        fillRegister(login, kPhone, "123456", kPassword);
        // A code's ok starts the countdown at 90 with no toast, and leaves the screen free.
        if (path == "/verify") {
            QTest::mouseClick(login->checkCodeButton(), Qt::LeftButton);
            QVERIFY(server.waitForAnswer(path));
            ZOV_TRY_VERIFY(login->countingDown());
            QCOMPARE(login->checkCodeButton()->text(), QString("90秒后获取"));
            QVERIFY(!login->isBusy());
            QCOMPARE(toastText(login), QString());
            return;
        }
        login->registerUser();
        QVERIFY(server.waitForAnswer(path));
        // A registration's ok leads on to a password sign-in with the same telephone. A binding's
        // ok closes the screen and keeps the original WeChat token.
        if (mode == LoginViewController::Register) {
            QVERIFY(server.waitForAnswer("/member/user"));
            ZOV_TRY_VERIFY(alive.isNull() || closed(login));
            QCOMPARE(server.lastRequest("/user/login").query.value("username"), kPhone);
            QCOMPARE(Config::currentConfig().token(), QString("tok-1"));
        } else {
            ZOV_TRY_VERIFY(alive.isNull() || closed(login));
            QCOMPARE(Config::currentConfig().token(), QString("wx-session"));
        }
        QCOMPARE(stored(MemberSession::mobileAccount), kPhone);
        QCOMPARE(stored(MemberSession::passwordAccount), kPassword);
    }

    void refusedBindingStays()
    {
        // A refused binding shows the server's text, keeps the screen open and leaves the keychain
        // empty.
        server.setJson("/member/bind/tel", "该手机号已绑定", "error");
        LoginViewController *login = open(2);
        fillRegister(login, kPhone, "123456", kPassword);
        login->registerUser();
        QVERIFY(server.waitForAnswer("/member/bind/tel"));
        ZOV_TRY_COMPARE(toastText(login), QString("该手机号已绑定"));
        QVERIFY(!closed(login));
        QCOMPARE(stored(MemberSession::passwordAccount), QString());
    }

    // ------------------------------------------------------------ WeChat, QQ, Weibo

    void panelWithAndWithoutWeChat_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<int>("screenHeight");
        QTest::addColumn<int>("panelTop");
        // At a height of 667 the panel top is 667 − 64 − 264 = 339, whether or not WeChat is
        // installed.
        QTest::newRow("WeChat installed") << true << 667 << 667 - 64 - 264;
        // 184 points from the bottom would lie over "忘记密码": the panel sits 10 points under it.
        QTest::newRow("no WeChat, short screen") << false << 480 << 219 + 35 + 10;
        QTest::newRow("no WeChat") << false << 667 << 667 - 64 - 264;
    }
    void panelWithAndWithoutWeChat()
    {
        QFETCH(bool, installed);
        QFETCH(int, screenHeight);
        QFETCH(int, panelTop);
        Screen::setMainSize(QSize(320, screenHeight));
        fakes->weChat().setInstalled(installed);
        LoginViewController *login = open(0);
        QWidget *panel = login->thirdLoginView();
        // The panel always spans the full 320-point width and is 120 points high.
        QCOMPARE(panel->geometry(), QRect(0, panelTop, 320, 120));
        auto button = [panel](int tag) {
            return panel->findChild<QPushButton *>(QString("thirdLogin%1").arg(tag));
        };
        auto caption = [panel](int tag) {
            return panel->findChild<QLabel *>(QString("thirdLoginCaption%1").arg(tag));
        };
        // Button 11 and caption 21 show only when WeChat is installed. Caption 20 names Weibo and
        // caption 22 names QQ, so 10 and 12 are their buttons.
        QCOMPARE(button(11)->isVisible(), installed);
        QCOMPARE(caption(21)->isVisible(), installed);
        QCOMPARE(caption(20)->text(), QString("微博"));
        QCOMPARE(caption(22)->text(), QString("QQ"));
        if (installed) {
            // Three buttons split the 320 points into 106-point columns at x 0, 106 and 212.
            // Without WeChat there are two 160-point columns at 0 and 160, and the buttons sit at
            // 40 instead of 35.
            QCOMPARE(button(10)->geometry(), QRect(0, 35, 106, 50));
            QCOMPARE(button(11)->geometry(), QRect(106, 35, 106, 50));
            QCOMPARE(button(12)->geometry(), QRect(212, 35, 106, 50));
        } else {
            QCOMPARE(button(10)->geometry(), QRect(0, 40, 160, 50));
            QCOMPARE(button(12)->geometry(), QRect(160, 40, 160, 50));
            QCOMPARE(caption(22)->geometry(), QRect(160, 90, 160, 15));
        }
    }

    void weChatThroughTheHandBack()
    {
        AppDelegate delegate;
        LoginViewController *login = open(0);
        QPointer<LoginViewController> alive = login;
        // The auth request sent to WeChat must ask for the user-info scope and carry a state of at
        // least 16 characters.
        login->thirdLogin(LoginViewController::WeChatTag);
        const WeChatAuthRequest asked = fakes->weChat().lastAuthRequest();
        QCOMPARE(asked.scope, QString("snsapi_userinfo"));
        QVERIFY2(asked.state.size() >= 16, "a state no one can guess");

        WeChatResponse forged;
        forged.kind = WeChatResponse::Kind::Authorisation;
        forged.code = "forged-code";
        forged.state = "123";
        // judgeOpenURL returns true for the forged URL as well, so taking a URL does not mean its
        // code was used. Only the callback count tells.
        QVERIFY(delegate.judgeOpenURL(DesktopWeChatClient::responseURL(kWeChatAppId, forged), HandBackSource::weChat));
        QVERIFY(roundTrip(server));
        QCOMPARE(server.requestCount("/third/weixin/callback"), 0);

        WeChatResponse answer = forged;
        answer.code = "auth-code";
        answer.state = asked.state;
        const QUrl url = DesktopWeChatClient::responseURL(kWeChatAppId, answer);
        // The real state matches the one sent, so the code goes to the callback. Handing the same
        // URL back twice still yields one callback, and the state itself is not forwarded.
        QVERIFY(delegate.judgeOpenURL(url, HandBackSource::weChat));
        QVERIFY(delegate.judgeOpenURL(url, HandBackSource::weChat)); // the same code again is not spent twice
        QVERIFY(server.waitForAnswer("/member/user"));
        ZOV_TRY_VERIFY(alive.isNull() || closed(login));
        QCOMPARE(server.requestCount("/third/weixin/callback"), 1);
        const RecordedRequest callback = server.lastRequest("/third/weixin/callback");
        QCOMPARE(callback.query.value("code"), QString("auth-code"));
        QVERIFY(!callback.query.contains("state"));
        QCOMPARE(server.lastRequest("/member/user").query.value("token"), QString("wx-tok"));
        QCOMPARE(Config::currentConfig().loginType(), int(MemberSession::WeChatSession));
        QCOMPARE(Config::currentConfig().token(), QString("wx-tok"));
        QCOMPARE(stored(MemberSession::passwordAccount), QString()); // no keychain for WeChat
    }

    void weChatAnswerForAnotherScreenIsNotSpent()
    {
        LoginViewController *login = open(0);
        // No request of this screen is pending: a WeChat answer (asked by the guide) is not its own.
        NotificationCenter::defaultCenter().postNotificationName(NotificationName::WeChatLogin, nullptr,
                                                                 {{"code", "c"}, {"state", ""}});
        QVERIFY(roundTrip(server));
        QCOMPARE(server.requestCount("/third/weixin/callback"), 0);
        QVERIFY(!login->isBusy());
    }

    void weiboThroughTheHandBack()
    {
        AppDelegate delegate;
        LoginViewController *login = open(0);
        QPointer<LoginViewController> alive = login;
        login->thirdLogin(LoginViewController::WeiboTag);
        // The Weibo request's first argument is the site URL from ServerConfig and its second is
        // "all".
        const QVariantList asked = fakes->weibo().lastArguments("sendAuthorizeRequest");
        QCOMPARE(asked.value(0).toString(), ServerConfig::webSiteUrl().toString());
        QCOMPARE(asked.value(1).toString(), QString("all"));

        WeiboResponse answer;
        answer.kind = WeiboResponse::Kind::Authorize;
        answer.accessToken = "wb-access";
        answer.userID = "5551";
        QVERIFY(delegate.judgeOpenURL(DesktopWeiboClient::responseURL(kWeiboAppKey, answer), HandBackSource::weibo));
        QVERIFY(server.waitForAnswer("/member/user"));
        ZOV_TRY_VERIFY(alive.isNull() || closed(login));
        const RecordedRequest callback = server.lastRequest("/third/weibo/callback");
        // The Weibo access token goes to the callback as code, and the user id as uid.
        QCOMPARE(callback.query.value("code"), QString("wb-access"));
        QCOMPARE(callback.query.value("uid"), QString("5551"));
        QCOMPARE(Config::currentConfig().loginType(), int(MemberSession::WeiboSession));
    }

    void qqOutcomes_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("callbacks");
        QTest::newRow("signed in") << "ok" << "" << 1;
        QTest::newRow("signed in without a token") << "no token" << "" << 0;
        QTest::newRow("cancelled") << "cancel" << "登录失败" << 0;
        QTest::newRow("no network") << "offline" << "无网络连接，请设置网络" << 0;
    }
    // Only a completed QQ sign-in that has an access token reaches the callback. An empty token
    // ends with no toast and no request; a cancel shows the sign-in failure text; a missing
    // network shows its own text.
    void qqOutcomes()
    {
        QFETCH(QString, outcome);
        QFETCH(QString, toast);
        QFETCH(int, callbacks);
        LoginViewController *login = open(0);
        QPointer<LoginViewController> alive = login;
        login->thirdLogin(LoginViewController::QQTag);
        // The only scope asked of QQ is get_simple_userinfo.
        QCOMPARE(fakes->qq().lastArguments("authorize").value(0).toStringList(), QStringList{"get_simple_userinfo"});
        if (outcome == "ok")
            fakes->qq().completeLogin("qq-access", "openid-1");
        else if (outcome == "no token")
            fakes->qq().completeLogin("");
        else if (outcome == "cancel")
            fakes->qq().failLogin(true);
        else
            fakes->qq().failNoNetwork();
        if (callbacks) {
            QVERIFY(server.waitForAnswer("/member/user"));
            ZOV_TRY_VERIFY(alive.isNull() || closed(login));
            QCOMPARE(server.lastRequest("/third/qq/callback").query.value("code"), QString("qq-access"));
            QCOMPARE(Config::currentConfig().loginType(), int(MemberSession::QQSession));
            return;
        }
        QCOMPARE(toastText(login), toast);
        QVERIFY(roundTrip(server));
        QCOMPARE(server.requestCount("/third/qq/callback"), 0);
    }

    // Without the Weibo or QQ application (as on the desktop) the request cannot go out and no
    // answer will ever come: the member is told at once instead of tapping a dead button.
    void unavailableThirdPartySaysSignInFailed_data()
    {
        QTest::addColumn<int>("tag");
        QTest::newRow("Weibo") << int(LoginViewController::WeiboTag);
        QTest::newRow("QQ") << int(LoginViewController::QQTag);
    }
    void unavailableThirdPartySaysSignInFailed()
    {
        QFETCH(int, tag);
        // Both services are made unavailable, so either tag meets a missing application. The toast
        // is read at once, with no wait.
        fakes->weibo().setInstalled(false);
        fakes->qq().setInstalled(false);
        LoginViewController *login = open(0);
        login->thirdLogin(tag);
        QCOMPARE(toastText(login), QString("登录失败"));
        QVERIFY(!login->isBusy());
        fakes->weibo().setInstalled(true);
        fakes->qq().setInstalled(true);
    }

    void refusedThirdPartyCallbackShowsTheServersText()
    {
        // A refused QQ callback shows the server's text and writes nothing of a session.
        server.setJson("/third/qq/callback", "授权已过期", "error");
        LoginViewController *login = open(0);
        login->thirdLogin(LoginViewController::QQTag);
        fakes->qq().completeLogin("qq-access");
        QVERIFY(server.waitForAnswer("/third/qq/callback"));
        ZOV_TRY_COMPARE(toastText(login), QString("授权已过期"));
        verifySignedOut();
    }
};

// The .moc include after this line compiles the Q_OBJECT class of this file; Qt Test uses its
// meta-object to find the private slots as test cases.
ZOV_TEST_MAIN(TestLoginViewController)
#include "tst_LoginViewController.moc"
