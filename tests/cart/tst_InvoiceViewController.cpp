/*
 * Tests the order confirmation screen against a fake shop server. Each test builds a confirmation
 * payload from payload() or from withPart(), which changes one part of it, opens the screen
 * through InvoiceConfirmation onto a navigation stack held by ScreenFixture, and reads the table,
 * the price rows and the total label the member would see. Tapping pay sends the order request to
 * kNewAdd; pay() waits for the server's answer and for the screen to finish placing, and the test
 * then reads the query the server recorded. The cashier and unpaid-orders routes open
 * PendingScreen objects, so a test reads the inputs they were given. init gives every test a fresh
 * server record, a reachable network and a successful order answer; cleanup dismisses alerts,
 * closes the screens and restores the network time-out.
 */
#include "support/FakeShopServer.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "BuildConfig.h"
#include "app/ScreenTable.h"
#include "cart/AddressCell.h"
#include "cart/CartGoodsCell.h"
#include "cart/InvoiceRedPacketTableCell.h"
#include "cart/InvoiceRedPacketView.h"
#include "cart/AddressViewController.h"
#include "cart/CashierViewController.h"
#include "cart/InvoiceViewController.h"
#include "core/InvoiceConfirmation.h"
#include "core/NetWorking.h"
#include "support/PendingScreen.h"
#include "core/ScreenRoutes.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ShadeView.h"

#include <QLabel>
#include <QPushButton>
#include <QTextDocument>

namespace {
using TestSupport::json;

// The order request: tests set its reply, wait for its answers and count the requests made to it.
const QString kNewAdd = QStringLiteral("/member/invoice/newadd");

// One goods line with its sku nested inside; the name and picture derive from skuid, so skuid "s2"
// shows as "商品s2". All values are JSON strings unless a test swaps one.
QJsonObject goodsLine(const QString &skuid, const QString &num, const QString &price, const QString &isdiscount = "0")
{
    return QJsonObject{{"skuid", skuid}, {"num", num}, {"price", price}, {"tax", "0"},
                       {"sku", QJsonObject{{"id", skuid}, {"isdiscount", isdiscount},
                                           {"productInfo", QJsonObject{{"name", "商品" + skuid}, {"pic", "p/" + skuid + ".jpg"}}}}}};
}

// A packageList: brace-initialising a QJsonArray from one QJsonArray would copy it instead of nesting it.
QJsonArray parcels(std::initializer_list<QJsonArray> list)
{
    QJsonArray array;
    for (const QJsonArray &parcel : list)
        array.append(parcel);
    return array;
}

// A full address with a fixed person; only the id and the detail vary, the detail being lengthened
// to push the address row onto two lines.
QJsonObject address(const QString &id, const QString &detail = QStringLiteral("长安街1号"))
{
    return QJsonObject{{"id", id}, {"name", "李四"}, {"tel", "13800138000"}, {"idcard", "110101199001011234"},
                       {"fullname", "北京市东城区"}, {"detail", detail}};
}

// status is a JSON value so tests can send it as a number or as a string.
QJsonObject packet(const QString &id, const QJsonValue &status, const QString &amount, const QString &minamount)
{
    return QJsonObject{{"id", id}, {"status", status}, {"amount", amount}, {"minamount", minamount}};
}

// Two parcels (two lines and one), goods 100.00, freight 10, balance 110, two red packets of
// which the first is usable, the default address, no customs note.
QJsonObject payload()
{
    // The price list this gives: goods 100.00, freight 10.00, and r1's 5 taken off the balance of
    // 110.00 for 105.00 to pay; r0 has status 0 and is never chosen.
    return QJsonObject{
        {"packageList", parcels({{goodsLine("s1", "1", "60.00"), goodsLine("s2", "2", "20.00")}, {goodsLine("s3", "1", "0")}})},
        {"price", "100.00"},
        {"freight", "10"},
        {"tax", "0"},
        {"balance", "110.00"},
        {"userinfocheckswitch", "0"},
        {"redpacket", QJsonArray{packet("r1", 1, "5", "0"), packet("r0", 0, "50", "0")}},
        {"addressinfo", address("a1")},
    };
}

// The request's four fields are, in order, invoicekey, mobilecheck, purchase and number. The
// result is null when confirmationScreen makes nothing or something other than an
// InvoiceViewController.
InvoiceViewController *made(const QJsonObject &msg, const InvoiceConfirmation::Request &request = {"key1", "s1,s2", "", ""},
                            ViewController *opener = nullptr)
{
    return qobject_cast<InvoiceViewController *>(InvoiceConfirmation::confirmationScreen(msg, request, opener));
}

QString plain(const QLabel *label)
{
    // The price label holds rich text; reading it through a QTextDocument compares only what the
    // member reads, without the markup.
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

// The visible cell of a row, scrolled to first as a person would.
TableViewCell *rowCell(TableView *table, const IndexPath &path)
{
    const QRectF rect = table->rectForRowAtIndexPath(path);
    // Scrolls only when the row is not wholly on screen, so the cell asked for is one the member
    // could see.
    if (!table->visibleContentRect().contains(rect))
        table->scrollRectToVisible(rect, false);
    return table->cellForRowAtIndexPath(path);
}

void tap(TableView *table, const IndexPath &path)
{
    TableViewCell *cell = rowCell(table, path);
    // A row of zero height, such as the hidden red-packet row, counts as no row to tap.
    QVERIFY2(cell && cell->height() > 0, "no row to tap");
    // Clicks 20 points in, at the row's vertical middle.
    QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(20, cell->height() / 2));
}

// "title=value" of a price-list row as the member sees it.
QString priceRow(InvoiceViewController *screen, int row)
{
    TableViewCell *cell = rowCell(screen->tableView(), IndexPath(screen->priceSection(), row));
    // "(hidden)" stands for a row with no cell or no height, which is how a hidden red-packet row
    // reads in the tests.
    if (!cell || cell->height() == 0)
        return QStringLiteral("(hidden)");
    // Joins the two labels as shown, for example "商品金额=￥100.00".
    return cell->findChild<QLabel *>("title")->text() + "=" + cell->findChild<QLabel *>("value")->text();
}

QString cellText(TableViewCell *cell)
{
    // An empty string when there is no cell or no label named "text".
    auto *label = cell ? cell->findChild<QLabel *>("text") : nullptr;
    return label ? label->text() : QString();
}

// The payload with one part changed: a key of the payload, "line.<key>" for the first goods
// line, or "msg" for the whole payload; an undefined value takes the part away.
QJsonValue withPart(const QString &part, const QJsonValue &value)
{
    // "msg" replaces the whole payload, so it may not even be an object.
    if (part == "msg")
        return value;
    QJsonObject msg = payload();
    // An undefined value removes the key, which is how tests make a part missing as opposed to
    // null.
    const auto put = [&value](QJsonObject &object, const QString &key) {
        if (value.isUndefined())
            object.remove(key);
        else
            object.insert(key, value);
    };
    if (!part.startsWith("line.")) {
        put(msg, part);
        return msg;
    }
    // For "line.<key>" the package list becomes a single parcel of s1 (changed) and s2, so the s3
    // parcel drops out; for example "line.price" with "abc" makes s1's price "abc".
    QJsonObject line = goodsLine("s1", "1", "60.00");
    // mid(5) strips the "line." prefix, leaving the key of the goods line.
    put(line, part.mid(5));
    msg.insert("packageList", parcels({{line, goodsLine("s2", "2", "20.00")}}));
    return msg;
}

QStringList idsOf(const QList<BonusModel> &packets)
{
    // Keeps list order, so comparisons also check that packets come in payload order.
    QStringList ids;
    for (const BonusModel &packet : packets)
        ids << packet.ID();
    return ids;
}

// The toast expected whenever data cannot be read or a confirmation cannot be opened.
const QString kFailure = QStringLiteral("网络或数据错误！");
} // namespace

// Tests share one fake server and one screen fixture; every test opens its own confirmation and
// cleanup closes it.
class TestInvoiceViewController : public QObject
{
    Q_OBJECT

