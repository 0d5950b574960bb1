/*
 * Exercises MainViewController as the root of a Window. It covers how the controller chooses at
 * launch between a first-run guide and the four-tab layout, how its custom tab bar, buttons and
 * badge are built and placed, and how taps and calls from code select tabs. It also covers how
 * APNS push types are routed onto one tab's navigation stack. Each test builds a fresh window
 * through launch(), after init() has signed in with the build's own version, and cleanup()
 * destroys that window again. Sign-in state lives in Config::currentConfig() and messages go
 * through the default NotificationCenter, so a test sets sign-in before launch() when it checks
 * the start and after it when it checks routing. The guide ends when StarAPPToLogin is posted.
 */
#include "support/FakeWebView.h"
#include "support/HandMouse.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "BuildConfig.h"
#include "account/FirstComeAPPViewController.h"
#include "account/LoginViewController.h"
#include "app/MainViewController.h"
#include "app/ScreenTable.h"
#include "app/TabBarButton.h"
#include "cart/CartViewController.h"
#include "cart/RedPacketViewController.h"
#include "catalogue/ClassViewController.h"
#include "catalogue/GoodsListViewController.h"
#include "core/BaseNavController.h"
#include "core/Config.h"
#include "core/NotificationNames.h"
#include "core/ScreenRoutes.h"
#include "core/WebViewController.h"
#include "core/ZOVWebViewController.h"
#include "goods/NewGoodsDetailViewController.h"
#include "home/NewHomeViewController.h"
#include "member/MyViewController.h"
#include "member/UserInfoViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Window.h"

#include <QPushButton>

#include <memory>

namespace {
// Writes the token and app version that MainViewController reads at launch. An empty token means
// signed out, and any version other than BuildConfig::appVersion is treated as a changed version
// by the startDecision rows.
void signIn(bool signedIn, bool sameVersion = true)
{
    Config::currentConfig().setToken(signedIn ? QStringLiteral("token-1") : QString());
    Config::currentConfig().setAppVersion(sameVersion ? QString::fromLatin1(BuildConfig::appVersion)
                                                      : QStringLiteral("0.0.1"));
}

// Counts the posts of one notification while it lives.
struct PostCounter {
    // QObject can be neither copied nor moved, so the counter stays at the address the observer
    // lambda captured as this.
    QObject owner;
    int count = 0;
    explicit PostCounter(const char *name)
    {
        NotificationCenter::defaultCenter().addObserver(&owner, name, [this](const Notification &) { ++count; });
    }
};

// Yields null when index is outside viewControllers(), because QList::value returns a
// default-constructed pointer there. It also yields null when that child is not a
// NavigationController.
NavigationController *navOf(MainViewController *main, int index)
{
    return qobject_cast<NavigationController *>(main->viewControllers().value(index));
}
} // namespace

using TestSupport::settle;

class TestMainViewController : public QObject
{
    Q_OBJECT

    std::unique_ptr<Window> m_window;
    // Not deleted by the test itself; cleanup only clears it after the window has been reset.
    MainViewController *m_main = nullptr;

    // Replacing m_window first destroys any window left over. The controller is installed as root
    // and the window is shown before returning, so isVisible() checks in the tests read a shown
    // window.
    MainViewController *launch()
    {
        m_window = std::make_unique<Window>();
        m_main = new MainViewController;
        m_window->setRootViewController(m_main);
        m_window->makeKeyAndVisible();
        return m_main;
    }

private slots:
    // Web pages open without the browser engine: their route is what is checked here.
    void initTestCase()
    {
        FakeWebView::install();
        ScreenTable::defineAll(); // the sign-in opens through its route
    }
    // Every test starts signed in on the current version, so launch() builds the four tabs unless
    // the test changes this before launching.
    void init() { signIn(true); }
    void cleanup()
    {
        // The window goes before settle() runs, so anything queued by its teardown happens here
        // and not in the next test.
        m_window.reset();
        m_main = nullptr;
        settle();
    }

