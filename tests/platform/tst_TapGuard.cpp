#include "support/HandMouse.h"
#include "support/TestMain.h"

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ShadeView.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TapRecognizer.h"
#include "platform/ui/Window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleHints>

#include <functional>
#include <tuple>
#include <memory>

using TestSupport::HandMouse;

namespace {

// Where the buttons of the screens sit: the same place on each, as "保存" and "去支付" do.
const QRect kButtonRect(200, 400, 120, 44);

// A screen with one button at kButtonRect that runs an action when clicked.
class ButtonScreen : public ViewController
{
public:
    explicit ButtonScreen(std::function<void()> action = {}) : m_action(std::move(action)) {}
    QPushButton *button() { view(); return m_button; }

    void viewDidLoad() override
    {
        m_button = new QPushButton(QStringLiteral("button"), view());
        m_button->setGeometry(kButtonRect);
        if (m_action)
            QObject::connect(m_button, &QPushButton::clicked, this, m_action);
    }

private:
    std::function<void()> m_action;
    QPushButton *m_button = nullptr;
};

class NoDelegate : public AlertViewDelegate
{
public:
    void alertViewClickedButtonAtIndex(AlertView *, int) override {}
};

int doubleClickInterval()
{
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

} // namespace

// The tail of a double click stays with the screen it was aimed at: the screen revealed under it
// by a push, a pop, a tab switch or an overlay going takes no press during its slide nor within
// the double-click interval after the press before, and takes the next one at once.
class TestTapGuard : public QObject
{
    Q_OBJECT

    // One way of revealing a screen, set up in a window: a first click at `at` reveals the screen
    // whose button `under` sits at the same place.
    struct Scene {
        std::unique_ptr<Window> window;
        QPoint at;
        QPointer<QPushButton> under;
        QPointer<NavigationController> nav; // the slide's owner, where a push or a pop reveals
    };

    NoDelegate m_noDelegate;

    Scene makeScene(const QString &kind)
    {
        Scene scene;
        scene.window = std::make_unique<Window>();
        auto *revealed = new ButtonScreen;
        scene.under = revealed->button();
        ButtonScreen *closing = nullptr; // the screen whose button the first click hits
        if (kind == "push" || kind == "pop") {
            auto *nav = new NavigationController;
            scene.nav = nav;
            if (kind == "push") {
                closing = new ButtonScreen([nav, revealed] { nav->pushViewController(revealed, true); });
                nav->setViewControllers({closing}, false);
            } else {
                closing = new ButtonScreen([nav] { nav->popViewControllerAnimated(true); });
                nav->setViewControllers({revealed, closing}, false);
            }
            scene.window->setRootViewController(nav);
        } else if (kind == "tab switch") {
            auto *tabs = new TabBarController;
            closing = new ButtonScreen([tabs] { tabs->setSelectedIndex(1); });
            tabs->setViewControllers({closing, revealed});
            tabs->setSelectedIndex(0);
            scene.window->setRootViewController(tabs);
        } else {
            scene.window->setRootViewController(revealed);
        }
        scene.window->makeKeyAndVisible();
        if (closing) {
            scene.at = HandMouse::centreOf(closing->button());
            return scene;
        }

        // Overlays: the revealed screen's button is moved under the overlay's button.
        QWidget *overlayButton = nullptr;
        if (kind == "alert close") {
            auto *alert = new AlertView(QStringLiteral("删除"), QString(), &m_noDelegate, QStringLiteral("取消"),
                                        {QStringLiteral("确定")});
            alert->show();
            overlayButton = alert->buttonAtIndex(1);
        } else if (kind == "sheet close") {
            auto *sheet = new ActionSheet({QStringLiteral("删除")}, QStringLiteral("取消"));
            sheet->showIn(scene.window.get());
            overlayButton = sheet->buttonAtIndex(0);
        } else {
            auto *shade = new ShadeView(Qt::black, 0.4, scene.window.get());
            shade->setGeometry(scene.window->rect());
            shade->setTapAction([shade] { shade->hide(); });
            shade->show();
            overlayButton = shade;
        }
        scene.at = HandMouse::centreOf(overlayButton);
        QRect r = scene.under->geometry();
        r.moveCenter(scene.under->parentWidget()->mapFrom(scene.window.get(), scene.at));
        scene.under->setGeometry(r);
        return scene;
    }

