// The roads into a member session, each driven from the application's root as a person would,
// against the fake shop: the start screen's telephone sign-in, a registration with its code
// countdown, a password reset followed by a sign-in, a telephone binding asked for by the
// checkout, WeChat from the first-launch guide through a hand-back URL, and the home's pages
// asking for a sign-in after a sign-out, which leaves one sign-in screen for the member.
#include "road/AppRoot.h"
#include "road/RoadApp.h"
#include "support/FakeShopServer.h"
#include "support/FakeWebView.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "account/FindPassWordViewController.h"
#include "account/FirstComeAPPViewController.h"
#include "account/LoginViewController.h"
#include "app/AppDelegate.h"
#include "app/HandBackSource.h"
#include "cart/CartFootView.h"
#include "cart/CartViewController.h"
#include "catalogue/ClassViewController.h"
#include "core/AppConfig.h"
#include "core/Config.h"
#include "core/MemberSession.h"
#include "core/UserCenter.h"
#include "core/ZOVJsObjCModel.h"
#include "goods/ImageButton.h"
#include "home/HomeIndexActivityViewController.h"
#include "home/NewHomeViewController.h"
#include "home/RecommendViewController.h"
#include "member/MyViewController.h"
#include "member/SettingViewController.h"
#include "member/UserInfoView.h"
#include "platform/foundation/Clock.h"
#include "platform/network/CookieStore.h"
#include "platform/foundation/InMemoryKeychain.h"
#include "platform/foundation/Reachability.h"
#include "platform/services/DesktopWeChatClient.h"
#include "platform/services/FakeServices.h"
#include "platform/services/FakeWeChatClient.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ScrollView.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QNetworkCookie>
#include <QPushButton>
#include <QSettings>
#include <QUrlQuery>

#include <atomic>
#include <memory>

using namespace TestSupport;

namespace {
const QString kPhone = QStringLiteral("13800138000");
const QString kPassword = QStringLiteral("secret-pw1");
const QString kWeChatAppId = QStringLiteral("wx1234567890abcdef");

QString stored(const QString &account)
{
    // The test's in-memory keychain, read as it stands.
    return static_cast<InMemoryKeychain &>(Keychain::shared()).item(MemberSession::keychainService, account).value_or(QString());
}

void tap(QAbstractButton *button)
{
    QVERIFY(button);
    QVERIFY2(button->isVisible() && button->isEnabled(), qPrintable(button->text()));
    QTest::mouseClick(button, Qt::LeftButton);
}

void type(QLineEdit *field, const QString &text)
{
    QVERIFY(field && field->isVisible());
    field->clear();
    QTest::keyClicks(field, text);
}

// The "token" cookie a request carried.
QString sessionCookie(const RecordedRequest &request)
{
    return request.cookies.value(QStringLiteral("token"));
}

// The page a web view shows, once it has loaded one.
FakeWebView *loadedPage(ViewController *screen)
{
    FakeWebView *web = screen && screen->isViewLoaded() ? screen->view()->findChild<FakeWebView *>() : nullptr;
    return web && !web->loads.isEmpty() ? web : nullptr;
}

QString tokenOf(const QUrl &page)
{
    return QUrlQuery(page).queryItemValue(QStringLiteral("token"));
}

// The password went nowhere but the keychain: not into the settings file.
void verifyPasswordOnlyInKeychain(const QString &password)
{
    QSettings settings;
    for (const QString &key : settings.allKeys())
        QVERIFY2(!settings.value(key).toString().contains(password), qPrintable(key));
}
} // namespace

class TestSignInRoad : public QObject
{
    Q_OBJECT

    FakeShopServer server;
    Road::AppRoot app;
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<FakeServices> fakes;

    // Signed out, this version's guide seen: the start screen with its ways in.
    FirstComeAPPViewController *startScreen()
    {
        Road::storeSession(QString());
        app.launch();
        return app.topAs<FirstComeAPPViewController>();
    }

