/*
 * Tests the shared screen base: its loading indicator, its toasts, its three placeholders (empty
 * result, no network, request failed) with their retry buttons, and which screens hide the
 * navigation bar. Most tests build a screen with shownScreen, which hands back a unique_ptr to a
 * screen whose view is already shown. Placeholders are reached through showPlaceholder and
 * retryButton, so one data-driven test can cover all three kinds. RetryingScreen counts calls to
 * the two retry hooks and then passes each call to the base. cleanup puts the main screen size
 * back and flushes pending deletes, so what one test resizes or deleteLater's cannot leak into the
 * next.
 */
#include "support/HandMouse.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"
#include "support/TextFit.h"

#include "catalogue/GoodsListViewController.h"
#include "core/BarButtonItem.h"
#include "core/BaseNavController.h"
#include "core/BaseViewController.h"
#include "home/NewHomeViewController.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTimer>

#include <memory>

namespace {
// A screen that overrides both retry hooks the way the shop's screens do: it counts the call,
// then lets the base version take the placeholder away.
class RetryingScreen : public BaseViewController
{
public:
    // Counters that tappingRetry and aDoubleClickOnRetryActsOnce compare against 0 or 1, to show
    // which hook a tap reached and that it was reached only once.
    int noNetworkRetries = 0;
    int failRetries = 0;
    // The base call must come after the count. It is what takes the placeholder out of the view,
    // and tappingRetry checks that the tapped placeholder loses its parent even when this override
    // runs.
    void noNetworkRequestAgain() override
    {
        ++noNetworkRetries;
        BaseViewController::noNetworkRequestAgain();
    }
    void failRequestAgain() override
    {
        ++failRetries;
        BaseViewController::failRequestAgain();
    }
};

// A screen whose view is on screen, as the placeholders and the loading picture expect.
template <typename T = BaseViewController>
std::unique_ptr<T> shownScreen()
{
    // The unique_ptr owns the screen, so it is destroyed when the test returns.
    // hidingKeepsThePlaceholderForTheNextShow relies on that destruction to take a detached
    // placeholder with it.
    auto screen = std::make_unique<T>();
    screen->view()->show();
    return screen;
}

// Selects one of the three placeholders. It is registered as a metatype below so it can serve as a
// test-data column, alone or in a QList.
enum class Which { NoData, NoNetwork, RequestFail };

// Shows the chosen placeholder and returns it. `top` is passed only to the no-network and
// request-failed placeholders, because showNoDataView takes no offset. The final nullptr is
// reached only for a value outside the enum.
QWidget *showPlaceholder(BaseViewController *screen, Which which, qreal top = 0)
{
    switch (which) {
    case Which::NoData:
        screen->showNoDataView();
        return screen->noDataView();
    case Which::NoNetwork:
        screen->showNoNetworkView(top);
        return screen->noNetworkView();
    case Which::RequestFail:
        screen->showRequestFailView(top);
        return screen->requestFailView();
    }
    return nullptr;
}

// Takes the first button found among the placeholder's children. It is null for the empty-result
// placeholder, which placeholderContent checks against its hasRetry column.
QAbstractButton *retryButton(QWidget *placeholder)
{
    return placeholder->findChild<QAbstractButton *>();
}

// Delivers every pending DeferredDelete at once, so widgets passed to deleteLater (such as toasts
// removed on hide) are really gone before a QPointer is checked for null.
void processDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

// Needed for QTest::addColumn<Which> and QTest::addColumn<QList<Which>>; without it the data
// tables would not compile.
Q_DECLARE_METATYPE(Which)

class TestBaseViewController : public QObject
{
    Q_OBJECT
private slots:
    // placeholderFrames changes the main size to 320 or 375 wide. Every later test assumes 375 by
    // 667; showingAgainMovesTheSamePlaceholderWithoutRaisingIt, for example, expects a width of
    // 375.
    void cleanup()
    {
        Screen::setMainSize(QSize(375, 667));
        processDeletes();
    }

    // ------------------------------------------------------------ loading indicator

    void hideHUDBeforeShowHUDDoesNothing()
    {
        // No HUD is ever created by hideHUD alone: both the accessor and the view's children show
        // none.
        auto screen = shownScreen();
        screen->hideHUD();
        QVERIFY(!screen->HUD());
        QVERIFY(screen->view()->findChildren<ProgressHUD *>().isEmpty());
    }

