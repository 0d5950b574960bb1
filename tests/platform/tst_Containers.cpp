/*
 * Tests the screen containers: a navigation stack, a tab bar controller and the window that hosts
 * them, plus parsing of a screen size from text. Each test builds a Window, sets a container as
 * its root and shows it. It then drives pushes, pops and tab switches and compares the journal of
 * life-cycle calls that RecordingScreen writes. init clears that journal and turns animations off
 * before every test, so most steps finish at once; the animated row waits for the transition to
 * end instead. Popped or replaced screens are expected to be gone only after deferred deletes are
 * flushed, so tests call processDeletes before checking their QPointer.
 */
#include "support/TestMain.h"

#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

#include <QPushButton>

#include <memory>

namespace {
// Records every life-cycle call of the screens of one test, in order.
QStringList &journal()
{
    // A function-local static, so one list is shared by every screen and every test; without the
    // clear in init one test's entries would leak into the next.
    static QStringList j;
    return j;
}

// Screen that appends "<name>.<event>" to the journal for each life-cycle call, so a test can
// compare the exact order across several screens. The name is also the title, which the nav
// delegate and the bar read.
class RecordingScreen : public ViewController
{
public:
    // hidesBottomBar is passed to setHidesBottomBarWhenPushed; pushedScreenMayHideTheTabBar uses
    // it to ask for the tab bar to hide while this screen is on top.
    explicit RecordingScreen(const QString &name, bool hidesBottomBar = false) : m_name(name)
    {
        setTitle(name);
        setHidesBottomBarWhenPushed(hidesBottomBar);
    }
    void viewDidLoad() override { journal() << m_name + ".didLoad"; }
    void viewWillAppear(bool) override { journal() << m_name + ".willAppear"; }
    void viewDidAppear(bool) override { journal() << m_name + ".didAppear"; }
    void viewWillDisappear(bool) override { journal() << m_name + ".willDisappear"; }
    void viewDidDisappear(bool) override { journal() << m_name + ".didDisappear"; }

private:
    QString m_name;
};

// Delegate that records the title of each screen it is told about, and the bar state right after
// it sets it. This lets a test check that the call comes before the screen shows and that the bar
// follows the title.
class RecordingNavDelegate : public QObject, public NavigationControllerDelegate
{
public:
    QStringList shown;
    QList<bool> barHiddenAtWillShow;
    // The bar is set here, before the screen shows, which is what lets the test see the top
    // screen's view already laid out for the new bar state.
    void willShowViewController(NavigationController *nav, ViewController *vc, bool) override
    {
        shown << vc->title();
        // The delegate decides per screen whether the bar shows (as the shop's bar does).
        nav->setNavigationBarHidden(vc->title() == "home");
        barHiddenAtWillShow << nav->isNavigationBarHidden();
    }
};

// Runs the pending deleteLater requests now; without it a QPointer to a popped screen would still
// be non-null when checked.
void processDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

class TestContainers : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function and each data row: empties the shared journal and makes
    // pushes and pops complete without animation.
    void init()
    {
        journal().clear();
        Animations::setEnabled(false);
    }