    // From the start screen's "手机登录" to the sign-in screen.
    LoginViewController *openSignIn()
    {
        FirstComeAPPViewController *start = startScreen();
        if (!start || !start->phoneButton())
            return nullptr;
        QTest::mouseClick(start->phoneButton(), Qt::LeftButton);
        return app.topAs<LoginViewController>();
    }

    // The tabs are built once the session stands and the sign-in screen has gone.
    bool waitForTabs() { return QTest::qWaitFor([this] { return app.hasTabs(); }, TestSupport::waitMs); }

    // Opens the category tab; its first request shows whether the session's cookie rides along.
    void verifyNextRequestCarries(const QString &token)
    {
        QVERIFY(app.tapTab(2));
        QVERIFY(app.topAs<ClassViewController>());
        QVERIFY(server.waitForRequest("/attr/category"));
        QCOMPARE(sessionCookie(server.lastRequest("/attr/category")), token);
    }

    // The home's activity page and its web module ("推荐"), loaded for a signed-in member; then the
    // member signs out from the member centre's settings, and both pages, loaded again, ask for the
    // token as a signed-out page does. The member stays on the member centre.
    QList<FakeWebView *> signOutWhileTheHomePagesAsk()
    {
        server.setJson("/mobile/indexactivity", TestSupport::json("[{'params_value':'双十二','pic':'/act/12'}]"));
        server.setJson("/mobile/index", TestSupport::json("{'banner':[],'cate':[],'quality':[],'hot':[],'country':[],"
                                                          "'market':[],'activity':[],'brand':[],"
                                                          "'h5':[{'id':'1','pic':'/h5/1'}],"
                                                          "'recommend':{'page':1,'pages':1,'list':[]}}"));
        server.setJson("/activity", QJsonArray());
        server.setJson("/user/logout", "ok");
        Road::storeSession(QStringLiteral("tok-7"), MemberSession::PasswordSession);
        app.launch();
        if (!app.hasTabs())
            return {};
        auto *home = app.topAs<NewHomeViewController>();
        if (!home || !QTest::qWaitFor([home] { return home->channels().size() >= 2; }, TestSupport::waitMs))
            return {};
        ViewController *activity = home->channels().at(0);
        ViewController *recommend = home->channels().at(1);
        if (!qobject_cast<HomeIndexActivityViewController *>(activity) || !qobject_cast<RecommendViewController *>(recommend))
            return {};
        QTest::mouseClick(home->titleViews().at(1), Qt::LeftButton, {}, home->titleViews().at(1)->rect().center());
        if (!QTest::qWaitFor([&] { return loadedPage(activity) && loadedPage(recommend); }, TestSupport::waitMs))
            return {};
        const QList<FakeWebView *> pages{loadedPage(activity), loadedPage(recommend)};

        app.tapTab(4);
        auto *my = app.topAs<MyViewController>();
        TableViewCell *bottom = my ? Road::rowCell(my->tableView(), {3, 0}) : nullptr;
        auto *settingsButton = bottom ? bottom->findChild<QPushButton *>(QStringLiteral("button102")) : nullptr;
        if (!settingsButton)
            return {};
        QTest::mouseClick(settingsButton, Qt::LeftButton);
        auto *settings = app.topAs<SettingViewController>();
        if (!settings)
            return {};
        QTest::mouseClick(settings->logoutButton(), Qt::LeftButton);
        AlertView *sure = Road::lastAlert();
        if (!sure)
            return {};
        sure->buttonAtIndex(1)->click();
        if (!QTest::qWaitFor([this] { return !AppConfig::isLogin() && app.topAs<MyViewController>(); }, TestSupport::waitMs))
            return {};
        for (FakeWebView *page : pages) {
            if (tokenOf(page->loads.last()) != QString())
                return {};
            // The page's part: loaded signed out, it asks for the token.
            qobject_cast<ZOVJsObjCModel *>(page->bridge)->getToken();
        }
        return pages;
    }

    // The sign-in screens on every tab's stack.
    int signInScreens() const
    {
        int count = 0;
        for (int tab = 0; tab < 4; ++tab)
            for (ViewController *screen : app.nav(tab)->viewControllers())
                count += qobject_cast<LoginViewController *>(screen) ? 1 : 0;
        return count;
    }

private slots:
    void initTestCase() { QVERIFY(serveShop(server)); }

