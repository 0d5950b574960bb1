/*
 * Tests the order detail screen against the fake shop server, built either from an order object or
 * from an id that it loads. Object-based tests merge changes into one fixed sample order, push the
 * screen through a ScreenFixture and read back section counts, row heights and label texts. The
 * server is started once per run and gets a fresh record before each test, with the network marked
 * reachable. Cleanup settles pending work and restores the device zone, which the time test
 * changes for each row. Load failures are set up by queueing one bad reply ahead of the good
 * order, so the retry that follows succeeds.
 */
#include "support/FakeShopServer.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "DeviceZone.h"

#include "app/ScreenTable.h"
#include "cart/AddressCell.h"
#include "cart/CartGoodsCell.h"
#include "core/ScreenRoutes.h"
#include "member/DetailViewController.h"
#include "member/LogisticsViewController.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/NavigationController.h"

#include <QAbstractButton>
#include <QLabel>

namespace {
using TestSupport::json;

// Two parcels, the first tracked with two goods lines, the second untracked with one; paid.
const char *const kOrder =
    "{'id':'9001','status':'send','price':'1.005','freight':'10','redpacket':'5.5','balance':'6.505','tax':'3',"
    "'created':1700000000,'pay':{'tradeno':'T-42'},"
    "'address':{'id':'1','name':'李四','mobile':'13800000000','fullname':'上海市','detail':'长宁路1号'},"
    "'packageList':["
    "{'id':'p1','statusname':'已发货','express':{'comname':'顺丰','trackingno':'SF1'},'goodsList':["
    "{'id':'g1','num':'2','price':'0.5','sku':{'id':'A','productInfo':{'name':'奶粉'}}},"
    "{'id':'g2','num':'1','price':'0.005','sku':{'id':'B','productInfo':{'name':'尿裤'}}}]},"
    "{'id':'p2','statusname':'待发货','express':null,'goodsList':[{'id':'g3','num':'1','price':'1'}]}]}";

// Starts from the sample and applies the changes to its top-level keys only: a null value removes
// the key, and any other value replaces it whole. For example, "{'pay':null}" drops the payment
// record. A new 'address' object replaces the old one entirely, so fields it leaves out, such as
// the mobile number, are gone. An empty string means no changes.
QJsonObject order(const QString &changes = QString())
{
    QJsonObject object = json(kOrder).toObject();
    const QJsonObject overrides = changes.isEmpty() ? QJsonObject() : json(changes).toObject();
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        if (it.value().isNull())
            object.remove(it.key());
        else
            object.insert(it.key(), it.value());
    return object;
}

// Makes the screen from an already built model, so nothing has to be loaded, and returns it once
// the fixture has pushed it.
DetailViewController *fromModel(TestSupport::ScreenFixture &fixture, const QJsonObject &object)
{
    auto *detail = new DetailViewController;
    detail->setModel(OrderModel::fromJson(object));
    return fixture.push(detail);
}

// The row brought into view, as the table shows it.
template <typename Cell = TableViewCell>
Cell *rowAt(DetailViewController *detail, const IndexPath &path)
{
    // Scrolls the row to the top without animation and lets pending events run before asking for
    // the cell, so the lookup sees the row as laid out on screen. The qobject_cast gives null when
    // there is no cell or the cell is of another class.
    detail->tableView()->scrollToRowAtIndexPath(path, TableView::ScrollPosition::Top, false);
    QCoreApplication::processEvents();
    return qobject_cast<Cell *>(detail->tableView()->cellForRowAtIndexPath(path));
}

QString labelText(QWidget *cell, const char *name)
{
    auto *label = cell ? cell->findChild<QLabel *>(QLatin1String(name)) : nullptr;
    return label && !label->isHidden() ? label->text() : QStringLiteral("<none>");
}

// Reads the height from the row's rectangle, so no cell is needed and no scrolling happens.
qreal heightOf(DetailViewController *detail, const IndexPath &path)
{
    return detail->tableView()->rectForRowAtIndexPath(path).height();
}
} // namespace

// The order detail, from the list's order or from an id, against the fake shop.
class TestDetailViewController : public QObject
{
    Q_OBJECT
private slots:
    // Runs once: pins the zone so the expected times hold, starts the shared server and defines
    // the screen routes that makers() builds through.
    void initTestCase()
    {
        DeviceZone::reset();
        QVERIFY(TestSupport::serveShop(m_server));
        ScreenTable::defineAll();
    }
    // Runs before each test, so request counts and queued replies start from a fresh record, and a
    // test that took the network down does not leave it down.
    void init()
    {
        QVERIFY(TestSupport::freshRecord(m_server));
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
    }
    // Restores the zone after each test, because timesFollowTheDevicesZone changes it for each
    // data row.
    void cleanup()
    {
        TestSupport::settle();
        DeviceZone::reset();
    }