    void oneHUDShownTwiceIsHiddenByOneHide()
    {
        auto screen = shownScreen();
        // Content that fills the whole view, so childAt can only return the HUD when the HUD is
        // stacked above it.
        auto *content = new QWidget(screen->view());
        content->setGeometry(screen->view()->rect());
        content->show();

        screen->showHUD();
        ProgressHUD *hud = screen->HUD();
        QVERIFY(hud);
        // Added first, yet drawn above the content, also above content added while it shows.
        QVERIFY(hud->isShowing());
        // childAt returns the topmost visible child under the point. Getting the HUD here, and
        // again after lateContent is added, shows the HUD is raised over content added both before
        // and after it.
        QCOMPARE(screen->view()->childAt(5, 5), hud);
        auto *lateContent = new QWidget(screen->view());
        lateContent->setGeometry(screen->view()->rect());
        lateContent->show();
        QCOMPARE(screen->view()->childAt(5, 5), hud);

        // A second show reuses the same HUD instead of stacking another, which is why one hideHUD
        // is enough.
        screen->showHUD();
        QCOMPARE(screen->HUD(), hud);
        QCOMPARE(screen->view()->findChildren<ProgressHUD *>().size(), 1);

        screen->hideHUD();
        QVERIFY(hud->isHidden());
        // Hidden widgets are skipped by childAt, so the content added last is found again under
        // the point.
        QCOMPARE(screen->view()->childAt(5, 5), lateContent);
        // Kept in the view for the next request.
        QCOMPARE(hud->parentWidget(), screen->view());
        screen->showHUD();
        QCOMPARE(screen->HUD(), hud);
        QVERIFY(hud->isShowing());
    }

    // The HUD is a fully transparent, marginless cover over the whole view, and its only visible
    // part is a 75 by 75 picture centred in that view.
    void theHUDShowsOnlyTheTurningPicture()
    {
        auto screen = shownScreen();
        screen->showHUD();
        ProgressHUD *hud = screen->HUD();
        QCOMPARE(hud->mode(), ProgressHUD::Mode::CustomView);
        QCOMPARE(hud->margin(), 0.0);
        QCOMPARE(hud->color().alpha(), 0);
        QCOMPARE(hud->geometry(), screen->view()->rect());
        auto *picture = qobject_cast<ImageView *>(hud->customView());
        QVERIFY(picture);
        QCOMPARE(picture->size(), QSize(75, 75));
        QCOMPARE(picture->geometry().center(), screen->view()->rect().center());
    }

    void theLoadingPictureCyclesThroughElevenFrames()
    {
        auto screen = shownScreen();
        screen->showHUD();
        auto *picture = qobject_cast<ImageView *>(screen->HUD()->customView());
        QList<QImage> frames;
        for (int i = 1; i <= 11; ++i) {
            // Frames are loaded at the picture's own device pixel ratio, so the comparisons below
            // match what the picture actually holds.
            frames << ImageView::imageNamed(QString("loading-%1").arg(i), picture->devicePixelRatioF());
            QVERIFY2(!frames.last().isNull(), qPrintable(QString("loading-%1").arg(i)));
        }
        for (int i = 0; i < frames.size(); ++i) // eleven different pictures
            for (int j = i + 1; j < frames.size(); ++j)
                QVERIFY2(frames[i] != frames[j], qPrintable(QString("loading-%1 and -%2").arg(i + 1).arg(j + 1)));

        // One full turn in 1.2 seconds: a step every 1200 / 11 ms.
        auto *timer = picture->findChild<QTimer *>();
        QVERIFY(timer);
        // Allows for integer rounding of 1200/11. An interval of 109 gives 1199 (1 off) and 110
        // gives 1210 (10 off), and both pass; 108 gives 1188 (12 off) and fails.
        QVERIFY(qAbs(timer->interval() * 11 - 1200) <= 11);

        // Starts at the first picture and steps forward one by one, in order.
        QCOMPARE(picture->image(), frames[0]);
        // Waits up to a few turns: on a loaded machine a poll can miss a step, which comes round again.
        ZOV_TRY_COMPARE_WITH_LIMIT(picture->image(), frames[1], 5000);
        // Seeing frame 1 and then frame 2 shows the picture steps forward in order rather than
        // jumping.
        ZOV_TRY_COMPARE_WITH_LIMIT(picture->image(), frames[2], 5000);

        // Hidden, it stops turning.
        screen->hideHUD();
        // The timer stops on hide and starts again on the next show, so a hidden HUD costs no
        // ticks.
        QVERIFY(!timer->isActive());
        screen->showHUD();
        QVERIFY(timer->isActive());
    }