    void init()
    {
        Screen::setMainSize(QSize(375, 667));
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        clock = std::make_unique<FakeClock>(1700000000.0);
        fakes = std::make_unique<FakeServices>();
        fakes->weChat().setInstalled(true);
        fakes->weChat().registerApp(kWeChatAppId, QString());
        Keychain::setShared(std::make_unique<InMemoryKeychain>());
        AppConfig::logout();
        Config::currentConfig().setDeviceToken(QStringLiteral("dev-0123"));
        Config::currentConfig().setCartGoodsCount(0);
        CookieStore::shared().deleteAllCookies();
        QVERIFY(freshRecord(server));
        server.setJson("/verify", "ok");
        server.setJson("/user/login", QJsonObject{{"token", "tok-1"}, {"nickname", "小明"}, {"expire", 86400}});
        server.setJson("/user/reg", "ok");
        server.setJson("/user/reset", "重置成功");
        server.setJson("/member/bind/tel", "ok");
        server.setJson("/member/user", QJsonObject{{"id", "20091"}, {"userprofile", QJsonObject{{"nickname", "小明"}}}});
        server.setJson("/third/weixin/callback", QJsonObject{{"token", "wx-tok"}, {"nickname", "小王"}, {"expire", 7200}});
        server.setJson("/devicetoken/add", "ok");
        server.setJson("/attr/category", QJsonArray{});
    }

    void cleanup()
    {
        app.close();
        fakes.reset();
        clock.reset();
        Keychain::setShared(nullptr);
    }

    // Start screen → "手机登录" → telephone and password → signed in: the session values, the
    // keychain pair, the device token, the tabs, and the cookie on the next request.
    void telephoneSignIn()
    {
        LoginViewController *login = openSignIn();
        QVERIFY(login);
        QCOMPARE(login->LoginType(), int(LoginViewController::SignIn));
        QVERIFY(login->loginView()->isVisible());
        type(login->userField(), kPhone);
        type(login->passwordField(), kPassword);
        QCOMPARE(login->passwordField()->echoMode(), QLineEdit::Password);
        tap(login->loginButton());
        QVERIFY(server.waitForAnswer("/member/user"));
        QVERIFY(waitForTabs());

        const RecordedRequest signIn = server.lastRequest("/user/login");
        QCOMPARE(signIn.query.value("username"), kPhone);
        QCOMPARE(signIn.query.value("password"), kPassword);
        QCOMPARE(server.lastRequest("/member/user").query.value("token"), QString("tok-1"));
        const Config &config = Config::currentConfig();
        QVERIFY(config.isLogin());
        QCOMPARE(config.token(), QString("tok-1"));
        QCOMPARE(config.loginType(), int(MemberSession::PasswordSession));
        QCOMPARE(config.userName(), QString("小明"));
        QCOMPARE(config.tokenValidity(), 1700000000.0 + 86400);
        QVERIFY(UserCenter::defaultCenter().userInfoDTO());
        QCOMPARE(stored(MemberSession::mobileAccount), kPhone);
        QCOMPARE(stored(MemberSession::passwordAccount), kPassword);
        verifyPasswordOnlyInKeychain(kPassword);
        QVERIFY(server.waitForRequest("/devicetoken/add"));
        QCOMPARE(server.lastRequest("/devicetoken/add").query.value("device_token"), QString("dev-0123"));

        // The member lands on the home tab; the next request carries the new session.
        QCOMPARE(app.main()->selectedIndex(), 0);
        verifyNextRequestCarries("tok-1");
    }

    // Back on the home tab after the sign-out, the member finds one sign-in screen: one Back
    // leads to the home.
    void homePagesAfterASignOutOpenOneSignIn()
    {
        QCOMPARE(signOutWhileTheHomePagesAsk().size(), 2);
        QCOMPARE(signInScreens(), 1);
        QVERIFY(app.tapTab(1));
        QVERIFY(app.topAs<LoginViewController>());
        app.back();
        QVERIFY(app.topAs<NewHomeViewController>());
        QCOMPARE(signInScreens(), 0);
    }

