// One sign-in screen at a time, whichever page, button or tab asks for it: a second ask while one
// is shown pushes nothing; one left out of sight on another tab gives way to the member's own; a
// sign-in closes every other; one closed by Back lets the next ask open a new one.
#include "support/FakeShopServer.h"
#include "support/HeldReplies.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "account/LoginViewController.h"
#include "app/ScreenTable.h"
#include "core/AppConfig.h"
#include "core/Config.h"
#include "core/MainTabs.h"
#include "core/ScreenRoutes.h"
#include "core/ZOVJsObjCModel.h"
#include "core/ZOVWebViewController.h"
#include "platform/foundation/InMemoryKeychain.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

#include <QLineEdit>

#include <memory>

using namespace TestSupport;

namespace {
enum Tab { Home = 0, Member = 1 };

QJsonObject signInMsg()
{
    return {{"token", "tok-1"}, {"nickname", "小明"}, {"expire", 86400}};
}
} // namespace

class TestLoginScreens : public QObject
{
    Q_OBJECT

    FakeShopServer server;
    std::unique_ptr<Window> window;
    TabBarController *tabs = nullptr;

    NavigationController *nav(int tab) const
    {
        return qobject_cast<NavigationController *>(tabs->viewControllers().value(tab));
    }

    // A page of the shop's site on the tab's first screen, as the home's activity page and its web
    // module are: its bridge pushes on that tab's stack.
    ZOVJsObjCModel *page(int tab)
    {
        ViewController *root = nav(tab)->rootViewController();
        auto *web = new FakeWebView(root->view());
        web->load(ZOVWebViewController::pageAddress(QStringLiteral("/act"), QString()).value_or(QUrl()));
        auto *bridge = new ZOVJsObjCModel(root);
        bridge->setWebView(web);
        bridge->setViewController(root);
        return bridge;
    }

    // The page calls getToken, as a signed-out page does when it loads.
    void pageAsks(int tab)
    {
        page(tab)->getToken();
        nav(tab)->finishTransition();
    }

    // A button of the tab's screen asks, as the member centre's rows and the goods page's do.
    void buttonAsks(int tab)
    {
        nav(tab)->pushViewController(ScreenRoutes::make(ScreenRoutes::Login, {{QStringLiteral("type"), 0}}), true);
        nav(tab)->finishTransition();
    }

    QList<LoginViewController *> signIns(int tab) const
    {
        QList<LoginViewController *> found;
        for (ViewController *screen : nav(tab)->viewControllers())
            if (auto *login = qobject_cast<LoginViewController *>(screen))
                found << login;
        return found;
    }

    LoginViewController *onlySignIn() const
    {
        const QList<LoginViewController *> all = signIns(Home) + signIns(Member);
        return all.size() == 1 ? all.first() : nullptr;
    }

    void select(int tab) { tabs->setSelectedIndex(tab); }

    // The answer of the sign-in itself comes; the session follows once "/member/user" answers.
    static void signInOn(LoginViewController *login)
    {
        login->userField()->setText(QStringLiteral("13800138000"));
        login->passwordField()->setText(QStringLiteral("secret-pw1"));
        login->login();
    }