    // ------------------------------------------------------------ toasts

    void toastDuration_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("ms");
        // The table follows a rule of 100 ms per UTF-16 unit with a floor of 1000 ms. Eleven
        // characters give 1100 and forty give 4000; ten or fewer, including an empty message, stay
        // at 1000.
        QTest::newRow("empty: the one-second floor") << QString() << 1000;
        QTest::newRow("5 characters") << QString("已加入购物") << 1000;
        QTest::newRow("9 characters") << QString("请输入正确的手机号") << 1000;
        QTest::newRow("10 characters") << QString("0123456789") << 1000;
        QTest::newRow("11 characters") << QString("01234567890") << 1100;
        QTest::newRow("15 characters") << QString("当前网络不可用，请检测网络设置") << 1500;
        QTest::newRow("25 characters") << QString(25, QChar(u'字')) << 2500;
        QTest::newRow("40 characters") << QString(40, QChar('a')) << 4000;
        // A character outside the basic plane counts twice (UTF-16 units).
        QTest::newRow("10 emoji: 20 units") << QString("😀").repeated(10) << 2000;
    }
    void toastDuration()
    {
        QFETCH(QString, message);
        QFETCH(int, ms);
        // The static rule is checked first, then the same value is checked on a toast actually
        // shown, so the two cannot drift apart.
        QCOMPARE(BaseViewController::toastDuration(message), ms);

        // The toast on screen is scheduled for exactly that time.
        auto screen = shownScreen();
        screen->showTool(message);
        QCOMPARE(screen->tool()->pendingHideDelay(), ms);
    }

    void aToastIsATextBoxAboveTheCentre()
    {
        auto screen = shownScreen();
        const QString message("收货地址不能为空，请先填写收货地址再提交订单，谢谢");
        screen->showTool(message);
        ProgressHUD *toast = screen->tool();
        QVERIFY(toast);
        QCOMPARE(toast->parentWidget(), screen->view());
        QVERIFY(toast->isShowing());
        QCOMPARE(toast->mode(), ProgressHUD::Mode::Text);
        QCOMPARE(toast->margin(), 10.0);
        QCOMPARE(toast->yOffset(), -50.0);
        QCOMPARE(toast->detailsLabelText(), message);
        QCOMPARE(toast->detailsLabelFont().pixelSize(), 14);
        QVERIFY(toast->removeFromSuperViewOnHide());
        // Checks that the -50 yOffset really lands on screen: the box's centre sits within 1 point
        // of half the view's height minus 50.
        QVERIFY(qAbs(toast->boxRect().center().y() - (screen->view()->height() / 2 - 50)) <= 1);

        // An explicit duration in seconds overrides the length rule: 3 becomes 3000 ms.
        screen->showTool(message, 3);
        QCOMPARE(screen->tool()->pendingHideDelay(), 3000);
    }

    // A toast never holds the screen, however long its message keeps it up (a push alert cut to
    // 240 characters stays 24 s): a tap on its box, or beside it, reaches what lies beneath.
    void aToastTakesNoTap()
    {
        auto screen = shownScreen();
        QWidget *view = screen->view();
        auto *under = new QPushButton(QStringLiteral("under"), view);
        auto *beside = new QPushButton(QStringLiteral("beside"), view);
        under->show();
        beside->show();
        // 240 characters at 100 ms each give the 24000 ms checked below.
        screen->showTool(QString(240, QChar(u'字')));
        ProgressHUD *toast = screen->tool();
        QVERIFY(toast && toast->isShowing());
        QCOMPARE(toast->pendingHideDelay(), 24000);
        const QRect box = toast->boxRect();
        // A 40 by 20 button centred on the toast's box, so a tap on the box itself is tested.
        under->setGeometry(QRect(0, 0, 40, 20).translated(box.center() - QPoint(20, 10)));
        // This button sits near the bottom of the view. That is outside the box (701) but inside
        // the toast's full geometry (702), so a tap on the toast's transparent area is tested too.
        beside->setGeometry(10, view->height() - 50, 80, 30);
        QVERIFY(!box.intersects(beside->geometry()));
        QVERIFY(toast->geometry().contains(beside->geometry()));
        QSignalSpy underClicks(under, &QAbstractButton::clicked);
        QSignalSpy besideClicks(beside, &QAbstractButton::clicked);

        TestSupport::HandMouse hand;
        hand.click(under, 0);
        hand.click(beside, 1000);
        QCOMPARE(underClicks.count(), 1);
        QCOMPARE(besideClicks.count(), 1);
        // Both taps got through and the toast is still up, so it neither swallows taps nor is
        // dismissed by them.
        QVERIFY(toast->isShowing());
    }