    // The member signs in from the member centre instead: no sign-in screen is left on the home
    // tab, and the pages that asked load again with the new session.
    void signingInOnTheMemberCentreLeavesNoneOnTheHome()
    {
        const QList<FakeWebView *> pages = signOutWhileTheHomePagesAsk();
        QCOMPARE(pages.size(), 2);
        auto *my = app.topAs<MyViewController>();
        QVERIFY(my);
        tap(my->headView()->loginButton());
        LoginViewController *login = app.topAs<LoginViewController>();
        QVERIFY(login);
        QCOMPARE(signInScreens(), 1);
        type(login->userField(), kPhone);
        type(login->passwordField(), kPassword);
        tap(login->loginButton());
        QVERIFY(server.waitForAnswer("/member/user"));
        ZOV_TRY_COMPARE(app.topAs<MyViewController>(), my);
        QVERIFY(AppConfig::isLogin());
        QCOMPARE(signInScreens(), 0);
        for (FakeWebView *page : pages)
            ZOV_TRY_COMPARE(tokenOf(page->loads.last()), QStringLiteral("tok-1"));
        QVERIFY(app.tapTab(1));
        QVERIFY(app.topAs<NewHomeViewController>());
    }

    // Start screen → sign-in → "注册" → a code with its countdown → registered and signed in.
    void registerWithTheCountdown()
    {
        LoginViewController *login = openSignIn();
        QVERIFY(login);
        tap(qobject_cast<QPushButton *>(login->segmentedControl()->button(LoginViewController::Register)));
        QCOMPARE(login->LoginType(), int(LoginViewController::Register));
        QVERIFY(login->registerView()->isVisible());
        QVERIFY(!login->loginView()->isVisible());

        type(login->phoneField(), kPhone);
        tap(login->checkCodeButton());
        QVERIFY(server.waitForAnswer("/verify"));
        ZOV_TRY_COMPARE(login->checkCodeButton()->text(), QString("90秒后获取"));
        QCOMPARE(server.lastRequest("/verify").query.value("tel"), kPhone);
        QCOMPARE(server.lastRequest("/verify").query.value("type"), QString("reg"));
        QVERIFY(!login->checkCodeButton()->isEnabled());
        QVERIFY(login->countingDown());
        // The seconds go by on the clock; each tick shows what is left.
        clock->advance(31);
        login->daojishi();
        QCOMPARE(login->checkCodeButton()->text(), QString("59秒后获取"));
        QVERIFY(!login->checkCodeButton()->isEnabled());

        // The code arrives while the count still runs; the member registers.
        type(login->checkCodeField(), "123456");
        type(login->registerPassWordFeild(), kPassword);
        tap(login->registerButton());
        QVERIFY(server.waitForAnswer("/member/user"));
        QVERIFY(waitForTabs());
        QCOMPARE(server.requestCount("/verify"), 1);
        const RecordedRequest reg = server.lastRequest("/user/reg");
        QCOMPARE(reg.query.value("tel"), kPhone);
        QCOMPARE(reg.query.value("verify"), QString("123456"));
        QCOMPARE(reg.query.value("password"), kPassword);
        QCOMPARE(server.lastRequest("/user/login").query.value("username"), kPhone);
        QCOMPARE(Config::currentConfig().token(), QString("tok-1"));
        QCOMPARE(Config::currentConfig().loginType(), int(MemberSession::PasswordSession));
        QCOMPARE(stored(MemberSession::mobileAccount), kPhone);
        QCOMPARE(stored(MemberSession::passwordAccount), kPassword);
        verifyNextRequestCarries("tok-1");
    }