    void fromTheListItShowsTheOrderWithoutAsking()
    {
        TestSupport::ScreenFixture fixture;
        DetailViewController *detail = fromModel(fixture, order());
        QCOMPARE(detail->title(), QStringLiteral("订单详情"));
        TableView *table = detail->tableView();
        // Section 0 is the address, then one section per parcel, then the price list and the info
        // row. Parcel 1 has 4 rows: its state, two goods lines and a logistics row. Parcel 2 has 3
        // rows: state, one goods line and a logistics row. The price list has 5 rows: a first row
        // and the four amount lines.
        QCOMPARE(table->numberOfSections(), 5);
        QCOMPARE(table->numberOfRowsInSection(1), 4);
        QCOMPARE(table->numberOfRowsInSection(2), 3);
        QCOMPARE(table->numberOfRowsInSection(3), 5);
        QCOMPARE(table->numberOfRowsInSection(4), 1);
        // No header gap above the address, and a 10-high gap above the price list.
        QCOMPARE(table->rectForHeaderInSection(0).height(), 0.0);
        QCOMPARE(table->rectForHeaderInSection(3).height(), 10.0);

        auto *address = rowAt<AddressCell>(detail, {0, 0});
        QVERIFY(address);
        QCOMPARE(address->cellType(), int(AddressCell::DisplayType));
        QCOMPARE(address->model().name(), QStringLiteral("李四"));
        QCOMPARE(heightOf(detail, {0, 0}), 80.0);

        // The parcel's statusname is shown wrapped in 【】. Goods lines start at row 1, so row 2 is
        // the second goods line.
        QCOMPARE(labelText(rowAt(detail, {1, 0}), "stateLabel"), QStringLiteral("【已发货】"));
        auto *goods = rowAt<CartGoodsCell>(detail, {1, 2});
        QVERIFY(goods);
        QCOMPARE(goods->nameLabel()->text(), QStringLiteral("尿裤"));

        // Amounts are exact: 1.005 is ￥1.01, where a float would show ￥1.00.
        const QStringList titles{"商品金额", "+运费", "-红包", "实付款"};
        // Every amount gets two decimals, and a final 5 rounds up: redpacket 5.5 shows as ￥5.50,
        // and balance 6.505 as ￥6.51.
        const QStringList values{"￥1.01", "￥10.00", "￥5.50", "￥6.51"};
        for (int row = 1; row <= 4; ++row) {
            TableViewCell *line = rowAt(detail, {3, row});
            QCOMPARE(labelText(line, "titleLabel"), titles.at(row - 1));
            QCOMPARE(labelText(line, "valueLabel"), values.at(row - 1));
        }
        QCOMPARE(heightOf(detail, {3, 0}), 41.0);
        QCOMPARE(heightOf(detail, {3, 3}), 24.0);
        QCOMPARE(heightOf(detail, {3, 4}), 34.0);

        TableViewCell *info = rowAt(detail, {4, 0});
        QCOMPARE(labelText(info, "infoLine0"), QStringLiteral("订单编号：9001"));
        // The creation time is shown in the UTC+8 zone that initTestCase set.
        QCOMPARE(labelText(info, "infoLine1"), QStringLiteral("创建时间：2023-11-15 06:13"));
        QCOMPARE(labelText(info, "infoLine2"), QStringLiteral("交易号：T-42"));
        QCOMPARE(heightOf(detail, {4, 0}), 64.0);

        // After a round trip with the server, no detail request has been made, because a screen
        // given its order never fetches it.
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/member/invoice/detail"), 0);
    }