    // The revealed screen's button, if it is the one on top at the point of the clicks.
    static bool underIsOnTop(const Scene &scene)
    {
        return scene.window->childAt(scene.at) == scene.under;
    }

private slots:
    void init() { Animations::setEnabled(false); }
    void cleanup()
    {
        Animations::setEnabled(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void theTailOfADoubleClickStaysWithItsScreen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("animated");
        for (const char *kind : {"push", "pop", "tab switch", "alert close", "sheet close", "shade close"}) {
            QTest::addRow("%s", kind) << QString::fromLatin1(kind) << false;
            QTest::addRow("%s, animated", kind) << QString::fromLatin1(kind) << true;
        }
    }
    void theTailOfADoubleClickStaysWithItsScreen()
    {
        QFETCH(QString, kind);
        QFETCH(bool, animated);
        Animations::setEnabled(animated);
        Scene scene = makeScene(kind);
        QVERIFY(scene.under);
        QSignalSpy underClicks(scene.under.data(), &QAbstractButton::clicked);
        HandMouse hand;
        QWidget *window = scene.window.get();
        const int interval = doubleClickInterval();
        QVERIFY(interval > 150);

        // The first click reveals the screen; the second, a double click's tail, does nothing there,
        // during the slide or after it.
        hand.click(window, scene.at, 0);
        QCOMPARE(scene.nav && scene.nav->isInTransition(), animated && scene.nav);
        hand.click(window, scene.at, 100);
        QCOMPARE(underClicks.count(), 0);
        if (scene.nav)
            scene.nav->finishTransition();
        QVERIFY(underIsOnTop(scene));
        hand.click(window, scene.at, interval - 20);
        QCOMPARE(underClicks.count(), 0);

        // A click once the interval has passed is the member's own: it works at once.
        hand.click(window, scene.at, interval + 20);
        QCOMPARE(underClicks.count(), 1);
    }

    // Only a press that can be the second of a double click is held: within the interval and near
    // the first press, on each axis no farther than the platform's double-click distance, as Qt
    // tells a double click. A press elsewhere (another tab, tapped soon after the first) acts at
    // once, whatever the reveal.
    void onlyAPressNearTheFirstIsHeld_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QPoint>("moved");
        QTest::addColumn<bool>("held");
        const int d = QGuiApplication::styleHints()->mouseDoubleClickDistance();
        const QList<std::tuple<const char *, QPoint, bool>> distances{
            {"the same point", {0, 0}, true},
            {"the distance across", {d, 0}, true},
            {"the distance up", {0, -d}, true},
            {"the distance on both axes", {-d, d}, true},
            {"one point more across", {d + 1, 0}, false},
            {"one point more down", {0, d + 1}, false},
            {"one point more on both axes", {-(d + 1), -(d + 1)}, false},
            {"far across", {50, 0}, false},
        };
        for (const char *kind : {"tab switch", "push", "shade close"})
            for (const auto &[name, moved, held] : distances)
                QTest::addRow("%s, %s", kind, name) << QString::fromLatin1(kind) << moved << held;
    }
    void onlyAPressNearTheFirstIsHeld()
    {
        QFETCH(QString, kind);
        QFETCH(QPoint, moved);
        QFETCH(bool, held);
        Scene scene = makeScene(kind);
        QVERIFY(scene.under);
        QSignalSpy underClicks(scene.under.data(), &QAbstractButton::clicked);
        HandMouse hand;
        hand.click(scene.window.get(), scene.at, 0);
        QVERIFY(underIsOnTop(scene));
        // The second press lands on the revealed screen's button too.
        QCOMPARE(scene.window->childAt(scene.at + moved), scene.under.data());
        hand.click(scene.window.get(), scene.at + moved, doubleClickInterval() / 2);
        QCOMPARE(underClicks.count(), held ? 0 : 1);
        // A press that acted makes the screen the member's: a later quick press near it acts too.
        if (!held) {
            hand.click(scene.window.get(), scene.at, doubleClickInterval() / 2 + 50);
            QCOMPARE(underClicks.count(), 2);
        }
    }

    // A screen that slides in takes no press until it is in place, however long after the last one.
    void aSlidingScreenTakesNoPress_data()
    {
        QTest::addColumn<bool>("push");
        QTest::newRow("push") << true;
        QTest::newRow("pop") << false;
    }
    void aSlidingScreenTakesNoPress()
    {
        QFETCH(bool, push);
        Scene scene = makeScene(QStringLiteral("pop"));
        NavigationController *nav = scene.nav;
        Animations::setEnabled(true);
        HandMouse hand;
        QWidget *window = scene.window.get();
        // A push brings its screen's button to the point; a pop, the bar's item of the screen
        // beneath (the bar shows it at once, above the sliding screens).
        QPushButton *revealed = nullptr;
        if (push) {
            auto *top = new ButtonScreen;
            nav->pushViewController(top, true);
            revealed = top->button();
        } else {
            revealed = new QPushButton(QStringLiteral("item"));
            nav->viewControllers().first()->setRightBarButtonItem(revealed);
            nav->popViewControllerAnimated(true);
        }
        QVERIFY(nav->isInTransition());
        const QPoint at = push ? scene.at : HandMouse::centreOf(revealed);
        QSignalSpy clicks(revealed, &QAbstractButton::clicked);
        hand.click(window, at, 10 * doubleClickInterval());
        QCOMPARE(clicks.count(), 0);
        nav->finishTransition();
        QCOMPARE(scene.window->childAt(at), revealed);
        hand.click(window, at, 10 * doubleClickInterval() + 100);
        QCOMPARE(clicks.count(), 1);
    }