    FakeShopServer m_server;
    TestSupport::ScreenFixture m_screens;
    // The usual time-out, read in initTestCase and put back in cleanup because one lost-order row
    // shortens it.
    int m_timeoutMs = NetWorking::defaultTimeoutMs;

    InvoiceViewController *open(const QJsonObject &msg, const InvoiceConfirmation::Request &request = {"key1", "s1,s2", "", ""})
    {
        // The fixture is opened first so there is a root screen to act as the opener.
        m_screens.open();
        InvoiceViewController *screen = made(msg, request, m_screens.root());
        // Nothing is pushed when no screen was made, and the test gets null.
        if (!screen)
            return nullptr;
        return m_screens.push(screen);
    }

    // Null when the top screen is not a PendingScreen, such as while the confirmation is still on
    // top.
    PendingScreen *topPending() const { return qobject_cast<PendingScreen *>(m_screens.nav()->topViewController()); }

    // A confirmation set up directly with a model, as no opener would hand it over.
    InvoiceViewController *openWithModel(const QJsonObject &msg)
    {
        m_screens.open();
        const ConfirmInvoiceModel model = ConfirmInvoiceModel::fromJson(msg);
        // The screen is set up straight from the model, skipping confirmationScreen, which refuses
        // a payload with unreadable amounts; this is how those amounts reach a screen at all.
        auto *screen = new InvoiceViewController;
        screen->setAddressModel(model.addressinfo(), model, "s1,s2", "", "", "key1", m_screens.root());
        return m_screens.push(screen);
    }

