/*
 * Drives the order list screen and its rows the way a member would, against a FakeShopServer that
 * answers the list path kList. The helpers in the anonymous namespace build orders, pages and page
 * runs, and read back what the list holds. init resets the server, reachability and token before
 * each test and installs a default first page of three orders: A unpaid with 900 s left, B sent,
 * and C cancelled. Most tests push an OrderViewController on a ScreenFixture and wait with the
 * ZOV_TRY_* macros for the asynchronous answer. They then count requests with roundTrip and
 * requestCount to prove that nothing extra was sent. FakeClock drives the countdown and the
 * Recorder stands in for the list as a row's delegate.
 */
#include "support/FakeShopServer.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"
#include "support/TextFit.h"

#include "app/ScreenTable.h"
#include "cart/CashierViewController.h"
#include "core/Config.h"
#include "support/PendingScreen.h"
#include "core/ScreenRoutes.h"
#include "goods/ImageButton.h"
#include "member/LogisticsViewController.h"
#include "member/OrderCell.h"
#include "member/OrderViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "core/XTRefreshGifHeader.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <atomic>

#include <ctime>
#include <memory>

namespace {
using TestSupport::json;

// Every list load, whatever the tab or page, goes to this path; the tests tell requests apart by
// their 'status' and 'page' query values.
const QString kList = QStringLiteral("/member/invoice");
// The filter the 全部 tab sends. It is the same text the OrderListQuery test expects.
const QString kAll = QStringLiteral("unpaid,paid,send,complete,receive,cancel");
// The toast expected for a dropped connection and for a reply whose shape cannot be read.
const QString kTransportFailure = QStringLiteral("网络或数据错误！");

// An order in `status` with `parcels` parcels of `lines` goods lines each.
QJsonObject order(const QString &id, const QString &status, int paytimeleft = 0, int parcels = 1, int lines = 1)
{
    // The parcel ids run from 1 and the line ids from 0. For example, order("S","send",0,2,1) has
    // parcels S-P1 and S-P2, each with line L?0 and picture /p/<parcel>-0.jpg.
    QJsonArray packageList;
    for (int p = 0; p < parcels; ++p) {
        QJsonArray goodsList;
        for (int l = 0; l < lines; ++l)
            goodsList.append(QJsonObject{
                {"id", QString("L%1%2").arg(p).arg(l)},
                {"num", "2"},
                {"sku", QJsonObject{{"productInfo", QJsonObject{{"pic", QString("/p/%1-%2.jpg").arg(p).arg(l)}}}}}});
        packageList.append(QJsonObject{{"id", QString("%1-P%2").arg(id).arg(p + 1)}, {"goodsList", goodsList}});
    }
    // The balance, created time and statusname are the same for every fixture order; statusname
    // simply repeats the status.
    return QJsonObject{{"id", id},
                       {"status", status},
                       {"statusname", status},
                       {"balance", "12.5"},
                       {"created", "1700000000"},
                       {"paytimeleft", paytimeleft},
                       {"packageList", packageList}};
}

QJsonObject page(const QJsonArray &orders, int number = 1, int pages = 1)
{
    // With its defaults this is page 1 of 1, so the footer is hidden once it is shown.
    return QJsonObject{{"list", orders}, {"page", number}, {"pages", pages}};
}

// The orders of page `number` of a list of `count` orders, `size` a page.
QJsonArray ordersOfPage(int number, int size = 3)
{
    QJsonArray orders;
    for (int i = 0; i < size; ++i)
        orders.append(order(QString("O%1").arg((number - 1) * size + i + 1), "complete"));
    return orders;
}

AlertView *openAlert()
{
    // The last alert in the list that AlertView reports, or null when none is open.
    const QList<AlertView *> alerts = AlertView::visibleAlerts();
    return alerts.isEmpty() ? nullptr : alerts.last();
}

QStringList ids(const OrderViewController *list)
{
    // Reads the controller's own data, not the cells, so it also holds rows that are off screen.
    QStringList shown;
    for (const OrderViewController::Row &row : list->data())
        shown << row.model.ID();
    return shown;
}

// The order list pushed on the fixture once its three orders are shown (null if they never are),
// and the row of its first, unpaid order.
OrderViewController *loadedList(TestSupport::ScreenFixture &fixture)
{
    auto *list = fixture.push(new OrderViewController);
    // Three rows is the size of the default page that init installs.
    return QTest::qWaitFor([list] { return list->data().size() == 3; }, TestSupport::waitMs) ? list : nullptr;
}
// An order list whose first page of `pages` shows its three orders (null if it never does).
OrderViewController *pagedList(TestSupport::ScreenFixture &fixture, FakeShopServer &server, int pages)
{
    // The first of `pages` pages. It must be more than one for the check below to pass.
    server.setJson(kList, page(ordersOfPage(1), 1, pages));
    auto *list = fixture.push(new OrderViewController);
    const bool shown = QTest::qWaitFor([list] { return list->data().size() == 3; }, TestSupport::waitMs);
    // A visible footer means more pages are left. The paging tests need it, so the helper returns
    // null if it is missing.
    return shown && !list->footer()->isHidden() ? list : nullptr;
}
OrderCell *firstRow(OrderViewController *list)
{
    // Null stays null, so a list that never loaded fails at the caller's QVERIFY and not with a
    // crash here.
    return list ? qobject_cast<OrderCell *>(list->tableView()->cellForRowAtIndexPath({0, 0})) : nullptr;
}
} // namespace