    // Each line of the price list shows its amount as written; a missing one (absent or null) is
    // 0.00 and one that cannot be read "--": never blank, never a smaller one.
    void priceListReadsAmountsAsWritten_data()
    {
        QTest::addColumn<QString>("amounts");
        QTest::addColumn<QStringList>("values");
        // Grouping commas are dropped, so '1,299.00' shows as ￥1299.00. Text carrying a unit, and
        // '1e308', both show ￥--.
        QTest::newRow("grouped and unreadable")
            << "{'price':'1,299.00','freight':'1,000.00','redpacket':'59.9元','balance':'1e308'}"
            << QStringList{"￥1299.00", "￥1000.00", "￥--", "￥--"};
        // A null in the changes takes the key out of the order.
        QTest::newRow("missing") << "{'price':'12','freight':null,'redpacket':null,'balance':null}" << QStringList{"￥12.00", "￥0.00", "￥0.00", "￥0.00"};
        // A null price removes the key and shows 0.00. An object, a boolean or an array where an
        // amount should be shows --.
        QTest::newRow("of the wrong kind")
            << "{'price':null,'freight':{'v':1},'redpacket':true,'balance':[]}"
            << QStringList{"￥0.00", "￥--", "￥--", "￥--"};
    }
    void priceListReadsAmountsAsWritten()
    {
        QFETCH(QString, amounts);
        QFETCH(QStringList, values);
        TestSupport::ScreenFixture fixture;
        DetailViewController *detail = fromModel(fixture, order(amounts));
        for (int row = 1; row <= 4; ++row)
            QCOMPARE(labelText(rowAt(detail, {3, row}), "valueLabel"), values.at(row - 1));
    }

    void sectionsFollowTheOrder_data()
    {
        QTest::addColumn<QString>("changes");
        QTest::addColumn<int>("sections");
        QTest::addColumn<QString>("parcelState");
        QTest::addColumn<QString>("tradeLine");
        QTest::addColumn<qreal>("infoHeight");
        QTest::addColumn<qreal>("addressHeight");
        // A cancelled order keeps the state label but with empty text. Without a usable payment
        // object the trade line is hidden and the info row shrinks from 64 to 46. Without parcels
        // there are 3 sections. The long address takes 95 instead of 80. Without an address,
        // section 0 is still there at 80.
        QTest::newRow("cancelled: no parcel state") << "{'status':'cancel'}" << 5 << "" << "交易号：T-42" << 64.0 << 80.0;
        QTest::newRow("unpaid: no trade number") << "{'pay':null}" << 5 << "【已发货】" << "<none>" << 46.0 << 80.0;
        QTest::newRow("payment record that is no object") << "{'pay':'T'}" << 5 << "【已发货】" << "<none>" << 46.0 << 80.0;
        QTest::newRow("no parcels") << "{'packageList':null}" << 3 << "<none>" << "交易号：T-42" << 64.0 << 80.0;
        QTest::newRow("long address: two lines")
            << "{'address':{'name':'李四','fullname':'新疆维吾尔自治区伊犁哈萨克自治州','detail':'霍尔果斯市亚欧路口岸大道一百八十八号'}}"
            << 5 << "【已发货】" << "交易号：T-42" << 64.0 << 95.0;
        QTest::newRow("no address") << "{'address':null}" << 5 << "【已发货】" << "交易号：T-42" << 64.0 << 80.0;
    }
    void sectionsFollowTheOrder()
    {
        QFETCH(QString, changes);
        QFETCH(int, sections);
        QFETCH(QString, parcelState);
        QFETCH(QString, tradeLine);
        QFETCH(qreal, infoHeight);
        QFETCH(qreal, addressHeight);
        TestSupport::ScreenFixture fixture;
        DetailViewController *detail = fromModel(fixture, order(changes));
        // Whatever the parcel count, the price list is the second-to-last section and the info row
        // the last. The parcel state is checked only when a parcel section exists.
        QCOMPARE(detail->tableView()->numberOfSections(), sections);
        QCOMPARE(heightOf(detail, {0, 0}), addressHeight);
        if (sections > 3)
            QCOMPARE(labelText(rowAt(detail, {1, 0}), "stateLabel"), parcelState);
        QCOMPARE(detail->tableView()->numberOfRowsInSection(sections - 2), 5);
        QCOMPARE(labelText(rowAt(detail, {sections - 1, 0}), "infoLine2"), tradeLine);
        QCOMPARE(heightOf(detail, {sections - 1, 0}), infoHeight);
    }

    // The tracked parcel's logistics row is 50 high with its button visible, and the test expects
    // the button to carry tag 1. The untracked parcel still has that row, but at zero height.
    void logisticsOnlyForTrackedParcels()
    {
        TestSupport::ScreenFixture fixture;
        DetailViewController *detail = fromModel(fixture, order());
        QCOMPARE(heightOf(detail, {1, 3}), 50.0);
        QCOMPARE(heightOf(detail, {2, 2}), 0.0);
        auto *button = rowAt(detail, {1, 3})->findChild<QAbstractButton *>("logisticsButton");
        QVERIFY(button && button->isVisible());
        QCOMPARE(button->property("tag").toInt(), 1);
    }