    // A member who signed in on this device before forgot the password: sign-in → "忘记密码" →
    // code → new password → back on the sign-in screen, which signs in with the new one; the
    // keychain takes the new password with the sign-in, not with the reset.
    void resetThePasswordThenSignIn()
    {
        auto *keychain = static_cast<InMemoryKeychain *>(&Keychain::shared());
        keychain->setPassword(MemberSession::keychainService, MemberSession::mobileAccount, kPhone);
        keychain->setPassword(MemberSession::keychainService, MemberSession::passwordAccount, "old-pass");
        LoginViewController *login = openSignIn();
        QVERIFY(login);
        ZOV_TRY_COMPARE(login->userField()->text(), kPhone); // the kept telephone, when the keychain answers

        tap(login->forgetButton());
        auto *reset = app.topAs<FindPassWordViewController>();
        QVERIFY(reset);
        QCOMPARE(reset->passWordType(), int(FindPassWordViewController::ResetPassword));
        QCOMPARE(reset->title(), QString("找回密码"));
        type(reset->phoneField(), kPhone);
        tap(reset->codeButton());
        QVERIFY(server.waitForAnswer("/verify"));
        ZOV_TRY_COMPARE(reset->codeButton()->text(), QString("90秒后获取"));
        QCOMPARE(server.lastRequest("/verify").query.value("type"), QString("reset"));
        type(reset->checkCodeField(), "123456");
        type(reset->newPassWordField(), "new-pass9");
        tap(reset->saveButton());
        QVERIFY(server.waitForAnswer("/user/reset"));
        ZOV_TRY_COMPARE(app.top(), static_cast<ViewController *>(login));
        QCOMPARE(server.lastRequest("/user/reset").query,
                 (QMap<QString, QString>{{"tel", kPhone}, {"verify", "123456"}, {"password", "new-pass9"}}));
        QCOMPARE(stored(MemberSession::passwordAccount), QString("old-pass")); // signed out: the reset writes nothing
        QVERIFY(!AppConfig::isLogin()); // a reset signs no one in

        type(login->passwordField(), "new-pass9");
        tap(login->loginButton());
        QVERIFY(server.waitForAnswer("/member/user"));
        QVERIFY(waitForTabs());
        QCOMPARE(server.lastRequest("/user/login").query.value("password"), QString("new-pass9"));
        QCOMPARE(Config::currentConfig().token(), QString("tok-1"));
        QCOMPARE(stored(MemberSession::passwordAccount), QString("new-pass9"));
        verifyPasswordOnlyInKeychain("new-pass9");
    }

    // A member signed in with the telephone changes the password from the settings; the server's
    // "ok" says nothing more. The change is done: the screen closes without a failure, the keychain
    // holds the new password, and the next silent sign-in, which the server now takes only with
    // the new password, keeps the member signed in.
    void changeThePasswordAndStaySignedIn()
    {
        auto changed = std::make_shared<std::atomic<bool>>(false);
        server.setHandler("/member/password", [changed](const RecordedRequest &) {
            *changed = true;
            return FakeReply::json(QJsonObject{{"status", "ok"}});
        });
        server.setHandler("/user/login", [changed](const RecordedRequest &request) {
            const QString password = request.query.value("password");
            if (password != (*changed ? QStringLiteral("new-pass9") : kPassword))
                return FakeReply::envelope(QStringLiteral("密码错误"), QStringLiteral("error"));
            return FakeReply::envelope(QJsonObject{{"token", *changed ? "tok-2" : "tok-1"}, {"nickname", "小明"},
                                                   {"expire", 86400}});
        });
        LoginViewController *login = openSignIn();
        QVERIFY(login);
        type(login->userField(), kPhone);
        type(login->passwordField(), kPassword);
        tap(login->loginButton());
        QVERIFY(server.waitForAnswer("/member/user"));
        QVERIFY(waitForTabs());

        app.tapTab(Road::MemberTab);
        auto *my = app.topAs<MyViewController>();
        QVERIFY(my);
        TableViewCell *bottom = Road::rowCell(my->tableView(), {3, 0});
        auto *settingsButton = bottom ? bottom->findChild<QPushButton *>(QStringLiteral("button102")) : nullptr;
        QVERIFY(settingsButton);
        QTest::mouseClick(settingsButton, Qt::LeftButton);
        auto *settings = app.topAs<SettingViewController>();
        QVERIFY(settings);
        QVERIFY(Road::tapRow(settings->tableView(), {0, 1}));
        auto *change = app.topAs<FindPassWordViewController>();
        QVERIFY(change);
        QCOMPARE(change->passWordType(), int(FindPassWordViewController::ChangePassword));
        type(change->phoneField(), kPhone);
        type(change->checkCodeField(), "123456");
        type(change->newPassWordField(), "new-pass9");
        tap(change->saveButton());
        QVERIFY(server.waitForAnswer("/member/password"));
        ZOV_TRY_COMPARE(app.top(), static_cast<ViewController *>(settings));
        QCOMPARE(TestSupport::toastText(settings), QString());
        ZOV_TRY_COMPARE(stored(MemberSession::passwordAccount), QString("new-pass9")); // when the keychain answers
        QCOMPARE(stored(MemberSession::mobileAccount), kPhone);

        // The session's validity runs low: the silent sign-in asks with the stored pair.
        Config::currentConfig().setTokenValidity(clock->now() + 60);
        QObject context;
        bool sent = false, over = false;
        MemberSession::autoLogin(&context, [&](bool wasSent) {
            sent = wasSent;
            over = true;
        });
        ZOV_TRY_VERIFY(over);
        QVERIFY(sent);
        QCOMPARE(server.lastRequest("/user/login").query.value("password"), QString("new-pass9"));
        QVERIFY(AppConfig::isLogin());
        QCOMPARE(Config::currentConfig().token(), QString("tok-2"));
    }