// The order list and its rows driven as a member would, against the fake shop.
class TestOrderViewController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The shop is served once for the whole class; each test changes only its replies.
        QVERIFY(TestSupport::serveShop(m_server));
        // The list's own route; the screens it opens stay placeholders that show their inputs.
        ScreenTable::defineAll();
        // The screens the list can open become PendingScreen placeholders, so the tests can read
        // the inputs each one was given.
        for (const QString &name :
             {ScreenRoutes::Cashier, ScreenRoutes::OrderDetail, ScreenRoutes::Logistics, ScreenRoutes::FacadeOrder})
            PendingScreen::standIn(name);
    }
    void init()
    {
        // Any handler or delayed reply from the test before is removed before the default page is
        // set again.
        m_server.removeReply(kList);
        QVERIFY(TestSupport::freshRecord(m_server));
        // Tests that go offline do not carry that state over: each one starts reachable with a
        // token set.
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        Config::currentConfig().setToken(QStringLiteral("T"));
        m_server.setJson(kList, page({order("A", "unpaid", 900), order("B", "send"), order("C", "cancel")}));
    }
    void cleanup()
    {
        // Questions left open by an action test are dismissed without animation, and settle lets
        // their removal finish before the next test.
        for (AlertView *alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        TestSupport::settle();
    }

    // ---- Tabs and loading

    void eachTabAsksForItsOrders_data()
    {
        // The "marked" column is the tab the segmented control selects after opening; it may
        // differ from the tab asked for.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("marked");
        QTest::addColumn<QString>("empty");
        QTest::newRow("全部") << 1 << kAll << 1 << "您还没有订单";
        QTest::newRow("待付款") << 2 << "unpaid" << 2 << "您还没有待付款订单";
        QTest::newRow("待收货") << 3 << "paid,send" << 3 << "您还没有待收货订单";
        QTest::newRow("已完成") << 4 << "complete,receive" << 4 << "您还没有已完成订单";
        // A tab out of range falls back to the 待付款 filter and marks tab 2, the same fallback
        // OrderListQuery keeps for tabs 0 and 5.
        QTest::newRow("no tab") << 9 << "unpaid" << 2 << "您还没有待付款订单";
    }
    void eachTabAsksForItsOrders()
    {
        QFETCH(int, tab);
        QFETCH(QString, status);
        QFETCH(int, marked);
        QFETCH(QString, empty);
        // An empty page makes every tab show its empty text.
        m_server.setJson(kList, page({}));
        TestSupport::ScreenFixture fixture;
        // Opened through the route, as the member centre and the cashier open it.
        auto *list = qobject_cast<OrderViewController *>(
            ScreenRoutes::make(ScreenRoutes::Order, {{"selectIndex", tab}, {"backMark", false}}));
        QVERIFY(list);
        fixture.push(list);
        QVERIFY(m_server.waitForAnswer(kList));
        const RecordedRequest sent = m_server.lastRequest(kList);
        QCOMPARE(sent.query.value("status"), status);
        QCOMPARE(sent.query.value("page"), QStringLiteral("1"));
        QCOMPARE(list->segmentedControl()->selectedIndex(), marked);
        // The buttons are counted from 0 while the tabs are counted from 1, so tab `marked` is
        // button marked-1.
        QVERIFY(list->segmentedControl()->button(marked - 1)->isChecked());
        ZOV_TRY_VERIFY(list->isHaveOrder()->isVisible());
        QCOMPARE(list->isHaveOrder()->text(), empty);
        // A single empty page leaves nothing to page on to.
        QVERIFY(list->footer()->isHidden());
    }

    void aTabTapDropsTheReplyOfTheTabBefore()
    {
        // The 全部 page answers late; the member has moved to 已完成 by then.
        m_server.setHandler(kList, [](const RecordedRequest &request) {
            if (request.query.value("status") == kAll)
                return FakeReply::envelope(page({order("OLD", "unpaid", 60)})).withDelay(300);
            return FakeReply::envelope(page({order("NEW", "complete")}));
        });
        TestSupport::ScreenFixture fixture;
        auto *list = new OrderViewController;
        list->setSelectIndex(1);
        fixture.push(list);
        QVERIFY(m_server.waitForRequest(kList));
        // Button 3 is tab 4, 已完成.
        list->segmentedControl()->button(3)->click();
        QCOMPARE(list->segmentedControl()->selectedIndex(), 4);
        // Both requests must have been answered before the drop of the late one can be checked.
        QVERIFY(m_server.waitForAnswer(kList, 2));
        ZOV_TRY_COMPARE(ids(list), QStringList{"NEW"});
        // A further round trip leaves time for the late 全部 reply to arrive; it must not replace
        // NEW.
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(ids(list), QStringList{"NEW"});
        QCOMPARE(m_server.lastRequest(kList).query.value("status"), QStringLiteral("complete,receive"));
        // The selected tab tapped again sends nothing.
        list->segmentedControl()->button(3)->click();
        QVERIFY(TestSupport::roundTrip(m_server));
        // Two requests: the 全部 load and the 已完成 load.
        QCOMPARE(m_server.requestCount(kList), 2);
    }

    // A tab shows only its own orders: the rows of the tab before go at the tap, and a load of the
    // new tab that fails says so, never with the text of a tab without orders. The tab answered
    // well afterwards, by any road, shows its orders.
    void aTabWhoseLoadFailsShowsNoOtherTabsOrders_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("emptyBefore"); // 全部 shows its empty text before the tap
        // Each failure is paired with the toast it must show. In "ok, msg a list" the envelope
        // succeeds but carries a list instead of a page.
        const QList<QPair<QString, QString>> failures{{"dropped", kTransportFailure},
                                                      {"refused", "登录已过期"},
                                                      {"refused without words", "数据加载失败"},
                                                      {"ok, msg a list", kTransportFailure},
                                                      {"offline", "当前网络不可用，请检测网络设置"}};
        // Fifteen rows come from five failures times three roads back, and two more start with 全部
        // empty.
        for (const auto &[failure, told] : failures)
            for (const char *way : {"pull", "tab change", "reappear"})
                QTest::addRow("%s, %s", qPrintable(failure), way) << failure << told << QString(way) << false;
        QTest::newRow("全部 empty, dropped, pull") << "dropped" << kTransportFailure << "pull" << true;
        QTest::newRow("全部 empty, offline, reappear") << "offline" << "当前网络不可用，请检测网络设置" << "reappear"
                                                     << true;
    }
    void aTabWhoseLoadFailsShowsNoOtherTabsOrders()
    {
        QFETCH(QString, failure);
        QFETCH(QString, told);
        QFETCH(QString, way);
        QFETCH(bool, emptyBefore);
        // The handler keeps its own copy of this pointer, so flipping the shared flag changes what
        // the server answers.
        const auto failing = std::make_shared<std::atomic<bool>>(false);
        m_server.setHandler(kList, [failing, failure, emptyBefore](const RecordedRequest &request) {
            if (*failing) {
                if (failure == "dropped")
                    return FakeReply::dropped();
                if (failure == "refused")
                    return FakeReply::envelope(QStringLiteral("登录已过期"), QStringLiteral("error"));
                if (failure == "refused without words")
                    return FakeReply::envelope(QJsonValue(), QStringLiteral("error"));
                // Any other failure name falls through to a successful envelope whose msg is the
                // list [1,2]. For "offline" the request is never sent, so nothing is answered
                // here.
                return FakeReply::envelope(QJsonArray{1, 2});
            }
            const QString status = request.query.value("status");
            if (status == kAll && emptyBefore)
                return FakeReply::envelope(page({}));
            if (status == kAll)
                return FakeReply::envelope(page({order("A", "unpaid", 900), order("B", "send"), order("C", "cancel")}));
            if (status == "complete,receive")
                return FakeReply::envelope(page({order("D", "complete")}));
            // Any other filter, here the 待收货 tab's "paid,send", gets the single order E.
            return FakeReply::envelope(page({order("E", "paid")}));
        });
        TestSupport::ScreenFixture fixture;
        auto *list = new OrderViewController;
        list->setSelectIndex(1);
        fixture.push(list);
        if (emptyBefore)
            ZOV_TRY_VERIFY(list->isHaveOrder()->isVisible());
        else
            ZOV_TRY_COMPARE(ids(list), (QStringList{"A", "B", "C"}));

        *failing = true;
        if (failure == "offline")
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        // The tap on 已完成 happens while the server is failing.
        list->segmentedControl()->button(3)->click();
        // 全部's rows, or its empty text, are gone at once, before any answer.
        QVERIFY(ids(list).isEmpty());
        // These checks run before any answer, so the rows and the empty text must have been
        // cleared by the tap itself.
        QCOMPARE(list->tableView()->numberOfRowsInSection(0), 0);
        QVERIFY(list->isHaveOrder()->isHidden());
        ZOV_TRY_COMPARE(TestSupport::toastText(list), told);
        QVERIFY(TestSupport::roundTrip(m_server));
        // Offline, no request leaves the device, so only the first 全部 load was counted.
        QCOMPARE(m_server.requestCount(kList), failure == "offline" ? 1 : 2);
        QVERIFY(ids(list).isEmpty());
        QVERIFY(list->tableView()->visibleCells().isEmpty());
        QVERIFY(list->isHaveOrder()->isHidden());
        // The HUD may not exist at all; if it does, it must be hidden.
        QVERIFY(!list->HUD() || !list->HUD()->isVisible());
        QVERIFY(!list->header()->isRefreshing());
        QVERIFY(list->footer()->isHidden());

        // The shop answers again.
        *failing = false;
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        // Each way is a different road to a fresh load of tab 4 once the shop answers again.
        if (way == "pull") {
            list->header()->beginRefreshing();
        } else if (way == "tab change") {
            // Button 2 is tab 3, whose filter gets E. The list then goes back to button 3.
            list->segmentedControl()->button(2)->click();
            ZOV_TRY_COMPARE(ids(list), QStringList{"E"});
            list->segmentedControl()->button(3)->click();
        } else {
            // Covering and uncovering the list makes it appear again, which loads it again.
            fixture.coverAndUncover();
        }
        ZOV_TRY_COMPARE(ids(list), QStringList{"D"});
        QCOMPARE(m_server.lastRequest(kList).query.value("status"), QStringLiteral("complete,receive"));
        QVERIFY(!list->isHaveOrder()->isVisible());
        QVERIFY(!TestSupport::shown(list->requestFailView()));
        QVERIFY(!TestSupport::shown(list->noNetworkView()));
        ZOV_TRY_VERIFY(!list->header()->isRefreshing());
        // One order and one visible cell: no stale row of another tab is left over.
        QCOMPARE(list->tableView()->visibleCells().size(), 1);
    }

    void pagesAreAppendedUntilTheLast()
    {
        m_server.setHandler(kList, [](const RecordedRequest &request) {
            // Each request gets the page it asks for, out of two.
            const int number = request.query.value("page").toInt();
            return FakeReply::envelope(page(ordersOfPage(number), number, 2));
        });
        TestSupport::ScreenFixture fixture;
        auto *list = fixture.push(new OrderViewController);
        ZOV_TRY_COMPARE(list->data().size(), 3);
        QVERIFY(!list->footer()->isHidden());
        list->footer()->beginRefreshing();
        ZOV_TRY_COMPARE(list->data().size(), 6);
        QCOMPARE(m_server.lastRequest(kList).query.value("page"), QStringLiteral("2"));
        QCOMPARE(ids(list), (QStringList{"O1", "O2", "O3", "O4", "O5", "O6"}));
        // Page 2 of 2 was the last, so the footer hides.
        QVERIFY(list->footer()->isHidden());
        QVERIFY(!list->footer()->isRefreshing());
    }

    void aPageOvertakenByAPullDownIsDropped()
    {
        m_server.setHandler(kList, [](const RecordedRequest &request) {
            // Page 2 is answered 300 ms late out of three pages, so the footer stays and a late
            // answer can be overtaken.
            const int number = request.query.value("page").toInt();
            FakeReply reply = FakeReply::envelope(page(ordersOfPage(number), number, 3));
            return number == 2 ? reply.withDelay(300) : reply;
        });
        TestSupport::ScreenFixture fixture;
        auto *list = fixture.push(new OrderViewController);
        ZOV_TRY_COMPARE(list->data().size(), 3);
        list->footer()->beginRefreshing(); // page 2, late
        // Waits until the page 2 request is out, so the pull down really overtakes it.
        QVERIFY(m_server.waitForRequest(kList, TestSupport::waitMs, 2));
        list->header()->beginRefreshing(); // page 1 again
        // A pull up while the pull down runs sends nothing.
        list->loadMore();
        QVERIFY(m_server.waitForAnswer(kList, 3));
        QVERIFY(TestSupport::roundTrip(m_server));
        // Three requests: page 1, the late page 2, and page 1 again. The loadMore call above added
        // nothing.
        QCOMPARE(m_server.requestCount(kList), 3);
        // The late page 2 arrived after the new page 1 and was dropped instead of appended.
        QCOMPARE(ids(list), (QStringList{"O1", "O2", "O3"}));
        QVERIFY(!list->header()->isRefreshing());
        QVERIFY(!list->footer()->isHidden());
    }

    void aFailedPageIsAskedForAgainAndAppendedOnce()
    {
        TestSupport::ScreenFixture fixture;
        m_server.setJson(kList, page(ordersOfPage(1), 1, 2));
        auto *list = fixture.push(new OrderViewController);
        ZOV_TRY_COMPARE(list->data().size(), 3);
        // Only the next request, the page 2 pull, is dropped.
        m_server.setReply(kList, FakeReply::dropped());
        list->footer()->beginRefreshing();
        ZOV_TRY_COMPARE(TestSupport::toastText(list), kTransportFailure);
        QVERIFY(!list->footer()->isRefreshing());
        QVERIFY(!list->footer()->isHidden());
        // A failed page 2 keeps page 1's rows and leaves the footer ready to try again.
        QCOMPARE(list->data().size(), 3);

        m_server.setJson(kList, page(ordersOfPage(2), 2, 2));
        list->footer()->beginRefreshing();
        ZOV_TRY_COMPARE(list->data().size(), 6);
        QCOMPARE(m_server.lastRequest(kList).query.value("page"), QStringLiteral("2"));
        // Three requests: page 1, the failed page 2 and the page 2 retry. The retry asks for page
        // 2 again, not page 3.
        QCOMPARE(m_server.requestCount(kList), 3);
    }

    // A second page that fails, however it fails, is asked for again by the next scroll to the end,
    // and the rows shown meanwhile stay; the member is told, never with an empty toast.
    void aFailedPageIsAskedForAgainOnTheNextScroll_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("toast");
        QTest::newRow("dropped") << "dropped" << kTransportFailure;
        QTest::newRow("refused, empty msg") << "empty" << "数据加载失败";
        QTest::newRow("refused, null msg") << "null" << "数据加载失败";
        QTest::newRow("refused with a reason") << "reason" << "系统繁忙";
        QTest::newRow("offline") << "offline" << "当前网络不可用，请检测网络设置";
    }
    void aFailedPageIsAskedForAgainOnTheNextScroll()
    {
        QFETCH(QString, kind);
        QFETCH(QString, toast);
        TestSupport::ScreenFixture fixture;
        OrderViewController *list = pagedList(fixture, m_server, 2);
        QVERIFY(list);
        TableView *table = list->tableView();
        // The offset is reset to the top first, so every call moves it to the end even when the
        // table is already there.
        const auto scrollToEnd = [table] {
            table->setContentOffset(QPointF(0, 0));
            table->setContentOffset(QPointF(0, table->maximumContentOffset().y()));
        };

        if (kind == "dropped")
            m_server.setReply(kList, FakeReply::dropped());
        else if (kind == "empty")
            m_server.setJson(kList, QString(), QStringLiteral("error"));
        else if (kind == "null")
            m_server.setJson(kList, QJsonValue(), QStringLiteral("error"));
        else if (kind == "reason")
            m_server.setJson(kList, QStringLiteral("系统繁忙"), QStringLiteral("error"));
        else
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        scrollToEnd();
        ZOV_TRY_COMPARE(TestSupport::toastText(list), toast);
        QVERIFY(TestSupport::roundTrip(m_server));
        // Offline, the scroll to the end sends nothing; otherwise it sends the page 2 request.
        QCOMPARE(m_server.requestCount(kList), kind == "offline" ? 1 : 2);
        QVERIFY(!list->footer()->isRefreshing());
        QVERIFY(!list->footer()->isHidden());
        QCOMPARE(ids(list), (QStringList{"O1", "O2", "O3"}));

        // The second half of the test is the same for every kind: back online, with page 2 of 2
        // served.
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        m_server.setJson(kList, page(ordersOfPage(2), 2, 2));
        scrollToEnd();
        ZOV_TRY_COMPARE(list->data().size(), 6);
        QCOMPARE(m_server.lastRequest(kList).query.value("page"), QStringLiteral("2"));
        QCOMPARE(ids(list), (QStringList{"O1", "O2", "O3", "O4", "O5", "O6"}));
        // Page 2 of 2 is the last, so after the retry the footer hides.
        QVERIFY(list->footer()->isHidden());
    }

    // A later page that is null is the end of the list: nothing is appended, nothing more is asked
    // for and nothing failed. A later page of another kind failed: the rows stay, and the next
    // scroll to the end asks for it again.
    void aNullLaterPageEndsTheList_data()
    {
        QTest::addColumn<QJsonValue>("msg");
        QTest::addColumn<bool>("end");
        // Only a null msg counts as "no more pages". Any other non-page value is a failed page.
        QTest::newRow("msg null") << QJsonValue() << true;
        QTest::newRow("msg text") << QJsonValue("成功") << false;
        QTest::newRow("msg a number") << QJsonValue(2) << false;
        QTest::newRow("msg a list") << QJsonValue(ordersOfPage(2)) << false;
    }
    void aNullLaterPageEndsTheList()
    {
        QFETCH(QJsonValue, msg);
        QFETCH(bool, end);
        TestSupport::ScreenFixture fixture;
        OrderViewController *list = pagedList(fixture, m_server, 3);
        QVERIFY(list);

        // The value becomes the envelope's msg in place of a page object.
        m_server.setJson(kList, msg);
        list->footer()->beginRefreshing();
        QVERIFY(m_server.waitForAnswer(kList, 2));
        ZOV_TRY_VERIFY(!list->footer()->isRefreshing());
        QCOMPARE(list->footer()->isHidden(), end);
        // The end of the list is silent; a failure shows the transport toast.
        QCOMPARE(TestSupport::toastText(list), end ? QString() : kTransportFailure);
        QCOMPARE(ids(list), (QStringList{"O1", "O2", "O3"}));
        // The empty text stays hidden because page 1's rows are still shown.
        QVERIFY(list->isHaveOrder()->isHidden());
        QCOMPARE(m_server.lastRequest(kList).query.value("page"), QStringLiteral("2"));

        // At the end, a pull up asks for nothing; after a failure it asks for page 2 again.
        m_server.setJson(kList, page(ordersOfPage(2), 2, 3));
        list->loadMore();
        QVERIFY(TestSupport::roundTrip(m_server));
        // At the end no request is sent, leaving two. After a failure the pull sends page 2 again,
        // making three.
        QCOMPARE(m_server.requestCount(kList), end ? 2 : 3);
        if (!end)
            ZOV_TRY_COMPARE(list->data().size(), 6);
    }

    void failedLoadsKeepTheRows_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("toast");
        QTest::newRow("offline") << "offline" << "当前网络不可用，请检测网络设置";
        QTest::newRow("refused") << "refused" << "登录已过期";
        QTest::newRow("transport") << "transport" << kTransportFailure;
        // In the last branch below, "garbled" is served as a msg that is the list [1,2], not a
        // page object.
        QTest::newRow("ok without a page") << "garbled" << kTransportFailure;
        QTest::newRow("ok, list an object") << "list object" << kTransportFailure;
        QTest::newRow("ok, list of no orders") << "list of numbers" << kTransportFailure;
        QTest::newRow("status a number") << "number status" << kTransportFailure;
    }
    void failedLoadsKeepTheRows()
    {
        QFETCH(QString, kind);
        QFETCH(QString, toast);
        TestSupport::ScreenFixture fixture;
        auto *list = fixture.push(new OrderViewController);
        ZOV_TRY_COMPARE(list->data().size(), 3);
        if (kind == "offline")
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        else if (kind == "refused")
            m_server.setJson(kList, QStringLiteral("登录已过期"), QStringLiteral("error"));
        else if (kind == "transport")
            m_server.setReply(kList, FakeReply::dropped());
        else if (kind == "list object")
            m_server.setJson(kList, QJsonObject{{"list", QJsonObject{{"id", "X"}}}, {"page", 1}, {"pages", 1}});
        else if (kind == "list of numbers")
            m_server.setJson(kList, page({1, 2}));
        else if (kind == "number status")
            m_server.setReply(kList, FakeReply::json(QJsonObject{{"status", 0}, {"msg", "成功"}}));
        else
            m_server.setJson(kList, QJsonArray{1, 2});
        list->header()->beginRefreshing();
        ZOV_TRY_COMPARE(TestSupport::toastText(list), toast);
        // However the reload failed, the pull header stops spinning.
        ZOV_TRY_VERIFY(!list->header()->isRefreshing());
        QVERIFY(!list->HUD() || !list->HUD()->isVisible());
        // The three rows loaded before stay in place after the failed reload.
        QCOMPARE(ids(list), (QStringList{"A", "B", "C"}));
        QVERIFY(TestSupport::roundTrip(m_server));
        // Offline, the pull sends nothing, leaving only the first load.
        QCOMPARE(m_server.requestCount(kList), kind == "offline" ? 1 : 2);
    }

    // A page that has no "list" at all (missing or null), or no page at all (a null "msg"), is a
    // tab without orders; a "msg" or a "list" of another kind is no answer. A good answer
    // afterwards shows the orders alone.
    void aPageWithoutAListHasNoOrders_data()
    {
        QTest::addColumn<QJsonValue>("msg");
        QTest::addColumn<bool>("empty");
        // The first four rows count as "no orders". The rest are malformed and must read as a
        // failed load.
        QTest::newRow("list null") << QJsonValue(QJsonObject{{"list", QJsonValue()}, {"page", 1}, {"pages", 1}}) << true;
        QTest::newRow("list missing") << QJsonValue(QJsonObject{{"page", 1}, {"pages", 1}}) << true;
        QTest::newRow("list missing, no page") << QJsonValue(QJsonObject()) << true;
        QTest::newRow("msg null") << QJsonValue() << true;
        QTest::newRow("msg text") << QJsonValue("成功") << false;
        QTest::newRow("msg a number") << QJsonValue(0) << false;
        QTest::newRow("msg a list") << QJsonValue(QJsonArray{order("X", "complete")}) << false;
        QTest::newRow("list an object") << QJsonValue(QJsonObject{{"list", order("X", "complete")}}) << false;
        QTest::newRow("list text") << QJsonValue(QJsonObject{{"list", "无"}}) << false;
    }
    void aPageWithoutAListHasNoOrders()
    {
        QFETCH(QJsonValue, msg);
        QFETCH(bool, empty);
        m_server.setJson(kList, msg);
        TestSupport::ScreenFixture fixture;
        auto *list = new OrderViewController;
        // Tab 4 (已完成) is used so its own empty text can be told apart from 全部's.
        list->setSelectIndex(4);
        fixture.push(list);
        QVERIFY(m_server.waitForAnswer(kList));
        if (empty) {
            ZOV_TRY_VERIFY(list->isHaveOrder()->isVisible());
            QCOMPARE(list->isHaveOrder()->text(), QStringLiteral("您还没有已完成订单"));
            // An empty tab is not a failure, so no toast is shown.
            QCOMPARE(TestSupport::toastText(list), QString());
        } else {
            ZOV_TRY_COMPARE(TestSupport::toastText(list), kTransportFailure);
            QVERIFY(list->isHaveOrder()->isHidden());
        }
        ZOV_TRY_VERIFY(!list->header()->isRefreshing());
        // In either case no rows are kept and the footer stays hidden.
        QVERIFY(list->data().isEmpty());
        QVERIFY(list->footer()->isHidden());

        // A good page afterwards replaces the empty or failed state with its single order.
        m_server.setJson(kList, page({order("D", "complete")}));
        list->header()->beginRefreshing();
        ZOV_TRY_COMPARE(ids(list), QStringList{"D"});
        QVERIFY(list->isHaveOrder()->isHidden());
        ZOV_TRY_VERIFY(!list->header()->isRefreshing());
        QCOMPARE(list->tableView()->visibleCells().size(), 1);
    }

    void malformedOrdersShowWithoutHarm()
    {
        // Of these six entries, 42, "text" and null are not objects and are left out. The three
        // remaining orders, 7, U and V, carry wrongly typed or out-of-range fields.
        QJsonArray orders{
            42, "text", QJsonValue(),
            json("{'id':7,'status':['unpaid'],'balance':{'x':1},'created':'never','paytimeleft':'soon',"
                 "'packageList':'none'}")
                .toObject(),
            json("{'id':'U','status':'unpaid','statusname':null,'balance':'1e400','created':1e300,"
                 "'paytimeleft':1e30,'packageList':[null,{'goodsList':[7,{'sku':'x'}]}]}")
                .toObject(),
            json("{'id':'V','status':'refund','packageList':[]}").toObject()};
        // A page of "x" and a null page count are counts that cannot be read, which hide the
        // footer.
        m_server.setJson(kList, QJsonObject{{"list", orders}, {"page", "x"}, {"pages", QJsonValue()}});
        TestSupport::ScreenFixture fixture;
        auto *list = fixture.push(new OrderViewController);
        ZOV_TRY_COMPARE(list->data().size(), 3);
        QVERIFY(list->footer()->isHidden());
        auto *first = qobject_cast<OrderCell *>(list->tableView()->cellForRowAtIndexPath({0, 0}));
        QVERIFY(first);
        QCOMPARE(first->model().ID(), QStringLiteral("7"));
        // A 'packageList' that is the text 'none' reads as no parcels and no goods.
        QCOMPARE(first->goodsCount()->text(), QStringLiteral("0个包裹（共0件）"));
        QCOMPARE(first->priceLabel()->text(), QStringLiteral("合计:--")); // an unreadable balance, never a smaller one
        // A status that is a list is no known state, so both buttons stay hidden.
        QVERIFY(first->muneBtn1()->isHidden());
        QVERIFY(first->muneBtn2()->isHidden());
        auto *second = qobject_cast<OrderCell *>(list->tableView()->cellForRowAtIndexPath({0, 1}));
        // The null parcel and the goods line that is the number 7 are left out. 件 counts goods
        // lines rather than their num: aRowShowsItsOrder has four lines of num 2 and shows 共4件.
        QCOMPARE(second->goodsCount()->text(), QStringLiteral("1个包裹（共1件）"));
        // A time to pay beyond any whole number is no time: nothing counts down, nothing reloads.
        QVERIFY(second->countDownView()->isHidden());
        QVERIFY(!second->isCountingDown());
        auto *third = qobject_cast<OrderCell *>(list->tableView()->cellForRowAtIndexPath({0, 2}));
        // 'refund' is no state the row knows, so it offers neither buttons nor a countdown.
        QVERIFY(third->muneBtn1()->isHidden());
        QVERIFY(third->countDownView()->isHidden());
    }

    // ---- The row

    void eachStateHasItsButtons_data()
    {
        // muneBtn1 is the right button and muneBtn2 the left one. An empty name means the button
        // is hidden.
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("left");
        QTest::addColumn<bool>("countDown");
        QTest::newRow("unpaid") << "unpaid" << "order_pay" << "order_cancel" << true;
        QTest::newRow("paid") << "paid" << "order_goods" << "order_logistics" << false;
        QTest::newRow("send") << "send" << "order_goods" << "order_logistics" << false;
        QTest::newRow("receive") << "receive" << "order_delete" << "order_logistics" << false;
        QTest::newRow("complete") << "complete" << "order_delete" << "order_logistics" << false;
        QTest::newRow("cancel") << "cancel" << "order_delete" << "" << false;
        QTest::newRow("another state") << "refund" << "" << "" << false;
        QTest::newRow("no state") << "" << "" << "" << false;
    }
    void eachStateHasItsButtons()
    {
        QFETCH(QString, status);
        QFETCH(QString, right);
        QFETCH(QString, left);
        QFETCH(bool, countDown);
        FakeClock clock;
        OrderCell cell;
        // A reused row: whatever the unpaid row before showed is gone.
        cell.setModel(OrderModel::fromJson(order("X", "unpaid", 300)), clock.now() + 300);
        // The same 300 s and deadline are passed for every state; only an unpaid order may turn
        // them into a countdown.
        cell.setModel(OrderModel::fromJson(order("Y", status, 300)), clock.now() + 300);
        QCOMPARE(!cell.muneBtn1()->isHidden(), !right.isEmpty());
        if (!right.isEmpty())
            QCOMPARE(cell.muneBtn1()->imageName(), right);
        QCOMPARE(!cell.muneBtn2()->isHidden(), !left.isEmpty());
        if (!left.isEmpty())
            QCOMPARE(cell.muneBtn2()->imageName(), left);
        QCOMPARE(!cell.countDownView()->isHidden(), countDown);
        QCOMPARE(cell.isCountingDown(), countDown);
    }

    // A long state name is read from its start in the window's narrowest widths: it shrinks to its
    // frame, and what still does not fit ends in "…", its frame inside every view around it.
    void theStateNameIsNeverCutAtItsStart_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("name");
        // The two narrowest window sizes are used: a short name, a mid-length one, and forty
        // copies of one character.
        for (const QSize size : {QSize(375, 667), QSize(320, 480)}) {
            const QByteArray at = QByteArray::number(size.width()) + "x" + QByteArray::number(size.height());
            QTest::newRow(at + " 过时的订单") << size.width() << size.height() << "过时的订单";
            QTest::newRow(at + " 已完成") << size.width() << size.height() << "已完成";
            QTest::newRow(at + " forty characters") << size.width() << size.height() << QString(40, QChar(0x8ba2));
        }
    }
    void theStateNameIsNeverCutAtItsStart()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, name);
        // Sets the screen size for the length of this test row.
        const TestSupport::PhoneScreen phone(QSize(width, height));
        OrderModel model = OrderModel::fromJson(order("X", "unpaid", 900));
        model.setStatusname(name);
        OrderCell cell;
        cell.resize(width, OrderCell::rowHeight);
        cell.setModel(model, Clock::now() + 900);
        cell.show();
        QLabel *label = cell.statusLabel();
        const QString shown = label->text();
        // textCut reports any text that was clipped instead of shown; it is also used as the
        // failure message.
        QVERIFY2(TestSupport::textCut(label).isEmpty(), qPrintable(TestSupport::textCut(label)));
        const QFontMetricsF metrics(label->font());
        // The label is tall enough for a full line of its font.
        QVERIFY(metrics.height() <= label->contentsRect().height());
        // The name is read from its start: the shown text begins with the bracket and the name's
        // first character.
        QVERIFY(shown.startsWith(QStringLiteral("【") + name.left(1)));
        if (shown != QStringLiteral("【%1】").arg(name))
            QVERIFY(shown.endsWith(QChar(0x2026)));
        // Walks up from the label to the cell, checking that every view lies inside its parent.
        for (const QWidget *view = label; view != &cell; view = view->parentWidget())
            QVERIFY(view->parentWidget()->rect().contains(view->geometry()));
        // Clear of the countdown beside it.
        QVERIFY(cell.countDownView()->geometry().right() < label->geometry().left());
    }

    void aRowShowsItsOrder()
    {
        // Two parcels of two lines each, all with num "2".
        OrderModel model = OrderModel::fromJson(order("X", "complete", 0, 2, 2));
        // The statusname is set but not shown: for a complete order the label shows 【已完成】.
        model.setStatusname(QStringLiteral("待评价"));
        // 1234.005 is shown as 1234.01, two places rounded up in this case.
        model.setBalance(QStringLiteral("1234.005"));
        model.setCreated(QStringLiteral("0"));
        OrderCell cell;
        cell.setModel(model, 0);
        QCOMPARE(cell.statusLabel()->text(), QStringLiteral("【已完成】"));
        QCOMPARE(cell.goodsCount()->text(), QStringLiteral("2个包裹（共4件）"));
        QCOMPARE(cell.priceLabel()->text(), QStringLiteral("合计:1234.01"));
        // Both lines of the first parcel, then the first of the second.
        const QStringList expected{"/p/0-0.jpg", "/p/0-1.jpg", "/p/1-0.jpg"};
        // The three pictures follow the lines in parcel order, across the parcel boundary.
        for (int i = 0; i < 3; ++i)
            QVERIFY2(cell.goodsImage(i)->imageURL().path().contains(expected.at(i).mid(1)),
                     qPrintable(cell.goodsImage(i)->imageURL().toString()));
        // Fewer lines leave the other pictures empty.
        cell.setModel(OrderModel::fromJson(order("Y", "paid", 0, 1, 1)), 0);
        QVERIFY(cell.goodsImage(1)->imageURL().isEmpty());
        QVERIFY(cell.goodsImage(2)->imageURL().isEmpty());
        // ... and blank: no placeholder stands for a picture that is not coming.
        QVERIFY(!cell.goodsImage(0)->image().isNull());
        QVERIFY(cell.goodsImage(1)->image().isNull());
        QVERIFY(cell.goodsImage(2)->image().isNull());
    }

    void theTimeIsShownInTheDevicesZone_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("shown");
        // The fixture's created time, 1700000000 seconds, is shown in UTC here. CST-8, the POSIX
        // form of UTC+8, shows it eight hours later, on the next day.
        QTest::newRow("UTC") << QByteArray("UTC0") << "2023-11-14 22:13";
        QTest::newRow("China") << QByteArray("CST-8") << "2023-11-15 06:13";
    }
    void theTimeIsShownInTheDevicesZone()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, shown);
        // TZ is saved, set, and re-read with tzset so the C runtime's local time follows it.
        const QByteArray before = qgetenv("TZ");
        qputenv("TZ", zone);
        tzset();
        OrderCell cell;
        cell.setModel(OrderModel::fromJson(order("X", "paid")), 0);
        // The text is read before TZ is restored, and the comparison comes after the restore. A
        // failing QCOMPARE returns at once, so this order keeps the test zone from leaking into
        // later tests.
        const QString text = cell.orderTime()->text();
        if (before.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", before);
        tzset();
        QCOMPARE(text, shown);
    }

    void theCountDownRunsToTheDeadline()
    {
        FakeClock clock;
        Recorder recorder;
        OrderCell cell;
        cell.setDelegate(&recorder);
        // 65 s left shows as 01:05.
        cell.setModel(OrderModel::fromJson(order("X", "unpaid", 65)), clock.now() + 65);
        QCOMPARE(cell.countDownLabel()->text(), QStringLiteral("01:05"));
        clock.advance(1);
        cell.countDown();
        QCOMPARE(cell.countDownLabel()->text(), QStringLiteral("01:04"));
        // A tick that came late (a busy main thread, a row off screen) shows the time as it is.
        clock.advance(3.5);
        cell.countDown();
        // 65 − (1 + 3.5) = 60.5 s left shows as 01:01: a part of a second counts as a whole one.
        QCOMPARE(cell.countDownLabel()->text(), QStringLiteral("01:01"));
        // Laid out again (scrolled back into view): no time is gained.
        cell.setModel(cell.model(), cell.payDeadline());
        QCOMPARE(cell.countDownLabel()->text(), QStringLiteral("01:01"));
        QVERIFY(cell.isCountingDown());
        // Minutes past 99 are shown whole.
        cell.setModel(OrderModel::fromJson(order("X", "unpaid", 6000)), clock.now() + 6000);
        // 6000 s is 100 whole minutes, and the minutes are not wrapped at 99.
        QCOMPARE(cell.countDownLabel()->text(), QStringLiteral("100:00"));
        // No reload is asked for while time is left.
        QCOMPARE(recorder.refreshes, 0);
    }

    void theCountDownEndsAndAsksForAReloadOnce_data()
    {
        QTest::addColumn<int>("paytimeleft");
        QTest::addColumn<double>("advance");
        QTest::addColumn<int>("refreshes");
        QTest::newRow("2 seconds, one tick") << 2 << 1.0 << 1;
        // Thirty seconds skipped in one tick still asks for only one reload.
        QTest::newRow("2 seconds, ticks skipped") << 2 << 30.0 << 1;
        // With no time or negative time, no countdown is shown and no reload is asked for.
        QTest::newRow("nothing left") << 0 << 0.0 << 0;
        QTest::newRow("negative") << -5 << 0.0 << 0;
    }
    void theCountDownEndsAndAsksForAReloadOnce()
    {
        QFETCH(int, paytimeleft);
        QFETCH(double, advance);
        QFETCH(int, refreshes);
        FakeClock clock;
        Recorder recorder;
        OrderCell cell;
        cell.setDelegate(&recorder);
        // A negative time left is clamped so the deadline is no earlier than now.
        cell.setModel(OrderModel::fromJson(order("X", "unpaid", paytimeleft)), clock.now() + qMax(0, paytimeleft));
        if (advance > 0) {
            QVERIFY(!cell.countDownView()->isHidden());
            clock.advance(advance);
            // Only one tick is given; it must end the countdown and ask for the reload.
            cell.countDown();
        }
        QVERIFY(cell.countDownView()->isHidden());
        QVERIFY(!cell.isCountingDown());
        QCOMPARE(recorder.refreshes, refreshes);
    }

    void aRunOutOrderReloadsTheListOnce()
    {
        FakeClock clock;
        // Both orders have 2 s left, so both run out on the same tick.
        m_server.setJson(kList, page({order("A", "unpaid", 2), order("B", "unpaid", 2)}));
        TestSupport::ScreenFixture fixture;
        auto *list = fixture.push(new OrderViewController);
        ZOV_TRY_COMPARE(list->data().size(), 2);
        QVERIFY(m_server.waitForAnswer(kList));
        clock.advance(1);
        // Ticked by hand on both rows, one second after the load.
        for (int row = 0; row < 2; ++row)
            qobject_cast<OrderCell *>(list->tableView()->cellForRowAtIndexPath({0, row}))->countDown();
        // The two rows that ran out together make one reload, the second request.
        QVERIFY(m_server.waitForAnswer(kList, 2));
        ZOV_TRY_VERIFY(!list->header()->isRefreshing());
        // The server lists them again with time left: they have reloaded the list once already.
        clock.advance(1);
        for (int row = 0; row < 2; ++row)
            qobject_cast<OrderCell *>(list->tableView()->cellForRowAtIndexPath({0, row}))->countDown();
        QVERIFY(TestSupport::roundTrip(m_server));
        // Still two requests: the second pair of ticks asked for nothing.
        QCOMPARE(m_server.requestCount(kList), 2);
    }

    // How the list goes: Back, or its window closing under it (the application quits).
    void onlyRowsOnScreenCountDown_data()
    {
        QTest::addColumn<bool>("back");
        QTest::newRow("back") << true;
        QTest::newRow("window closed") << false;
    }
    void onlyRowsOnScreenCountDown()
    {
        QFETCH(bool, back);
        FakeClock clock;
        // Each order has 600 s plus its index, so every row's text identifies its order.
        const int count = 200;
        QJsonArray orders;
        for (int i = 0; i < count; ++i)
            orders.append(order(QString::number(i), "unpaid", 600 + i));
        m_server.setJson(kList, page(orders));
        TestSupport::ScreenFixture fixture;
        auto *list = new OrderViewController;
        // Tab 2 (待付款), whose orders are all unpaid and so all count down.
        list->setSelectIndex(2);
        fixture.push(list);
        ZOV_TRY_COMPARE(list->data().size(), count);
        TableView *table = list->tableView();
        // Every row widget the list ever made, to see what becomes of its countdown.
        QList<QPointer<OrderCell>> made;
        // Every distinct row widget is kept in a QPointer, so a deleted one reads as null later.
        auto note = [&made, table] {
            for (OrderCell *cell : table->findChildren<OrderCell *>())
                if (!made.contains(cell))
                    made.append(cell);
        };
        // Counts the rows among the table's children that are counting down, whether or not they
        // are on screen.
        auto running = [table] {
            int timers = 0;
            for (OrderCell *cell : table->findChildren<OrderCell *>())
                timers += cell->isCountingDown() ? 1 : 0;
            return timers;
        };
        // The load's time, against which each row's time left is worked out.
        const double loaded = clock.now();
        QSet<QString> inView;
        auto checkRowsInView = [&] {
            const QList<TableViewCell *> visible = table->visibleCells();
            QVERIFY(!visible.isEmpty() && visible.size() < count);
            QSet<QString> nowInView;
            for (TableViewCell *cell : visible) {
                auto *row = qobject_cast<OrderCell *>(cell);
                QVERIFY(row);
                const QString id = row->model().ID();
                nowInView.insert(id);
                QVERIFY2(row->isCountingDown(), qPrintable(id));
                // A row that has just come into view shows its order's time left from the load on.
                if (!inView.contains(id)) {
                    // Expected time left is 600 + id − whole seconds since the load. For example,
                    // row 37 after 3 s shows 634 s as 10:34.
                    const int left = 600 + id.toInt() - int(clock.now() - loaded);
                    QCOMPARE(row->countDownLabel()->text(), QString::asprintf("%.2d:%.2d", left / 60, left % 60));
                }
            }
            inView = nowInView;
            // Exactly as many rows count down as are visible: rows off screen do not.
            QCOMPARE(running(), int(visible.size()));
        };

        checkRowsInView();
        // A failed QVERIFY inside the lambda returns only from the lambda, so the test must stop
        // here itself.
        if (QTest::currentTestFailed())
            return;
        note();
        // Down the whole list a screen at a time, the clock going on meanwhile, and back to the top.
        const qreal bottom = table->maximumContentOffset().y();
        // Moves one screen height at a time, stopping at the bottom, with a second passing on each
        // step.
        for (qreal y = 0; y < bottom; y = qMin(bottom, y + table->height())) {
            clock.advance(1);
            table->setContentOffset(QPointF(0, qMin(bottom, y + table->height())));
            checkRowsInView();
            if (QTest::currentTestFailed())
                return;
            note();
        }
        // The last step reached the last of the 200 rows.
        QCOMPARE(table->indexPathsForVisibleRows().last().row, count - 1);
        table->scrollToRowAtIndexPath({0, 0}, TableView::ScrollPosition::Top, false);
        checkRowsInView();
        if (QTest::currentTestFailed())
            return;
        note();
        // Rows are made as they come into view and reused: a list of 200 never had 200 of them.
        QVERIFY2(made.size() <= 2 * table->visibleCells().size(), qPrintable(QString::number(made.size())));

        if (back) {
            // After Back, every countdown stops at once, before the pop has finished.
            list->backClick();
            QCOMPARE(running(), 0);
            fixture.nav()->finishTransition();
        } else {
            // When the window is closed, the rows are deleted along with it.
            fixture.close();
        }
        // Lets deferred deletes and the transition finish before every row widget is checked.
        TestSupport::settle();
        for (const QPointer<OrderCell> &cell : std::as_const(made))
            QVERIFY(!cell || !cell->isCountingDown());
        if (!back)
            QVERIFY(std::all_of(made.cbegin(), made.cend(), [](const QPointer<OrderCell> &cell) { return !cell; }));
    }

    // ---- Actions

    void actionsAskThenSend_data()
    {
        QTest::addColumn<QString>("status");
        // A tag equal to OrderCell::rightButtonTag picks muneBtn1; any other picks muneBtn2.
        QTest::addColumn<int>("buttonTag");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("done");
        QTest::newRow("cancel") << "unpaid" << 20 << "您确定要取消订单？" << "/member/invoice/cancel" << "取消成功";
        QTest::newRow("receive paid") << "paid" << 10 << "请收到货后,再确认收货!(如果您误点我们依然会为您配送商品)"
                                      << "/member/invoice/receive" << "确认收货成功";
        QTest::newRow("receive sent") << "send" << 10 << "请收到货后,再确认收货!(如果您误点我们依然会为您配送商品)"
                                      << "/member/invoice/receive" << "确认收货成功";
        QTest::newRow("delete complete") << "complete" << 10 << "确认要删除此订单吗？" << "/member/invoice/del" << "已删除";
        QTest::newRow("delete receive") << "receive" << 10 << "确认要删除此订单吗？" << "/member/invoice/del" << "已删除";
        // A cancelled order too is deleted only after the question.
        QTest::newRow("delete cancel") << "cancel" << 10 << "确认要删除此订单吗？" << "/member/invoice/del" << "已删除";
    }
    void actionsAskThenSend()
    {
        QFETCH(QString, status);
        QFETCH(int, buttonTag);
        QFETCH(QString, question);
        QFETCH(QString, path);
        QFETCH(QString, done);
        m_server.setJson(kList, page({order("X9", status, 600)}));
        // The action's own path answers success, with the text "成功" as msg.
        m_server.setJson(path, QStringLiteral("成功"));
        TestSupport::ScreenFixture fixture;
        auto *list = fixture.push(new OrderViewController);
        ZOV_TRY_COMPARE(list->data().size(), 1);
        auto *cell = qobject_cast<OrderCell *>(list->tableView()->cellForRowAtIndexPath({0, 0}));
        ImageButton *button = buttonTag == OrderCell::rightButtonTag ? cell->muneBtn1() : cell->muneBtn2();

        // "取消" sends nothing.
        button->click();
        QVERIFY(openAlert());
        QCOMPARE(openAlert()->message(), question);
        // Button 0 is the refusal, and no action request follows it.
        openAlert()->buttonAtIndex(0)->click();
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount(path), 0);

        button->click();
        QVERIFY(openAlert());
        // Button 1 confirms.
        openAlert()->buttonAtIndex(1)->click();
        QVERIFY(m_server.waitForAnswer(path));
        // The order's id goes in the action's query.
        QCOMPARE(m_server.lastRequest(path).query.value("id"), QStringLiteral("X9"));
        ZOV_TRY_COMPARE(TestSupport::toastText(list), done);
        // The list is loaded again from its first page.
        QVERIFY(m_server.waitForAnswer(kList, 2));
        // After a successful action the list loads again from page 1.
        QCOMPARE(m_server.lastRequest(kList).query.value("page"), QStringLiteral("1"));
    }

    // With animations on, as on the phone: after "取消订单" → "确定" the list reloads under the pull
    // header, and the header stops when that load ends, whether the load ends before or after the
    // header has come into view.
    void theHeaderStopsAfterAnActionsReload_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("reloadDelayMs");
        QTest::newRow("top row, reload answered at once") << 0 << 0;
        QTest::newRow("top row, reload answered late") << 0 << 400;
        QTest::newRow("lower row, reload answered at once") << 5 << 0;
        QTest::newRow("lower row, reload answered late") << 5 << 400;
    }
    void theHeaderStopsAfterAnActionsReload()
    {
        QFETCH(int, row);
        QFETCH(int, reloadDelayMs);
        // The animation setting is saved and restored by a scope guard, even when a check returns
        // early.
        const bool animated = Animations::enabled();
        Animations::setEnabled(true);
        const auto restore = qScopeGuard([animated] { Animations::setEnabled(animated); });
        QJsonArray before, after;
        for (int i = 0; i < 6; ++i) {
            before.append(order(QString("X%1").arg(i), "unpaid", 600));
            // The reload shows the tapped row's order as cancelled, so its arrival can be seen.
            after.append(order(QString("X%1").arg(i), i == row ? "cancel" : "unpaid", 600));
        }
        m_server.setJson(kList, page(before));
        m_server.setJson("/member/invoice/cancel", QStringLiteral("成功"));
        TestSupport::ScreenFixture fixture;
        auto *list = fixture.push(new OrderViewController);
        ZOV_TRY_COMPARE(list->data().size(), 6);
        ZOV_TRY_VERIFY(!list->header()->isRefreshing());
        // The reload is answered at once or 400 ms late.
        m_server.setReply(kList, FakeReply::envelope(page(after)).withDelay(reloadDelayMs));
        list->tableView()->scrollToRowAtIndexPath({0, row}, TableView::ScrollPosition::Top, false);
        // Lets the jump without animation lay out the rows before the cell is fetched.
        QCoreApplication::processEvents();
        auto *cell = qobject_cast<OrderCell *>(list->tableView()->cellForRowAtIndexPath({0, row}));
        QVERIFY(cell);
        // On an unpaid row, muneBtn2 is the cancel button.
        cell->muneBtn2()->click();
        QVERIFY(openAlert());
        openAlert()->buttonAtIndex(1)->click();
        QVERIFY(m_server.waitForAnswer(kList, 2));
        ZOV_TRY_COMPARE(list->data().at(row).model.status(), QStringLiteral("cancel"));
        // The header has gone back above the rows and spins no more.
        ZOV_TRY_VERIFY(!list->header()->isRefreshing());
        // Back at rest: not refreshing, idle, not spinning, with no rotation and no extra inset.
        ZOV_TRY_COMPARE(list->header()->state(), RefreshHeader::State::Idle);
        ZOV_TRY_VERIFY(!list->header()->isStar());
        QCOMPARE(list->header()->imageRotation(), 0.0);
        ZOV_TRY_COMPARE(list->tableView()->contentInset().top, 0.0);
        ZOV_TRY_VERIFY(list->tableView()->contentOffset().y() >= 0);
        QVERIFY(TestSupport::roundTrip(m_server));
        // Only the one reload after the cancel is sent.
        QCOMPARE(m_server.requestCount(kList), 2);
    }

    // While a question is open the list reloads (another order ran out, another action answered)
    // and the row that asked now shows another order: "确定" still acts on the order tapped.
    void anAnswerActsOnTheOrderTapped_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("buttonTag");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("reloaded");
        // In the first three rows the tapped order T1 moves down below newer orders; in the last
        // two it leaves the list.
        QTest::newRow("cancel, newer orders above it")
            << "unpaid" << 20 << "/member/invoice/cancel" << QStringList{"N1", "N2", "T1", "T2"};
        QTest::newRow("receive, newer orders above it")
            << "send" << 10 << "/member/invoice/receive" << QStringList{"N1", "N2", "T1", "T2"};
        QTest::newRow("delete, newer orders above it")
            << "complete" << 10 << "/member/invoice/del" << QStringList{"N1", "N2", "T1", "T2"};
        QTest::newRow("cancel, it left the list") << "unpaid" << 20 << "/member/invoice/cancel" << QStringList{"N1", "N2"};
        QTest::newRow("delete, it left the list") << "cancel" << 10 << "/member/invoice/del" << QStringList{"N1", "N2"};
    }
    void anAnswerActsOnTheOrderTapped()
    {
        QFETCH(QString, status);
        QFETCH(int, buttonTag);
        QFETCH(QString, path);
        QFETCH(QStringList, reloaded);
        m_server.setJson(kList, page({order("T1", status, 600), order("T2", status, 600)}));
        m_server.setJson(path, QStringLiteral("成功"));
        TestSupport::ScreenFixture fixture;
        auto *list = fixture.push(new OrderViewController);
        ZOV_TRY_COMPARE(ids(list), (QStringList{"T1", "T2"}));
        // Kept as a QPointer so the check below fails cleanly if the row was deleted instead of
        // reused.
        QPointer<OrderCell> cell = qobject_cast<OrderCell *>(list->tableView()->cellForRowAtIndexPath({0, 0}));
        QVERIFY(cell);
        (buttonTag == OrderCell::rightButtonTag ? cell->muneBtn1() : cell->muneBtn2())->click();
        QVERIFY(openAlert());

        QJsonArray orders;
        for (const QString &id : reloaded)
            orders.append(order(id, status, 600));
        m_server.setJson(kList, page(orders));
        // Reloads while the question is still open.
        list->header()->beginRefreshing();
        QVERIFY(m_server.waitForAnswer(kList, 2));
        ZOV_TRY_COMPARE(ids(list), reloaded);
        // The row that asked was reused for another order.
        QVERIFY(cell);
        QVERIFY(list->tableView()->visibleCells().contains(cell.data()));
        // The same row widget now shows another order, so the answer cannot take the order from
        // the row.
        QVERIFY2(cell->model().ID() != QStringLiteral("T1"), qPrintable(cell->model().ID()));

        QVERIFY(openAlert());
        openAlert()->buttonAtIndex(1)->click();
        QVERIFY(m_server.waitForAnswer(path));
        // The confirmation names T1, the order that was tapped.
        QCOMPARE(m_server.lastRequest(path).query.value("id"), QStringLiteral("T1"));
        QVERIFY(TestSupport::roundTrip(m_server));
        // One request, even though the question outlived its row.
        QCOMPARE(m_server.requestCount(path), 1);
    }

    // While no order is shown (a tab whose load failed, the empty text) nothing acts on an order:
    // neither the question a row asked before its order went nor a call of the action itself.
    // The orders shown again, their actions work again.
    void noActionWithoutRows_data()
    {
        QTest::addColumn<QString>("road");
        // Each road ends with no rows shown: a failed or empty tab, or an empty pull.
        for (const char *road : {"tab, server error", "tab, refused", "tab, malformed", "tab, dropped", "tab, offline",
                                 "tab, empty", "pull, empty"})
            QTest::newRow(road) << QString(road);
    }
    void noActionWithoutRows()
    {
        QFETCH(QString, road);
        const QString cancel = QStringLiteral("/member/invoice/cancel");
        m_server.setJson(kList, page({order("T1", "unpaid", 600)}));
        m_server.setJson(cancel, QStringLiteral("成功"));
        TestSupport::ScreenFixture fixture;
        auto *list = new OrderViewController;
        list->setSelectIndex(1);
        fixture.push(list);
        ZOV_TRY_COMPARE(ids(list), QStringList{"T1"});
        // A copy of the tapped order, so the action can also be called directly while no row is
        // shown.
        const OrderModel tapped = list->data().first().model;
        firstRow(list)->muneBtn2()->click();
        QVERIFY(openAlert());

        if (road.endsWith("server error"))
            m_server.setReply(kList, FakeReply::text("<html>500</html>", "text/html", 500));
        else if (road.endsWith("refused"))
            m_server.setJson(kList, QStringLiteral("登录已过期"), QStringLiteral("error"));
        else if (road.endsWith("malformed"))
            m_server.setJson(kList, QJsonValue("成功"));
        else if (road.endsWith("dropped"))
            m_server.setReply(kList, FakeReply::dropped());
        else if (road.endsWith("offline"))
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        else
            m_server.setJson(kList, page({}));
        // The tab roads tap 已完成; "pull, empty" reloads the same tab.
        if (road.startsWith("tab"))
            list->segmentedControl()->button(3)->click();
        else
            list->header()->beginRefreshing();
        // A failed load shows a toast, and an empty one shows its text.
        ZOV_TRY_VERIFY(!TestSupport::toastText(list).isEmpty() || list->isHaveOrder()->isVisible());
        ZOV_TRY_VERIFY(!list->header()->isRefreshing());
        QVERIFY(list->data().isEmpty());
        QVERIFY(list->tableView()->visibleCells().isEmpty());

        // The stale question is confirmed and the action is called directly. Neither may send a
        // cancel.
        openAlert()->buttonAtIndex(1)->click();
        list->cancelInvoice(tapped);
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount(cancel), 0);

        // Back online, with the order served again.
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        m_server.setJson(kList, page({order("T1", "unpaid", 600)}));
        list->header()->beginRefreshing();
        ZOV_TRY_COMPARE(ids(list), QStringList{"T1"});
        QVERIFY(list->isHaveOrder()->isHidden());
        firstRow(list)->muneBtn2()->click();
        QVERIFY(openAlert());
        openAlert()->buttonAtIndex(1)->click();
        QVERIFY(m_server.waitForAnswer(cancel));
        // Once T1 is shown again, the same steps send its cancel.
        QCOMPARE(m_server.lastRequest(cancel).query.value("id"), QStringLiteral("T1"));
    }

    // An order the server sent without an id, or without a state the row knows, offers nothing to
    // do: no action could name it.
    void anOrderWithoutIdOrStateHasNoButtons_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<bool>("buttons");
        // An id must be non-blank text or a whole number, and the status must be a known state in
        // text.
        QTest::newRow("id and state") << "'id':'U1','status':'unpaid'" << true;
        QTest::newRow("id a whole number") << "'id':7,'status':'unpaid'" << true;
        QTest::newRow("no id") << "'status':'unpaid'" << false;
        QTest::newRow("id null") << "'id':null,'status':'unpaid'" << false;
        QTest::newRow("id empty") << "'id':'','status':'send'" << false;
        QTest::newRow("id blank") << "'id':'  ','status':'complete'" << false;
        QTest::newRow("id an object") << "'id':{'id':'U1'},'status':'unpaid'" << false;
        QTest::newRow("id a list") << "'id':['U1'],'status':'paid'" << false;
        QTest::newRow("id true") << "'id':true,'status':'cancel'" << false;
        QTest::newRow("id a fraction") << "'id':1.5,'status':'unpaid'" << false;
        QTest::newRow("no state") << "'id':'U1'" << false;
        QTest::newRow("state null") << "'id':'U1','status':null" << false;
        QTest::newRow("state a number") << "'id':'U1','status':1" << false;
        QTest::newRow("state true") << "'id':'U1','status':true" << false;
        QTest::newRow("state a list") << "'id':'U1','status':['unpaid']" << false;
        QTest::newRow("state an object") << "'id':'U1','status':{'status':'unpaid'}" << false;
    }
    void anOrderWithoutIdOrStateHasNoButtons()
    {
        QFETCH(QString, fields);
        QFETCH(bool, buttons);
        // Every row has a balance and 600 s, so only the id and status decide the buttons.
        QJsonObject object = json(QStringLiteral("{%1,'balance':'12.50','paytimeleft':600}").arg(fields)).toObject();
        m_server.setJson(kList, page({object}));
        TestSupport::ScreenFixture fixture;
        auto *list = fixture.push(new OrderViewController);
        ZOV_TRY_COMPARE(list->data().size(), 1);
        auto *cell = qobject_cast<OrderCell *>(list->tableView()->cellForRowAtIndexPath({0, 0}));
        QVERIFY(cell);
        QCOMPARE(!cell->muneBtn1()->isHidden(), buttons);
        QCOMPARE(!cell->muneBtn2()->isHidden(), buttons);
        // The countdown follows the buttons, and only for an unpaid order.
        QCOMPARE(!cell->countDownView()->isHidden(), buttons && object.value("status") == "unpaid");
        if (buttons)
            return;
        // Nor does a tap that reaches the row some other way ask or open anything.
        cell->operationAction(cell->muneBtn1());
        cell->operationAction(cell->muneBtn2());
        QVERIFY(!openAlert());
        fixture.nav()->finishTransition();
        // Nothing was pushed; the list is still on top.
        QCOMPARE(fixture.nav()->topViewController(), static_cast<ViewController *>(list));
    }

    void aRefusedOrFailedActionSaysSoAndKeepsTheList_data()
    {
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused") << false << "订单已发货";
        QTest::newRow("transport") << true << kTransportFailure;
    }
    void aRefusedOrFailedActionSaysSoAndKeepsTheList()
    {
        QFETCH(bool, dropped);
        QFETCH(QString, toast);
        const QString path = QStringLiteral("/member/invoice/cancel");
        // The failure comes 200 ms later, so the second tap and confirm happen while the first
        // request is still out.
        if (dropped)
            m_server.setReply(path, FakeReply::dropped(200));
        else
            m_server.setReply(path, FakeReply::envelope(toast, "error").withDelay(200));
        TestSupport::ScreenFixture fixture;
        auto *list = fixture.push(new OrderViewController);
        ZOV_TRY_COMPARE(list->data().size(), 3);
        auto *cell = qobject_cast<OrderCell *>(list->tableView()->cellForRowAtIndexPath({0, 0}));
        for (int tap = 0; tap < 2; ++tap) {
            // Tapped twice while the request is on its way: it goes once.
            cell->muneBtn2()->click();
            QVERIFY(openAlert());
            openAlert()->buttonAtIndex(1)->click();
        }
        QVERIFY(m_server.waitForAnswer(path));
        ZOV_TRY_COMPARE(TestSupport::toastText(list), toast);
        QVERIFY(TestSupport::roundTrip(m_server));
        // One action request, and no list reload after a refusal or a failure.
        QCOMPARE(m_server.requestCount(path), 1);
        QCOMPARE(m_server.requestCount(kList), 1);
        QCOMPARE(ids(list), (QStringList{"A", "B", "C"}));
    }

    void payOpensTheCashierWithTheTimeLeft()
    {
        FakeClock clock;
        TestSupport::ScreenFixture fixture;
        auto *list = fixture.push(new OrderViewController);
        ZOV_TRY_COMPARE(list->data().size(), 3);
        auto *cell = qobject_cast<OrderCell *>(list->tableView()->cellForRowAtIndexPath({0, 0}));
        // One second after the load, A's 900 s shows 14:59.
        clock.advance(1);
        cell->countDown();
        QCOMPARE(cell->countDownLabel()->text(), QStringLiteral("14:59"));
        cell->muneBtn1()->click();
        fixture.nav()->finishTransition();
        auto *cashier = qobject_cast<PendingScreen *>(fixture.nav()->topViewController());
        QVERIFY(cashier);
        QCOMPARE(cashier->screenName(), ScreenRoutes::Cashier);
        QCOMPARE(cashier->inputs().value("orderID").toString(), QStringLiteral("A"));
        // The price goes to the cashier as written, "12.5".
        QCOMPARE(cashier->inputs().value("orderPrice").toString(), QStringLiteral("12.5"));
        // The cashier is given the row's time left, 899 s.
        QCOMPARE(cashier->inputs().value("remainingTime").toInt(), 899);
        QCOMPARE(cashier->inputs().value("backMark").toBool(), false);
        // Coming back from the cashier loads the list again.
        fixture.pop();
        QVERIFY(m_server.waitForAnswer(kList, 2));
    }

    // The row and the cashier it opens count to one deadline by one rule: whatever fraction of a
    // second the member paid at, and whatever the clock does after, both read the same seconds,
    // and a clock set back gives neither any time.
    void theRowAndItsCashierReadOneDeadline_data()
    {
        QTest::addColumn<double>("beforePay");
        QTest::addColumn<QList<double>>("moves");
        QTest::addColumn<int>("left");
        // Time left = 900 − seconds since the load, with only forward moves counted. For "after a
        // while", 10.6 + 0.3 + 0.2 = 11.1 s gives 888.9, shown as 889; the −60 gives nothing back.
        // For "forward", 0.9 + 600.1 = 601 gives 299.
        QTest::newRow("paid on a whole second") << 1.0 << QList<double>{0.5, 0.5} << 898;
        QTest::newRow("paid late in a second") << 0.9 << QList<double>{0.1} << 899;
        QTest::newRow("paid early in a second") << 0.1 << QList<double>{0.4, 0.5} << 899;
        QTest::newRow("clock set back an hour") << 0.9 << QList<double>{-3600, 0.1} << 899;
        QTest::newRow("clock set back after a while") << 10.6 << QList<double>{-60, 0.3, 0.2} << 889;
        QTest::newRow("clock set forward") << 0.9 << QList<double>{600.1} << 299;
    }
    void theRowAndItsCashierReadOneDeadline()
    {
        QFETCH(double, beforePay);
        QFETCH(QList<double>, moves);
        QFETCH(int, left);
        FakeClock clock;
        TestSupport::ScreenFixture fixture;
        OrderCell *cell = firstRow(loadedList(fixture));
        QVERIFY(cell);
        clock.advance(beforePay);
        cell->countDown();
        cell->muneBtn1()->click();
        fixture.nav()->finishTransition();
        auto *pending = qobject_cast<PendingScreen *>(fixture.nav()->topViewController());
        QVERIFY(pending);
        // A real cashier is built from the placeholder's inputs and owned here, since it is never
        // shown.
        std::unique_ptr<CashierViewController> cashier(CashierViewController::fromInputs(pending->inputs()));
        QVERIFY(cashier);
        // The cashier's time and the row's times are compared after each move of the clock, not
        // only at the end.
        QCOMPARE(qint64(cashier->time()), cell->times());
        for (double move : moves) {
            clock.advance(move);
            cell->countDown();
            cashier->tick();
            QCOMPARE(qint64(cashier->time()), cell->times());
            // The cashier's sentence embeds the row's mm:ss text as is.
            QCOMPARE(CashierViewController::countDownText(cashier->time()),
                     QStringLiteral("请%1内付款，超时未付款订单将被取消").arg(cell->countDownLabel()->text()));
        }
        QCOMPARE(cashier->time(), left);
    }

    // A row that left the screen and comes back after the clock was set back, or forward, counts
    // on from the time really left: the clock's change gives no time back.
    void aRowLaidOutAgainAfterAClockChangeGainsNothing_data()
    {
        QTest::addColumn<double>("change");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("next");
        // At 10 s after the load, 14:50 is shown. Setting the clock back keeps 14:50, while
        // setting it forward 60 s counts: 13:50.
        QTest::newRow("set back an hour") << -3600.0 << "14:50" << "14:49";
        QTest::newRow("set back a second") << -1.0 << "14:50" << "14:49";
        QTest::newRow("set forward a minute") << 60.0 << "13:50" << "13:49";
    }
    void aRowLaidOutAgainAfterAClockChangeGainsNothing()
    {
        QFETCH(double, change);
        QFETCH(QString, shown);
        QFETCH(QString, next);
        FakeClock clock;
        TestSupport::ScreenFixture fixture;
        OrderViewController *list = loadedList(fixture);
        OrderCell *cell = firstRow(list);
        QVERIFY(cell);
        clock.advance(10);
        cell->countDown();
        QCOMPARE(cell->countDownLabel()->text(), QStringLiteral("14:50"));
        // Leaving the screen stops the row's countdown.
        list->didEndDisplayingCell(list->tableView(), cell, {0, 0});
        QVERIFY(!cell->isCountingDown());
        clock.advance(change);
        // Asking the list, as data source, for the row lays it out again from its deadline.
        cell = qobject_cast<OrderCell *>(list->cellForRowAtIndexPath(list->tableView(), {0, 0}));
        QVERIFY(cell && cell->isCountingDown());
        QCOMPARE(cell->countDownLabel()->text(), shown);
        clock.advance(1);
        cell->countDown();
        QCOMPARE(cell->countDownLabel()->text(), next);
    }

    // The cashier is opened only with an amount it can take: an unreadable one is a failure, never
    // a cashier asking for a smaller sum.
    void payNeedsAReadableAmount_data()
    {
        QTest::addColumn<QJsonValue>("balance");
        QTest::addColumn<QString>("price");
        // Readable text is passed on unchanged; a number is passed as its shortest text.
        QTest::newRow("text") << QJsonValue("12.50") << "12.50";
        QTest::newRow("number") << QJsonValue(12.5) << "12.5";
        // Each of these blocks the cashier.
        QTest::newRow("letters") << QJsonValue("abc") << "";
        QTest::newRow("trailing text") << QJsonValue("59.9元") << "";
        QTest::newRow("beyond any amount") << QJsonValue("1e308") << "";
        QTest::newRow("empty") << QJsonValue("") << "";
        QTest::newRow("null") << QJsonValue() << "";
        QTest::newRow("an object") << QJsonValue(QJsonObject{{"amount", "12.50"}}) << "";
    }
    void payNeedsAReadableAmount()
    {
        QFETCH(QJsonValue, balance);
        QFETCH(QString, price);
        QJsonObject unpaid = order("A", "unpaid", 900);
        unpaid.insert("balance", balance);
        m_server.setJson(kList, page({unpaid}));
        TestSupport::ScreenFixture fixture;
        auto *list = fixture.push(new OrderViewController);
        ZOV_TRY_COMPARE(list->data().size(), 1);
        auto *cell = qobject_cast<OrderCell *>(list->tableView()->cellForRowAtIndexPath({0, 0}));
        cell->muneBtn1()->click();
        fixture.nav()->finishTransition();
        if (price.isEmpty()) {
            // An unreadable amount keeps the list on top and shows the transport toast.
            QCOMPARE(fixture.nav()->topViewController(), static_cast<ViewController *>(list));
            ZOV_TRY_COMPARE(TestSupport::toastText(list), kTransportFailure);
            return;
        }
        auto *cashier = qobject_cast<PendingScreen *>(fixture.nav()->topViewController());
        QVERIFY(cashier);
        QCOMPARE(cashier->screenName(), ScreenRoutes::Cashier);
        QCOMPARE(cashier->inputs().value("orderPrice").toString(), price);
    }

    void lookingAtAnOrderKeepsTheList_data()
    {
        QTest::addColumn<QString>("opened");
        QTest::newRow("detail") << ScreenRoutes::OrderDetail;
        QTest::newRow("logistics") << ScreenRoutes::Logistics;
        QTest::newRow("store orders") << ScreenRoutes::FacadeOrder;
    }
    void lookingAtAnOrderKeepsTheList()
    {
        QFETCH(QString, opened);
        // Two parcels of one line each, so the logistics screen gets two parcel ids.
        m_server.setJson(kList, page({order("S", "send", 0, 2, 1)}));
        TestSupport::ScreenFixture fixture;
        auto *list = fixture.push(new OrderViewController);
        ZOV_TRY_COMPARE(list->data().size(), 1);
        if (opened == ScreenRoutes::OrderDetail)
            list->didSelectRowAtIndexPath(list->tableView(), {0, 0});
        else if (opened == ScreenRoutes::Logistics)
            qobject_cast<OrderCell *>(list->tableView()->cellForRowAtIndexPath({0, 0}))->muneBtn2()->click();
        else
            qobject_cast<QAbstractButton *>(list->rightBarButtonItem())->click();
        fixture.nav()->finishTransition();
        if (opened == ScreenRoutes::Logistics) {
            // The parcels go with their goods, which the tracking screen keeps when it fails.
            auto *logistics = qobject_cast<LogisticsViewController *>(fixture.nav()->topViewController());
            QVERIFY(logistics);
            // The parcel ids come from order(): S-P1 and S-P2.
            QCOMPARE(logistics->ids(), (QStringList{"S-P1", "S-P2"}));
            QCOMPARE(logistics->selectPackage(), 0);
            // The first parcel is selected, with its one goods line.
            QCOMPARE(logistics->shownGoods().size(), 1);
        } else {
            auto *top = qobject_cast<PendingScreen *>(fixture.nav()->topViewController());
            QVERIFY(top);
            QCOMPARE(top->screenName(), opened);
            if (opened == ScreenRoutes::OrderDetail) {
                // The detail gets the order's id and its full JSON.
                QCOMPARE(top->inputs().value("orderId").toString(), QStringLiteral("S"));
                QCOMPARE(top->inputs().value("order").toJsonObject().value("status").toString(),
                         QStringLiteral("send"));
            }
        }
        fixture.pop();
        QVERIFY(TestSupport::roundTrip(m_server));
        // Coming back from these screens does not reload, unlike coming back from the cashier.
        QCOMPARE(m_server.requestCount(kList), 1);
        // The next appearance loads again.
        fixture.coverAndUncover();
        // A later appearance does load again.
        QVERIFY(m_server.waitForAnswer(kList, 2));
    }

    void backGoesWhereTheOpenerWants_data()
    {
        QTest::addColumn<bool>("backMark");
        QTest::addColumn<int>("left");
        // The number of screens left on the stack after Back: 1 with backMark false and 2 with it
        // true.
        QTest::newRow("from the member centre") << false << 1;
        QTest::newRow("from the cashier") << true << 2;
    }
    void backGoesWhereTheOpenerWants()
    {
        QFETCH(bool, backMark);
        QFETCH(int, left);
        TestSupport::ScreenFixture fixture;
        // Opens the window before the two screens are pushed.
        fixture.open();
        fixture.push(new BaseViewController);
        auto *list = new OrderViewController;
        list->setBackMark(backMark);
        fixture.push(list);
        ZOV_TRY_COMPARE(list->data().size(), 3);
        list->backClick();
        fixture.nav()->finishTransition();
        QCOMPARE(fixture.nav()->viewControllers().size(), left);
    }

    void aRowOutlivedByItsListStaysQuiet()
    {
        FakeClock clock;
        auto *list = new OrderViewController;
        OrderCell cell;
        cell.setDelegate(list);
        cell.setModel(OrderModel::fromJson(order("X", "unpaid", 2)), clock.now() + 2);
        // The list is deleted while the row still points to it as delegate.
        delete list;
        // The row lets go of its delegate when the list goes.
        QVERIFY(!cell.delegate());
        clock.advance(5);
        cell.countDown();
        // The countdown that ran out hides without calling the deleted list.
        QVERIFY(cell.countDownView()->isHidden());
    }

private:
    // Stands in for the list as the row's delegate and counts only the reload requests; the three
    // actions do nothing.
    struct Recorder : OrderCellDelegate
    {
        int refreshes = 0;
        void cancelInvoice(const OrderModel &) override {}
        void receiveInvoice(const OrderModel &) override {}
        void delInvoice(const OrderModel &) override {}
        void refreshOrderList() override { ++refreshes; }
    };

    // Shared by every test; init resets its list reply before each one.
    FakeShopServer m_server;
};

ZOV_TEST_MAIN(TestOrderViewController)
#include "tst_OrderViewController.moc"