    // Gives the second parcel an express record so its logistics row shows, then taps it. The
    // logistics screen receives every parcel's id with index 1 selected, and it asks the server
    // for the express of p2 only.
    void logisticsOfTheSecondParcelMarksIt()
    {
        QJsonObject object = order();
        QJsonArray parcels = object.value("packageList").toArray();
        QJsonObject second = parcels.at(1).toObject();
        second.insert("express", json("{'comname':'圆通','trackingno':'YT2'}"));
        parcels.replace(1, second);
        object.insert("packageList", parcels);
        m_server.setJson("/member/invoice/express", json("{'id':'p2','statusname':'运输中'}"));

        TestSupport::ScreenFixture fixture;
        DetailViewController *detail = fromModel(fixture, object);
        rowAt(detail, {2, 2})->findChild<QAbstractButton *>("logisticsButton")->click();
        LogisticsViewController *logistics = nullptr;
        ZOV_TRY_VERIFY((logistics = qobject_cast<LogisticsViewController *>(fixture.nav()->topViewController())));
        QCOMPARE(logistics->ids(), (QStringList{"p1", "p2"}));
        QCOMPARE(logistics->selectPackage(), 1);
        QVERIFY(m_server.waitForRequest("/member/invoice/express"));
        QCOMPARE(m_server.lastRequest("/member/invoice/express").query.value("id"), QStringLiteral("p2"));
    }

    // Starts with no sections while loading, then fills in from the server's reply, which the
    // request made with the given id.
    void fromAnIdItLoadsTheOrderOnce()
    {
        m_server.setJson("/member/invoice/detail", order());
        TestSupport::ScreenFixture fixture;
        auto *detail = new DetailViewController;
        detail->setOrderId(QStringLiteral("9001"));
        fixture.push(detail);
        QCOMPARE(detail->tableView()->numberOfSections(), 0);
        ZOV_TRY_COMPARE(detail->tableView()->numberOfSections(), 5);
        QCOMPARE(m_server.lastRequest("/member/invoice/detail").query.value("id"), QStringLiteral("9001"));
        QVERIFY(!detail->HUD() || !detail->HUD()->isShowing());
        QCOMPARE(labelText(rowAt(detail, {1, 0}), "stateLabel"), QStringLiteral("【已发货】"));

        // Coming back to the screen does not load it again.
        fixture.coverAndUncover();
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/member/invoice/detail"), 1);
    }

    // An id made only of spaces counts as no id: no request is made and the table stays empty.
    void anEmptyIdAsksNothing()
    {
        TestSupport::ScreenFixture fixture;
        auto *detail = new DetailViewController;
        detail->setOrderId(QStringLiteral("  "));
        fixture.push(detail);
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/member/invoice/detail"), 0);
        QCOMPARE(detail->tableView()->numberOfSections(), 0);
    }