    // A WeChat member settles the cart; the server asks for a telephone first: the sign-in screen
    // in its binding mode → code → bound, back on the cart, the session kind kept.
    void bindTheTelephoneAtCheckout()
    {
        Road::storeSession(QStringLiteral("wx-session"), MemberSession::WeChatSession);
        server.setJson("/activity/cartmsg", QJsonObject{});
        server.setJson("/member/cart/indexnew",
                       QJsonArray{QJsonObject{{"key", "bonded"}, {"name", "保税仓"},
                                              {"list", QJsonArray{QJsonObject{{"id", "A"}, {"price", "10.00"}, {"num", "1"}}}}}});
        server.setReply("/member/invoice/newconfirm", FakeReply::envelope(101, "error"));
        app.launch();
        QVERIFY(app.hasTabs());
        QVERIFY(app.tapTab(3));
        auto *cart = app.topAs<CartViewController>();
        QVERIFY(cart);
        QVERIFY(server.waitForAnswer("/member/cart/indexnew"));
        ZOV_TRY_VERIFY(cart->footView()->isVisible());
        QCOMPARE(sessionCookie(server.lastRequest("/member/cart/indexnew")), QString("wx-session"));

        tap(cart->footView()->settleButton());
        QVERIFY(server.waitForAnswer("/member/invoice/newconfirm"));
        ZOV_TRY_VERIFY(app.topAs<LoginViewController>());
        auto *bind = app.topAs<LoginViewController>();
        QCOMPARE(bind->LoginType(), int(LoginViewController::BindTelephone));
        QCOMPARE(bind->title(), QString("绑定手机号"));
        QCOMPARE(bind->registerButton()->text(), QString("绑定"));
        QVERIFY(!bind->segmentedControl());

        type(bind->phoneField(), kPhone);
        tap(bind->checkCodeButton());
        QVERIFY(server.waitForAnswer("/verify"));
        ZOV_TRY_COMPARE(bind->checkCodeButton()->text(), QString("90秒后获取"));
        QCOMPARE(server.lastRequest("/verify").query.value("type"), QString("bind"));
        type(bind->checkCodeField(), "123456");
        type(bind->registerPassWordFeild(), kPassword);
        tap(bind->registerButton());
        QVERIFY(server.waitForAnswer("/member/bind/tel"));
        ZOV_TRY_COMPARE(app.top(), static_cast<ViewController *>(cart));
        const RecordedRequest bound = server.lastRequest("/member/bind/tel");
        QCOMPARE(bound.query.value("tel"), kPhone);
        QCOMPARE(bound.query.value("verify"), QString("123456"));
        QCOMPARE(sessionCookie(bound), QString("wx-session"));
        QCOMPARE(Config::currentConfig().token(), QString("wx-session"));
        QCOMPARE(Config::currentConfig().loginType(), int(MemberSession::WeChatSession));
        QCOMPARE(stored(MemberSession::mobileAccount), kPhone);
        QCOMPARE(stored(MemberSession::passwordAccount), kPassword);
        QVERIFY(roundTrip(server));
        QCOMPARE(server.requestCount("/user/login"), 0);
    }

