/*
 * Checks the store order list: a single request for the first page, each order drawn as a section
 * of header, goods rows and footer, the no-orders label, the retry view on every kind of failure,
 * times shown in the device's zone, and the screen route. Each test pushes a fresh screen on its
 * own ScreenFixture and reads rows through rowAt and labelText. init serves the two-order reply,
 * and tests that need another answer set or queue one before opening the screen; cleanup resets
 * the device zone.
 */
#include "support/FakeShopServer.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "DeviceZone.h"

#include "app/ScreenTable.h"
#include "core/ScreenRoutes.h"
#include "member/FacadeOrderViewController.h"

#include <QLabel>

namespace {
using TestSupport::json;

// An order with three goods lines, then one without any, no store and no time.
const char *const kTwoOrders =
    "{'page':1,'total':40,'list':["
    "{'orderid':'S1','balance':'99.9','created':'1700000000','partner':{'name':'静安店'},'goodsList':["
    "{'title':'奶粉','price':'12.5','num':'2'},{'title':'尿裤','price':'30','num':1},"
    "{'title':'一个很长很长的商品名称，长到一行放不下，两行也放不下，要折成好几行才能放得下的名称','price':'44.9','num':'1'}]},"
    "{'orderid':'S2','balance':'0','goodsList':[]}]}";

FacadeOrderViewController *open(TestSupport::ScreenFixture &fixture)
{
    return fixture.push(new FacadeOrderViewController);
}

// Scrolls the row to the top without animation and runs pending events before asking for the cell,
// so a row below the fold is laid out and has a cell to read.
TableViewCell *rowAt(FacadeOrderViewController *screen, const IndexPath &path)
{
    screen->tableView()->scrollToRowAtIndexPath(path, TableView::ScrollPosition::Top, false);
    QCoreApplication::processEvents();
    return screen->tableView()->cellForRowAtIndexPath(path);
}

QString labelText(QWidget *cell, const char *name)
{
    auto *label = cell ? cell->findChild<QLabel *>(QLatin1String(name)) : nullptr;
    return label ? label->text() : QStringLiteral("<none>");
}
} // namespace