    // Taps the pay button and waits for the order request to be answered.
    bool pay(InvoiceViewController *screen, int answers = 1)
    {
        QTest::mouseClick(screen->payButton(), Qt::LeftButton);
        // answers counts every answer on kNewAdd in the test so far, so a second pay in the same
        // test passes 2. False if the answer never comes.
        if (!m_server.waitForAnswer(kNewAdd, answers))
            return false;
        // The screen may be deleted while waiting, as after a lost order, so the wait stops either
        // when it is gone or when it is no longer placing.
        const QPointer<InvoiceViewController> guard(screen);
        return QTest::qWaitFor([guard] { return !guard || !guard->isPlacingOrder(); }, TestSupport::waitMs);
    }

private slots:
    void initTestCase()
    {
        // If the fake server cannot be used, the whole test case stops here.
        QVERIFY(TestSupport::serveShop(m_server));
        ScreenTable::defineAll();
        // The real cashier takes the confirmation off the stack below itself; these tests look at
        // what the confirmation hands over, so the cashier stays a placeholder here.
        PendingScreen::standIn(ScreenRoutes::Cashier);
        // Likewise the unpaid orders a lost order leads to.
        PendingScreen::standIn(ScreenRoutes::Order);
        // Read once, before any test changes it, so cleanup always restores the usual value.
        m_timeoutMs = NetWorking::defaultNetWorking().timeoutMs();
    }
    void init()
    {
        // Every test starts online; the offline row switches this after opening its screen.
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        QVERIFY(TestSupport::freshRecord(m_server));
        // The default answer to an order: 105.00 to pay, 1800 seconds, order INV9. Tests that need
        // another answer set theirs after open().
        m_server.setJson(kNewAdd, QJsonObject{{"balance", "105.00"}, {"gettime", "1800"}, {"invoiceid", "INV9"}});
    }
    void cleanup()
    {
        // An alert left up, as by a lost order, would otherwise stay over the next test's screens.
        for (AlertView *alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        m_screens.close();
        NetWorking::defaultNetWorking().setTimeoutMs(m_timeoutMs);
    }

    // The cart, the goods page and the flash-sale screen hand their request over; the order goes
    // out with the same values.
    void setUpFromTheThreeCallers_data()
    {
        QTest::addColumn<QString>("invoicekey");
        QTest::addColumn<QString>("mobilecheck");
        QTest::addColumn<QString>("purchase");
        QTest::addColumn<QString>("number");
        // The cart sends an empty purchase and number; the goods page and flash sale send both.
        QTest::newRow("cart") << "bonded" << "s1,s2" << "" << "";
        QTest::newRow("goods page") << "g-key" << "s7" << "1" << "3";
        QTest::newRow("flash sale") << "f-key" << "s9" << "1" << "1";
    }
    void setUpFromTheThreeCallers()
    {
        QFETCH(QString, invoicekey);
        QFETCH(QString, mobilecheck);
        QFETCH(QString, purchase);
        QFETCH(QString, number);
        InvoiceViewController *screen = open(payload(), {invoicekey, mobilecheck, purchase, number});
        QVERIFY(screen);
        QCOMPARE(screen->title(), QStringLiteral("确认订单"));
        // Each request field is kept as given and the opener is the screen to go back to.
        QCOMPARE(screen->ids(), mobilecheck);
        QCOMPARE(screen->number(), number);
        QCOMPARE(screen->purchase(), purchase);
        QCOMPARE(screen->invoicekey(), invoicekey);
        QCOMPARE(screen->popViewController(), m_screens.root());
        QCOMPARE(screen->addressModel()->ID(), QStringLiteral("a1"));
        QVERIFY(screen->hidesBottomBarWhenPushed());

        QVERIFY(pay(screen));
        const RecordedRequest sent = m_server.lastRequest(kNewAdd);
        // The order carries the default address a1 and every request field unchanged.
        QCOMPARE(sent.query.value("addressid"), QStringLiteral("a1"));
        QCOMPARE(sent.query.value("mobilecheck"), mobilecheck);
        QCOMPARE(sent.query.value("purchase"), purchase);
        QCOMPARE(sent.query.value("number"), number);
        QCOMPARE(sent.query.value("invoicekey"), invoicekey);
        QCOMPARE(sent.query.value("source"), QStringLiteral("iosapp"));
        QCOMPARE(sent.query.value("channel"), QString::fromLatin1(BuildConfig::channel));
        // The packet chosen for the member, r1, goes out with its amount 5.
        QCOMPARE(sent.query.value("rporderid"), QStringLiteral("r1"));
        QCOMPARE(sent.query.value("redpacket"), QStringLiteral("5"));
    }

    void inputsWithoutAPayloadOpenNothing_data()
    {
        // Each row gives the screen route a payload that is missing, a string holding JSON text,
        // or a list; none of them is a JSON object, and none opens a screen.
        QTest::addColumn<QVariant>("payload");
        QTest::newRow("missing") << QVariant();
        QTest::newRow("text") << QVariant(QStringLiteral("{}"));
        QTest::newRow("array") << QVariant(QVariantList{1, 2});
    }
    void inputsWithoutAPayloadOpenNothing()
    {
        QFETCH(QVariant, payload);
        // Everything but the payload is a usable input, so the payload alone decides.
        QVariantMap inputs{{"skuids", "s1"}, {"popViewController", QVariant::fromValue<QObject *>(nullptr)}};
        if (payload.isValid())
            inputs.insert("payload", payload);
        // Held by unique_ptr so a screen, if one were made, would be deleted.
        std::unique_ptr<ViewController> screen(ScreenRoutes::make(ScreenRoutes::Invoice, inputs));
        QVERIFY(!screen);
    }

    // Address, one section per parcel in payload order, then the price list.
    void sectionsAndRows()
    {
        InvoiceViewController *screen = open(payload());
        TableView *table = screen->tableView();
        // Four sections: the address (1 row), the first parcel (a title row and 2 goods: 3), the
        // second parcel (title and 1 good: 2), the price list (title and 4 prices: 5).
        QCOMPARE(table->numberOfSections(), 4);
        QCOMPARE(table->numberOfRowsInSection(0), 1);
        QCOMPARE(table->numberOfRowsInSection(1), 3);
        QCOMPARE(table->numberOfRowsInSection(2), 2);
        QCOMPARE(table->numberOfRowsInSection(3), 5);
        // Only the address section has no 10-point header above it.
        QCOMPARE(table->rectForHeaderInSection(0).height(), 0.0);
        for (int section = 1; section < 4; ++section)
            QCOMPARE(table->rectForHeaderInSection(section).height(), 10.0);

        // Each parcel opens with its title row of 30 points; goods rows are 80.
        QCOMPARE(cellText(rowCell(table, IndexPath(1, 0))), QStringLiteral("商品清单"));
        QCOMPARE(table->rectForRowAtIndexPath(IndexPath(1, 0)).height(), 30.0);
        auto *second = qobject_cast<CartGoodsCell *>(rowCell(table, IndexPath(1, 2)));
        QVERIFY(second);
        QCOMPARE(second->nameLabel()->text(), QStringLiteral("商品s2"));
        QCOMPARE(table->rectForRowAtIndexPath(IndexPath(1, 2)).height(), 80.0);
        auto *third = qobject_cast<CartGoodsCell *>(rowCell(table, IndexPath(2, 1)));
        QVERIFY(third);
        QCOMPARE(third->nameLabel()->text(), QStringLiteral("商品s3"));
        QCOMPARE(cellText(rowCell(table, IndexPath(3, 0))), QStringLiteral("价格清单"));
        QCOMPARE(table->rectForRowAtIndexPath(IndexPath(3, 0)).height(), 41.0);

        // The freight of "10" is shown with two decimals; the amount to pay is the balance 110.00
        // less the 5.00 red packet.
        QCOMPARE(priceRow(screen, 1), QStringLiteral("商品金额=￥100.00"));
        QCOMPARE(priceRow(screen, 2), QStringLiteral("+运费=￥10.00"));
        QCOMPARE(priceRow(screen, 3), QStringLiteral("-红包=￥5.00"));
        QCOMPARE(priceRow(screen, 4), QStringLiteral("实付款=￥105.00"));
        QCOMPARE(plain(screen->priceLabel()), QStringLiteral("总计：105.00"));
        // Only the red-packet row shows its arrow, whatever row a reused cell showed before.
        for (int row = 1; row <= 4; ++row) {
            TableViewCell *cell = rowCell(table, IndexPath(3, row));
            QCOMPARE(!cell->findChild<ImageView *>("arrow")->isHidden(), row == 3);
        }
        // The amount to pay is shown in red (255, 51, 102).
        QCOMPARE(rowCell(table, IndexPath(3, 4))->findChild<QLabel *>("value")->palette().color(QPalette::WindowText),
                 QColor(255, 51, 102));
    }

    void addressRow_data()
    {
        // A 40-character detail wraps the address row to 95 points; otherwise it is 80, also for
        // the row that asks to add an address.
        QTest::addColumn<QJsonValue>("address");
        QTest::addColumn<qreal>("height");
        QTest::addColumn<QString>("selectedID");
        // selectedID is what the address list must receive as the current choice; with no address
        // it is empty.
        QTest::newRow("default address") << QJsonValue(address("a1")) << 80.0 << "a1";
        QTest::newRow("address on two lines") << QJsonValue(address("a2", QString(40, QChar(0x8def)))) << 95.0 << "a2";
        QTest::newRow("none yet") << QJsonValue() << 80.0 << "";
    }
    void addressRow()
    {
        QFETCH(QJsonValue, address);
        QFETCH(qreal, height);
        QFETCH(QString, selectedID);
        QJsonObject msg = payload();
        // Removed first and inserted back only for an object, so the null row leaves the address
        // missing.
        msg.remove("addressinfo");
        if (address.isObject())
            msg.insert("addressinfo", address);
        InvoiceViewController *screen = open(msg);
        TableView *table = screen->tableView();
        QCOMPARE(table->rectForRowAtIndexPath(IndexPath(0, 0)).height(), height);
        TableViewCell *row = rowCell(table, IndexPath(0, 0));
        // With an address the row is an AddressCell; without one it is a plain cell with the add
        // text.
        if (auto *cell = qobject_cast<AddressCell *>(row)) {
            QVERIFY(address.isObject());
            QCOMPARE(cell->cellType(), int(AddressCell::DisplayType));
            QCOMPARE(cell->accessoryType(), TableViewCell::AccessoryType::DisclosureIndicator);
            QCOMPARE(cell->nameLabel()->text(), QStringLiteral("李四"));
        } else {
            QVERIFY(!address.isObject());
            QCOMPARE(cellText(row), QStringLiteral("添加收货地址 +"));
        }

        // The row opens the address list in choose mode; what it hands back changes only the row.
        tap(table, IndexPath(0, 0));
        // Completes the push so the top view controller is the new list.
        m_screens.nav()->finishTransition();
        auto *list = qobject_cast<AddressViewController *>(m_screens.nav()->topViewController());
        QVERIFY(list);
        // The list opens with pushType 2, shows the current address as selected, and hands back to
        // the confirmation.
        QCOMPARE(list->pushType(), 2);
        QCOMPARE(list->selectedAddressID(), selectedID);
        QCOMPARE(list->popViewController(), screen);
        m_screens.pop();

        // Hands a new address back directly; ::address names the helper function, because the
        // QFETCH local called address hides it here.
        screen->setAddress(AddressModel::fromJson(::address("a7", QString(40, QChar(0x8def)))));
        QCOMPARE(table->rectForRowAtIndexPath(IndexPath(0, 0)).height(), 95.0);
        auto *chosen = qobject_cast<AddressCell *>(rowCell(table, IndexPath(0, 0)));
        QVERIFY(chosen);
        QCOMPARE(chosen->model().ID(), QStringLiteral("a7"));
        // A new address leaves the amount to pay and the chosen red packet untouched.
        QCOMPARE(priceRow(screen, 4), QStringLiteral("实付款=￥105.00"));
        QCOMPARE(screen->selectedBounsModel()->ID(), QStringLiteral("r1"));
        QVERIFY(pay(screen));
        QCOMPARE(m_server.lastRequest(kNewAdd).query.value("addressid"), QStringLiteral("a7"));
    }

    // Which red packet is chosen for the member, and what the price list and the order show.
    void redPacketChosenForTheMember_data()
    {
        QTest::addColumn<QString>("packets");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("isdiscount");
        QTest::addColumn<QString>("chosen");  // red packet id, empty for none
        QTest::addColumn<QString>("packetRow");
        QTest::addColumn<QString>("total");
        QTest::newRow("none usable") << "[{'id':'r0','status':0,'amount':'5','minamount':'0'}]" << "110.00" << "0" << ""
                                     << "(hidden)" << "110.00";
        QTest::newRow("no red packet at all") << "null" << "110.00" << "0" << "" << "(hidden)" << "110.00";
        // r0's status "0" as text is not usable while r1's "1" as text is; r1's minimum of 1.5
        // counts as none, so r1 is chosen and 110.00 - 3.50 = 106.50.
        QTest::newRow("first usable in payload order")
            << "[{'id':'r0','status':'0','amount':'9','minamount':'0'},{'id':'r1','status':'1','amount':'3.5','minamount':'1.5'},"
               "{'id':'r2','status':1,'amount':'8','minamount':'0'}]"
            << "110.00" << "0" << "r1" << "-红包=￥3.50" << "106.50";
        // 110.00 - 200 is below zero, and the amount to pay stops at 0.00.
        QTest::newRow("larger than the balance") << "[{'id':'r1','status':1,'amount':'200','minamount':'0'}]" << "110.00"
                                                 << "0" << "r1" << "-红包=￥200.00" << "0.00";
        // r1 needs 199 but the order is 100.00; r2 needs 100 and is met exactly, so r2: 110.00 -
        // 10 = 100.00.
        QTest::newRow("minimum not reached: the next one")
            << "[{'id':'r1','status':1,'amount':'30','minamount':'199'},{'id':'r2','status':1,'amount':'10','minamount':'100'}]"
            << "110.00" << "0" << "r2" << "-红包=￥10.00" << "100.00";
        QTest::newRow("no minimum reached: none") << "[{'id':'r1','status':1,'amount':'30','minamount':'100.01'}]"
                                                  << "110.00" << "0" << "" << "-红包=￥0.00" << "110.00";
        QTest::newRow("discounted goods: none") << "[{'id':'r1','status':1,'amount':'5','minamount':'0'}]" << "110.00"
                                                << "1" << "" << "-红包=￥0.00" << "110.00";
        // A float would show 1234567.75 here.
        QTest::newRow("exact amounts") << "[{'id':'r1','status':1,'amount':'0.1','minamount':'0'}]" << "1234567.89" << "0"
                                       << "r1" << "-红包=￥0.10" << "1234567.79";
    }
    void redPacketChosenForTheMember()
    {
        QFETCH(QString, packets);
        QFETCH(QString, balance);
        QFETCH(QString, isdiscount);
        QFETCH(QString, chosen);
        QFETCH(QString, packetRow);
        QFETCH(QString, total);
        QJsonObject msg = payload();
        // The text "null" stands for a JSON null in the payload rather than being read as JSON
        // text.
        msg.insert("redpacket", packets == "null" ? QJsonValue() : json(packets));
        msg.insert("balance", balance);
        // One parcel of one 100.00 line whose discount flag comes from the row, replacing the two
        // parcels of the payload.
        msg.insert("packageList", parcels({{goodsLine("s1", "1", "100.00", isdiscount)}}));
        InvoiceViewController *screen = open(msg);
        QCOMPARE(screen->selectedBounsModel() ? screen->selectedBounsModel()->ID() : QString(), chosen);
        QCOMPARE(priceRow(screen, 3), packetRow);
        QCOMPARE(priceRow(screen, 4), QStringLiteral("实付款=￥") + total);
        QCOMPARE(plain(screen->priceLabel()), QStringLiteral("总计：") + total);
        QCOMPARE(screen->tableView()->rectForRowAtIndexPath(IndexPath(screen->priceSection(), 3)).height(),
                 packetRow == "(hidden)" ? 0.0 : 24.0);

        QVERIFY(pay(screen));
        const RecordedRequest sent = m_server.lastRequest(kNewAdd);
        // Without a chosen packet neither key is sent at all, rather than sent empty.
        QCOMPARE(sent.query.contains("rporderid"), !chosen.isEmpty());
        QCOMPARE(sent.query.contains("redpacket"), !chosen.isEmpty());
        if (!chosen.isEmpty())
            QCOMPARE(sent.query.value("rporderid"), chosen);
    }

    // The member opens the chooser from the price list, drops the red packet, then takes another.
    void choosingARedPacketChangesTheAmountToPay()
    {
        QJsonObject msg = payload();
        // All three are usable for a 100.00 order, r2 needing 50 and r3's 1.5 counting as no
        // minimum, so the chooser offers three rows and a "no red packet" row.
        msg.insert("redpacket", json("[{'id':'r1','status':1,'amount':'5','minamount':'0'},"
                                     "{'id':'r2','status':1,'amount':'12.34','minamount':'50'},"
                                     "{'id':'r3','status':1,'amount':'1','minamount':'1.5'}]"));
        InvoiceViewController *screen = open(msg);
        TableView *table = screen->tableView();
        // The chooser does not exist until the red-packet row is first tapped.
        QVERIFY(!screen->invoiceRedPacketView());
        // A parcel row opens nothing.
        tap(table, IndexPath(1, 1));
        QVERIFY(!screen->invoiceRedPacketView());

        // Row 3 of the price list is the red-packet row.
        tap(table, IndexPath(screen->priceSection(), 3));
        InvoiceRedPacketView *chooser = screen->invoiceRedPacketView();
        QVERIFY(chooser);
        QVERIFY(chooser->isVisible());
        // The chooser dims the table and the bar below it; its panel rises over the table alone.
        QWidget *bar = screen->payButton()->parentWidget();
        // The chooser covers the table and the pay bar; the panel's y is the table height plus
        // restBelow less rise, so the panel sits inside the table's area.
        QCOMPARE(chooser->geometry(), table->geometry().united(bar->geometry()));
        QCOMPARE(chooser->bgView()->y(), table->height() + int(InvoiceRedPacketView::restBelow - InvoiceRedPacketView::rise));
        QCOMPARE(chooser->tableView()->numberOfRowsInSection(0), 4);
        auto *marked = qobject_cast<InvoiceRedPacketTableCell *>(rowCell(chooser->tableView(), IndexPath(0, 0)));
        // r1, chosen for the member on opening, is the marked row.
        QVERIFY(marked && marked->isMarked());
        // While it is up the pay button lies under its backdrop, which takes the tap there.
        QWidget *window = screen->view()->window();
        // Whatever widget lies at the pay button's centre in the window is the chooser's backdrop,
        // not the button.
        QCOMPARE(window->childAt(screen->payButton()->mapTo(window, screen->payButton()->rect().center())),
                 chooser->backgroundView());

        tap(chooser->tableView(), IndexPath(0, 3)); // "不使用红包"
        QVERIFY(!chooser->isVisible());
        QVERIFY(!screen->selectedBounsModel());
        // With no packet the row shows 0.00 and the total is the full balance of 110.00.
        QCOMPARE(priceRow(screen, 3), QStringLiteral("-红包=￥0.00"));
        QCOMPARE(plain(screen->priceLabel()), QStringLiteral("总计：110.00"));
        QVERIFY(pay(screen));
        QVERIFY(!m_server.lastRequest(kNewAdd).query.contains("rporderid"));
        QVERIFY(!m_server.lastRequest(kNewAdd).query.contains("redpacket"));
        // Pays placed an order and pushed the cashier screen; popping returns to the confirmation
        // to choose again.
        m_screens.pop();

        // The same chooser again, from the amount row; now the last row is the marked one.
        tap(table, IndexPath(screen->priceSection(), 4));
        QCOMPARE(screen->invoiceRedPacketView(), chooser);
        auto *none = qobject_cast<InvoiceRedPacketTableCell *>(rowCell(chooser->tableView(), IndexPath(0, 3)));
        QVERIFY(none && none->isMarked());
        tap(chooser->tableView(), IndexPath(0, 1));
        QCOMPARE(screen->selectedBounsModel()->ID(), QStringLiteral("r2"));
        QCOMPARE(priceRow(screen, 3), QStringLiteral("-红包=￥12.34"));
        // 110.00 - 12.34 = 97.66, exact to the cent.
        QCOMPARE(priceRow(screen, 4), QStringLiteral("实付款=￥97.66"));
        QCOMPARE(plain(screen->priceLabel()), QStringLiteral("总计：97.66"));
        // The second order answer in this test.
        QVERIFY(pay(screen, 2));
        QCOMPARE(m_server.lastRequest(kNewAdd).query.value("rporderid"), QStringLiteral("r2"));
        QCOMPARE(m_server.lastRequest(kNewAdd).query.value("redpacket"), QStringLiteral("12.34"));
    }

    void discountedOrderShowsWhyNoRedPacket()
    {
        QJsonObject msg = payload();
        // Only the second parcel is discounted, yet the whole order counts as discounted and gets
        // no packet.
        msg.insert("packageList", parcels({{goodsLine("s1", "1", "60")}, {goodsLine("s2", "1", "40", "1")}}));
        InvoiceViewController *screen = open(msg);
        QVERIFY(screen->isDiscount());
        QVERIFY(!screen->selectedBounsModel());
        // Row 2 of the price list, the freight row, opens the chooser here.
        tap(screen->tableView(), IndexPath(screen->priceSection(), 2));
        InvoiceRedPacketView *chooser = screen->invoiceRedPacketView();
        QVERIFY(chooser && chooser->isVisible());
        QVERIFY(chooser->tableView()->isHidden());
        QCOMPARE(chooser->noRedPacket()->text(), QStringLiteral("已参与折扣活动不能再使用红包"));
        // Even a packet handed back is not applied to goods of a discount activity.
        screen->selectedRedPacket(screen->redPacketArray().first());
        QVERIFY(!screen->selectedBounsModel());
        QCOMPARE(plain(screen->priceLabel()), QStringLiteral("总计：110.00"));
    }

    // The order request went out and no usable answer came back: the order may exist, so the
    // member is told so and led to the unpaid orders; the pay button does not come back, and an
    // answer that arrives late changes nothing.
    void lostOrderLeadsToTheUnpaidOrders_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<int>("timeoutMs"); // 0: the usual time-out
        // A successful answer; the first row only delays it past a shortened time-out.
        const FakeReply placed = FakeReply::envelope(json("{'balance':'105','gettime':1800,'invoiceid':'INV1'}"));
        // A 150 ms time-out against a 1000 ms delay: the request times out and the answer arrives
        // after it.
        QTest::newRow("timed out, answered late") << FakeReply(placed).withDelay(1000) << 150;
        QTest::newRow("connection dropped") << FakeReply::dropped() << 0;
        QTest::newRow("connection dropped after a while") << FakeReply::dropped(100) << 0;
        // From here on the server does answer, but in a way that cannot be read as a placed order:
        // an HTTP 500, HTML, no status, a placed order without its id, payload or amount, an
        // unreadable amount, or a numeric status.
        QTest::newRow("server error") << FakeReply::json(QJsonObject{}, 500) << 0;
        QTest::newRow("not JSON") << FakeReply::text("<html>", "text/html") << 0;
        QTest::newRow("JSON without a status") << FakeReply::json(json("{'msg':'INV1'}")) << 0;
        QTest::newRow("placed without an order id") << FakeReply::envelope(json("{'balance':'1','gettime':10}")) << 0;
        QTest::newRow("placed, payload not an object") << FakeReply::envelope("INV-1") << 0;
        QTest::newRow("placed without an amount") << FakeReply::envelope(json("{'gettime':10,'invoiceid':'INV1'}")) << 0;
        QTest::newRow("placed, amount unreadable") << FakeReply::envelope(json("{'balance':'1元','gettime':10,'invoiceid':'INV1'}")) << 0;
        QTest::newRow("status a number") << FakeReply::json(json("{'status':1,'msg':{'balance':'1','gettime':10,'invoiceid':'INV1'}}")) << 0;
    }
    void lostOrderLeadsToTheUnpaidOrders()
    {
        QFETCH(FakeReply, reply);
        QFETCH(int, timeoutMs);
        // 0 keeps the usual time-out; cleanup restores it either way.
        if (timeoutMs > 0)
            NetWorking::defaultNetWorking().setTimeoutMs(timeoutMs);
        // A QPointer because the confirmation is destroyed at the end, which the last check
        // proves.
        QPointer<InvoiceViewController> screen = open(payload());
        m_server.setReply(kNewAdd, reply);
        QTest::mouseClick(screen->payButton(), Qt::LeftButton);
        ZOV_TRY_VERIFY(screen->isOrderLost());
        QCOMPARE(AlertView::visibleAlerts().size(), 1);
        AlertView *alert = AlertView::visibleAlerts().first();
        QCOMPARE(alert->message(), QStringLiteral("网络异常，订单可能已提交，请到待付款订单中查看"));
        QCOMPARE(alert->numberOfButtons(), 1);
        QCOMPARE(alert->buttonTitleAtIndex(0), QStringLiteral("查看待付款订单"));
        // Lost: no busy indicator, a disabled pay button and no toast; the alert alone speaks to
        // the member.
        QVERIFY(!screen->HUD()->isShowing());
        QVERIFY(!screen->payButton()->isEnabled());
        QVERIFY(TestSupport::toastText(screen).isEmpty());

        // The late answer (or the dropped one) is out; nothing follows it, and no second order goes.
        QVERIFY(m_server.waitForAnswer(kNewAdd));
        // Pay is asked for directly, around the disabled button; it must send nothing.
        screen->goPay();
        // Lets any request that would follow reach the server before counting.
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount(kNewAdd), 1);
        QCOMPARE(m_screens.nav()->topViewController(), screen.data());
        QCOMPARE(AlertView::visibleAlerts().size(), 1);