    // A first launch of this version: the four-page guide swiped through to its last page, WeChat
    // asked, a forged answer handed back refused, the real one signing in; the tabs follow and
    // carry the session.
    void weChatFromTheGuide()
    {
        Road::storeSession(QString(), -1, false);
        AppDelegate delegate;
        ServiceKeys keys;
        keys.weChatAppId = kWeChatAppId; // a configured build's
        delegate.setServiceKeys(keys);
        QVERIFY(delegate.applicationDidFinishLaunchingWithOptions());
        auto *nav = qobject_cast<NavigationController *>(delegate.tabBarController()->viewControllers().value(0));
        QVERIFY(nav);
        auto *guide = qobject_cast<FirstComeAPPViewController *>(nav->topViewController());
        QVERIFY(guide && guide->isFirst());
        ScrollView *pager = guide->scrollView();
        const int w = Screen::width();
        for (int page = 1; page < FirstComeAPPViewController::pageCount; ++page) {
            const int y = pager->height() / 2;
            QTest::mousePress(pager, Qt::LeftButton, {}, {w - 20, y});
            QTest::mouseMove(pager, {w / 2, y}, 200);
            QTest::mouseMove(pager, {20, y}, 200);
            QTest::mouseRelease(pager, Qt::LeftButton, {}, {20, y}, 300);
            QCOMPARE(pager->contentOffset().x(), qreal(w * page));
        }
        QVERIFY(!guide->pageCtrl()->isVisible());
        QVERIFY(guide->mainButton()->isVisible());
        QCOMPARE(guide->mainButton()->text(), QString("使用微信登录"));
        tap(guide->mainButton());
        const QString state = fakes->weChat().lastAuthRequest().state;
        QVERIFY(!state.isEmpty());

        WeChatResponse forged;
        forged.kind = WeChatResponse::Kind::Authorisation;
        forged.code = "forged-code";
        forged.state = state.left(state.size() - 1) + (state.endsWith('0') ? "1" : "0");
        QVERIFY(delegate.openURLFromOutside(DesktopWeChatClient::responseURL(kWeChatAppId, forged)));
        QVERIFY(roundTrip(server));
        QCOMPARE(server.requestCount("/third/weixin/callback"), 0);
        QVERIFY(!AppConfig::isLogin());

        WeChatResponse answer = forged;
        answer.code = "auth-code";
        answer.state = state;
        QVERIFY(delegate.openURLFromOutside(DesktopWeChatClient::responseURL(kWeChatAppId, answer)));
        QVERIFY(server.waitForAnswer("/member/user"));
        ZOV_TRY_COMPARE(delegate.tabBarController()->viewControllers().size(), 4);
        QCOMPARE(server.lastRequest("/third/weixin/callback").query.value("code"), QString("auth-code"));
        QCOMPARE(Config::currentConfig().token(), QString("wx-tok"));
        QCOMPARE(Config::currentConfig().loginType(), int(MemberSession::WeChatSession));
        QCOMPARE(stored(MemberSession::passwordAccount), QString());

        // The category tab's first request carries the WeChat session.
        TabBarButton *categories = delegate.tabBarController()->buttonWithTag(2);
        QVERIFY(categories);
        QTest::mouseClick(categories, Qt::LeftButton);
        QVERIFY(server.waitForRequest("/attr/category"));
        QCOMPARE(sessionCookie(server.lastRequest("/attr/category")), QString("wx-tok"));
    }
};

ZOV_TEST_MAIN(TestSignInRoad)
#include "tst_SignInRoad.moc"