    // Clicks made by code and the keyboard are no double click's tail: they act at once.
    void clicksByCodeAndKeysPass()
    {
        Scene scene = makeScene(QStringLiteral("pop"));
        QSignalSpy underClicks(scene.under.data(), &QAbstractButton::clicked);
        HandMouse hand;
        hand.click(scene.window.get(), scene.at, 0);
        QVERIFY(underIsOnTop(scene));
        scene.under->click();
        QCOMPARE(underClicks.count(), 1);
        QTest::keyClick(scene.under, Qt::Key_Space);
        QCOMPARE(underClicks.count(), 2);
        // QTest's own clicks are spaced beyond the interval, as two deliberate taps are.
        QTest::mouseClick(scene.under, Qt::LeftButton);
        QCOMPARE(underClicks.count(), 3);
    }

    // As on the phone, a label or picture lying over a button takes no tap unless it is given one:
    // a click on it presses the button beneath (a sibling, not its parent). One given a tap (before
    // or after it first shows) takes the click itself, and the button stays untouched.
    void aLabelOrPictureTakesNoTapUnlessGivenOne_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("tap");
        QTest::addColumn<bool>("takesTap");
        QTest::newRow("label") << "label" << "none" << false;
        QTest::newRow("label given a tap") << "label" << "recognizer before showing" << true;
        QTest::newRow("label given a tap once shown") << "label" << "recognizer once shown" << true;
        QTest::newRow("picture") << "picture" << "none" << false;
        QTest::newRow("picture given a tap") << "picture" << "user interaction" << true;
        QTest::newRow("picture given a tap recognizer") << "picture" << "recognizer once shown" << true;
    }
    void aLabelOrPictureTakesNoTapUnlessGivenOne()
    {
        QFETCH(QString, kind);
        QFETCH(QString, tap);
        QFETCH(bool, takesTap);
        Window window;
        auto *screen = new ButtonScreen;
        QPushButton *button = screen->button();
        window.setRootViewController(screen);
        QWidget *cover = nullptr;
        if (kind == "label") {
            cover = new QLabel(QStringLiteral("满199减20"), screen->view());
        } else {
            auto *picture = new ImageView(screen->view());
            picture->setImageNamed(QStringLiteral("del"));
            cover = picture;
        }
        cover->setGeometry(kButtonRect.adjusted(10, 5, -10, -5));
        int coverTaps = 0;
        if (tap == "recognizer before showing")
            new TapRecognizer(cover, [&coverTaps] { ++coverTaps; });
        if (tap == "user interaction") {
            auto *picture = static_cast<ImageView *>(cover);
            picture->setUserInteractionEnabled(true);
            connect(picture, &ImageView::clicked, this, [&coverTaps] { ++coverTaps; });
        }
        window.makeKeyAndVisible();
        cover->raise();
        cover->show();
        if (tap == "recognizer once shown")
            new TapRecognizer(cover, [&coverTaps] { ++coverTaps; });
        QSignalSpy buttonClicks(button, &QAbstractButton::clicked);

        HandMouse hand;
        hand.click(&window, HandMouse::centreOf(cover), 0);
        QCOMPARE(coverTaps, takesTap ? 1 : 0);
        QCOMPARE(buttonClicks.count(), takesTap ? 0 : 1);
    }

    // A reveal in one window holds no press of another.
    void anotherWindowIsNotHeld()
    {
        Scene scene = makeScene(QStringLiteral("pop"));
        Window other;
        auto *screen = new ButtonScreen;
        other.setRootViewController(screen);
        other.show();
        QSignalSpy otherClicks(screen->button(), &QAbstractButton::clicked);
        HandMouse hand;
        hand.click(scene.window.get(), scene.at, 0);
        hand.click(&other, HandMouse::centreOf(screen->button()), 100);
        QCOMPARE(otherClicks.count(), 1);
    }
};

ZOV_TEST_MAIN(TestTapGuard)
#include "tst_TapGuard.moc"