        // The unpaid orders take the confirmation's place; Back from there goes to the opener.
        alert->buttonAtIndex(0)->click();
        m_screens.nav()->finishTransition();
        PendingScreen *orders = topPending();
        QVERIFY(orders);
        QCOMPARE(orders->screenName(), ScreenRoutes::Order);
        QCOMPARE(orders->inputs().value("selectIndex").toInt(), 2);
        QCOMPARE(orders->inputs().value("backMark").toBool(), true);
        // The confirmation is taken off the stack, so Back from the orders returns to the opener.
        QCOMPARE(m_screens.nav()->viewControllers(), (QList<ViewController *>{m_screens.root(), orders}));
        // Lets the removed confirmation be deleted, so the QPointer reads null.
        TestSupport::settle();
        QVERIFY(!screen);
    }

    // The one rule for the red packets an order may use: the chooser offers exactly those, the
    // first is chosen for the member, and a packet handed back that the order may not use counts
    // nothing and is not sent.
    void redPacketsTheOrderMayUse_data()
    {
        // goods is used both as the payload's price and as the one line's price.
        QTest::addColumn<QString>("goods");   // "price" of the order: the minimum is measured on it
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("isdiscount");
        QTest::addColumn<QString>("packets");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("total");   // with the first offered packet
        QTest::addColumn<QString>("note");    // the chooser's note when it offers none
        const QString empty = QStringLiteral("没有此订单可使用的红包");
        // The 20.00 order never reaches the 299 minimum: nothing offered and 20.00 to pay.
        QTest::newRow("a ￥20 order and a ￥30 packet from ￥299")
            << "20.00" << "20.00" << "0" << "[{'id':'74','status':1,'amount':'30','minamount':'299'}]" << QStringList()
            << "20.00" << empty;
        QTest::newRow("below the minimum") << "100.00" << "110.00" << "0"
                                           << "[{'id':'r1','status':1,'amount':'10','minamount':'100.01'}]"
                                           << QStringList() << "110.00" << empty;
        // 100.00 meets a minimum of 100 exactly; 110.00 - 10 = 100.00.
        QTest::newRow("at the minimum") << "100.00" << "110.00" << "0"
                                        << "[{'id':'r1','status':1,'amount':'10','minamount':'100'}]"
                                        << QStringList{"r1"} << "100.00" << "";
        // A minimum sent as a JSON number is read too.
        QTest::newRow("above the minimum") << "100.00" << "110.00" << "0"
                                           << "[{'id':'r1','status':1,'amount':'10','minamount':99.99}]"
                                           << QStringList{"r1"} << "100.00" << "";
        // r1 misses its 299 minimum, r3 has status 0, and r4 with a text status and no minimum
        // counts, so r2 and r4 are offered in that order; with r2, 110.00 - 10 = 100.00.
        QTest::newRow("only those reached, in payload order")
            << "100.00" << "110.00" << "0"
            << "[{'id':'r1','status':1,'amount':'30','minamount':'299'},{'id':'r2','status':1,'amount':'10','minamount':'50'},"
               "{'id':'r3','status':0,'amount':'50','minamount':'0'},{'id':'r4','status':'1','amount':'5'}]"
            << QStringList{"r2", "r4"} << "100.00" << "";
        QTest::newRow("discounted order") << "100.00" << "110.00" << "1"
                                          << "[{'id':'r1','status':1,'amount':'10','minamount':'0'}]" << QStringList()
                                          << "110.00" << QStringLiteral("已参与折扣活动不能再使用红包");
        // 25.00 - 30 is below zero and stops at 0.00; 1.5 again counts as no minimum.
        QTest::newRow("larger than the order, no minimum")
            << "20.00" << "25.00" << "0" << "[{'id':'r1','status':1,'amount':'30','minamount':'1.5'}]"
            << QStringList{"r1"} << "0.00" << "";
        QTest::newRow("larger than the order, minimum reached")
            << "20.00" << "25.00" << "0" << "[{'id':'r1','status':1,'amount':'30','minamount':'20'}]"
            << QStringList{"r1"} << "0.00" << "";
        // A packet whose minimum or amount cannot be read is never offered.
        QTest::newRow("unreadable minimum or amount")
            << "100.00" << "110.00" << "0"
            << "[{'id':'r1','status':1,'amount':'10','minamount':'50元'},{'id':'r2','status':1,'amount':'abc','minamount':'0'}]"
            << QStringList() << "110.00" << empty;
    }
    void redPacketsTheOrderMayUse()
    {
        QFETCH(QString, goods);
        QFETCH(QString, balance);
        QFETCH(QString, isdiscount);
        QFETCH(QString, packets);
        QFETCH(QStringList, offered);
        QFETCH(QString, total);
        QFETCH(QString, note);
        QJsonObject msg = payload();
        msg.insert("price", goods);
        msg.insert("balance", balance);
        msg.insert("packageList", parcels({{goodsLine("s1", "1", goods, isdiscount)}}));
        msg.insert("redpacket", json(packets));
        InvoiceViewController *screen = open(msg);
        // The offered list keeps payload order, and the first offered packet is the one chosen for
        // the member.
        QCOMPARE(idsOf(screen->offeredRedPacketArray()), offered);
        QCOMPARE(screen->selectedBounsModel() ? screen->selectedBounsModel()->ID() : QString(),
                 offered.isEmpty() ? QString() : offered.first());
        QCOMPARE(plain(screen->priceLabel()), QStringLiteral("总计：") + total);
        QCOMPARE(priceRow(screen, 4), QStringLiteral("实付款=￥") + total);

        // The chooser lists the offered packets and "不使用红包", or says why there are none.
        tap(screen->tableView(), IndexPath(screen->priceSection(), InvoiceViewController::RedPacketRow));
        InvoiceRedPacketView *chooser = screen->invoiceRedPacketView();
        QVERIFY(chooser && chooser->isVisible());
        QCOMPARE(idsOf(chooser->redPacketArray()), offered);
        // The offered packets plus the "no red packet" row, or no rows when none are offered.
        QCOMPARE(chooser->tableView()->numberOfRowsInSection(0), offered.isEmpty() ? 0 : int(offered.size()) + 1);
        if (offered.isEmpty()) {
            QVERIFY(chooser->tableView()->isHidden());
            QCOMPARE(chooser->noRedPacket()->text(), note);
        }
        // Closed before the hand-backs so each one is applied with the chooser down.
        chooser->hideRedPacketView();

        // A hand-back of any packet of the payload counts only when the order may use it.
        const Money balanceAmount = *Money::fromString(balance);
        for (const BonusModel &packet : screen->model().redpacket()) {
            screen->selectedRedPacket(packet);
            const bool counts = offered.contains(packet.ID());
            QCOMPARE(screen->selectedBounsModel().has_value(), counts);
            Money expected = balanceAmount;
            if (counts)
                expected -= *packet.amount();
            if (expected < Money::zero())
                expected = Money::zero();
            QCOMPARE(plain(screen->priceLabel()), QStringLiteral("总计：") + expected.format(2));
        }
        QVERIFY(pay(screen));
        const RecordedRequest sent = m_server.lastRequest(kNewAdd);
        const QString last = screen->model().redpacket().last().ID();
        // After the loop the last packet of the payload is the choice at pay time, and it is sent
        // only when offered; for "only those reached", r4 goes out, while for "unreadable minimum
        // or amount", r2 does not and value() yields an empty string.
        QCOMPARE(sent.query.value("rporderid"), offered.contains(last) ? last : QString());
        QCOMPARE(sent.query.contains("redpacket"), offered.contains(last));
    }

    // A confirmation whose goods, address block, red packets or totals are of the wrong type, or
    // whose amounts cannot be read, is a failure: the opener says "网络或数据错误！" and no
    // confirmation opens. So is one without a parcel (none at all, or an empty list): the member
    // would pay for an order without seeing it. An address, red packets or amounts left out
    // (missing or null) are an order without an address, without red packets, or 0.
    void unpayableConfirmationDoesNotOpen_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("opens");
        const QJsonValue missing(QJsonValue::Undefined);
        // Amounts may come as text or as numbers, and a count may come as a number.
        QTest::newRow("as sent") << "price" << QJsonValue("100.00") << true;
        QTest::newRow("totals as numbers") << "balance" << QJsonValue(110.5) << true;
        QTest::newRow("count as a number") << "line.num" << QJsonValue(2) << true;
        QTest::newRow("no address yet (null)") << "addressinfo" << QJsonValue() << true;
        QTest::newRow("no address yet (missing)") << "addressinfo" << missing << true;

        QTest::newRow("msg a text") << "msg" << QJsonValue("不是对象") << false;
        QTest::newRow("msg a list") << "msg" << json("[1,2]") << false;
        QTest::newRow("msg null") << "msg" << QJsonValue() << false;
        // The package list must be a non-empty list of non-empty lists of line objects; every
        // other shape refuses the confirmation.
        QTest::newRow("no goods (missing)") << "packageList" << missing << false;
        QTest::newRow("no goods (null)") << "packageList" << QJsonValue() << false;
        QTest::newRow("goods a text") << "packageList" << QJsonValue("x") << false;
        QTest::newRow("goods an object") << "packageList" << QJsonValue(QJsonObject{}) << false;
        QTest::newRow("no parcel") << "packageList" << json("[]") << false;
        QTest::newRow("an empty parcel") << "packageList" << json("[[]]") << false;
        QTest::newRow("a parcel that is a text") << "packageList" << json("['x']") << false;
        QTest::newRow("a line that is null") << "packageList" << json("[[null]]") << false;
        QTest::newRow("a line without its goods") << "line.sku" << missing << false;
        QTest::newRow("a line whose goods are a text") << "line.sku" << QJsonValue("s1") << false;
        QTest::newRow("a line price abc") << "line.price" << QJsonValue("abc") << false;
        QTest::newRow("a line price 59.9元") << "line.price" << QJsonValue("59.9元") << false;
        QTest::newRow("a line price true") << "line.price" << QJsonValue(true) << false;
        // A count must be a readable whole number within range; 0, 2.5 and a count missing all
        // refuse it.
        QTest::newRow("a count of 0") << "line.num" << QJsonValue("0") << false;
        QTest::newRow("a count abc") << "line.num" << QJsonValue("abc") << false;
        QTest::newRow("a count 2.5") << "line.num" << QJsonValue("2.5") << false;
        QTest::newRow("a count 99999999999") << "line.num" << QJsonValue("99999999999") << false;
        QTest::newRow("a count missing") << "line.num" << missing << false;
        QTest::newRow("address a text") << "addressinfo" << QJsonValue("长安街1号") << false;
        QTest::newRow("address a list") << "addressinfo" << json("[]") << false;
        QTest::newRow("address true") << "addressinfo" << QJsonValue(true) << false;
        // Left-out amounts, including a line's missing price, open the screen and read as 0.
        QTest::newRow("goods amount missing") << "price" << missing << true;
        QTest::newRow("goods amount null") << "price" << QJsonValue() << true;
        QTest::newRow("freight missing") << "freight" << missing << true;
        QTest::newRow("balance null") << "balance" << QJsonValue() << true;
        QTest::newRow("a line price missing") << "line.price" << missing << true;
        QTest::newRow("red packets missing") << "redpacket" << missing << true;
        QTest::newRow("red packets null") << "redpacket" << QJsonValue() << true;
        QTest::newRow("red packets a text") << "redpacket" << QJsonValue("r1") << false;
        QTest::newRow("red packets an object") << "redpacket" << QJsonValue(packet("r1", 1, "5", "0")) << false;
        QTest::newRow("goods amount 59.9元") << "price" << QJsonValue("59.9元") << false;
        QTest::newRow("freight abc") << "freight" << QJsonValue("abc") << false;
        QTest::newRow("freight 1e308") << "freight" << QJsonValue("1e308") << false;
        QTest::newRow("freight an object") << "freight" << QJsonValue(QJsonObject{}) << false;
        QTest::newRow("balance abc") << "balance" << QJsonValue("abc") << false;
        QTest::newRow("balance true") << "balance" << QJsonValue(true) << false;
        QTest::newRow("balance the number 1e308") << "balance" << QJsonValue(1e308) << false;
        QTest::newRow("balance empty") << "balance" << QJsonValue("") << false;
    }
    void unpayableConfirmationDoesNotOpen()
    {
        QFETCH(QString, part);
        QFETCH(QJsonValue, value);
        QFETCH(bool, opens);
        const QJsonValue msg = withPart(part, value);
        // The same rule decides both isPayable and whether confirmationScreen makes a screen.
        QCOMPARE(InvoiceConfirmation::isPayable(msg), opens);
        m_screens.open();
        ViewController *screen = InvoiceConfirmation::confirmationScreen(msg, {"key1", "s1,s2", "", ""}, m_screens.root());
        if (!opens) {
            QVERIFY(!screen);
            // When nothing opens, the opener shows the failure toast.
            QCOMPARE(TestSupport::toastText(m_screens.root()), kFailure);
            return;
        }
        auto *invoice = qobject_cast<InvoiceViewController *>(screen);
        QVERIFY(invoice);
        m_screens.push(invoice);
        // An opened confirmation can be paid, and the opener shows no toast.
        QVERIFY(invoice->isPayable());
        QVERIFY(invoice->payButton()->isEnabled());
        QVERIFY(TestSupport::toastText(m_screens.root()).isEmpty());
    }

    // The goods page and the flash-sale screen hear of such a confirmation as a failure, never as
    // a payload.
    void unpayableReplyIsAFailure_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("payload");
        QTest::newRow("an order") << "price" << QJsonValue("100.00") << true;
        QTest::newRow("msg not an object") << "msg" << QJsonValue("不是对象") << false;
        QTest::newRow("goods null") << "packageList" << QJsonValue() << false;
        QTest::newRow("no parcel") << "packageList" << json("[]") << false;
        QTest::newRow("goods a text") << "packageList" << QJsonValue("x") << false;
        QTest::newRow("balance abc") << "balance" << QJsonValue("abc") << false;
    }
    void unpayableReplyIsAFailure()
    {
        QFETCH(QString, part);
        QFETCH(QJsonValue, value);
        QFETCH(bool, payload);
        // The confirmation request now answers with the changed payload.
        m_server.setJson("/member/invoice/newconfirm", withPart(part, value));
        m_screens.open();
        int payloads = 0;
        int failures = 0;
        // A goods-page style request, with purchase and number both "1", asking for failures as a
        // toast.
        InvoiceConfirmation::send(
            m_screens.root(), {"key1", "s1", "1", "1"}, InvoiceConfirmation::TextStyle::Toast,
            [&payloads](const QJsonValue &) { ++payloads; }, [&failures] { ++failures; });
        QVERIFY(m_server.waitForAnswer("/member/invoice/newconfirm"));
        // Exactly one of the two callbacks runs, either payloads or failures, never both.
        ZOV_TRY_COMPARE(payloads + failures, 1);
        QCOMPARE(payloads, payload ? 1 : 0);
        // The busy indicator is gone either way.
        QVERIFY(!m_screens.root()->HUD()->isShowing());
    }

    // Set up with amounts it cannot read, the confirmation shows no amount and takes no order.
    void unreadableAmountsOfferNoPayment_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QJsonValue>("value");
        // The enumerated price row that must read "--" as well as the amount to pay.
        QTest::addColumn<int>("row"); // the price row that cannot be shown
        QTest::newRow("freight abc") << "freight" << QJsonValue("abc") << int(InvoiceViewController::FreightRow);
        QTest::newRow("goods amount 59.9元") << "price" << QJsonValue("59.9元") << int(InvoiceViewController::GoodsAmountRow);
        QTest::newRow("balance abc") << "balance" << QJsonValue("abc") << int(InvoiceViewController::PayableRow);
    }
    void unreadableAmountsOfferNoPayment()
    {
        QFETCH(QString, part);
        QFETCH(QJsonValue, value);
        QFETCH(int, row);
        // These payloads cannot pass confirmationScreen, so the screen is built from the model
        // directly.
        InvoiceViewController *screen = openWithModel(withPart(part, value).toObject());
        QVERIFY(!screen->isPayable());
        QVERIFY(!screen->payButton()->isEnabled());
        QCOMPARE(plain(screen->priceLabel()), QStringLiteral("总计：--"));
        // No order price exists, so the total and the amount to pay both read "--".
        QVERIFY(!screen->orderPrice());
        QCOMPARE(priceRow(screen, InvoiceViewController::PayableRow), QStringLiteral("实付款=--"));
        if (row > 0)
            QVERIFY(priceRow(screen, row).endsWith("=--"));
        // Asking to pay anyway only shows the failure toast.
        screen->goPay();
        QCOMPARE(TestSupport::toastText(screen), kFailure);
        // A new choice in the chooser does not bring the button back.
        screen->selectedRedPacket(std::nullopt);
        QVERIFY(!screen->payButton()->isEnabled());
        // Lets any stray request reach the server before counting zero.
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount(kNewAdd), 0);
    }

    // What the payload leaves out (missing or null) reads as that payload says: no red packet,
    // amounts of 0; such an order is shown and may be placed. (Without parcels it is no order to
    // show: unpayableConfirmationDoesNotOpen.)
    void leftOutPartsReadAsNothing_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<int>("sections");
        // A price row as "row:title=value", or the total label's text when it starts with "总计".
        QTest::addColumn<QString>("shown"); // price row "title=value", or the total
        const QJsonValue missing(QJsonValue::Undefined);
        // A missing goods amount shows row 1 as 0.00, while the other amounts stay as the payload
        // gave them.
        QTest::newRow("goods amount missing") << "price" << missing << 4 << "1:商品金额=￥0.00";
        QTest::newRow("freight null") << "freight" << QJsonValue() << 4 << "2:+运费=￥0.00";
        QTest::newRow("balance missing") << "balance" << missing << 4 << "总计：0.00";
        QTest::newRow("balance null") << "balance" << QJsonValue() << 4 << "4:实付款=￥0.00";
        // With no red packets nothing is taken off, so the total is the full 110.00.
        QTest::newRow("red packets null") << "redpacket" << QJsonValue() << 4 << "总计：110.00";
    }
    void leftOutPartsReadAsNothing()
    {
        QFETCH(QString, part);
        QFETCH(QJsonValue, value);
        QFETCH(int, sections);
        QFETCH(QString, shown);
        InvoiceViewController *screen = open(withPart(part, value).toObject());
        QVERIFY(screen);
        QVERIFY(screen->isPayable());
        QCOMPARE(screen->tableView()->numberOfSections(), sections);
        if (shown.startsWith("总计"))
            QCOMPARE(plain(screen->priceLabel()), shown);
        else
            QCOMPARE(priceRow(screen, shown.section(':', 0, 0).toInt()), shown.section(':', 1));
        // Such an order is placed like any other and opens the cashier screen.
        QVERIFY(pay(screen));
        m_screens.nav()->finishTransition();
        QVERIFY(topPending());
    }

    void customsNote_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<qreal>("height");
        // Only 1, as text or as a number, shows the 150-point footer with the customs note; "0",
        // "2" or no value leave a bare 10-point footer.
        QTest::newRow("\"1\"") << QJsonValue("1") << 150.0;
        QTest::newRow("1 as a number") << QJsonValue(1) << 150.0;
        QTest::newRow("\"0\"") << QJsonValue("0") << 10.0;
        QTest::newRow("\"2\"") << QJsonValue("2") << 10.0;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << 10.0;
    }
    void customsNote()
    {
        QFETCH(QJsonValue, value);
        QFETCH(qreal, height);
        QJsonObject msg = payload();
        // Removed first and inserted back unless undefined, so the missing row has no key at all.
        msg.remove("userinfocheckswitch");
        if (!value.isUndefined())
            msg.insert("userinfocheckswitch", value);
        InvoiceViewController *screen = open(msg);
        QWidget *footer = screen->tableView()->tableFooterView();
        QVERIFY(footer);
        QCOMPARE(qreal(footer->height()), height);
        auto *note = footer->findChild<QLabel *>("customsText");
        QCOMPARE(note != nullptr, height == 150.0);
        if (note)
            QCOMPARE(plain(note), QStringLiteral("据海关要求，跨境订单必须保证 收货人 与 身份证号 与 支付人 三者一致，"
                                                 "为了您正常下单，请保持三者的一致性"));
    }

    // A placed order opens the cashier with what the server answered.
    void placedOrderOpensTheCashier()
    {
        InvoiceViewController *screen = open(payload());
        // The answer is changed after opening; only the order request reads it.
        m_server.setJson(kNewAdd, json("{'balance':'88.50','gettime':1799,'invoiceid':'INV-42'}"));
        QVERIFY(pay(screen));
        m_screens.nav()->finishTransition();
        PendingScreen *cashier = topPending();
        QVERIFY(cashier);
        QCOMPARE(cashier->screenName(), ScreenRoutes::Cashier);
        // The cashier gets the amount as answered, "88.50", the 1799 seconds and the order id,
        // with backMark set.
        QCOMPARE(cashier->inputs().value("orderPrice").toString(), QStringLiteral("88.50"));
        QCOMPARE(cashier->inputs().value("remainingTime").toInt(), 1799);
        QCOMPARE(cashier->inputs().value("orderID").toString(), QStringLiteral("INV-42"));
        QCOMPARE(cashier->inputs().value("backMark").toBool(), true);
        QVERIFY(!screen->HUD()->isShowing());
    }

    // The time left goes to the cashier as the server wrote it: a missing or unreadable time is
    // not a time of zero, which would open the cashier on an expired order. The order exists, so
    // the cashier opens all the same.
    void placedOrderHandsOnItsTimeAsWritten_data()
    {
        QTest::addColumn<QString>("placed");
        // Missing, null, unreadable and object times must reach the cashier as no time, while 0
        // and the text "600" are times.
        QTest::addColumn<int>("seconds"); // -1: the cashier does not know the time
        QTest::newRow("number") << "{'balance':'1','gettime':1799,'invoiceid':'I'}" << 1799;
        QTest::newRow("text") << "{'balance':'1','gettime':'600','invoiceid':'I'}" << 600;
        QTest::newRow("zero") << "{'balance':'1','gettime':0,'invoiceid':'I'}" << 0;
        QTest::newRow("missing") << "{'balance':'1','invoiceid':'I'}" << -1;
        QTest::newRow("null") << "{'balance':'1','gettime':null,'invoiceid':'I'}" << -1;
        QTest::newRow("unreadable") << "{'balance':'1','gettime':'abc','invoiceid':'I'}" << -1;
        QTest::newRow("an object") << "{'balance':'1','gettime':{'s':1},'invoiceid':'I'}" << -1;
    }
    void placedOrderHandsOnItsTimeAsWritten()
    {
        QFETCH(QString, placed);
        QFETCH(int, seconds);
        InvoiceViewController *screen = open(payload());
        m_server.setJson(kNewAdd, json(placed));
        QVERIFY(pay(screen));
        m_screens.nav()->finishTransition();
        PendingScreen *cashier = topPending();
        QVERIFY(cashier);
        // Read back the way the cashier reads it; no time becomes -1 for the comparison.
        const std::optional<double> time = CashierViewController::readRemainingTime(cashier->inputs().value("remainingTime"));
        QCOMPARE(time.value_or(-1), double(seconds));
        // The order exists, so nothing is treated as lost.
        QVERIFY(AlertView::visibleAlerts().isEmpty());
        QVERIFY(!screen->isOrderLost());
    }

    // The server refused the order: the member learns why, the screen stays and may try again.
    void orderNotPlaced_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("toast");
        // A non-blank text in an error answer is shown as it is; anything else shows the failure
        // toast.
        QTest::newRow("refused with a text") << FakeReply::envelope("库存不足", "error") << "库存不足";
        QTest::newRow("refused without a text") << FakeReply::envelope(QJsonValue(), "error") << "网络或数据错误！";
        QTest::newRow("refused with blanks") << FakeReply::envelope(QStringLiteral("  "), "error") << "网络或数据错误！";
        // A bare number is no reason a member can read.
        QTest::newRow("refused with a code") << FakeReply::envelope(7, "error") << "网络或数据错误！";
        QTest::newRow("refused with a 500") << FakeReply::envelope(500, "error") << "网络或数据错误！";
        QTest::newRow("refused with a list") << FakeReply::envelope(QJsonArray{"库存不足"}, "error") << "网络或数据错误！";
    }
    void orderNotPlaced()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, toast);
        InvoiceViewController *screen = open(payload());
        m_server.setReply(kNewAdd, reply);
        QVERIFY(pay(screen));
        ZOV_TRY_COMPARE(TestSupport::toastText(screen), toast);
        // A refusal keeps the member on the confirmation, with the busy indicator gone and paying
        // possible again.
        QCOMPARE(m_screens.nav()->topViewController(), screen);
        QVERIFY(!screen->HUD()->isShowing());
        QVERIFY(screen->payButton()->isEnabled());

        // The same successful answer as init, so the second try places the order.
        m_server.setJson(kNewAdd, QJsonObject{{"balance", "105.00"}, {"gettime", "1800"}, {"invoiceid", "INV9"}});
        // 2: the second answer to the order request in this test.
        QVERIFY(pay(screen, 2));
        m_screens.nav()->finishTransition();
        QVERIFY(topPending());
    }

    void nothingSentWithoutNetworkOrAddress_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("withAddress");
        QTest::addColumn<QString>("toast");
        // The offline row keeps its address and the no-address row stays online, so each row tests
        // one cause.
        QTest::newRow("offline") << false << true << "当前网络不可用，请检测网络设置";
        QTest::newRow("no address") << true << false << "请先添加收货地址";
    }
    void nothingSentWithoutNetworkOrAddress()
    {
        QFETCH(bool, online);
        QFETCH(bool, withAddress);
        QFETCH(QString, toast);
        QJsonObject msg = payload();
        if (!withAddress)
            msg.remove("addressinfo");
        InvoiceViewController *screen = open(msg);
        // Going offline only after opening lets the screen open normally and leaves paying as the
        // only thing refused.
        if (!online)
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        QTest::mouseClick(screen->payButton(), Qt::LeftButton);
        QCOMPARE(TestSupport::toastText(screen), toast);
        // Lets any request that was sent arrive before counting zero.
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount(kNewAdd), 0);
    }

    // One order for a double tap: the button does nothing while the request is out.
    void doubleTapPlacesOneOrder()
    {
        InvoiceViewController *screen = open(payload());
        // A 200 ms delay keeps the request out while the second tap and the direct goPay call
        // come.
        m_server.setReply(kNewAdd,
                          FakeReply::envelope(json("{'balance':'105','gettime':1800,'invoiceid':'INV1'}")).withDelay(200));
        QTest::mouseClick(screen->payButton(), Qt::LeftButton);
        // While placing, the button is disabled and the busy indicator shows.
        QVERIFY(screen->isPlacingOrder());
        QVERIFY(!screen->payButton()->isEnabled());
        QVERIFY(screen->HUD()->isShowing());
        screen->goPay();
        QTest::mouseClick(screen->payButton(), Qt::LeftButton);
        QVERIFY(m_server.waitForAnswer(kNewAdd));
        ZOV_TRY_VERIFY(!screen->isPlacingOrder());
        QVERIFY(TestSupport::roundTrip(m_server));
        // Only one order went out for the two taps and the direct call.
        QCOMPARE(m_server.requestCount(kNewAdd), 1);
        m_screens.nav()->finishTransition();
        // The single answer still leads to the cashier.
        QCOMPARE(topPending()->screenName(), ScreenRoutes::Cashier);
    }

    // A reply that arrives after the member has left the screen reaches nothing.
    void replyAfterLeaving()
    {
        InvoiceViewController *screen = open(payload());
        // A 100 ms delay keeps the answer back until after the member leaves.
        m_server.setReply(kNewAdd,
                          FakeReply::envelope(json("{'balance':'105','gettime':1800,'invoiceid':'INV1'}")).withDelay(100));
        QTest::mouseClick(screen->payButton(), Qt::LeftButton);
        // The request is surely out before the member leaves.
        QVERIFY(m_server.waitForRequest(kNewAdd));
        // Back stays available while the order is being placed.
        QVERIFY(m_screens.nav()->navigationBar()->backButton()->isVisible());
        m_screens.nav()->navigationBar()->backButton()->click();
        m_screens.nav()->finishTransition();
        TestSupport::settle();
        QCOMPARE(m_screens.nav()->topViewController(), m_screens.root());
        // Lets the delayed answer arrive; the stack must still hold only the root, with no cashier
        // pushed for it.
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_screens.nav()->viewControllers().size(), 1);
    }
};

ZOV_TEST_MAIN(TestInvoiceViewController)
#include "tst_InvoiceViewController.moc"
