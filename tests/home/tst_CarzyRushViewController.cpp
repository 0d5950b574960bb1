/*
 * Drives the flash-sale screen against a fake shop server while a fake clock stays fixed at kNow.
 * Each test sets the server's answer for the session list (built with session() and lists()) and
 * pushes a new screen into a ScreenFixture. It then checks the screen: the five-slot time axis,
 * which slot is selected, the paged session pages, pull-to-refresh, the failure and no-network
 * placeholders, and the buy button's request to the confirmation path. init and cleanup reset the
 * server record, clock, reachability, sign-in token, default list and alerts, so every test starts
 * from the same state. Screens that a tap opens show up as PendingScreen objects on top of the
 * navigation stack, and tests read their route and inputs from there.
 */
#include "support/BadShapes.h"
#include "support/FakeShopServer.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "core/Config.h"
#include "core/NotificationNames.h"
#include "support/PendingScreen.h"
#include "core/ScreenLoad.h"
#include "core/ScreenRoutes.h"
#include "core/XTRefreshGifHeader.h"
#include "home/CarzyRushCell.h"
#include "home/CarzyRushViewController.h"
#include "home/TimerShaftButton.h"
#include "home/TimerShaftView.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"

#include <QLabel>
#include <QPushButton>

namespace {
using TestSupport::json;

// Taken from the controller itself, so the server stubs and the screen always agree on the list
// path.
const QString kList = CarzyRushViewController::listPath;
// Tests count requests to this path to tell whether a buy was actually sent.
const QString kConfirm = QStringLiteral("/member/invoice/newconfirm");
// The frozen clock's time in seconds. Every session time is an offset from it, so a start of -600
// means ten minutes before the clock.
constexpr double kNow = 1700000000.0;

// A session named `name` in state `status`, running from start to end (seconds from kNow), with
// one goods item per progress.
QJsonObject session(const QString &name, const QString &status, double start, double end,
                    const QList<double> &progress = {0})
{
    // One goods item per entry in progress, and the default {0} gives one. For example,
    // session("n0", "now", -600, 3600, {0, 100}) gives ids n0-0 and n0-1 and skus sku-n0-0 and
    // sku-n0-1, both with invoicekey key-n0.
    QJsonArray goods;
    for (int i = 0; i < progress.size(); ++i)
        goods.append(QJsonObject{{"id", QStringLiteral("%1-%2").arg(name).arg(i)},
                                 {"name", QStringLiteral("货%1").arg(i)},
                                 {"price", "59.9"},
                                 {"marketprice", "99"},
                                 {"sellprogress", progress.at(i)},
                                 {"defautsku_id", QStringLiteral("sku-%1-%2").arg(name).arg(i)},
                                 {"invoicekey", QStringLiteral("key-%1").arg(name)}});
    // Times are sent as whole-second strings; a start of -600 becomes "1699999400". actdate is the
    // name plus "点", which is the text the axis time label is expected to show (for example
    // "w1点").
    return QJsonObject{{"actname", name},
                       {"actdate", QStringLiteral("%1点").arg(name)},
                       {"status", status},
                       {"label", "抢"},
                       {"starttime", QString::number(kNow + start, 'f', 0)},
                       {"endtime", QString::number(kNow + end, 'f', 0)},
                       {"productlist", goods}};
}

// Builds the list payload with old, now and new groups, each holding a "list" array. The counts
// decide how many ended, running and to-come sessions the axis gets.
QJsonObject lists(int ended, int running, int toCome)
{
    // Ended sessions reach further back with their index: o0 runs from -7200 to -3600, o1 from
    // -10800 to -7200. Every running session runs from -600 to 3600 and carries two goods, one
    // unsold and one at 100. To-come sessions step forward: w0 runs from 3600 to 7200, w1 from
    // 7200 to 10800.
    QJsonArray old, now, next;
    for (int i = 0; i < ended; ++i)
        old.append(session(QStringLiteral("o%1").arg(i), "old", -7200 - 3600 * i, -3600 - 3600 * i));
    for (int i = 0; i < running; ++i)
        now.append(session(QStringLiteral("n%1").arg(i), "now", -600, 3600, {0, 100}));
    for (int i = 0; i < toCome; ++i)
        next.append(session(QStringLiteral("w%1").arg(i), "new", 3600 + 3600 * i, 7200 + 3600 * i));
    return QJsonObject{{"old", QJsonObject{{"list", old}}},
                       {"now", QJsonObject{{"list", now}}},
                       {"new", QJsonObject{{"list", next}}}};
}

// Pushes the screen into `fixture` as `screen`; the test fails, rather than crashing, when the
// screen builds no axis.
#define OPEN_SCREEN(screen, fixture)                                                                               \
    CarzyRushViewController *screen = open(fixture);                                                               \
    QVERIFY2(screen->timerShaftView(), "the screen built no axis from the list")

// Title texts of the axis buttons in axis order, for comparison with the five expected titles.
QStringList slotTitles(CarzyRushViewController *screen)
{
    QStringList titles;
    for (TimerShaftButton *button : screen->timerShaftView()->buttonArray())
        titles << button->titleLabel()->text();
    return titles;
}

// The cell in section 0 at the given row. It is null when the page, its table or a CarzyRushCell
// at that row is missing, and callers such as QVERIFY(buyable) rely on that null rather than
// crashing.
CarzyRushCell *row(CarzyRushActivityViewController *page, int index)
{
    return page && page->tableView() ? qobject_cast<CarzyRushCell *>(page->tableView()->cellForRowAtIndexPath({0, index}))
                                     : nullptr;
}

// Null while the screen under test is still on top, so a non-null result means some tap pushed a
// new screen.
PendingScreen *pendingTop(TestSupport::ScreenFixture &fixture)
{
    return qobject_cast<PendingScreen *>(fixture.nav()->topViewController());
}

// A page without a session: the no-activity picture, over a table without rows that a finger on
// the picture still pulls down.
bool showsNoSession(CarzyRushActivityViewController *page)
{
    // Either widget missing or hidden means the page is not in the no-session state.
    QWidget *picture = page->noActivityImgView();
    TableView *table = page->tableView();
    if (!picture || !picture->isVisibleTo(page->view()) || !table || !table->isVisibleTo(page->view()))
        return false;
    // The widget under the picture's centre must be the table or inside it. Only then does a drag
    // that starts on the picture reach the table and pull it down.
    QWidget *under = page->view()->childAt(picture->geometry().center());
    return table->numberOfRowsInSection(0) == 0 && (under == table || table->isAncestorOf(under));
}

// A finger that pulls the page's table down well past its header and lets go.
void pullDown(CarzyRushActivityViewController *page)
{
    // Presses at mid-width, a third of the way down, then moves in twenty 10-pixel steps to 200
    // pixels below before releasing. The steps give the table a continuous drag instead of one
    // jump.
    TableView *table = page->tableView();
    const QPoint from(table->width() / 2, table->height() / 3);
    QTest::mousePress(table, Qt::LeftButton, {}, from);
    for (int moved = 10; moved <= 200; moved += 10)
        QTest::mouseMove(table, from + QPoint(0, moved));
    QTest::mouseRelease(table, Qt::LeftButton, {}, from + QPoint(0, 200));
}
} // namespace

