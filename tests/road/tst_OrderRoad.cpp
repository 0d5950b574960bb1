/*
 * Walks a member through the order screens against a fake shop server, from the member tab to an
 * order's detail. ServerOrders holds the status of each order, and the request handlers registered
 * in init read and change it: cancel and receive rewrite a status, and the list answers with
 * whatever statuses the query names. The test slot then checks the list, the countdown, the
 * cashier, cancelling, each parcel's logistics, confirming receipt and the detail screen, in that
 * order, because each step relies on the state the step before left on the server.
 */
#include "road/RoadApp.h"
#include "support/JsonFixture.h"
#include "support/TestMain.h"

#include "cart/CashierViewController.h"
#include "goods/ImageButton.h"
#include "member/DetailViewController.h"
#include "member/LogisticsViewController.h"
#include "member/MyViewController.h"
#include "member/OrderCell.h"
#include "member/OrderViewController.h"
#include "member/XTSegmentedControl.h"
#include "platform/foundation/Clock.h"
#include "platform/services/FakeServices.h"
#include "platform/ui/AlertView.h"

#include <QLabel>
#include <QMutex>

#include <memory>

namespace {
using TestSupport::json;

const QString kList = QStringLiteral("/member/invoice");
const QString kExpress = QStringLiteral("/member/invoice/express");

// The member's orders as the server keeps them: "U1" unpaid with 15 minutes to pay, "S1" shipped
// in two parcels. Cancel and receive change their state.
class ServerOrders
{
public:
    // Keeps only orders whose status is one of the comma-separated statuses. For example, "unpaid"
    // gives just U1 while it is unpaid, and nothing once it has been cancelled.
    QJsonValue page(const QString &statuses) const
    {
        // page and set both lock, because the request handlers registered in init call them.
        QMutexLocker lock(&m_mutex);
        QJsonArray list;
        // QMap iterates in key order, so S1 always comes before U1; the "全部订单" check relies on
        // this.
        for (auto it = m_status.cbegin(); it != m_status.cend(); ++it)
            if (statuses.split(',').contains(it.value()))
                list.append(order(it.key(), it.value()));
        // The answer always reports page 1 of 1 pages.
        return QJsonObject{{"list", list}, {"page", 1}, {"pages", 1}};
    }
    void set(const QString &id, const QString &status)
    {
        QMutexLocker lock(&m_mutex);
        // Unknown ids are ignored, so a cancel or receive for a stray id leaves the map as it was.
        if (m_status.contains(id))
            m_status.insert(id, status);
    }

    // Builds an order from its id and status alone. S1 gets two parcels, "S1-P1" and "S1-P2", and
    // every other id gets one. Each parcel has one line priced 20, so S1's two parcels add up to
    // its "40.00".
    static QJsonObject order(const QString &id, const QString &status)
    {
        QJsonArray parcels;
        const int count = id == QLatin1String("S1") ? 2 : 1;
        for (int p = 1; p <= count; ++p)
            parcels.append(QJsonObject{
                {"id", QStringLiteral("%1-P%2").arg(id).arg(p)},
                {"goodsList", QJsonArray{QJsonObject{{"id", QStringLiteral("L%1").arg(p)}, {"num", "1"}, {"price", "20"},
                                                     {"sku", QJsonObject{{"productInfo", QJsonObject{{"name", "奶粉"}}}}}}}}});
        // paytimeleft is in seconds: 900 (15 minutes) while unpaid, otherwise 0.
        return QJsonObject{{"id", id},          {"status", status},  {"statusname", status},
                           {"balance", "40.00"}, {"price", "40.00"}, {"created", "1700000000"},
                           {"paytimeleft", status == QLatin1String("unpaid") ? 900 : 0},
                           {"packageList", parcels},
                           {"address", json("{'id':'1','name':'李四','mobile':'13800000000','fullname':'上海市',"
                                            "'detail':'长宁路1号'}")}};
    }

private:
    // mutable so that the const page() can still take the lock.
    mutable QMutex m_mutex;
    // The starting state: S1 shipped ("send") and U1 unpaid.
    QMap<QString, QString> m_status{{"S1", "send"}, {"U1", "unpaid"}};
};

// The tracking answer echoes the parcel id in its id, its tracking number ("SF-" + parcel) and its
// event text, so the test can tell which parcel the logistics screen shows.
QJsonObject tracking(const QString &parcel)
{
    return QJsonObject{{"id", parcel},
                       {"statusname", "运输中"},
                       {"express", QJsonObject{{"comname", "顺丰"}, {"trackingno", "SF-" + parcel}}},
                       {"goodsList", QJsonArray()},
                       {"expressinfo", QJsonArray{QJsonObject{{"sot_add_time", "2026-01-01 10:00"},
                                                              {"sot_description", parcel + " 已揽收"}}}}};
}


// Ids of the rows the list currently holds, in row order.
QStringList shownIds(const OrderViewController *list)
{
    QStringList ids;
    for (const OrderViewController::Row &row : list->data())
        ids << row.model.ID();
    return ids;
}
} // namespace