    void verifyNoSignInLeft()
    {
        for (int tab : {Home, Member}) {
            nav(tab)->finishTransition();
            QVERIFY2(signIns(tab).isEmpty(), qPrintable(QString("tab %1").arg(tab)));
            QCOMPARE(nav(tab)->viewControllers().size(), 1);
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(serveShop(server));
        ScreenTable::defineAll();
    }

    void init()
    {
        Screen::setMainSize(QSize(375, 667));
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        Keychain::setShared(std::make_unique<InMemoryKeychain>());
        AppConfig::logout();
        Config::currentConfig().setDeviceToken(QString());
        QVERIFY(freshRecord(server));
        server.setJson("/user/login", signInMsg());
        server.setJson("/member/user", QJsonObject{{"id", "20091"}});

        window = std::make_unique<Window>();
        tabs = new TabBarController;
        tabs->setViewControllers({new NavigationController(new BaseViewController),
                                  new NavigationController(new BaseViewController)});
        MainTabs::install(tabs, {[this](int index) { select(index); }, {}});
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        select(Home);
    }

    void cleanup()
    {
        window.reset();
        tabs = nullptr;
        MainTabs::install(nullptr, {});
        settle();
        Keychain::setShared(nullptr);
    }

    // Two asks: the first from a page of firstTab, the second from secondTab (a page, or the
    // member's own tap), while the member looks at shownTab.
    void oneAtATime_data()
    {
        QTest::addColumn<int>("shownTab");
        QTest::addColumn<int>("firstTab");
        QTest::addColumn<int>("secondTab");
        QTest::addColumn<bool>("secondByPage");
        QTest::addColumn<int>("signInTab"); // where the one sign-in screen is afterwards
        QTest::addColumn<bool>("firstKept");
        QTest::newRow("two pages of the tab shown") << int(Home) << int(Home) << int(Home) << true << int(Home) << true;
        QTest::newRow("a page of another tab while one shows on home")
            << int(Home) << int(Home) << int(Member) << true << int(Home) << true;
        QTest::newRow("a page of another tab while the member's own shows")
            << int(Member) << int(Member) << int(Home) << true << int(Member) << true;
        // Out of sight on home, the first was never seen: the member's own opens where the
        // member is, so that signing in goes back there.
        QTest::newRow("the member's tap while one waits out of sight")
            << int(Member) << int(Home) << int(Member) << false << int(Member) << false;
        QTest::newRow("two pages of a tab out of sight")
            << int(Member) << int(Home) << int(Home) << true << int(Home) << false;
    }
    void oneAtATime()
    {
        QFETCH(int, shownTab);
        QFETCH(int, firstTab);
        QFETCH(int, secondTab);
        QFETCH(bool, secondByPage);
        QFETCH(int, signInTab);
        QFETCH(bool, firstKept);
        select(shownTab);
        pageAsks(firstTab);
        const QPointer<LoginViewController> first = onlySignIn();
        QVERIFY(first);
        QCOMPARE(nav(firstTab)->topViewController(), first.data());

        if (secondByPage)
            pageAsks(secondTab);
        else
            buttonAsks(secondTab);
        for (int tab : {Home, Member})
            nav(tab)->finishTransition();

        LoginViewController *left = onlySignIn();
        QVERIFY2(left, "one sign-in screen on all the stacks together");
        QCOMPARE(nav(signInTab)->topViewController(), left);
        QCOMPARE(nav(signInTab)->viewControllers().size(), 2);
        QCOMPARE(nav(1 - signInTab)->viewControllers().size(), 1); // the other tab back at its root
        QCOMPARE(left == first.data(), firstKept);
        // Nobody was carried to another tab.
        QCOMPARE(tabs->selectedIndex(), shownTab);
        // Nor told anything went wrong.
        for (int tab : {Home, Member})
            QCOMPARE(toastText(qobject_cast<BaseViewController *>(nav(tab)->rootViewController())), QString());
    }

    // The story of the fault: signed out while on the member centre, the home's pages ask in the
    // background; the member signs in from the member centre, and no sign-in screen is left on
    // the home tab. The new session is what the pages get when they load again.
    void signingInLeavesNoSignInScreenBehind()
    {
        select(Member);
        pageAsks(Home);
        pageAsks(Home);
        buttonAsks(Member);
        LoginViewController *login = onlySignIn();
        QVERIFY(login);
        signInOn(login);
        QVERIFY(server.waitForAnswer("/member/user"));
        ZOV_TRY_VERIFY(signIns(Member).isEmpty());
        QVERIFY(AppConfig::isLogin());
        verifyNoSignInLeft();
        QCOMPARE(tabs->selectedIndex(), int(Member));
    }

    // A sign-in whose screen went (Back) before the answer came: the sign-in screen opened since
    // is closed by it, and the member is told on the screen under it.
    void aSignInAfterItsScreenWentClosesTheNewOne()
    {
        HeldReplies profile(server, "/member/user", {FakeReply::envelope(QJsonObject{{"id", "20091"}})});
        pageAsks(Home);
        QPointer<LoginViewController> first = onlySignIn();
        QVERIFY(first);
        signInOn(first);
        QVERIFY(server.waitForRequest("/member/user"));
        first->leftButton();
        nav(Home)->finishTransition();
        QVERIFY(signIns(Home).isEmpty());

        pageAsks(Home);
        LoginViewController *second = onlySignIn();
        QVERIFY(second && second != first.data());
        profile.release(0);
        QVERIFY(server.waitForAnswer("/member/user"));
        ZOV_TRY_VERIFY(AppConfig::isLogin());
        verifyNoSignInLeft();
        ZOV_TRY_COMPARE(toastText(qobject_cast<BaseViewController *>(nav(Home)->rootViewController())),
                     QStringLiteral("登录成功"));
    }

    // Back takes the sign-in screen away for good: the next ask opens a new one, wherever it
    // comes from.
    void afterBackTheNextAskOpensANewOne_data()
    {
        QTest::addColumn<bool>("byPage");
        QTest::newRow("a page asks again") << true;
        QTest::newRow("the member taps") << false;
    }
    void afterBackTheNextAskOpensANewOne()
    {
        QFETCH(bool, byPage);
        pageAsks(Home);
        const QPointer<LoginViewController> first = onlySignIn();
        QVERIFY(first);
        first->leftButton();
        nav(Home)->finishTransition();
        QCOMPARE(nav(Home)->viewControllers().size(), 1);

        if (byPage)
            pageAsks(Home);
        else
            buttonAsks(Home);
        LoginViewController *again = onlySignIn();
        QVERIFY(again);
        QVERIFY(again != first.data());
        QCOMPARE(nav(Home)->topViewController(), again);
    }

    // The member may be resetting the password from the sign-in screen: an ask meanwhile leaves
    // both where they are.
    void anAskWhileThePasswordIsResetChangesNothing()
    {
        pageAsks(Home);
        LoginViewController *login = onlySignIn();
        QVERIFY(login);
        login->retrievePassword();
        nav(Home)->finishTransition();
        ViewController *reset = nav(Home)->topViewController();
        QVERIFY(reset != login);
        pageAsks(Home);
        QCOMPARE(nav(Home)->viewControllers().size(), 3);
        QCOMPARE(nav(Home)->topViewController(), reset);
        QCOMPARE(onlySignIn(), login);
    }

    // Binding a telephone is asked for by a signed-in member's checkout: not a sign-in.
    void bindingIsNotHeldBack()
    {
        pageAsks(Home);
        LoginViewController *login = onlySignIn();
        QVERIFY(login);
        nav(Home)->pushViewController(ScreenRoutes::make(ScreenRoutes::Login, {{QStringLiteral("type"), 2}}), false);
        auto *bind = qobject_cast<LoginViewController *>(nav(Home)->topViewController());
        QVERIFY(bind && bind != login);
        QCOMPARE(bind->LoginType(), int(LoginViewController::BindTelephone));
    }
};

ZOV_TEST_MAIN(TestLoginScreens)
#include "tst_LoginScreens.moc"