// The flash-sale screen with its time axis and session pages, driven against the fake shop with
// the clock held still.
class TestCarzyRushViewController : public QObject
{
    Q_OBJECT
private slots:
    // The fake shop is started once for the whole suite; if it cannot serve, the suite stops here.
    void initTestCase() { QVERIFY(TestSupport::serveShop(m_server)); }
    void init()
    {
        // Gives each test its own request and answer counts. offlinePullDownEnds, for one, relies
        // on requestCount(kList) being exactly 1.
        QVERIFY(TestSupport::freshRecord(m_server));
        // Every test starts with the clock at kNow. It is a unique_ptr so that cleanup can drop
        // it.
        m_clock = std::make_unique<FakeClock>(kNow);
        // Online by default; the offline tests switch to NotReachable themselves.
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        // A non-empty token stands for a signed-in user; buyNowSignedOutOpensTheSignIn clears it
        // to test the signed-out path.
        Config::currentConfig().setToken(QStringLiteral("T"));
        // With 2 ended, 1 running and 2 to come, the running session n0 sits in slot 2.
        m_server.setJson(kList, lists(2, 1, 2));
        // Drops any confirmation reply an earlier test set, so buy tests see only their own stub.
        m_server.removeReply(kConfirm);
    }
    void cleanup()
    {
        // Closes alerts left open, such as the address alert, so the next test's visibleAlerts()
        // count starts at zero.
        for (AlertView *alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        // Lets pending events and deletions run before the clock goes away.
        TestSupport::settle();
        m_clock.reset();
    }

    // Each row gives a payload, the five expected slot titles and the expected selected slot.
    void axisOpensOnTheRunningSession_data()
    {
        QTest::addColumn<QJsonObject>("payload");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("slot");
        // Two ended sessions come before n0, so the running session lands in slot 2 and both
        // to-come sessions fill the rest.
        QTest::newRow("2 old, 1 now, 2 new") << lists(2, 1, 2) << QStringList{"o0", "o1", "n0", "w0", "w1"} << 2;
        QTest::newRow("1 old, 1 now, 3 new") << lists(1, 1, 3) << QStringList{"o0", "n0", "w0", "w1", "w2"} << 1;
        // With only two sessions, the three empty slots are padded with "暂无活动" and n0 is selected
        // in slot 0.
        QTest::newRow("fewer than five")
            << lists(0, 1, 1) << QStringList{"n0", "w0", "暂无活动", "暂无活动", "暂无活动"} << 0;
        // Six ended before the running one: the axis moves on so it can be seen.
        QTest::newRow("6 old, 1 now, 1 new") << lists(6, 1, 1) << QStringList{"o3", "o4", "o5", "n0", "w0"} << 3;
        // Three ended sessions before n0 leave room for just one to-come session, so w1 and w2 are
        // not on the axis.
        QTest::newRow("3 old, 1 now, 3 new") << lists(3, 1, 3) << QStringList{"o0", "o1", "o2", "n0", "w0"} << 3;
        // With no sessions at all, every slot is a placeholder and slot 2, the middle one, is
        // selected.
        QTest::newRow("no lists") << QJsonObject() << QStringList(5, "暂无活动") << 2;
    }
    void axisOpensOnTheRunningSession()
    {
        QFETCH(QJsonObject, payload);
        QFETCH(QStringList, titles);
        QFETCH(int, slot);
        m_server.setJson(kList, payload);
        TestSupport::ScreenFixture fixture;
        OPEN_SCREEN(screen, fixture);
        QCOMPARE(screen->title(), QStringLiteral("疯狂抢购"));
        QCOMPARE(slotTitles(screen), titles);
        QCOMPARE(screen->currentIndex(), slot);
        // The list request is sent with no query parameters.
        QCOMPARE(m_server.lastRequest(kList).query.size(), 0);

        const auto buttons = screen->timerShaftView()->buttonArray();
        for (int i = 0; i < buttons.size(); ++i) {
            // Buttons at an index past the number of sessions are placeholders. In the "fewer than
            // five" row, sourceData has 2 sessions, so buttons 2 to 4 show no time label and their
            // title fills the whole slotRect.
            const bool hasSession = i < screen->sourceData().size();
            // Button tags start at 10: button i carries tag i + 10.
            QCOMPARE(buttons.at(i)->tag(), i + 10);
            QCOMPARE(buttons.at(i)->timeLabel()->isVisibleTo(buttons.at(i)), hasSession);
            if (!hasSession)
                QCOMPARE(buttons.at(i)->titleLabel()->geometry(), buttons.at(i)->slotRect());
            QCOMPARE(buttons.at(i)->isSelected(), i == slot);
            QCOMPARE(buttons.at(i)->imageView()->isVisibleTo(buttons.at(i)), i == slot);
        }
        QCOMPARE(screen->timerShaftView()->selectedButton(), buttons.at(slot));
        // The paged area scrolls by whole screen widths, so selecting slot 2 puts the offset at 2
        // × Screen::width().
        QCOMPARE(screen->scrollView()->contentOffset().x(), slot * qreal(Screen::width()));

        // Only the page on show has its session, and only it is in the paged area.
        CarzyRushActivityViewController *shown = screen->page(slot);
        // In the "no lists" row, slot 2 is not below the session count of 0, so the page has no
        // model and shows the no-activity picture.
        if (slot < screen->sourceData().size()) {
            QCOMPARE(shown->model(), screen->sourceData().at(slot));
            QVERIFY(shown->tableView()->isVisibleTo(shown->view()));
        } else {
            QVERIFY(!shown->model());
            QVERIFY(shown->noActivityImgView()->isVisibleTo(shown->view()));
        }
        // Pages off screen either never loaded their view or have it detached, so only the page on
        // show sits in the paged area.
        for (int i = 0; i < CarzyRushViewController::pageCount; ++i)
            if (i != slot)
                QVERIFY(!screen->page(i)->isViewLoaded() || !screen->page(i)->view()->parentWidget());
    }

    void slotsAndSwipesChangeThePage()
    {
        TestSupport::ScreenFixture fixture;
        OPEN_SCREEN(screen, fixture);
        TimerShaftView *axis = screen->timerShaftView();

        // A click at (5, 5) lands inside button 0.
        QTest::mouseClick(axis->buttonArray().at(0), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(screen->currentIndex(), 0);
        // Polled instead of compared once, because the offset may change only after the click
        // returns.
        ZOV_TRY_COMPARE(screen->scrollView()->contentOffset().x(), 0.0);
        QCOMPARE(axis->selectedButton(), axis->buttonArray().at(0));
        QCOMPARE(axis->buttonArray().at(0)->backgroundColor(), TimerShaftButton::selectedColor);
        QCOMPARE(axis->buttonArray().at(2)->backgroundColor(), TimerShaftButton::idleColor);
        QVERIFY(!axis->buttonArray().at(2)->imageView()->isVisibleTo(axis->buttonArray().at(2)));
        QCOMPARE(screen->page(0)->model(), screen->sourceData().at(0));
        // Page 0 holds o0, an ended session, so its first row's button reads "已结束".
        QCOMPARE(row(screen->page(0), 0)->button()->text(), QStringLiteral("已结束"));

        // A swipe that comes to rest on page 3 shows it; one that stays on the page does nothing.
        const qreal W = Screen::width();
        // An offset a third of a width past page 3 must still select page 3.
        screen->scrollView()->setContentOffset(QPointF(3 * W + W / 3, 0));
        // The scroll delegate method is called directly instead of making a real fling.
        screen->scrollViewDidEndDecelerating(screen->scrollView());
        QCOMPARE(screen->currentIndex(), 3);
        QCOMPARE(axis->selectedButton(), axis->buttonArray().at(3));
        QCOMPARE(screen->page(3)->model(), screen->sourceData().at(3));
        // Page 3 holds w0, a session to come, so its button reads "还未开始".
        QCOMPARE(row(screen->page(3), 0)->button()->text(), QStringLiteral("还未开始"));
        // Page 3's view sits at x = 3 × width, rounded to whole pixels.
        QCOMPARE(screen->page(3)->view()->geometry().x(), qRound(3 * W));
        // Calling again with the offset unchanged leaves the index at 3.
        screen->scrollViewDidEndDecelerating(screen->scrollView());
        QCOMPARE(screen->currentIndex(), 3);

        // A row opens its goods page.
        auto *page = screen->page(3);
        // Selecting row 0 of w0 must push the goods page with goodsID "w0-0", the id that
        // session() gave the item.
        page->didSelectRowAtIndexPath(page->tableView(), {0, 0});
        PendingScreen *goods = pendingTop(fixture);
        QVERIFY(goods);
        QCOMPARE(goods->screenName(), ScreenRoutes::GoodsDetail);
        QCOMPARE(goods->inputs().value("goodsID").toString(), QStringLiteral("w0-0"));
    }

    // A pull-down reloads every session, keeps the slot on show and feeds its page again; a reload
    // with fewer sessions shows the no-activity picture on a slot that has lost its session.
    void pullDownReloadsAndKeepsTheSlot()
    {
        TestSupport::ScreenFixture fixture;
        OPEN_SCREEN(screen, fixture);
        // Selects slot 4, which holds w1 under the default payload.
        QTest::mouseClick(screen->timerShaftView()->buttonArray().at(4), Qt::LeftButton, {}, QPoint(5, 5));
        CarzyRushActivityViewController *page = screen->page(4);
        const CarzyRushModelPtr before = page->model();

        // The new payload has only one session to come, so slot 4 loses its session on reload.
        m_server.setJson(kList, lists(2, 1, 1));
        page->refreshHeader()->beginRefreshing();
        // The second list answer: the first came from opening the screen.
        QVERIFY(m_server.waitForAnswer(kList, 2));
        ZOV_TRY_VERIFY(!page->refreshHeader()->isRefreshing());
        QCOMPARE(screen->currentIndex(), 4);
        QVERIFY(before);
        // The page drops its old model instead of keeping a stale one.
        QVERIFY(!page->model());
        QVERIFY(showsNoSession(page));
        QCOMPARE(slotTitles(screen).last(), QStringLiteral("暂无活动"));

        // More sessions again: the slot has its time line back and the page its goods.
        m_server.setJson(kList, lists(2, 1, 2));
        page->refreshHeader()->beginRefreshing();
        // The third list answer since the screen opened.
        QVERIFY(m_server.waitForAnswer(kList, 3));
        ZOV_TRY_VERIFY(!page->refreshHeader()->isRefreshing());
        QVERIFY(page->model());
        // Slot 4 again holds the second session to come.
        QCOMPARE(page->model()->actname(), QStringLiteral("w1"));
        QVERIFY(page->tableView()->isVisibleTo(page->view()));
        TimerShaftButton *last = screen->timerShaftView()->buttonArray().last();
        QVERIFY(last->timeLabel()->isVisibleTo(last));
        QCOMPARE(last->timeLabel()->text(), QStringLiteral("w1点"));
    }

    // Offline the pull-down ends at once with the toast; the sessions shown stay.
    void offlinePullDownEnds()
    {
        TestSupport::ScreenFixture fixture;
        OPEN_SCREEN(screen, fixture);
        CarzyRushActivityViewController *page = screen->page(2);
        const CarzyRushModelPtr shown = page->model();
        // The network goes away only after the sessions were loaded.
        Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        page->refreshHeader()->beginRefreshing();
        ZOV_TRY_VERIFY(!page->refreshHeader()->isRefreshing());
        QCOMPARE(TestSupport::toastText(screen), QStringLiteral("当前网络不可用，请检测网络设置"));
        QVERIFY(!TestSupport::shown(screen->noNetworkView()));
        QCOMPARE(page->model(), shown);
        // The cut-short pull leaves no observer of PullDownUpdateComplete registered.
        QCOMPARE(NotificationCenter::defaultCenter().observerCount(NotificationName::PullDownUpdateComplete), 0);
        // After a full round trip, the server has still seen only the opening list request, so
        // nothing was sent offline.
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount(kList), 1);
    }

    // Once the sessions are shown, a pull whose load fails keeps them and says so (never with a
    // bare number), with no failure view over them; the header stops either way, and the next pull
    // brings the sessions of now.
    void aFailedPullKeepsTheSessionsUntilAPullBringsThem_data()
    {
        // Each row gives the failed reply, whether the device is offline, and the toast expected.
        QTest::addColumn<FakeReply>("failure");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QString>("toast");
        // A dropped connection and a payload that is not an object both give the generic text. A
        // refusal carrying text shows that text, and a refusal whose msg is a number shows
        // "数据加载失败" instead of the number.
        QTest::newRow("dropped") << FakeReply::dropped() << false << "网络或数据错误！";
        QTest::newRow("refused") << FakeReply::envelope(QStringLiteral("活动太火爆了"), "error") << false << "活动太火爆了";
        QTest::newRow("refused with a number") << FakeReply::envelope(500, "error") << false << "数据加载失败";
        QTest::newRow("payload not an object") << FakeReply::envelope(QStringLiteral("x")) << false << "网络或数据错误！";
        // The reply is dropped here as well, but being offline means the network toast is
        // expected.
        QTest::newRow("offline") << FakeReply::dropped() << true << "当前网络不可用，请检测网络设置";
    }
    void aFailedPullKeepsTheSessionsUntilAPullBringsThem()
    {
        QFETCH(FakeReply, failure);
        QFETCH(bool, offline);
        QFETCH(QString, toast);
        TestSupport::ScreenFixture fixture;
        OPEN_SCREEN(screen, fixture);
        CarzyRushActivityViewController *page = screen->page(2);
        const CarzyRushModelPtr shown = page->model();
        // The page must have a session to keep, or the check below would prove nothing.
        QVERIFY(shown);

        m_server.setReply(kList, failure);
        if (offline)
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        page->refreshHeader()->beginRefreshing();
        ZOV_TRY_VERIFY(!page->refreshHeader()->isRefreshing());
        QCOMPARE(TestSupport::toastText(screen), toast);
        QVERIFY(!TestSupport::shown(screen->requestFailView()));
        QVERIFY(!TestSupport::shown(screen->noNetworkView()));
        // The failed pull leaves the page's session object unchanged.
        QCOMPARE(page->model(), shown);

        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        m_server.setJson(kList, lists(2, 2, 2));
        // The answer count is read before the pull, so the wait below counts only this pull's
        // answer.
        const int answered = m_server.answerCount(kList);
        page->refreshHeader()->beginRefreshing();
        QVERIFY(m_server.waitForAnswer(kList, answered + 1));
        ZOV_TRY_VERIFY(!page->refreshHeader()->isRefreshing());
        // A new object from the new payload replaces the old one, while the slot stays at 2.
        QVERIFY(page->model() != shown);
        QCOMPARE(screen->currentIndex(), 2);
        QVERIFY(!TestSupport::shown(screen->requestFailView()));
        QVERIFY(!TestSupport::shown(screen->noNetworkView()));
        QVERIFY(!screen->HUD()->isShowing());
    }

    // Offline at the first load: the no-network placeholder, whose retry asks again once the
    // network is back; while it is not, the placeholder stays.
    void offlineFirstLoadWaitsForTheNetwork()
    {
        Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        TestSupport::ScreenFixture fixture;
        // Pushed directly rather than through open(), because no axis is expected while offline.
        auto *screen = fixture.push(new CarzyRushViewController);
        QVERIFY(TestSupport::shown(screen->noNetworkView()));
        QCOMPARE(TestSupport::toastText(screen), QStringLiteral("当前网络不可用，请检测网络设置"));
        // A retry while still offline leaves the placeholder up.
        QVERIFY(TestSupport::clickRetry(screen->noNetworkView()));
        QVERIFY(TestSupport::shown(screen->noNetworkView()));
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        QVERIFY(TestSupport::clickRetry(screen->noNetworkView()));
        // The first list answer: nothing was asked while offline.
        QVERIFY(m_server.waitForAnswer(kList, 1));
        ZOV_TRY_VERIFY(screen->timerShaftView());
        QVERIFY(!TestSupport::shown(screen->noNetworkView()));
    }

    // A first load that fails shows the retry placeholder (with the server's text when it refused);
    // its retry loads the sessions.
    void failedLoadsShowTheRetryPlaceholder_data()
    {
        // A refusal shows the server's text; the other failures show no toast.
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused") << FakeReply::envelope(QStringLiteral("活动太火爆了"), "error") << "活动太火爆了";
        QTest::newRow("payload not an object") << FakeReply::envelope(QStringLiteral("x")) << "";
        QTest::newRow("not json") << FakeReply::text("<html>", "text/html") << "";
        QTest::newRow("dropped") << FakeReply::dropped() << "";
    }
    void failedLoadsShowTheRetryPlaceholder()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, toast);
        m_server.setReply(kList, reply);
        TestSupport::ScreenFixture fixture;
        auto *screen = fixture.push(new CarzyRushViewController);
        ZOV_TRY_VERIFY(TestSupport::shown(screen->requestFailView()));
        // The loading HUD is hidden once the failure view is up.
        QVERIFY(!screen->HUD()->isVisible());
        QCOMPARE(TestSupport::toastText(screen), toast);
        QVERIFY(!screen->timerShaftView());