    void startDecision_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("sameVersion");
        QTest::addColumn<bool>("guide");
        // Only a signed-in member on the same version skips the guide; a missing token or a
        // changed version each leads to it.
        QTest::newRow("signed in, same version") << true << true << false;
        QTest::newRow("signed in, new version") << true << false << true;
        QTest::newRow("signed out, same version") << false << true << true;
        QTest::newRow("signed out, new version") << false << false << true;
    }
    void startDecision()
    {
        QFETCH(bool, signedIn);
        QFETCH(bool, sameVersion);
        QFETCH(bool, guide);
        signIn(signedIn, sameVersion);
        MainViewController *main = launch();
        if (guide) {
            // During the guide there is one child: a navigation controller whose top is the guide.
            // It has a hidden bar and no custom tabbarView yet.
            QCOMPARE(main->viewControllers().size(), 1);
            QVERIFY(qobject_cast<FirstComeAPPViewController *>(navOf(main, 0)->topViewController()));
            QVERIFY(!main->tabBar()->isVisible());
            QVERIFY2(navOf(main, 0)->isNavigationBarHidden(), "the guide draws its own top");
            QVERIFY(!main->tabbarView());
        } else {
            QCOMPARE(main->viewControllers().size(), 4);
            QVERIFY(main->tabBar()->isVisible());
        }
    }

    void guideEndsInFourTabsWithTheCustomBar()
    {
        signIn(false);
        MainViewController *main = launch();
        // QPointer lets the test see whether the guide's navigation controller is deleted rather
        // than reused once the tabs replace it.
        QPointer<ViewController> guideNav = main->viewControllers().first();
        auto *guide = qobject_cast<FirstComeAPPViewController *>(navOf(main, 0)->topViewController());
        QVERIFY(guide);
        // The stroll button ends the guide; settle() lets the swap and the deletion finish before
        // the checks.
        QTest::mouseClick(guide->strollButton(), Qt::LeftButton);
        settle();

        QVERIFY(guideNav.isNull());
        QCOMPARE(main->viewControllers().size(), 4);
        QVERIFY(qobject_cast<BaseNavController *>(navOf(main, 0)));
        QVERIFY(qobject_cast<NewHomeViewController *>(navOf(main, 0)->rootViewController()));
        QVERIFY(qobject_cast<ClassViewController *>(navOf(main, 1)->rootViewController()));
        QVERIFY(qobject_cast<CartViewController *>(navOf(main, 2)->rootViewController()));
        QVERIFY(qobject_cast<MyViewController *>(navOf(main, 3)->rootViewController()));
        QCOMPARE(main->home(), navOf(main, 0)->rootViewController());
        QCOMPARE(main->my(), navOf(main, 3)->rootViewController());
        // Titles are compared verbatim with the strings the controllers set.
        QCOMPARE(navOf(main, 2)->rootViewController()->title(), QString("购物车"));
        QCOMPARE(navOf(main, 3)->rootViewController()->title(), QString("我的悦选坊"));
        QVERIFY2(navOf(main, 0)->isNavigationBarHidden(), "home draws its own top");
        QVERIFY(!navOf(main, 2)->isNavigationBarHidden());

        QVERIFY(main->tabBar()->isVisible());
        QVERIFY(main->tabbarView());
        // The native bar keeps no item buttons, because the custom tabbarView draws the tabs
        // instead.
        QVERIFY(main->tabBar()->itemButtons().isEmpty());
        QCOMPARE(main->tabbarView()->geometry(), QRect(0, 0, Screen::width(), 49));
        for (int tag = 1; tag <= 4; ++tag) {
            TabBarButton *b = main->buttonWithTag(tag);
            QVERIFY(b);
            // Each button takes a quarter of the width, computed left to right in integers. With a
            // width of 320, tag 3 gives x = 2*320/4 = 160 and width 80.
            QCOMPARE(b->geometry(), QRect((tag - 1) * Screen::width() / 4, 0, Screen::width() / 4, 49));
            QCOMPARE(b->isSelected(), tag == 1);
        }
        // button() follows the selected tab's button, which starts as tag 1 (home).
        QCOMPARE(main->button(), main->buttonWithTag(1));
        QCOMPARE(main->selectedIndex(), 0);

        // A second post changes nothing.
        NotificationCenter::defaultCenter().postNotificationName(NotificationName::StarAPPToLogin);
        QCOMPARE(main->viewControllers().size(), 4);
    }

    void badge_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");
        // Zero, null, "0" and "" hide the badge. Counts above 99 show "99", and numeric text or a
        // whole real is read as a count. Text that is not a number, a negative and a fraction all
        // hide it.
        QTest::newRow("0") << QVariant(0) << false << "";
        QTest::newRow("nil") << QVariant() << false << "";
        QTest::newRow("text 0") << QVariant("0") << false << "";
        QTest::newRow("empty text") << QVariant("") << false << "";
        QTest::newRow("5") << QVariant(5) << true << "5";
        QTest::newRow("99") << QVariant(99) << true << "99";
        QTest::newRow("100") << QVariant(100) << true << "99";
        QTest::newRow("250") << QVariant(250) << true << "99";
        QTest::newRow("text 250") << QVariant("250") << true << "99";
        QTest::newRow("real 3") << QVariant(3.0) << true << "3";
        QTest::newRow("huge") << QVariant(qint64(1) << 60) << true << "99";
        QTest::newRow("1e20") << QVariant(1e20) << true << "99";
        QTest::newRow("not a count") << QVariant("abc") << false << "";
        QTest::newRow("negative") << QVariant(-3) << false << "";
        QTest::newRow("a fraction is no count") << QVariant(99.5) << false << "";
    }
    void badge()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        MainViewController *main = launch();
        main->showBadgeValue(value);
        QLabel *badge = main->badgeValue();
        QCOMPARE(badge->isVisible(), shown);
        if (shown)
            QCOMPARE(badge->text(), text);
        // The label lives on the custom bar, so it exists and is checked even in rows that hide
        // it.
        QCOMPARE(badge->parentWidget(), main->tabbarView());
        // 5/8 of the width is the centre of the third tab (the cart), which spans 1/2 to 3/4. With
        // a width of 320 this gives x = 200 + 10 = 210, then y 2 and a 14 by 14 box.
        QCOMPARE(badge->geometry(), QRect(Screen::width() * 5 / 8 + 10, 2, 14, 14));
    }

    void badgeSetDuringTheGuideShowsOnTheNewBar()
    {
        signIn(false);
        MainViewController *main = launch();
        // Set while the guide shows; the value is kept, but the label stays hidden because there
        // is no tab bar yet.
        main->showBadgeValue(7);
        QVERIFY(!main->badgeValue()->isVisible());
        // There is no settle() after the post: the label is moved onto the new bar and shown
        // within the post itself.
        NotificationCenter::defaultCenter().postNotificationName(NotificationName::StarAPPToLogin);
        QCOMPARE(main->badgeValue()->parentWidget(), main->tabbarView());
        QVERIFY(main->badgeValue()->isVisible());
        QCOMPARE(main->badgeValue()->text(), QString("7"));
    }

    void tappingTabs()
    {
        MainViewController *main = launch();
        // SeletedFirstTab is posted on each tap of the home tab, even when home is already
        // selected.
        PostCounter first(NotificationName::SeletedFirstTab);
        QTest::mouseClick(main->buttonWithTag(1), Qt::LeftButton);
        QTest::mouseClick(main->buttonWithTag(1), Qt::LeftButton);
        QCOMPARE(first.count, 2);

        QTest::mouseClick(main->buttonWithTag(3), Qt::LeftButton);
        QCOMPARE(main->selectedIndex(), 2);
        QVERIFY(main->buttonWithTag(3)->isSelected());
        QVERIFY(!main->buttonWithTag(1)->isSelected());
        QCOMPARE(main->button(), main->buttonWithTag(3));
        // A tap on another tab posts nothing for the first tab.
        QCOMPARE(first.count, 2);
    }

    // A tab tapped a quarter of a second after another is the member's own tap, however soon after
    // the first tab's screen showed: it lands far from the first press, so it is no double click.
    void aQuickTapOnAnotherTabActs()
    {
        MainViewController *main = launch();
        TestSupport::HandMouse hand;
        // The second argument is the press time in milliseconds, so the presses below are 250 ms
        // apart.
        hand.click(main->buttonWithTag(2), 0);
        QCOMPARE(main->selectedIndex(), 1);
        hand.click(main->buttonWithTag(4), 250);
        QCOMPARE(main->selectedIndex(), 3);
        hand.click(main->buttonWithTag(3), 500);
        QCOMPARE(main->selectedIndex(), 2);
        QCOMPARE(main->button(), main->buttonWithTag(3));
    }

    // Unlike a tap, selecting from code posts SeletedFirstTab only when home is entered from
    // another tab. Indices outside 0 to 3 leave the selection unchanged.
    void selectIndexFromCode()
    {
        MainViewController *main = launch();
        PostCounter first(NotificationName::SeletedFirstTab);
        main->selectIndex(0);
        QCOMPARE(first.count, 0); // home is already selected

        main->selectIndex(2);
        QCOMPARE(main->selectedIndex(), 2);
        QCOMPARE(main->button(), main->buttonWithTag(3));
        QVERIFY(!main->buttonWithTag(1)->isSelected());

        main->selectIndex(0);
        // The move back from the cart to home posts once.
        QCOMPARE(first.count, 1);
        QCOMPARE(main->selectedIndex(), 0);

        // Both out-of-range calls are ignored, so home stays selected.
        main->selectIndex(7);
        main->selectIndex(-1);
        QCOMPARE(main->selectedIndex(), 0);
    }

    void pushRoutes_data()
    {
        // input is what the pushed screen received, read back in the form pushRoutes builds. For
        // goods lists this is "sourceType:ids", so cate with "12" gives "2:12" and many with
        // "1,2,3" gives "4:1,2,3". For bonus, joinzov and info it is the screen's title, and those
        // three go to the member tab (3) instead of home (0).
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("input");
        QTest::newRow("activity") << "activity" << "/act/7" << 0 << "ZOVWebViewController" << "/act/7";
        QTest::newRow("cate") << "cate" << "12" << 0 << "GoodsListViewController" << "2:12";
        QTest::newRow("goods") << "goods" << "888" << 0 << "NewGoodsDetailViewController" << "888";
        QTest::newRow("many") << "many" << "1,2,3" << 0 << "GoodsListViewController" << "4:1,2,3";
        QTest::newRow("bonus") << "bonus" << "" << 3 << "RedPacketViewController" << "红包";
        QTest::newRow("joinzov") << "joinzov" << "" << 3 << "WebViewController" << "加盟悦选坊";
        QTest::newRow("info") << "info" << "x" << 3 << "UserInfoViewController" << "个人资料";
    }
    void pushRoutes()
    {
        QFETCH(QString, type);
        QFETCH(QString, parameter);
        QFETCH(int, tab);
        QFETCH(QString, screen);
        QFETCH(QString, input);
        MainViewController *main = launch();
        // The cart tab shows a pushed screen when the push arrives.
        main->selectIndex(2);
        // QPointer shows whether the screen pushed on the cart is deleted when the push is routed
        // elsewhere.
        QPointer<ViewController> pushedOnCart = new GoodsListViewController;
        navOf(main, 2)->pushViewController(pushedOnCart, false);

        // Routing switches to the target tab and pops the tab that was showing back to its root.
        main->APNSpushToViewControllerType(type, parameter);
        settle();
        QVERIFY2(pushedOnCart.isNull(), "the tab that was showing returns to its root");
        QCOMPARE(navOf(main, 2)->viewControllers().size(), 1);
        QCOMPARE(main->selectedIndex(), tab);
        QCOMPARE(main->button(), main->buttonWithTag(tab + 1));
        NavigationController *nav = navOf(main, tab);
        // The target tab gets exactly one screen on top of its root.
        QCOMPARE(nav->viewControllers().size(), 2);
        ViewController *top = nav->topViewController();
        QCOMPARE(QString(top->metaObject()->className()), screen);
        QString seen;
        if (auto *list = qobject_cast<GoodsListViewController *>(top)) {
            // sourceType() is dereferenced only when set, and -1 marks an unset one. Source 4
            // reads the many-goods ids; any other source reads the category.
            const int source = list->sourceType() ? int(*list->sourceType()) : -1;
            seen = QString("%1:%2").arg(source).arg(source == 4 ? list->manyGoodsIds() : list->categoryID());
        } else if (auto *goods = qobject_cast<NewGoodsDetailViewController *>(top))
            seen = goods->goodsID();
        else if (auto *zov = qobject_cast<ZOVWebViewController *>(top))
            seen = zov->requestUrl();
        else
            seen = top->title();
        QCOMPARE(seen, input);
        // Only joinzov opens a plain WebViewController; its address must have the path /joinus and
        // the query APP=1.
        if (auto *web = qobject_cast<WebViewController *>(top)) {
            const QUrl url(web->urlstring());
            QCOMPARE(url.path(), QString("/joinus"));
            QCOMPARE(url.query(), QString("APP=1"));
        }
        // The push's type and parameter are stored exactly as received.
        QCOMPARE(main->pushType(), type);
        QCOMPARE(main->pushParameter(), parameter);
        QVERIFY2(!main->tabBar()->isVisible(), "pushed screens hide the tab bar");
    }

    void pushesThatChangeNothing_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<bool>("signedIn");
        // An unknown or empty type, a goods push with a blank id and a cate push with an empty id
        // are all refused before any tab changes.
        QTest::newRow("unknown type") << "lottery" << "1" << true;
        QTest::newRow("empty type") << "" << "" << true;
        QTest::newRow("goods without id") << "goods" << " " << true;
        QTest::newRow("cate without id") << "cate" << "" << true;
    }
    void pushesThatChangeNothing()
    {
        QFETCH(QString, type);
        QFETCH(QString, parameter);
        QFETCH(bool, signedIn);
        MainViewController *main = launch();
        // Signed in after launch() so that the four tabs exist whatever the row asks for.
        signIn(signedIn);
        main->selectIndex(2);
        QPointer<ViewController> pushedOnCart = new GoodsListViewController;
        navOf(main, 2)->pushViewController(pushedOnCart, false);

        main->APNSpushToViewControllerType(type, parameter);
        settle();
        // Nothing is popped: the cart keeps its pushed screen and stays selected, and tabs 0 and 3
        // keep their roots only.
        QVERIFY(!pushedOnCart.isNull());
        QCOMPARE(main->selectedIndex(), 2);
        QCOMPARE(navOf(main, 0)->viewControllers().size(), 1);
        QCOMPARE(navOf(main, 3)->viewControllers().size(), 1);
        // A refused push is still recorded as the last push type.
        QCOMPARE(main->pushType(), type); // kept all the same
    }

    void memberPushesWhileSignedOutOpenTheSignIn_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("bonus") << "bonus";
        QTest::newRow("info") << "info";
    }
    void memberPushesWhileSignedOutOpenTheSignIn()
    {
        QFETCH(QString, type);
        MainViewController *main = launch();
        // Signing out after launch() keeps the four tabs while member pushes now need a sign-in.
        signIn(false);
        main->APNSpushToViewControllerType(type, "");
        settle();
        // bonus and info still select the member tab, but a LoginViewController in SignIn mode is
        // pushed there in place of the member screen.
        QCOMPARE(main->selectedIndex(), 3);
        auto *login = qobject_cast<LoginViewController *>(navOf(main, 3)->topViewController());
        QVERIFY2(login, "the member centre shows the sign-in screen in place of the member screen");
        QCOMPARE(login->LoginType(), int(LoginViewController::SignIn));
        QCOMPARE(navOf(main, 3)->viewControllers().size(), 2);
        QCOMPARE(main->pushType(), type); // kept all the same
    }

    // A page of the home tab opened a sign-in out of sight; a member push then opens the sign-in
    // on the member centre, and the home's goes: one sign-in screen, where the member is taken.
    void memberPushWhileASignInWaitsOnHomeLeavesOne()
    {
        MainViewController *main = launch();
        signIn(false);
        main->selectIndex(2);
        // This resolves through the route table that initTestCase defined.
        navOf(main, 0)->pushViewController(ScreenRoutes::make(ScreenRoutes::Login), false);
        QVERIFY(qobject_cast<LoginViewController *>(navOf(main, 0)->topViewController()));
        main->APNSpushToViewControllerType("bonus", "");
        settle();
        QCOMPARE(main->selectedIndex(), 3);
        QVERIFY(qobject_cast<LoginViewController *>(navOf(main, 3)->topViewController()));
        // Home is popped back to its root, so one LoginViewController is left across all tabs.
        QCOMPARE(navOf(main, 0)->viewControllers().size(), 1);
    }

    void pushDuringTheGuideIsRoutedAfterIt()
    {
        signIn(false);
        MainViewController *main = launch();
        // While the guide shows, the push is only stored: there is still one child with one
        // screen.
        main->APNSpushToViewControllerType("goods", "42");
        QCOMPARE(main->viewControllers().size(), 1);
        QCOMPARE(navOf(main, 0)->viewControllers().size(), 1);

        // Ending the guide routes the stored push at once: home is selected with goods 42 on top,
        // with no settle() in between.
        NotificationCenter::defaultCenter().postNotificationName(NotificationName::StarAPPToLogin);
        QCOMPARE(main->selectedIndex(), 0);
        auto *goods = qobject_cast<NewGoodsDetailViewController *>(navOf(main, 0)->topViewController());
        QVERIFY(goods);
        QCOMPARE(goods->goodsID(), QString("42"));
    }

    // Only the tab that was showing is reset; the target tab keeps its stack and gets the new
    // screen on top.
    void targetTabKeepsItsScreens()
    {
        MainViewController *main = launch();
        auto *earlier = new GoodsListViewController;
        navOf(main, 0)->pushViewController(earlier, false);
        main->selectIndex(1);
        main->APNSpushToViewControllerType("goods", "5");
        settle();
        // Root, the earlier list and the new goods detail make three.
        QCOMPARE(navOf(main, 0)->viewControllers().size(), 3);
        QCOMPARE(navOf(main, 0)->viewControllers().at(1), earlier);
    }
};

ZOV_TEST_MAIN(TestMainViewController)
#include "tst_MainViewController.moc"