// The member's orders from the member tab as a member follows them, against the fake shop: an
// unpaid order counting down, its cashier left, the order cancelled; a shipped order's parcels
// followed one then the other, its receipt confirmed, and its detail.
class TestOrderRoad : public QObject
{
    Q_OBJECT

    FakeShopServer m_server;
    // Held through a shared_ptr so the handler lambdas share it with the test and keep it alive.
    // init replaces it, so every test starts from the starting statuses.
    std::shared_ptr<ServerOrders> m_orders;

private slots:
    void initTestCase() { QVERIFY(TestSupport::serveShop(m_server)); }
    void init()
    {
        QVERIFY(Road::begin(m_server, true));
        m_orders = std::make_shared<ServerOrders>();
        // The lambdas capture this copy rather than this, so they do not depend on the test
        // object.
        std::shared_ptr<ServerOrders> orders = m_orders;
        m_server.setJson("/member/user", json("{'userprofile':{'nickname':'小明','head':''}}"));
        m_server.setJson("/member/invoice/status", json("{'unpaid':1,'paid':1}"));
        // Passes the request's status query straight to page, so the tab the list asks for decides
        // which orders come back.
        m_server.setHandler(kList, [orders](const RecordedRequest &request) {
            return FakeReply::envelope(orders->page(request.query.value("status")));
        });
        m_server.setHandler("/member/invoice/cancel", [orders](const RecordedRequest &request) {
            orders->set(request.query.value("id"), "cancel");
            return FakeReply::envelope(QStringLiteral("成功"));
        });
        m_server.setHandler("/member/invoice/receive", [orders](const RecordedRequest &request) {
            orders->set(request.query.value("id"), "receive");
            // The 100 ms delay keeps the first receive pending while the second tap and
            // confirmation arrive.
            return FakeReply::envelope(QStringLiteral("成功")).withDelay(100);
        });
        m_server.setHandler(kExpress, [](const RecordedRequest &request) {
            return FakeReply::envelope(tracking(request.query.value("id")));
        });
        m_server.setHandler("/member/invoice/detail", [orders](const RecordedRequest &request) {
            // The detail always reports the order as received, whatever its current status.
            return FakeReply::envelope(ServerOrders::order(request.query.value("id"), "receive"));
        });
    }
    void cleanup() { Road::end(); }