    void anOrderThatCannotLoadOffersARetry_data()
    {
        // The first reply is taken from the queue and the retry gets the order set by setJson. The
        // toast shows the server's own message only when a refusal carries one, and stays empty
        // otherwise. A success envelope whose data is a string, an empty object or a list counts
        // as a failure, as do an HTML body and a dropped connection.
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused") << FakeReply::envelope(QStringLiteral("订单不存在"), "error") << "订单不存在";
        QTest::newRow("refused without words") << FakeReply::envelope(QJsonValue(), "error") << "";
        QTest::newRow("ok without an order") << FakeReply::envelope(QStringLiteral("order")) << "";
        QTest::newRow("ok with an empty order") << FakeReply::envelope(QJsonObject()) << "";
        QTest::newRow("ok with a list") << FakeReply::envelope(QJsonArray{order()}) << "";
        QTest::newRow("not JSON") << FakeReply::text("<html>", "text/html") << "";
        QTest::newRow("connection lost") << FakeReply::dropped() << "";
    }
    void anOrderThatCannotLoadOffersARetry()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, toast);
        m_server.enqueueReply("/member/invoice/detail", reply);
        m_server.setJson("/member/invoice/detail", order());
        TestSupport::ScreenFixture fixture;
        auto *detail = new DetailViewController;
        detail->setOrderId(QStringLiteral("9001"));
        fixture.push(detail);
        ZOV_TRY_VERIFY(TestSupport::shown(detail->requestFailView()));
        QCOMPARE(TestSupport::toastText(detail), toast);
        QCOMPARE(detail->tableView()->numberOfSections(), 0);
        QVERIFY(!detail->HUD()->isShowing());

        QVERIFY(TestSupport::clickRetry(detail->requestFailView()));
        ZOV_TRY_COMPARE(detail->tableView()->numberOfSections(), 5);
        QVERIFY(!TestSupport::shown(detail->requestFailView()));
        // Two requests: the failed one and the retry.
        QCOMPARE(m_server.requestCount("/member/invoice/detail"), 2);
    }

    // A load lost while the network is down says so, with the no-network view and its retry.
    void anOrderLostOfflineSaysSo()
    {
        m_server.enqueueReply("/member/invoice/detail", FakeReply::dropped(100));
        m_server.setJson("/member/invoice/detail", order());
        TestSupport::ScreenFixture fixture;
        auto *detail = new DetailViewController;
        detail->setOrderId(QStringLiteral("9001"));
        fixture.push(detail);
        // The network is marked down after the request has gone out and before its reply is
        // dropped, so the loss counts as offline. That brings up the no-network view and its
        // toast, not the failure view.
        Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        ZOV_TRY_VERIFY(TestSupport::shown(detail->noNetworkView()));
        QCOMPARE(TestSupport::toastText(detail), QStringLiteral("当前网络不可用，请检测网络设置"));
        QVERIFY(!TestSupport::shown(detail->requestFailView()));

        // The network comes back before the retry, so the reload succeeds and the no-network view
        // is hidden.
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        QVERIFY(TestSupport::clickRetry(detail->noNetworkView()));
        ZOV_TRY_COMPARE(detail->tableView()->numberOfSections(), 5);
        QVERIFY(!TestSupport::shown(detail->noNetworkView()));
    }

    // The same creation time reads eight hours earlier in UTC than in UTC+8.
    void timesFollowTheDevicesZone_data() { DeviceZone::addRows("创建时间：2023-11-14 22:13", "创建时间：2023-11-15 06:13"); }
    void timesFollowTheDevicesZone()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, shown);
        // Sets the row's zone before the screen is built. Cleanup puts the default zone back.
        DeviceZone::set(zone);
        TestSupport::ScreenFixture fixture;
        DetailViewController *detail = fromModel(fixture, order());
        QCOMPARE(labelText(rowAt(detail, {4, 0}), "infoLine1"), shown);
    }

    void makers()
    {
        // A blank orderId makes no screen at all.
        std::unique_ptr<ViewController> none(ScreenRoutes::make(ScreenRoutes::OrderDetail, {{"orderId", " "}}));
        QVERIFY(!none);

        std::unique_ptr<ViewController> byId(ScreenRoutes::make(ScreenRoutes::OrderDetail, {{"orderId", "77"}}));
        auto *detail = qobject_cast<DetailViewController *>(byId.get());
        QVERIFY(detail);
        QCOMPARE(detail->orderId(), QStringLiteral("77"));
        // A screen made from an id holds that id but no model yet.
        QVERIFY(!detail->model());

        // The order is accepted both as a JSON object and as a variant map. Both give the same
        // model and two parcels.
        for (const QVariant &given : {QVariant(order()), QVariant(order().toVariantMap())}) {
            std::unique_ptr<ViewController> made(ScreenRoutes::make(ScreenRoutes::OrderDetail, {{"order", given}}));
            detail = qobject_cast<DetailViewController *>(made.get());
            QVERIFY(detail && detail->model());
            QCOMPARE(detail->model()->ID(), QStringLiteral("9001"));
            QCOMPARE(detail->packageCount(), 2);
        }

        // Logistics from the order's parcels, the tapped one marked.
        std::unique_ptr<ViewController> tracking(
            ScreenRoutes::make(ScreenRoutes::Logistics, {{"order", order()}, {"selectPackage", 1}}));
        auto *logistics = qobject_cast<LogisticsViewController *>(tracking.get());
        QVERIFY(logistics);
        QCOMPARE(logistics->ids(), (QStringList{"p1", "p2"}));
        QCOMPARE(logistics->selectPackage(), 1);
        // A plain list of ids is also enough to build the logistics screen.
        std::unique_ptr<ViewController> byIds(ScreenRoutes::make(ScreenRoutes::Logistics, {{"ids", QStringList{"x"}}}));
        QCOMPARE(qobject_cast<LogisticsViewController *>(byIds.get())->ids(), QStringList{"x"});
        // A string where the order should be makes no screen.
        std::unique_ptr<ViewController> nothing(ScreenRoutes::make(ScreenRoutes::Logistics, {{"order", "p1"}}));
        QVERIFY(!nothing);
    }

private:
    // One server for the whole run, started in initTestCase; each test gets a fresh record in
    // init.
    FakeShopServer m_server;
};

ZOV_TEST_MAIN(TestDetailViewController)
#include "tst_DetailViewController.moc"