// Store orders: one load of the server's first page, its blocks of rows, the empty list and failures.
class TestFacadeOrderViewController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Starts from the default device zone; cleanup resets it again after the zone test changes
        // it.
        DeviceZone::reset();
        QVERIFY(TestSupport::serveShop(m_server));
        ScreenTable::defineAll();
    }
    void init()
    {
        QVERIFY(TestSupport::freshRecord(m_server));
        // Every test starts from the two-order reply unless it sets or queues its own.
        m_server.setJson("/member/dutiableinvoice", json(kTwoOrders));
    }
    void cleanup()
    {
        TestSupport::settle();
        DeviceZone::reset();
    }

    void eachOrderIsABlockOfRows()
    {
        TestSupport::ScreenFixture fixture;
        FacadeOrderViewController *screen = open(fixture);
        QCOMPARE(screen->title(), QStringLiteral("门店订单"));
        // The table fills once the reply arrives, one section per order.
        ZOV_TRY_COMPARE(screen->tableView()->numberOfSections(), 2);
        // Once loaded, the HUD is down and the no-orders label stays hidden.
        QVERIFY(!screen->HUD()->isShowing());
        QVERIFY(screen->isHaveOrder()->isHidden());
        TableView *table = screen->tableView();

        // Header, three goods lines, footer; a long title wraps inside its row.
        QCOMPARE(table->numberOfRowsInSection(0), 5);
        const QList<qreal> heights{50, 40, 40, 40, 50};
        for (int row = 0; row < 5; ++row)
            QCOMPARE(table->rectForRowAtIndexPath({0, row}).height(), heights.at(row));
        TableViewCell *header = rowAt(screen, {0, 0});
        QCOMPARE(labelText(header, "orderidLabel"), QStringLiteral("订单编号：S1"));
        QCOMPARE(labelText(header, "storeLabel"), QStringLiteral("静安店"));
        // created is in seconds, and the label shows it in the zone reset leaves.
        QCOMPARE(labelText(header, "timeLabel"), QStringLiteral("2023-11-15 06:13"));
        TableViewCell *line = rowAt(screen, {0, 2});
        QCOMPARE(labelText(line, "titleLabel"), QStringLiteral("尿裤"));
        // The price text gets ￥ in front, and num given as the number 1 still reads x1.
        QCOMPARE(labelText(line, "priceLabel"), QStringLiteral("￥30"));
        QCOMPARE(labelText(line, "numLabel"), QStringLiteral("x1"));
        auto *longTitle = rowAt(screen, {0, 3})->findChild<QLabel *>("titleLabel");
        QVERIFY(longTitle->wordWrap());
        // The wrapped title stays inside its 40-high row.
        QVERIFY(longTitle->height() <= 40);
        // The footer shows the order's balance.
        QCOMPARE(labelText(rowAt(screen, {0, 4}), "totalLabel"), QStringLiteral("合计：99.9"));

        // An order without goods lines: header and footer only; no store, no time: 1970.
        QCOMPARE(table->numberOfRowsInSection(1), 2);
        header = rowAt(screen, {1, 0});
        QCOMPARE(labelText(header, "storeLabel"), QString());
        // Without created, the time reads as second zero in that zone; without a partner, the
        // store is empty.
        QCOMPARE(labelText(header, "timeLabel"), QStringLiteral("1970-01-01 08:00"));
        QCOMPARE(labelText(rowAt(screen, {1, 1}), "totalLabel"), QStringLiteral("合计：0"));
    }

    void onlyTheFirstPageIsAskedFor()
    {
        TestSupport::ScreenFixture fixture;
        FacadeOrderViewController *screen = open(fixture);
        ZOV_TRY_COMPARE(screen->tableView()->numberOfSections(), 2);
        const RecordedRequest request = m_server.lastRequest("/member/dutiableinvoice");
        // The first page is asked for with no query at all.
        QVERIFY(request.query.isEmpty());
        // Scrolled to the end, and back again: the reply's "total" asks for no more.
        rowAt(screen, {1, 1});
        // Covering and uncovering the screen sends no reload either: one request in total.
        fixture.coverAndUncover();
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/member/dutiableinvoice"), 1);
    }

    // An empty list, a page without one (missing or null), and a null page are no orders.
    void noOrders_data()
    {
        QTest::addColumn<QJsonValue>("msg");
        QTest::newRow("list empty") << json("{'list':[]}");
        QTest::newRow("msg null") << QJsonValue();
        QTest::newRow("list null") << json("{'page':1,'total':0,'list':null}");
        QTest::newRow("list missing") << json("{'page':1,'total':0}");
        QTest::newRow("an empty page") << json("{}");
    }
    void noOrders()
    {
        QFETCH(QJsonValue, msg);
        m_server.setJson("/member/dutiableinvoice", msg);
        TestSupport::ScreenFixture fixture;
        FacadeOrderViewController *screen = open(fixture);
        // Every shape shows the no-orders text, builds no sections, and keeps data() as an empty
        // list rather than null, with neither the retry view nor a toast.
        ZOV_TRY_VERIFY(!screen->isHaveOrder()->isHidden());
        QCOMPARE(screen->isHaveOrder()->text(), QStringLiteral("您没有门店订单！"));
        QCOMPARE(screen->tableView()->numberOfSections(), 0);
        QVERIFY(screen->data() && screen->data()->isEmpty());
        QVERIFY(!TestSupport::shown(screen->requestFailView()));
        QCOMPARE(TestSupport::toastText(screen), QString());
    }

    void failures_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("retry");
        // The list has no pull and no reload on return: a refusal too leaves the retry view, with
        // the server's words when it sent any (never a bare number), or the screen would stay blank.
        QTest::newRow("refused") << FakeReply::envelope(QStringLiteral("请先登录"), "error") << "请先登录" << true;
        // Only a text reason is shown: a null or numeric msg gives an empty toast.
        QTest::newRow("refused without words") << FakeReply::envelope(QJsonValue(), "error") << "" << true;
        QTest::newRow("refused with a number") << FakeReply::envelope(500, "error") << "" << true;
        // An ok status whose msg is not an object holding a list array is a failure too, a bare
        // array of orders included.
        QTest::newRow("ok with a text") << FakeReply::envelope(QStringLiteral("list")) << "" << true;
        QTest::newRow("ok with a number") << FakeReply::envelope(0) << "" << true;
        QTest::newRow("ok with a list of orders") << FakeReply::envelope(json("[{'orderid':'S1'}]")) << "" << true;
        QTest::newRow("ok with a list of the wrong kind") << FakeReply::envelope(json("{'list':'none'}")) << "" << true;
        QTest::newRow("HTML") << FakeReply::text("<html>busy</html>", "text/html") << "" << true;
        QTest::newRow("cut") << FakeReply::text("{\"status\":\"ok\",\"msg\":{\"list\":[", "application/json") << ""
                             << true;
        QTest::newRow("connection lost") << FakeReply::dropped() << "" << true;
    }
    void failures()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, toast);
        QFETCH(bool, retry);
        m_server.enqueueReply("/member/dutiableinvoice", reply);
        TestSupport::ScreenFixture fixture;
        FacadeOrderViewController *screen = open(fixture);
        QVERIFY(m_server.waitForAnswer("/member/dutiableinvoice"));
        // Whatever the answer, the HUD comes down.
        ZOV_TRY_VERIFY(!screen->HUD()->isShowing());
        QCOMPARE(TestSupport::toastText(screen), toast);
        QCOMPARE(TestSupport::shown(screen->requestFailView()), retry);
        QVERIFY(screen->isHaveOrder()->isHidden());
        QCOMPARE(screen->tableView()->numberOfSections(), 0);
        if (!retry)
            return;
        // The queued reply is used up, so the retry gets init's two orders and the table fills.
        QVERIFY(TestSupport::clickRetry(screen->requestFailView()));
        ZOV_TRY_COMPARE(screen->tableView()->numberOfSections(), 2);
    }

    // addRows makes the zone and shown columns fetched below, one row per zone.
    void timesFollowTheDevicesZone_data() { DeviceZone::addRows("1970-01-01 00:00", "1970-01-01 08:00"); }
    void timesFollowTheDevicesZone()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, shown);
        DeviceZone::set(zone);
        // created given as the number 0, not as a string.
        m_server.setJson("/member/dutiableinvoice", json("{'list':[{'orderid':'S9','created':0}]}"));
        TestSupport::ScreenFixture fixture;
        FacadeOrderViewController *screen = open(fixture);
        ZOV_TRY_COMPARE(screen->tableView()->numberOfSections(), 1);
        QCOMPARE(labelText(rowAt(screen, {0, 0}), "timeLabel"), shown);
    }

    void maker()
    {
        // The route builds the screen; the unique_ptr deletes it after the check.
        std::unique_ptr<ViewController> made(ScreenRoutes::make(ScreenRoutes::FacadeOrder));
        QVERIFY(qobject_cast<FacadeOrderViewController *>(made.get()));
    }

private:
    FakeShopServer m_server;
};

ZOV_TEST_MAIN(TestFacadeOrderViewController)
#include "tst_FacadeOrderViewController.moc"