    // The window's size may be given as ZOV_SCREEN_SIZE; anything else keeps the phone's.
    void screenSizeFromText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QSize>("size");
        QTest::newRow("plain") << QByteArray("390x844") << QSize(390, 844);
        QTest::newRow("capital X, spaces") << QByteArray(" 1080 X 1920 ") << QSize(1080, 1920);
        QTest::newRow("smallest") << QByteArray("240x320") << QSize(240, 320);
        QTest::newRow("empty") << QByteArray() << QSize();
        // 240 is accepted and 239 rejected, so 240 is the smallest width allowed; 2001 is rejected
        // while 1920 passes.
        QTest::newRow("too small") << QByteArray("239x320") << QSize();
        QTest::newRow("too large") << QByteArray("2001x900") << QSize();
        // Leading zeros that make five digits are rejected even though the value 375 would fit, as
        // are a sign, a second x and a missing number.
        QTest::newRow("five digits") << QByteArray("00375x667") << QSize();
        QTest::newRow("sign") << QByteArray("+375x667") << QSize();
        QTest::newRow("two x") << QByteArray("375x667x2") << QSize();
        QTest::newRow("no height") << QByteArray("375x") << QSize();
        QTest::newRow("words") << QByteArray("wide x tall") << QSize();
    }
    void screenSizeFromText()
    {
        QFETCH(QByteArray, text);
        QFETCH(QSize, size);
        QCOMPARE(Screen::sizeFromText(text), size);
    }

    void pushAndPopCallTheLifeCycleInOrder_data()
    {
        QTest::addColumn<bool>("animated");
        QTest::newRow("plain") << false;
        QTest::newRow("animated") << true;
    }
    // Runs twice: animated pushes finish later, so ZOV_TRY_VERIFY waits until isInTransition is
    // false before the journal is read; with animations off the wait succeeds at once.
    void pushAndPopCallTheLifeCycleInOrder()
    {
        QFETCH(bool, animated);
        Animations::setEnabled(animated);
        Window window;
        auto *nav = new NavigationController(new RecordingScreen("a"));
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        // Showing the window loads and shows the root screen, so the root's three calls come
        // before any push.
        QCOMPARE(journal(), QStringList({"a.didLoad", "a.willAppear", "a.didAppear"}));

        journal().clear();
        auto *b = new RecordingScreen("b");
        nav->pushViewController(b, true);
        ZOV_TRY_VERIFY(!nav->isInTransition());
        // The new screen loads before the transition starts, then the will-calls of both screens
        // come before either did-call.
        QCOMPARE(journal(), QStringList({"b.didLoad", "a.willDisappear", "b.willAppear", "a.didDisappear",
                                         "b.didAppear"}));
        QCOMPARE(nav->topViewController(), b);
        QCOMPARE(b->navigationController(), nav);

        journal().clear();
        // popViewControllerAnimated returns the screen it removed; a QPointer is used because that
        // screen is expected to be destroyed once deferred deletes run.
        QPointer<ViewController> popped = nav->popViewControllerAnimated(true);
        QCOMPARE(popped.data(), b);
        ZOV_TRY_VERIFY(!nav->isInTransition());
        QCOMPARE(journal(), QStringList({"b.willDisappear", "a.willAppear", "b.didDisappear", "a.didAppear"}));
        processDeletes();
        QVERIFY2(popped.isNull(), "a popped screen is destroyed");
    }

    void popToRootDestroysEveryPushedScreen()
    {
        Window window;
        auto *root = new RecordingScreen("root");
        auto *nav = new NavigationController(root);
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        QPointer<ViewController> b = new RecordingScreen("b");
        QPointer<ViewController> c = new RecordingScreen("c");
        nav->pushViewController(b, false);
        nav->pushViewController(c, false);
        journal().clear();

        const auto popped = nav->popToRootViewControllerAnimated(false);
        // Both pushed screens are returned; the test compares only their count, not their order.
        QCOMPARE(popped.size(), 2);
        // Only the screen on top was visible: the one in the middle hears nothing.
        QCOMPARE(journal(), QStringList({"c.willDisappear", "root.willAppear", "c.didDisappear", "root.didAppear"}));
        processDeletes();
        QVERIFY(b.isNull());
        QVERIFY(c.isNull());
        // Only the root remains, so a second popToRoot returns an empty list and a plain pop
        // returns null: the root is never popped.
        QCOMPARE(nav->viewControllers(), QList<ViewController *>{root});
        QVERIFY(nav->popToRootViewControllerAnimated(false).isEmpty());
        QVERIFY(!nav->popViewControllerAnimated(false));
    }

    void delegateIsToldBeforeEachScreenAndHidesTheBar()
    {
        Window window;
        RecordingNavDelegate delegate;
        auto *nav = new NavigationController(new RecordingScreen("home"));
        // The delegate is set before the window shows, so the root screen is also announced on its
        // first appearance.
        nav->setDelegate(&delegate);
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        QCOMPARE(delegate.shown, QStringList({"home"}));
        QVERIFY2(nav->isNavigationBarHidden(), "the first screen is announced when it first appears");

        nav->pushViewController(new RecordingScreen("goods"), false);
        QCOMPARE(delegate.shown, QStringList({"home", "goods"}));
        QVERIFY(!nav->isNavigationBarHidden());
        // With the bar shown the top screen's view starts just below it, at y equal to the bar
        // height; with the bar hidden, below, it fills the whole main bounds.
        QCOMPARE(nav->topViewController()->view()->y(), Screen::navigationBarHeight);

        nav->popViewControllerAnimated(false);
        QCOMPARE(delegate.shown, QStringList({"home", "goods", "home"}));
        QVERIFY(nav->isNavigationBarHidden());
        QVERIFY(!nav->navigationBar()->isVisible());
        QCOMPARE(nav->topViewController()->view()->geometry(), QRect(QPoint(0, 0), Screen::mainBounds().size()));
    }

    void aDestroyedDelegateIsNotCalled()
    {
        Window window;
        auto *nav = new NavigationController(new RecordingScreen("a"));
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        {
            RecordingNavDelegate delegate;
            // The delegate is destroyed at the end of this block while still set on nav; the later
            // push must not call it and must still add the screen.
            nav->setDelegate(&delegate);
        }
        nav->pushViewController(new RecordingScreen("b"), false);
        QCOMPARE(nav->viewControllers().size(), 2);
    }

    void barShowsTheTopScreensTitleAndABackButton()
    {
        Window window;
        auto *nav = new NavigationController(new RecordingScreen("first"));
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        QCOMPARE(nav->navigationBar()->titleLabel()->text(), QString("first"));
        QVERIFY(nav->navigationBar()->backButton()->isHidden());

        auto *second = new RecordingScreen("second");
        nav->pushViewController(second, false);
        QCOMPARE(nav->navigationBar()->titleLabel()->text(), QString("second"));
        QVERIFY(!nav->navigationBar()->backButton()->isHidden());
        // Renaming the top screen after the push updates the bar's title at once, so the bar
        // follows title changes rather than copying the title only on push.
        second->setTitle("renamed");
        QCOMPARE(nav->navigationBar()->titleLabel()->text(), QString("renamed"));

        // Clicking the back button pops back to the first screen.
        QTest::mouseClick(nav->navigationBar()->backButton(), Qt::LeftButton);
        QCOMPARE(nav->topViewController()->title(), QString("first"));
    }

    void tabSwitchesForwardTheLifeCycleToTheTopScreens()
    {
        // Each tab holds its own navigation controller; only the selected tab's top screen gets
        // appearance calls.
        Window window;
        auto *tabs = new TabBarController;
        auto *home = new NavigationController(new RecordingScreen("home"));
        auto *cart = new NavigationController(new RecordingScreen("cart"));
        tabs->setViewControllers({home, cart});
        window.setRootViewController(tabs);
        window.makeKeyAndVisible();
        QCOMPARE(journal(), QStringList({"home.didLoad", "home.willAppear", "home.didAppear"}));

        journal().clear();
        tabs->setSelectedIndex(1);
        // The cart root is not loaded at first; it loads only when its tab is first selected,
        // between home's willDisappear and its own willAppear.
        QCOMPARE(journal(), QStringList({"home.willDisappear", "cart.didLoad", "cart.willAppear",
                                         "home.didDisappear", "cart.didAppear"}));
        journal().clear();
        tabs->setSelectedIndex(1);
        QVERIFY2(journal().isEmpty(), "selecting the selected tab changes nothing");

        // A push on a tab that is not shown makes no appearance calls; showing the tab later does.
        journal().clear();
        home->pushViewController(new RecordingScreen("goods"), false);
        QCOMPARE(journal(), QStringList({"goods.didLoad"}));
        journal().clear();
        tabs->setSelectedIndex(0);
        // goods is already loaded and is now on top of the home stack, so it, not home, receives
        // the appearance calls.
        QCOMPARE(journal(), QStringList({"cart.willDisappear", "goods.willAppear",
                                         "cart.didDisappear", "goods.didAppear"}));
    }

    void pushedScreenMayHideTheTabBar()
    {
        Window window;
        auto *tabs = new TabBarController;
        auto *home = new NavigationController(new RecordingScreen("home"));
        auto *my = new NavigationController(new RecordingScreen("my"));
        tabs->setViewControllers({home, my});
        window.setRootViewController(tabs);
        window.makeKeyAndVisible();
        QVERIFY(tabs->tabBar()->isVisible());

        home->pushViewController(new RecordingScreen("list", false), false);
        QVERIFY2(tabs->tabBar()->isVisible(), "a screen that does not ask keeps the bar");
        // goods passes true for hidesBottomBar, so the tab bar hides while goods is on top; the
        // state follows the selected tab's top screen, as the switches below show.
        home->pushViewController(new RecordingScreen("goods", true), false);
        QVERIFY(!tabs->tabBar()->isVisible());
        tabs->setSelectedIndex(1);
        QVERIFY2(tabs->tabBar()->isVisible(), "the other tab shows its bar");
        tabs->setSelectedIndex(0);
        QVERIFY(!tabs->tabBar()->isVisible());
        home->popToRootViewControllerAnimated(false);
        QVERIFY(tabs->tabBar()->isVisible());

        // setTabBarHidden works apart from the screens' requests; once undone, the bar sits flush
        // with the bottom edge at full width and tabBarHeight tall.
        tabs->setTabBarHidden(true);
        QVERIFY(!tabs->tabBar()->isVisible());
        tabs->setTabBarHidden(false);
        QVERIFY(tabs->tabBar()->isVisible());
        QCOMPARE(tabs->tabBar()->geometry(),
                 QRect(0, Screen::height() - Screen::tabBarHeight, Screen::width(), Screen::tabBarHeight));
    }

    void customBarReplacesTheDefaultItems()
    {
        Window window;
        auto *tabs = new TabBarController;
        tabs->setViewControllers({new RecordingScreen("a"), new RecordingScreen("b")});
        window.setRootViewController(tabs);
        window.makeKeyAndVisible();
        QCOMPARE(tabs->tabBar()->itemButtons().size(), 2);
        QTest::mouseClick(tabs->tabBar()->itemButtons().at(1), Qt::LeftButton);
        QCOMPARE(tabs->selectedIndex(), 1);

        // Deleting every child of the tab bar removes the item buttons; a plain widget put in
        // their place is not counted as an item, and selection by index still works without
        // buttons.
        qDeleteAll(tabs->tabBar()->children());
        auto *custom = new QWidget(tabs->tabBar());
        custom->setGeometry(0, 0, Screen::width(), Screen::tabBarHeight);
        QVERIFY(tabs->tabBar()->itemButtons().isEmpty());
        tabs->setSelectedIndex(0);
        QCOMPARE(tabs->selectedIndex(), 0);
    }

    void aBarWithButtonsOfItsOwnMakesNoItems()
    {
        Window window;
        auto *tabs = new TabBarController;
        window.setRootViewController(tabs);
        // setMakesItems(false) is set before the tabs are given, so no buttons are made for a and
        // b; turning it back on takes effect at the next setViewControllers, which makes one
        // button per tab with the first checked.
        tabs->tabBar()->setMakesItems(false);
        tabs->setViewControllers({new RecordingScreen("a"), new RecordingScreen("b")});
        window.makeKeyAndVisible();
        QVERIFY(tabs->tabBar()->itemButtons().isEmpty());
        tabs->setSelectedIndex(1);
        QCOMPARE(tabs->selectedIndex(), 1);

        tabs->tabBar()->setMakesItems(true);
        tabs->setViewControllers({new RecordingScreen("c"), new RecordingScreen("d"), new RecordingScreen("e")});
        QCOMPARE(tabs->tabBar()->itemButtons().size(), 3);
        QVERIFY(tabs->tabBar()->itemButtons().at(0)->isChecked());
    }

    void replacingTheTabsDestroysTheOldOnes()
    {
        Window window;
        auto *tabs = new TabBarController;
        QPointer<ViewController> guide = new NavigationController(new RecordingScreen("guide"));
        tabs->setViewControllers({guide.data()});
        window.setRootViewController(tabs);
        window.makeKeyAndVisible();
        journal().clear();
        // Replacing the list swaps the old tab for the first new one in a single transition:
        // guide's will-call, one's load and appearance, then both did-calls.
        tabs->setViewControllers({new RecordingScreen("one"), new RecordingScreen("two")});
        QCOMPARE(journal(), QStringList({"guide.willDisappear", "one.didLoad", "one.willAppear",
                                         "guide.didDisappear", "one.didAppear"}));
        processDeletes();
        // The old container is destroyed once deferred deletes run, and the selection resets to
        // index 0.
        QVERIFY(guide.isNull());
        QCOMPARE(tabs->selectedIndex(), 0);
    }

    void screensFindTheirContainersAndOwningScreen()
    {
        // Runs without a window: the container links exist as soon as the controllers are nested.
        auto tabs = std::make_unique<TabBarController>();
        auto *inner = new RecordingScreen("inner");
        auto *nav = new NavigationController(inner);
        tabs->setViewControllers({nav});
        QCOMPARE(inner->navigationController(), nav);
        QCOMPARE(inner->tabBarController(), tabs.get());
        QCOMPARE(nav->tabBarController(), tabs.get());
        auto *label = new QLabel(inner->view());
        // owning maps a widget inside a screen's view to that screen; null and a widget outside
        // any screen both give null.
        QCOMPARE(ViewController::owning(label), inner);
        QCOMPARE(ViewController::owning(nullptr), nullptr);
        QLabel loose;
        QCOMPARE(ViewController::owning(&loose), nullptr);
    }

    void barItemsBelongToTheirScreen()
    {
        Window window;
        auto *nav = new NavigationController(new RecordingScreen("a"));
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        auto *b = new RecordingScreen("b");
        // A bar item set on a screen is moved into the navigation bar while that screen is on top,
        // hidden when it is popped, and destroyed with the popped screen.
        QPointer<QWidget> right = new QPushButton("share");
        b->setRightBarButtonItem(right);
        nav->pushViewController(b, false);
        QCOMPARE(right->parentWidget(), nav->navigationBar());
        QVERIFY(right->isVisible());
        nav->popViewControllerAnimated(false);
        QVERIFY(!right->isVisible());
        processDeletes();
        QVERIFY2(right.isNull(), "the item goes with its screen");
    }
};

// The class is declared in this .cpp, so its Q_OBJECT code comes from the generated
// tst_Containers.moc included below.
ZOV_TEST_MAIN(TestContainers)
#include "tst_Containers.moc"