        m_server.setJson(kList, lists(2, 1, 2));
        QVERIFY(TestSupport::clickRetry(screen->requestFailView()));
        // The second answer: the failed one, then the retry.
        QVERIFY(m_server.waitForAnswer(kList, 2));
        ZOV_TRY_VERIFY(screen->timerShaftView());
        // Slot 2 of the default payload holds n0.
        ZOV_TRY_COMPARE(screen->page(2)->model()->actname(), QStringLiteral("n0"));
        QVERIFY(!TestSupport::shown(screen->requestFailView()));
    }

    // While a retry view covers the screen no session is on show: there is no axis to tap, and a
    // buy or a goods page reached another way (a page's call to its delegate) does nothing and
    // sends nothing, by every road to the view. Once the sessions come back by the retry, a buy
    // button buys again.
    void nothingActsUnderTheFailureView_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("offline");
        for (const TestSupport::BadShape &shape : TestSupport::badShapes(QStringLiteral("抢购"), lists(2, 1, 2)))
            if (QByteArray(shape.name) != "ok, null msg") // a shop without sessions, no failure
                QTest::newRow(shape.name) << shape.reply << false;
        QTest::newRow("refused, msg a number") << FakeReply::envelope(500, "error") << false;
        QTest::newRow("refused with a text") << FakeReply::envelope(QStringLiteral("活动太火爆了"), "error") << false;
        QTest::newRow("ok, msg a list") << FakeReply::envelope(QJsonArray{lists(2, 1, 2)}) << false;
        // The reply is good, but the device is offline, so the no-network view is expected to
        // cover the screen.
        QTest::newRow("offline") << FakeReply::envelope(lists(2, 1, 2)) << true;
    }
    void nothingActsUnderTheFailureView()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, offline);
        TestSupport::ShortTimeout timeout(reply);
        m_server.setReply(kList, reply);
        if (offline)
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        TestSupport::ScreenFixture fixture;
        auto *screen = fixture.push(new CarzyRushViewController);
        // The view expected on top: the no-network view when offline, otherwise the failure view.
        const auto cover = [screen, offline] { return offline ? screen->noNetworkView() : screen->requestFailView(); };
        ZOV_TRY_VERIFY(TestSupport::shown(cover()));
        QVERIFY(!screen->timerShaftView());

        // An item complete enough to buy, with an id, a sku and an invoice key, so that only the
        // covering view can stop the buy.
        const CarzyRushDetailModel item = CarzyRushDetailModel::fromJson(
            QJsonObject{{"id", "g"}, {"sellprogress", 0}, {"defautsku_id", "sku"}, {"invoicekey", "key"}});
        // Delegate calls made directly, the way a page would make them.
        screen->clickButton(item);
        screen->goToGoodsDetail(item.ID());
        // No buy is in progress, no screen was pushed, and no confirmation request reached the
        // server.
        QVERIFY(!screen->isBuying());
        QCOMPARE(fixture.nav()->topViewController(), screen);
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount(kConfirm), 0);

        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        m_server.setJson(kList, lists(2, 1, 2));
        // The request count is read before the retry, so the wait below counts only the retry's
        // request.
        const int asked = m_server.requestCount(kList);
        QVERIFY(TestSupport::clickRetry(cover()));
        QVERIFY(m_server.waitForRequest(kList, TestSupport::waitMs, asked + 1));
        ZOV_TRY_VERIFY(screen->timerShaftView());
        QVERIFY(!TestSupport::shown(screen->requestFailView()));
        QVERIFY(!TestSupport::shown(screen->noNetworkView()));
        // After the retry the current slot is 2, holding n0, whose first item is running and
        // buyable.
        CarzyRushCell *buyable = row(screen->page(screen->currentIndex()), 0);
        QVERIFY(buyable);
        QCOMPARE(buyable->button()->text(), QStringLiteral("立即购买"));
        buyable->button()->click();
        // The tap now reaches the confirmation path.
        QVERIFY(m_server.waitForRequest(kConfirm));
    }

    // An "ok" without a payload ("msg" null) is a shop without sessions, as empty lists are: five
    // "暂无活动" slots and the no-activity picture, with no failure view or toast, by whichever road
    // it came. The page can still be pulled, and a pull that brings sessions shows them.
    void aNullPayloadIsNoSessionAndAPullBringsThem_data()
    {
        // The road by which the empty answer arrives.
        QTest::addColumn<QString>("before");
        QTest::newRow("first load") << "first load";
        QTest::newRow("retry after a failed load") << "failed";
        QTest::newRow("retry after an offline start") << "offline";
        QTest::newRow("pull over sessions") << "sessions";
    }
    void aNullPayloadIsNoSessionAndAPullBringsThem()
    {
        QFETCH(QString, before);
        // An "ok" envelope whose payload is JSON null.
        const FakeReply none = FakeReply::envelope(QJsonValue());
        // Only the first-load road gets the empty answer straight away; the others start from a
        // dropped reply. For "sessions", the good list set just below is expected to answer the
        // first load.
        m_server.setReply(kList, before == QLatin1String("first load") ? none : FakeReply::dropped());
        if (before == QLatin1String("offline"))
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        if (before == QLatin1String("sessions"))
            m_server.setJson(kList, lists(2, 1, 2));
        TestSupport::ScreenFixture fixture;
        auto *screen = fixture.push(new CarzyRushViewController);

        if (before == QLatin1String("failed") || before == QLatin1String("offline")) {
            // Captures before by reference; the lambda is only used inside this block, while
            // before is still alive.
            const auto failure = [screen, &before] {
                return before == QLatin1String("failed") ? screen->requestFailView() : screen->noNetworkView();
            };
            ZOV_TRY_VERIFY(TestSupport::shown(failure()));
            Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
            m_server.setReply(kList, none);
            // The answer count is read before the retry, so the wait counts only the retry's
            // answer.
            const int answered = m_server.answerCount(kList);
            QVERIFY(TestSupport::clickRetry(failure()));
            QVERIFY(m_server.waitForAnswer(kList, answered + 1));
        } else if (before == QLatin1String("sessions")) {
            QVERIFY(m_server.waitForAnswer(kList));
            ZOV_TRY_VERIFY(screen->page(2)->model());
            m_server.setReply(kList, none);
            // A real drag instead of beginRefreshing, to prove the table still receives the pull.
            pullDown(screen->page(2));
            QVERIFY(m_server.waitForAnswer(kList, 2));
        } else {
            QVERIFY(m_server.waitForAnswer(kList));
        }
        CarzyRushActivityViewController *page = screen->page(2);
        // Waits for both the axis and the no-session state, since either may arrive after the
        // answer.
        ZOV_TRY_VERIFY(screen->timerShaftView() && showsNoSession(page));
        ZOV_TRY_VERIFY(!page->refreshHeader()->isRefreshing());
        QCOMPARE(screen->currentIndex(), 2);
        QVERIFY(screen->sourceData().isEmpty());
        QCOMPARE(slotTitles(screen), QStringList(5, QStringLiteral("暂无活动")));
        QVERIFY(!TestSupport::shown(screen->requestFailView()));
        QVERIFY(!TestSupport::shown(screen->noNetworkView()));
        QVERIFY(!screen->HUD()->isShowing());
        // Whatever toast is shown, it must be neither the failure text nor the refusal fallback.
        QVERIFY(TestSupport::toastText(screen) != ScreenLoad::failureText());
        QVERIFY(TestSupport::toastText(screen) != ScreenLoad::refusalFallbackText());

        // The shop has sessions again: a pull on the picture brings them.
        m_server.setJson(kList, lists(2, 1, 2));
        const int answered = m_server.answerCount(kList);
        // The drag starts on the no-activity picture, so it must reach the table underneath.
        pullDown(page);
        QVERIFY(m_server.waitForAnswer(kList, answered + 1));
        ZOV_TRY_VERIFY(page->model());
        // Slot 2 now holds n0, whose two goods give the two rows.
        QCOMPARE(page->model()->actname(), QStringLiteral("n0"));
        QVERIFY(!page->noActivityImgView()->isVisibleTo(page->view()));
        QCOMPARE(page->tableView()->numberOfRowsInSection(0), 2);
        ZOV_TRY_VERIFY(!page->refreshHeader()->isRefreshing());
        QVERIFY(!TestSupport::shown(screen->requestFailView()));
        QVERIFY(!TestSupport::shown(screen->noNetworkView()));
    }

    // The rows and their buy buttons follow the session's "status" as sent, whatever times the
    // session carries and whatever the clock says, now or later; there is no countdown line.
    void buttonsFollowTheSentStatusAlone_data()
    {
        // Each row gives the sent status, the session's start and end, the expected button title
        // and whether a tap buys.
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("start"); // seconds from now
        QTest::addColumn<double>("end");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("buyable");
        // The end has already passed, yet "now" still gives a buy button.
        QTest::newRow("running, its end passed") << "now" << -7200.0 << -3600.0 << "立即购买" << true;
        QTest::newRow("to come, its start passed") << "new" << -600.0 << 3600.0 << "还未开始" << false;
        QTest::newRow("ended, its end to come") << "old" << -600.0 << 3600.0 << "已结束" << false;
        QTest::newRow("running, its end to come") << "now" << -600.0 << 3600.0 << "立即购买" << true;
    }
    void buttonsFollowTheSentStatusAlone()
    {
        QFETCH(QString, status);
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(QString, title);
        QFETCH(bool, buyable);
        // The payload has a single running-group session, so the selected page is the one holding
        // it.
        m_server.setJson(kList, QJsonObject{{"now", QJsonObject{{"list", QJsonArray{session("s", status, start, end)}}}}});
        TestSupport::ScreenFixture fixture;
        OPEN_SCREEN(screen, fixture);
        CarzyRushActivityViewController *page = screen->page(screen->currentIndex());
        QVERIFY(page->model());
        // No table header: there is no countdown line.
        QVERIFY(!page->tableView()->tableHeaderView());
        QCOMPARE(row(page, 0)->button()->text(), title);

        // Back from the background a day later: the rows are as the server sent them.
        m_clock->advance(86400);
        // Posts stop and then refresh, in that order, and the row must keep its title after both.
        NotificationCenter::defaultCenter().postNotificationName(NotificationName::StopCarzyCountDown);
        NotificationCenter::defaultCenter().postNotificationName(NotificationName::RefreshCarzyEndTime);
        CarzyRushCell *first = row(page, 0);
        QCOMPARE(first->button()->text(), title);
        first->button()->click();
        QVERIFY(TestSupport::roundTrip(m_server));
        // Only a buyable row sends a confirmation request.
        QCOMPARE(m_server.requestCount(kConfirm), buyable ? 1 : 0);
    }

    void buyNowSignedInOpensTheConfirmation()
    {
        // A confirmation answer with the price and one package for the first item of n0.
        m_server.setJson(kConfirm, json("{'price':'59.90','freight':'0','balance':'59.90',"
                                        "'packageList':[[{'skuid':'sku-n0-0','num':'1','price':'59.90','sku':{}}]]}"));
        TestSupport::ScreenFixture fixture;
        OPEN_SCREEN(screen, fixture);
        CarzyRushCell *first = row(screen->page(2), 0);
        first->button()->click();
        QVERIFY(screen->isBuying());
        // The second tap comes while the first request is still under way and must not send
        // another.
        first->button()->click(); // a second tap while the first is on its way
        ZOV_TRY_VERIFY(pendingTop(fixture));
        QCOMPARE(m_server.requestCount(kConfirm), 1);
        const RecordedRequest sent = m_server.lastRequest(kConfirm);
        // invoicekey comes from the session ("key-n0"), mobilecheck carries item 0's default sku,
        // and purchase and number are both 1.
        QCOMPARE(sent.query.value("invoicekey"), QStringLiteral("key-n0"));
        QCOMPARE(sent.query.value("mobilecheck"), QStringLiteral("sku-n0-0"));
        QCOMPARE(sent.query.value("purchase"), QStringLiteral("1"));
        QCOMPARE(sent.query.value("number"), QStringLiteral("1"));
        PendingScreen *next = pendingTop(fixture);
        QCOMPARE(next->screenName(), ScreenRoutes::Invoice);
        QCOMPARE(next->inputs().value("skuids").toString(), QStringLiteral("sku-n0-0"));
        QCOMPARE(next->inputs().value("invoicekey").toString(), QStringLiteral("key-n0"));
        QCOMPARE(next->inputs().value("number").toString(), QStringLiteral("1"));
        QCOMPARE(next->inputs().value("purchase").toString(), QStringLiteral("1"));
        // The invoice screen is handed the flash-sale screen itself as popViewController.
        QCOMPARE(next->inputs().value("popViewController").value<QObject *>(), screen);
        // The buying flag is cleared once the invoice screen is pushed.
        QVERIFY(!screen->isBuying());
    }

    void buyNowSignedOutOpensTheSignIn()
    {
        // An empty token stands for a signed-out user.
        Config::currentConfig().setToken(QString());
        TestSupport::ScreenFixture fixture;
        OPEN_SCREEN(screen, fixture);
        row(screen->page(2), 0)->button()->click();
        PendingScreen *login = pendingTop(fixture);
        QVERIFY(login);
        QCOMPARE(login->screenName(), ScreenRoutes::Login);
        // Sign-in from the buy button opens with type 0.
        QCOMPARE(login->inputs().value("type").toInt(), 0);
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount(kConfirm), 0);
    }

    void buyNowRefusals_data()
    {
        // Each row gives the confirmation reply, the expected toast, the route opened (empty means
        // the screen stays on top) and the expected login type.
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("opens");
        QTest::addColumn<int>("loginType");
        QTest::newRow("text") << FakeReply::envelope(QStringLiteral("库存不足"), "error") << "库存不足" << "" << -1;
        // Code 101, sent as a number or as text, opens the sign-in screen with type 2 and shows no
        // toast.
        QTest::newRow("101 as a number") << FakeReply::envelope(101, "error") << "" << ScreenRoutes::Login << 2;
        QTest::newRow("101 as text") << FakeReply::envelope(QStringLiteral("101"), "error") << "" << ScreenRoutes::Login
                                     << 2;
        QTest::newRow("dropped") << FakeReply::dropped() << "网络或数据错误！" << "" << -1;
        QTest::newRow("payload not an object") << FakeReply::envelope(QStringLiteral("ok")) << "网络或数据错误！" << ""
                                               << -1;
        QTest::newRow("payload a list") << FakeReply::envelope(QJsonArray{1}) << "网络或数据错误！" << "" << -1;
        QTest::newRow("refused, null msg") << FakeReply::envelope(QJsonValue(), "error") << "网络或数据错误！" << ""
                                           << -1;
        // A numeric status, even with a success text, is treated as a broken reply.
        QTest::newRow("status a number") << FakeReply::json(QJsonObject{{"status", 1}, {"msg", "成功"}})
                                         << "网络或数据错误！" << "" << -1;
        QTest::newRow("HTTP 500") << FakeReply::text("<html>500</html>", "text/html", 500) << "网络或数据错误！" << ""
                                  << -1;
    }
    void buyNowRefusals()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, toast);
        QFETCH(QString, opens);
        QFETCH(int, loginType);
        m_server.setReply(kConfirm, reply);
        TestSupport::ScreenFixture fixture;
        OPEN_SCREEN(screen, fixture);
        row(screen->page(2), 0)->button()->click();
        QVERIFY(m_server.waitForAnswer(kConfirm));
        // Every kind of refusal clears the buying flag.
        ZOV_TRY_VERIFY(!screen->isBuying());
        QVERIFY(!screen->HUD()->isVisible());
        QCOMPARE(TestSupport::toastText(screen), toast);
        if (opens.isEmpty()) {
            QCOMPARE(fixture.nav()->topViewController(), screen);
        } else {
            PendingScreen *next = pendingTop(fixture);
            QVERIFY(next);
            QCOMPARE(next->screenName(), opens);
            QCOMPARE(next->inputs().value("type").toInt(), loginType);
        }
        // Answered: the next tap asks again.
        if (opens.isEmpty()) {
            row(screen->page(2), 0)->button()->click();
            QVERIFY(m_server.waitForAnswer(kConfirm, 2));
        }
    }

    void buyNowWithoutAddressAsksForOne()
    {
        // Refusal code 102 stands for a missing delivery address.
        m_server.setReply(kConfirm, FakeReply::envelope(102, "error"));
        TestSupport::ScreenFixture fixture;
        OPEN_SCREEN(screen, fixture);
        row(screen->page(2), 0)->button()->click();
        ZOV_TRY_COMPARE(AlertView::visibleAlerts().size(), 1);
        AlertView *alert = AlertView::visibleAlerts().first();
        QCOMPARE(alert->message(), QStringLiteral("您还没有填写收货地址！"));
        // Button 1 of the alert opens the add-address screen with pushIndex 1.
        alert->buttonAtIndex(1)->click();
        PendingScreen *form = pendingTop(fixture);
        QVERIFY(form);
        QCOMPARE(form->screenName(), ScreenRoutes::AddAddress);
        QCOMPARE(form->inputs().value("pushIndex").toInt(), 1);
    }

    void itemWithoutCheckoutKeyIsNotSent()
    {
        // One running session whose only item has an id, progress and sku but no invoicekey.
        QJsonObject payload = lists(0, 1, 0);
        QJsonObject broken = session("n0", "now", -600, 3600);
        QJsonArray goods{QJsonObject{{"id", "x"}, {"sellprogress", 0}, {"defautsku_id", "s"}}};
        broken.insert("productlist", goods);
        // Replaces the now group, so n0 with the broken item is the only session and sits on page
        // 0.
        payload.insert("now", QJsonObject{{"list", QJsonArray{broken}}});
        m_server.setJson(kList, payload);
        TestSupport::ScreenFixture fixture;
        OPEN_SCREEN(screen, fixture);
        row(screen->page(0), 0)->button()->click();
        // The toast is shown locally, and the round trip that follows proves nothing was sent.
        QCOMPARE(TestSupport::toastText(screen), QStringLiteral("该商品暂时无法购买"));
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount(kConfirm), 0);
    }

    // The pages hold the screen without owning it: popping the screen frees them all, and a reply
    // on its way finds nobody.
    void leavingFreesThePages()
    {
        // The list answer is held back 200 ms, so it is still on its way when the screen is
        // popped.
        m_server.setReply(kList, FakeReply::envelope(lists(2, 1, 2)).withDelay(200));
        TestSupport::ScreenFixture fixture;
        auto *screen = new CarzyRushViewController;
        fixture.push(screen);
        // QPointers become null when a page is freed, which the checks below rely on.
        QList<QPointer<CarzyRushActivityViewController>> pages;
        for (int i = 0; i < CarzyRushViewController::pageCount; ++i)
            pages << screen->page(i);
        QPointer<CarzyRushViewController> guard(screen);
        screen->backClick();
        TestSupport::settle();
        ZOV_TRY_VERIFY(!guard);
        for (const auto &page : pages)
            QVERIFY(!page);
        // The late answer arrives with nobody left to handle it, and the round trip still
        // completes.
        QVERIFY(TestSupport::roundTrip(m_server));
    }

private:
    // The screen pushed, once its axis is built from the list's answer (OPEN_SCREEN fails the
    // test when it never is).
    CarzyRushViewController *open(TestSupport::ScreenFixture &fixture)
    {
        // The answer count is read before the push, so only the answer to this screen's load
        // counts.
        const int answered = m_server.answerCount(kList);
        auto *screen = fixture.push(new CarzyRushViewController);
        if (m_server.waitForAnswer(kList, answered + 1))
            (void)QTest::qWaitFor([screen] { return screen->timerShaftView() != nullptr; }, TestSupport::waitMs);
        return screen;
    }

    // One fake shop for the whole suite, started in initTestCase and reset in init.
    FakeShopServer m_server;
    // Replaced in init and dropped in cleanup, so the clock exists only while a test runs.
    std::unique_ptr<FakeClock> m_clock;
};

// Entry point that runs the suite.
ZOV_TEST_MAIN(TestCarzyRushViewController)
#include "tst_CarzyRushViewController.moc"