    void fromTheMemberTabThroughTheOrders()
    {
        FakeClock clock;
        FakeServices services;
        Road::App app;
        app.tapTab(Road::MemberTab);
        auto *my = app.waitFor<MyViewController>();
        QVERIFY(my);
        QVERIFY(m_server.waitForAnswer("/member/invoice/status"));

        // "待付款": the unpaid order, counting down from its 15 minutes.
        auto *unpaidShortcut = my->tableView()->findChild<QAbstractButton *>("orderShortcut1");
        QVERIFY(unpaidShortcut);
        // The badge shows the "unpaid":1 count from /member/invoice/status.
        ZOV_TRY_COMPARE(unpaidShortcut->findChild<QLabel *>("badge")->text(), QStringLiteral("1"));
        QTest::mouseClick(unpaidShortcut, Qt::LeftButton);
        auto *list = app.waitFor<OrderViewController>();
        QVERIFY(list);
        // Opening the "待付款" shortcut must ask only for unpaid orders.
        ZOV_TRY_COMPARE(shownIds(list), QStringList{"U1"});
        QCOMPARE(m_server.lastRequest(kList).query.value("status"), QStringLiteral("unpaid"));
        auto *row = Road::rowCellAs<OrderCell>(list->tableView(), {0, 0});
        QVERIFY(row && row->isCountingDown());
        // The fake clock moves 5 seconds and the tick is called by hand, so the label shows 900 -
        // 5 = 895 s, which is "14:55".
        clock.advance(5);
        row->countDown();
        QCOMPARE(row->countDownLabel()->text(), QStringLiteral("14:55"));

        // Pay: the cashier with the same deadline; Back, "确定", and the list is there again.
        QTest::mouseClick(row->muneBtn1(), Qt::LeftButton);
        auto *cashier = app.waitFor<CashierViewController>();
        QVERIFY(cashier);
        QCOMPARE(cashier->orderId(), QStringLiteral("U1"));
        QCOMPARE(cashier->orderPrice().format(2), QStringLiteral("40.00"));
        // The cashier gets the same remaining 895 seconds the row counted down to.
        QCOMPARE(cashier->time(), 895);
        auto *back = qobject_cast<QAbstractButton *>(cashier->leftBarButtonItem());
        QVERIFY(back);
        QVERIFY(TestSupport::freshRecord(m_server));
        QTest::mouseClick(back, Qt::LeftButton);
        QVERIFY(Road::lastAlert());
        QCOMPARE(Road::lastAlert()->message(), QStringLiteral("确定要放弃付款？"));
        // Button 1 confirms giving up the payment.
        Road::lastAlert()->buttonAtIndex(1)->click();
        QCOMPARE(app.waitFor<OrderViewController>(), list);
        QVERIFY(m_server.waitForAnswer(kList));

        // Cancel: the question, one request, and the list loaded again without the order.
        row = Road::rowCellAs<OrderCell>(list->tableView(), {0, 0});
        // The reload rebuilds the cells, so the row is fetched again until one with a visible
        // cancel button appears.
        ZOV_TRY_VERIFY((row = Road::rowCellAs<OrderCell>(list->tableView(), {0, 0})) && !row->muneBtn2()->isHidden());
        QVERIFY(TestSupport::freshRecord(m_server));
        QTest::mouseClick(row->muneBtn2(), Qt::LeftButton);
        QVERIFY(Road::lastAlert());
        QCOMPARE(Road::lastAlert()->message(), QStringLiteral("您确定要取消订单？"));
        Road::lastAlert()->buttonAtIndex(1)->click();
        QVERIFY(m_server.waitForAnswer("/member/invoice/cancel"));
        QCOMPARE(m_server.lastRequest("/member/invoice/cancel").query.value("id"), QStringLiteral("U1"));
        ZOV_TRY_COMPARE(TestSupport::toastText(list), QStringLiteral("取消成功"));
        QVERIFY(m_server.waitForAnswer(kList));
        ZOV_TRY_VERIFY(shownIds(list).isEmpty());
        // A single confirmation must send exactly one cancel request.
        QCOMPARE(m_server.requestCount("/member/invoice/cancel"), 1);

        // "全部订单": the shipped order and the cancelled one.
        QTest::mouseClick(list->segmentedControl()->button(0), Qt::LeftButton);
        // After the cancel, U1 shows only under "全部订单", after S1 because of the map's key order.
        ZOV_TRY_COMPARE(shownIds(list), (QStringList{"S1", "U1"}));
        // The "全部订单" tab asks for all six statuses at once.
        QCOMPARE(m_server.lastRequest(kList).query.value("status"), QStringLiteral("unpaid,paid,send,complete,receive,cancel"));

        // Logistics of the shipped order: parcel 1 first, then 2, then 1 again.
        row = Road::rowCellAs<OrderCell>(list->tableView(), {0, 0});
        QVERIFY(row);
        // On a shipped order the second button is the logistics one, not cancel.
        QCOMPARE(row->muneBtn2()->imageName(), QStringLiteral("order_logistics"));
        QVERIFY(TestSupport::freshRecord(m_server));
        QTest::mouseClick(row->muneBtn2(), Qt::LeftButton);
        auto *logistics = app.waitFor<LogisticsViewController>();
        QVERIFY(logistics);
        QCOMPARE(logistics->buttons().size(), 2);
        // Until a tracking answer arrives expressModel is null, so the comparison yields an empty
        // string instead of dereferencing null.
        ZOV_TRY_COMPARE(logistics->expressModel() ? logistics->expressModel()->ID() : QString(), QStringLiteral("S1-P1"));
        QTest::mouseClick(logistics->buttons().at(1), Qt::LeftButton);
        ZOV_TRY_COMPARE(logistics->expressModel() ? logistics->expressModel()->ID() : QString(), QStringLiteral("S1-P2"));
        QTest::mouseClick(logistics->buttons().at(0), Qt::LeftButton);
        ZOV_TRY_COMPARE(logistics->expressModel() ? logistics->expressModel()->ID() : QString(), QStringLiteral("S1-P1"));
        QVERIFY(TestSupport::roundTrip(m_server));
        QStringList asked;
        for (const RecordedRequest &request : m_server.requests(kExpress))
            asked << request.query.value("id");
        // The order of the tracking requests must follow the taps: P1 when the screen opens, P2,
        // then P1 again.
        QCOMPARE(asked.first(), QStringLiteral("S1-P1"));
        QCOMPARE(asked.at(1), QStringLiteral("S1-P2"));
        QCOMPARE(asked.last(), QStringLiteral("S1-P1"));
        // Pops the logistics screen without animation so the list is on top straight away.
        app.nav(3)->popViewControllerAnimated(false);
        QCOMPARE(app.waitFor<OrderViewController>(), list);

        // Confirm receipt, tapped twice: one request, then the list shows it received.
        row = Road::rowCellAs<OrderCell>(list->tableView(), {0, 0});
        QVERIFY(TestSupport::freshRecord(m_server));
        // Each tap confirms its alert with button 1; the second confirmation comes while the
        // delayed receive is still pending.
        for (int tap = 0; tap < 2; ++tap) {
            QTest::mouseClick(row->muneBtn1(), Qt::LeftButton);
            QVERIFY(Road::lastAlert());
            Road::lastAlert()->buttonAtIndex(1)->click();
        }
        QVERIFY(m_server.waitForAnswer("/member/invoice/receive"));
        ZOV_TRY_COMPARE(TestSupport::toastText(list), QStringLiteral("确认收货成功"));
        QVERIFY(m_server.waitForAnswer(kList));
        QVERIFY(TestSupport::roundTrip(m_server));
        // The two confirmed taps must result in only one receive request.
        QCOMPARE(m_server.requestCount("/member/invoice/receive"), 1);
        QCOMPARE(m_server.lastRequest("/member/invoice/receive").query.value("id"), QStringLiteral("S1"));
        // After the reload, row 0 is S1 with the status the receive handler set.
        ZOV_TRY_COMPARE(list->data().value(0).model.status(), QStringLiteral("receive"));

        // The order's detail from its row.
        QVERIFY(Road::tapRow(list->tableView(), {0, 0}));
        auto *detail = app.waitFor<DetailViewController>();
        QVERIFY(detail);
        // The detail is reached by tapping the row itself, not one of its buttons.
        QCOMPARE(detail->title(), QStringLiteral("订单详情"));
    }
};

ZOV_TEST_MAIN(TestOrderRoad)
#include "tst_OrderRoad.moc"