    void anActionOfflineIsToldSo()
    {
        auto screen = shownScreen();
        // While online, saysOffline returns false and leaves no toast behind.
        QVERIFY(!screen->saysOffline());
        QCOMPARE(TestSupport::toastText(screen.get()), QString());
        Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        // The guard puts reachability back to WiFi even when a QCOMPARE below returns early;
        // otherwise every later test would run offline.
        const auto online = qScopeGuard(
            [] { Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi); });
        QVERIFY(screen->saysOffline());
        QCOMPARE(TestSupport::toastText(screen.get()), QStringLiteral("当前网络不可用，请检测网络设置"));
    }

    // A newer toast takes the older's place at once and runs out on its own time, not on what
    // the older one had left.
    void eachToastRunsOutOnItsOwnTime()
    {
        // The test main holds timed hides; this one watches them run.
        ProgressHUD::setTimedHidesHeld(false);
        // The guard puts the hold back in place however this test ends, since the test main
        // expects timed hides to be held.
        const auto holdAgain = qScopeGuard([] { ProgressHUD::setTimedHidesHeld(true); });
        auto screen = shownScreen();
        screen->showTool(QString(240, QChar(u'字')));   // 240 characters: 24 s
        QPointer<ProgressHUD> first = screen->tool();
        screen->showTool("网络不可用");                  // 5 characters: 1 s
        QPointer<ProgressHUD> second = screen->tool();
        QVERIFY(first != second);
        // The older toast is either already deleted or detached from the view; both count as
        // replaced.
        QVERIFY(first.isNull() || !first->parentWidget());
        QVERIFY(second->isShowing());
        // 1000 ms comes from the five-character message itself, not from the 24 s the first toast
        // had left.
        QCOMPARE(second->pendingHideDelay(), 1000);

        // The second goes by itself, taken out of the view.
        ZOV_TRY_VERIFY_WITH_LIMIT(second.isNull() || !second->parentWidget(), TestSupport::waitMs);
        // Hidden toasts are deleteLater'd, so deletes are flushed before checking that both
        // pointers are null and no HUD child remains.
        processDeletes();
        QVERIFY(first.isNull());
        QVERIFY(second.isNull());
        QVERIFY(screen->view()->findChildren<ProgressHUD *>().isEmpty());
    }

    // ------------------------------------------------------------ placeholders

    void placeholderContent_data()
    {
        QTest::addColumn<Which>("which");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hasRetry");
        // The empty-result and request-failed placeholders share the no_data picture and differ
        // only in text and in having a retry button.
        QTest::newRow("empty result") << Which::NoData << QString("no_data") << QString("暂无数据") << false;
        QTest::newRow("no network") << Which::NoNetwork << QString("no_network") << QString("网络异常，请检查网络")
                                    << true;
        QTest::newRow("request failed") << Which::RequestFail << QString("no_data") << QString("数据加载失败")
                                        << true;
    }
    void placeholderContent()
    {
        QFETCH(Which, which);
        QFETCH(QString, image);
        QFETCH(QString, text);
        QFETCH(bool, hasRetry);
        auto screen = shownScreen();
        QWidget *placeholder = showPlaceholder(screen.get(), which);
        QVERIFY(placeholder);
        QCOMPARE(placeholder->parentWidget(), screen->view());
        QVERIFY(placeholder->isVisible());
        // The placeholder paints its own light grey background (autoFillBackground), so it hides
        // the content beneath it.
        QCOMPARE(placeholder->palette().color(QPalette::Window), QColor(245, 245, 245));
        QVERIFY(placeholder->autoFillBackground());

        auto *picture = placeholder->findChild<ImageView *>();
        QVERIFY(picture);
        QVERIFY(!picture->image().isNull());
        QCOMPARE(picture->image(), ImageView::imageNamed(image, picture->devicePixelRatioF()));

        auto *label = placeholder->findChild<QLabel *>();
        QVERIFY(label);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(137, 137, 137));
        QCOMPARE(label->font().pixelSize(), 14);
        // Only the horizontal centring bit is checked, which leaves the vertical alignment free.
        QCOMPARE(label->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);

        QAbstractButton *button = retryButton(placeholder);
        QCOMPARE(button != nullptr, hasRetry);
        if (button) {
            // The retry picture's natural size equals the button's icon size, so the icon is drawn
            // unscaled.
            const QImage retryImage = ImageView::imageNamed("request_again");
            QVERIFY(!retryImage.isNull());
            QCOMPARE(retryImage.size(), QSize(83, 30));
            QVERIFY(!button->icon().isNull());
            QCOMPARE(button->iconSize(), QSize(83, 30));
        }
    }

    void placeholderFrames_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QRect>("image");
        QTest::addColumn<QRect>("label");
        QTest::addColumn<QRect>("button");
        // side W*87/320, top W*122/320, rounded to whole points.
        QTest::newRow("320 wide") << 320 << QRect(117, 122, 87, 87) << QRect(0, 209, 320, 45)
                                  << QRect(119, 254, 83, 30);
        // Tracing 375 wide: side 375*87/320 = 101.95, rounded to 102, and top 375*122/320 =
        // 142.97, rounded to 143. The image x is (375-102)/2 = 136.5, rounded to 137. The label
        // starts at 143+102 = 245 and is 45 tall, so the button starts at 290, at x = (375-83)/2 =
        // 146.
        QTest::newRow("375 wide") << 375 << QRect(137, 143, 102, 102) << QRect(0, 245, 375, 45)
                                  << QRect(146, 290, 83, 30);
    }
    void placeholderFrames()
    {
        QFETCH(int, width);
        QFETCH(QRect, image);
        QFETCH(QRect, label);
        QFETCH(QRect, button);
        // The frames follow the main screen width set here, while the view itself is made 416
        // tall.
        Screen::setMainSize(QSize(width, 480));
        auto screen = shownScreen();
        screen->view()->resize(width, 480 - 64);

        screen->showRequestFailView(0);
        QWidget *placeholder = screen->requestFailView();
        QCOMPARE(placeholder->findChild<ImageView *>()->geometry(), image);
        QCOMPARE(placeholder->findChild<QLabel *>()->geometry(), label);
        QCOMPARE(retryButton(placeholder)->geometry(), button);

        // The empty-result placeholder covers the view as it is when first built.
        screen->showNoDataView();
        // The empty-result placeholder takes the view's size at the moment it is first built, 416
        // tall.
        QCOMPARE(screen->noDataView()->geometry(), QRect(0, 0, width, 480 - 64));
        QCOMPARE(screen->noDataView()->findChild<ImageView *>()->geometry(), image);
        QCOMPARE(screen->noDataView()->findChild<QLabel *>()->geometry(), label);
        screen->hideNoDataView();
        screen->view()->resize(width, 300);
        screen->showNoDataView();
        // After the view shrinks to 300 and the placeholder is shown again, it keeps its
        // first-built 416 height instead of being laid out anew.
        QCOMPARE(screen->noDataView()->geometry(), QRect(0, 0, width, 480 - 64));
    }

    void showingAgainMovesTheSamePlaceholderWithoutRaisingIt()
    {
        auto screen = shownScreen();
        screen->showNoNetworkView(0);
        QWidget *placeholder = screen->noNetworkView();
        // The first show places the placeholder at `top` with the main screen's 375 width and the
        // view's height.
        QCOMPARE(placeholder->geometry(), QRect(0, 0, 375, screen->view()->height()));
        auto *above = new QWidget(screen->view());
        above->show();

        screen->showNoNetworkView(44);
        QCOMPARE(screen->noNetworkView(), placeholder);
        QCOMPARE(placeholder->geometry(), QRect(0, 44, 375, screen->view()->height()));
        // The placeholder is moved, not added a second time, and it stays below `above` in
        // stacking order.
        QCOMPARE(screen->view()->children().count(placeholder), 1);
        // Already shown: it keeps its place under what was added since.
        QVERIFY(screen->view()->children().indexOf(placeholder) < screen->view()->children().indexOf(above));
    }

    void hidingKeepsThePlaceholderForTheNextShow_data()
    {
        QTest::addColumn<Which>("which");
        QTest::newRow("empty result") << Which::NoData;
        QTest::newRow("no network") << Which::NoNetwork;
        QTest::newRow("request failed") << Which::RequestFail;
    }
    void hidingKeepsThePlaceholderForTheNextShow()
    {
        QFETCH(Which, which);
        auto screen = shownScreen();
        // Hiding one never shown does nothing.
        screen->hideNoDataView();
        screen->hideNoNetworkView();
        screen->hideRequestFailView();
        QVERIFY(!screen->noDataView() && !screen->noNetworkView() && !screen->requestFailView());

        QPointer<QWidget> placeholder = showPlaceholder(screen.get(), which);
        // All three hides are called, and only the one that was shown has anything to undo.
        screen->hideNoDataView();
        screen->hideNoNetworkView();
        screen->hideRequestFailView();
        QVERIFY(placeholder);
        // Hiding detaches the placeholder from the view but keeps the object, which is why the
        // QPointer is still valid here.
        QCOMPARE(placeholder->parentWidget(), nullptr);
        QVERIFY(!placeholder->isVisible());
        QVERIFY(!screen->view()->isAncestorOf(placeholder));

        // Shown again on top of what the screen has added meanwhile.
        auto *content = new QWidget(screen->view());
        content->show();
        // The same object comes back, and as the view's last child it is stacked above the content
        // added while it was hidden.
        QCOMPARE(showPlaceholder(screen.get(), which), placeholder.data());
        QCOMPARE(placeholder->parentWidget(), screen->view());
        QCOMPARE(screen->view()->children().last(), placeholder.data());

        // A hidden placeholder goes with its screen.
        screen->hideNoDataView();
        screen->hideNoNetworkView();
        screen->hideRequestFailView();
        // Destroying the screen destroys the detached placeholder as well, so the screen keeps
        // ownership even while the placeholder has no parent.
        screen.reset();
        QVERIFY(placeholder.isNull());
    }

    void tappingRetry_data()
    {
        QTest::addColumn<Which>("which");
        QTest::addColumn<bool>("overridden");
        QTest::newRow("no network, base hook") << Which::NoNetwork << false;
        QTest::newRow("request failed, base hook") << Which::RequestFail << false;
        QTest::newRow("no network, screen's hook") << Which::NoNetwork << true;
        QTest::newRow("request failed, screen's hook") << Which::RequestFail << true;
    }
    void tappingRetry()
    {
        QFETCH(Which, which);
        QFETCH(bool, overridden);
        // One pointer holds either kind of screen. `retrying` stays null for the base screen,
        // which skips the counter checks.
        std::unique_ptr<BaseViewController> screen;
        RetryingScreen *retrying = nullptr;
        if (overridden) {
            auto s = shownScreen<RetryingScreen>();
            retrying = s.get();
            screen = std::move(s);
        } else {
            screen = shownScreen();
        }
        // Both placeholders up, so a tap that reaches the wrong hook shows.
        screen->showNoNetworkView(0);
        // Both placeholders are up at once, so a tap wired to the wrong one would remove the wrong
        // placeholder.
        screen->showRequestFailView(0);
        QWidget *tapped = which == Which::NoNetwork ? screen->noNetworkView() : screen->requestFailView();
        QWidget *other = which == Which::NoNetwork ? screen->requestFailView() : screen->noNetworkView();

        QTest::mouseClick(retryButton(tapped), Qt::LeftButton);

        QCOMPARE(tapped->parentWidget(), nullptr);
        // The placeholder that was not tapped stays in the view.
        QCOMPARE(other->parentWidget(), screen->view());
        if (retrying) {
            QCOMPARE(retrying->noNetworkRetries, which == Which::NoNetwork ? 1 : 0);
            QCOMPARE(retrying->failRetries, which == Which::RequestFail ? 1 : 0);
        }
        // The button of a placeholder shown again still works.
        showPlaceholder(screen.get(), which);
        // Detaching and showing again keeps the button's connection, so a second tap still removes
        // the placeholder.
        QTest::mouseClick(retryButton(tapped), Qt::LeftButton);
        QCOMPARE(tapped->parentWidget(), nullptr);
    }

    // Whether a placeholder covers the content: what the screens ask before acting on a tap. Each
    // view counts while it is in the screen's view, also while the screen itself is out of sight
    // (covered by a pushed screen), and no longer once hidden.
    void placeholderShown_data()
    {
        QTest::addColumn<QList<Which>>("shown");
        QTest::addColumn<QList<Which>>("hidden");
        QTest::addColumn<bool>("covers");
        const QList<Which> none;
        QTest::newRow("none") << none << none << false;
        QTest::newRow("no network") << QList<Which>{Which::NoNetwork} << none << true;
        QTest::newRow("no data") << QList<Which>{Which::NoData} << none << true;
        QTest::newRow("request failed") << QList<Which>{Which::RequestFail} << none << true;
        QTest::newRow("no network, hidden again")
            << QList<Which>{Which::NoNetwork} << QList<Which>{Which::NoNetwork} << false;
        QTest::newRow("no data, hidden again") << QList<Which>{Which::NoData} << QList<Which>{Which::NoData} << false;
        QTest::newRow("request failed, hidden again")
            << QList<Which>{Which::RequestFail} << QList<Which>{Which::RequestFail} << false;
        QTest::newRow("no network stays, request failed hidden")
            << QList<Which>{Which::NoNetwork, Which::RequestFail} << QList<Which>{Which::RequestFail} << true;
        QTest::newRow("request failed stays, no data hidden")
            << QList<Which>{Which::NoData, Which::RequestFail} << QList<Which>{Which::NoData} << true;
        QTest::newRow("no data stays, no network hidden")
            << QList<Which>{Which::NoNetwork, Which::NoData} << QList<Which>{Which::NoNetwork} << true;
    }
    void placeholderShown()
    {
        QFETCH(QList<Which>, shown);
        QFETCH(QList<Which>, hidden);
        QFETCH(bool, covers);
        // Runs once with the view visible and once hidden, which shows that placeholderShown
        // depends only on whether a placeholder is in the view, not on the screen being visible.
        for (const bool onShow : {true, false}) {
            auto screen = std::make_unique<BaseViewController>();
            screen->view()->setVisible(onShow);
            // A fresh screen has no placeholders at all.
            QVERIFY(!screen->placeholderShown());
            for (Which which : shown)
                showPlaceholder(screen.get(), which);
            for (Which which : hidden) {
                if (which == Which::NoData)
                    screen->hideNoDataView();
                else if (which == Which::NoNetwork)
                    screen->hideNoNetworkView();
                else
                    screen->hideRequestFailView();
            }
            // The message names which of the two runs failed, since both use the same data row.
            QVERIFY2(screen->placeholderShown() == covers,
                     qPrintable(QStringLiteral("placeholderShown() is %1 with the screen %2")
                                    .arg(screen->placeholderShown() ? "true" : "false",
                                         onShow ? "on show" : "out of sight")));
        }
    }

    // The content that takes a retry view's place is revealed like a pushed screen: the second
    // click of a double click on the retry button, as the window system sends it, does not reach
    // the content's button that now lies under it; a click after the double-click interval does.
    void aDoubleClickOnRetryActsOnce_data()
    {
        QTest::addColumn<Which>("which");
        QTest::newRow("no network") << Which::NoNetwork;
        QTest::newRow("request failed") << Which::RequestFail;
    }
    void aDoubleClickOnRetryActsOnce()
    {
        QFETCH(Which, which);
        // The fixture puts the screen into a window, so clicks go through the window just as the
        // system would deliver them.
        TestSupport::ScreenFixture screens;
        auto *screen = new RetryingScreen;
        screens.open(screen);
        QWidget *placeholder = showPlaceholder(screen, which);
        QAbstractButton *retry = retryButton(placeholder);
        QWidget *window = screen->view()->window();
        const QPoint at = TestSupport::HandMouse::centreOf(retry);
        // The content the retry brings at once, with a button where the retry button was.
        auto *content = new QPushButton(QStringLiteral("row"));
        // The retry button's rectangle is mapped into the view's coordinates by the placeholder's
        // position and grown by 20 by 10 points on each side, so the second click at the same
        // point lands on this content.
        content->setGeometry(retry->geometry().translated(placeholder->pos()).adjusted(-20, -10, 20, 10));
        QSignalSpy contentClicks(content, &QAbstractButton::clicked);
        // The content is parented only when the retry fires, so before the first tap the retry
        // button is the only thing under the point.
        QObject::connect(retry, &QAbstractButton::clicked, screen, [screen, content] {
            content->setParent(screen->view());
            content->show();
        });

        TestSupport::HandMouse hand;
        hand.click(window, at, 0);
        QCOMPARE(screen->noNetworkRetries + screen->failRetries, 1);
        QVERIFY(!TestSupport::shown(placeholder));
        // The tap both ran a retry hook and uncovered the content, which now lies directly under
        // the click point.
        QCOMPARE(window->childAt(at), content);
        // This click, 350 ms after the first, plays the second half of a double click. It must
        // neither click the content nor run a retry again.
        hand.click(window, at, 350);
        QCOMPARE(contentClicks.count(), 0);
        QCOMPARE(screen->noNetworkRetries + screen->failRetries, 1);

        // Read from the platform's style hints, so the final click is always outside the
        // double-click window wherever the test runs.
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        hand.click(window, at, 350 + interval + 100);
        QCOMPARE(contentClicks.count(), 1);
    }

    // ------------------------------------------------------------ navigation bar

    // A text item of the bar holds its words: "门店订单" once showed as "]店订单" in a 44-wide button.
    void aTextItemHoldsItsWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("two characters") << QStringLiteral("删除");
        QTest::newRow("four characters") << QStringLiteral("门店订单");
        QTest::newRow("spaced") << QStringLiteral(" 取消 ");
    }

    void aTextItemHoldsItsWords()
    {
        QFETCH(QString, text);
        // The button is created without a parent, so the unique_ptr frees it at the end of the
        // test.
        std::unique_ptr<QPushButton> item(BarButtonItem::title(text));
        QVERIFY(item->width() >= 44);
        QCOMPARE(item->height(), 44);
        // An empty result from textCut means no glyph of the text is clipped by the button. The
        // spaced row checks that surrounding spaces do not push a character out.
        const QString cut = TestSupport::textCut(item.get());
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
    }


    void theBarHidesOnTheHomeScreenOnly()
    {
        TestSupport::ScreenFixture screens;
        auto *home = new NewHomeViewController;
        BaseNavController *nav = screens.open(home);

        QVERIFY(!nav->navigationBar()->isTranslucent());
        QCOMPARE(nav->navigationBar()->barTintColor(), QColor(255, 51, 102));
        // The navigation controller acts as its own delegate, which is how it can decide per
        // screen whether the bar shows.
        QCOMPARE(nav->delegate(), static_cast<NavigationControllerDelegate *>(nav));
        QVERIFY(nav->isNavigationBarHidden());
        // With the bar hidden, the home view starts at the top of the window.
        QCOMPARE(home->view()->geometry().top(), 0);

        nav->pushViewController(new GoodsListViewController, true);
        QVERIFY(!nav->isNavigationBarHidden());
        QVERIFY(nav->navigationBar()->isVisible());
        // Once the bar shows, the pushed screen's view starts just below it.
        QCOMPARE(nav->topViewController()->view()->geometry().top(), Screen::navigationBarHeight);

        nav->popViewControllerAnimated(true);
        // The pop is animated, so the transition is finished before the checks that the home
        // screen is on top and the bar is hidden again.
        nav->finishTransition();
        QCOMPARE(nav->topViewController(), home);
        QVERIFY(nav->isNavigationBarHidden());
        QVERIFY(!nav->navigationBar()->isVisible());
    }

    void theBarHidesForKindsOfTheListedScreens()
    {
        // A screen derived from one of them counts; the name of a screen that is not one of them
        // does not, nor does none.
        class SpecialHome : public NewHomeViewController {};
        // A local subclass of the home screen, which shows that hidesBarFor accepts kinds derived
        // from a listed screen and not only exact matches.
        SpecialHome special;
        QVERIFY(BaseNavController::hidesBarFor(&special));
        GoodsListViewController list;
        QVERIFY(!BaseNavController::hidesBarFor(&list));
        BaseViewController plain;
        QVERIFY(!BaseNavController::hidesBarFor(&plain));
        // A null screen does not hide the bar.
        QVERIFY(!BaseNavController::hidesBarFor(nullptr));
    }
};

// The test main keeps timed toast hides on hold; eachToastRunsOutOnItsOwnTime lifts that hold just
// for its own run.
ZOV_TEST_MAIN(TestBaseViewController)
#include "tst_BaseViewController.moc"
