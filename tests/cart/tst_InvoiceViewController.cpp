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
#include "cart/InvoiceViewController.h"
#include "core/InvoiceConfirmation.h"
#include "support/PendingScreen.h"
#include "core/ScreenRoutes.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ShadeView.h"

#include <QLabel>
#include <QPushButton>
#include <QTextDocument>

namespace {
using TestSupport::json;

const QString kNewAdd = QStringLiteral("/member/invoice/newadd");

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

QJsonObject address(const QString &id, const QString &detail = QStringLiteral("长安街1号"))
{
    return QJsonObject{{"id", id}, {"name", "李四"}, {"tel", "13800138000"}, {"idcard", "110101199001011234"},
                       {"fullname", "北京市东城区"}, {"detail", detail}};
}

QJsonObject packet(const QString &id, const QJsonValue &status, const QString &amount, const QString &minamount)
{
    return QJsonObject{{"id", id}, {"status", status}, {"amount", amount}, {"minamount", minamount}};
}

// Two parcels (two lines and one), goods 100.00, freight 10, balance 110, two red packets of
// which the first is usable, the default address, no customs note.
QJsonObject payload()
{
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

InvoiceViewController *made(const QJsonObject &msg, const InvoiceConfirmation::Request &request = {"key1", "s1,s2", "", ""},
                            ViewController *opener = nullptr)
{
    return qobject_cast<InvoiceViewController *>(InvoiceConfirmation::confirmationScreen(msg, request, opener));
}

QString plain(const QLabel *label)
{
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

// The visible cell of a row, scrolled to first as a person would.
TableViewCell *rowCell(TableView *table, const IndexPath &path)
{
    const QRectF rect = table->rectForRowAtIndexPath(path);
    if (!table->visibleContentRect().contains(rect))
        table->scrollRectToVisible(rect, false);
    return table->cellForRowAtIndexPath(path);
}

void tap(TableView *table, const IndexPath &path)
{
    TableViewCell *cell = rowCell(table, path);
    QVERIFY2(cell && cell->height() > 0, "no row to tap");
    QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(20, cell->height() / 2));
}

// "title=value" of a price-list row as the member sees it.
QString priceRow(InvoiceViewController *screen, int row)
{
    TableViewCell *cell = rowCell(screen->tableView(), IndexPath(screen->priceSection(), row));
    if (!cell || cell->height() == 0)
        return QStringLiteral("(hidden)");
    return cell->findChild<QLabel *>("title")->text() + "=" + cell->findChild<QLabel *>("value")->text();
}

QString cellText(TableViewCell *cell)
{
    auto *label = cell ? cell->findChild<QLabel *>("text") : nullptr;
    return label ? label->text() : QString();
}
} // namespace

class TestInvoiceViewController : public QObject
{
    Q_OBJECT

    FakeShopServer m_server;
    TestSupport::ScreenFixture m_screens;

    InvoiceViewController *open(const QJsonObject &msg, const InvoiceConfirmation::Request &request = {"key1", "s1,s2", "", ""})
    {
        m_screens.open();
        InvoiceViewController *screen = made(msg, request, m_screens.root());
        if (!screen)
            return nullptr;
        return m_screens.push(screen);
    }

    PendingScreen *topPending() const { return qobject_cast<PendingScreen *>(m_screens.nav()->topViewController()); }

    // Taps the pay button and waits for the order request to be answered.
    bool pay(InvoiceViewController *screen, int answers = 1)
    {
        QTest::mouseClick(screen->payButton(), Qt::LeftButton);
        if (!m_server.waitForAnswer(kNewAdd, answers))
            return false;
        const QPointer<InvoiceViewController> guard(screen);
        return QTest::qWaitFor([guard] { return !guard || !guard->isPlacingOrder(); }, 5000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(TestSupport::serveShop(m_server));
        ScreenTable::defineAll();
        // The real cashier takes the confirmation off the stack below itself; these tests look at
        // what the confirmation hands over, so the cashier stays a placeholder here.
        PendingScreen::standIn(ScreenRoutes::Cashier);
    }
    void init()
    {
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        QVERIFY(TestSupport::freshRecord(m_server));
        m_server.setJson(kNewAdd, QJsonObject{{"balance", "105.00"}, {"gettime", "1800"}, {"invoiceid", "INV9"}});
    }
    void cleanup()
    {
        m_screens.close();
    }

    // The cart, the goods page and the flash-sale screen hand their request over; the order goes
    // out with the same values.
    void setUpFromTheThreeCallers_data()
    {
        QTest::addColumn<QString>("invoicekey");
        QTest::addColumn<QString>("mobilecheck");
        QTest::addColumn<QString>("purchase");
        QTest::addColumn<QString>("number");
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
        QCOMPARE(screen->ids(), mobilecheck);
        QCOMPARE(screen->number(), number);
        QCOMPARE(screen->purchase(), purchase);
        QCOMPARE(screen->invoicekey(), invoicekey);
        QCOMPARE(screen->popViewController(), m_screens.root());
        QCOMPARE(screen->addressModel()->ID(), QStringLiteral("a1"));
        QVERIFY(screen->hidesBottomBarWhenPushed());

        QVERIFY(pay(screen));
        const RecordedRequest sent = m_server.lastRequest(kNewAdd);
        QCOMPARE(sent.query.value("addressid"), QStringLiteral("a1"));
        QCOMPARE(sent.query.value("mobilecheck"), mobilecheck);
        QCOMPARE(sent.query.value("purchase"), purchase);
        QCOMPARE(sent.query.value("number"), number);
        QCOMPARE(sent.query.value("invoicekey"), invoicekey);
        QCOMPARE(sent.query.value("source"), QStringLiteral("iosapp"));
        QCOMPARE(sent.query.value("channel"), QString::fromLatin1(BuildConfig::channel));
        QCOMPARE(sent.query.value("rporderid"), QStringLiteral("r1"));
        QCOMPARE(sent.query.value("redpacket"), QStringLiteral("5"));
    }

    void inputsWithoutAPayloadOpenNothing_data()
    {
        QTest::addColumn<QVariant>("payload");
        QTest::newRow("missing") << QVariant();
        QTest::newRow("text") << QVariant(QStringLiteral("{}"));
        QTest::newRow("array") << QVariant(QVariantList{1, 2});
    }
    void inputsWithoutAPayloadOpenNothing()
    {
        QFETCH(QVariant, payload);
        QVariantMap inputs{{"skuids", "s1"}, {"popViewController", QVariant::fromValue<QObject *>(nullptr)}};
        if (payload.isValid())
            inputs.insert("payload", payload);
        std::unique_ptr<ViewController> screen(ScreenRoutes::make(ScreenRoutes::Invoice, inputs));
        QVERIFY(!screen);
    }

    // Address, one section per parcel in payload order, then the price list.
    void sectionsAndRows()
    {
        InvoiceViewController *screen = open(payload());
        TableView *table = screen->tableView();
        QCOMPARE(table->numberOfSections(), 4);
        QCOMPARE(table->numberOfRowsInSection(0), 1);
        QCOMPARE(table->numberOfRowsInSection(1), 3);
        QCOMPARE(table->numberOfRowsInSection(2), 2);
        QCOMPARE(table->numberOfRowsInSection(3), 5);
        QCOMPARE(table->rectForHeaderInSection(0).height(), 0.0);
        for (int section = 1; section < 4; ++section)
            QCOMPARE(table->rectForHeaderInSection(section).height(), 10.0);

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
        QCOMPARE(rowCell(table, IndexPath(3, 4))->findChild<QLabel *>("value")->palette().color(QPalette::WindowText),
                 QColor(255, 51, 102));
    }

    void orderWithoutParcels()
    {
        QJsonObject msg = payload();
        msg.remove("packageList");
        InvoiceViewController *screen = open(msg);
        QCOMPARE(screen->tableView()->numberOfSections(), 2);
        QCOMPARE(screen->priceSection(), 1);
        QCOMPARE(priceRow(screen, 4), QStringLiteral("实付款=￥105.00"));
    }

    void addressRow_data()
    {
        QTest::addColumn<QJsonValue>("address");
        QTest::addColumn<qreal>("height");
        QTest::addColumn<QString>("selectedID");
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
        msg.remove("addressinfo");
        if (address.isObject())
            msg.insert("addressinfo", address);
        InvoiceViewController *screen = open(msg);
        TableView *table = screen->tableView();
        QCOMPARE(table->rectForRowAtIndexPath(IndexPath(0, 0)).height(), height);
        TableViewCell *row = rowCell(table, IndexPath(0, 0));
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
        m_screens.nav()->finishTransition();
        auto *list = qobject_cast<AddressViewController *>(m_screens.nav()->topViewController());
        QVERIFY(list);
        QCOMPARE(list->pushType(), 2);
        QCOMPARE(list->selectedAddressID(), selectedID);
        QCOMPARE(list->popViewController(), screen);
        m_screens.pop();

        screen->setAddress(AddressModel::fromJson(::address("a7", QString(40, QChar(0x8def)))));
        QCOMPARE(table->rectForRowAtIndexPath(IndexPath(0, 0)).height(), 95.0);
        auto *chosen = qobject_cast<AddressCell *>(rowCell(table, IndexPath(0, 0)));
        QVERIFY(chosen);
        QCOMPARE(chosen->model().ID(), QStringLiteral("a7"));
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
        QTest::newRow("first usable in payload order")
            << "[{'id':'r0','status':'0','amount':'9','minamount':'0'},{'id':'r1','status':'1','amount':'3.5','minamount':'1.5'},"
               "{'id':'r2','status':1,'amount':'8','minamount':'0'}]"
            << "110.00" << "0" << "r1" << "-红包=￥3.50" << "106.50";
        QTest::newRow("larger than the balance") << "[{'id':'r1','status':1,'amount':'200','minamount':'0'}]" << "110.00"
                                                 << "0" << "r1" << "-红包=￥200.00" << "0.00";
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
        msg.insert("redpacket", packets == "null" ? QJsonValue() : json(packets));
        msg.insert("balance", balance);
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
        QCOMPARE(sent.query.contains("rporderid"), !chosen.isEmpty());
        QCOMPARE(sent.query.contains("redpacket"), !chosen.isEmpty());
        if (!chosen.isEmpty())
            QCOMPARE(sent.query.value("rporderid"), chosen);
    }

    // The member opens the chooser from the price list, drops the red packet, then takes another.
    void choosingARedPacketChangesTheAmountToPay()
    {
        QJsonObject msg = payload();
        msg.insert("redpacket", json("[{'id':'r1','status':1,'amount':'5','minamount':'0'},"
                                     "{'id':'r2','status':1,'amount':'12.34','minamount':'50'},"
                                     "{'id':'r3','status':1,'amount':'1','minamount':'1.5'}]"));
        InvoiceViewController *screen = open(msg);
        TableView *table = screen->tableView();
        QVERIFY(!screen->invoiceRedPacketView());
        // A parcel row opens nothing.
        tap(table, IndexPath(1, 1));
        QVERIFY(!screen->invoiceRedPacketView());

        tap(table, IndexPath(screen->priceSection(), 3));
        InvoiceRedPacketView *chooser = screen->invoiceRedPacketView();
        QVERIFY(chooser);
        QVERIFY(chooser->isVisible());
        QCOMPARE(chooser->geometry(), table->geometry());
        QCOMPARE(chooser->tableView()->numberOfRowsInSection(0), 4);
        auto *marked = qobject_cast<InvoiceRedPacketTableCell *>(rowCell(chooser->tableView(), IndexPath(0, 0)));
        QVERIFY(marked && marked->isMarked());
        // The pay button stays reachable under the open chooser.
        QVERIFY(!chooser->geometry().intersects(screen->payButton()->parentWidget()->geometry()));

        tap(chooser->tableView(), IndexPath(0, 3)); // "不使用红包"
        QVERIFY(!chooser->isVisible());
        QVERIFY(!screen->selectedBounsModel());
        QCOMPARE(priceRow(screen, 3), QStringLiteral("-红包=￥0.00"));
        QCOMPARE(plain(screen->priceLabel()), QStringLiteral("总计：110.00"));
        QVERIFY(pay(screen));
        QVERIFY(!m_server.lastRequest(kNewAdd).query.contains("rporderid"));
        QVERIFY(!m_server.lastRequest(kNewAdd).query.contains("redpacket"));
        m_screens.pop();

        // The same chooser again, from the amount row; now the last row is the marked one.
        tap(table, IndexPath(screen->priceSection(), 4));
        QCOMPARE(screen->invoiceRedPacketView(), chooser);
        auto *none = qobject_cast<InvoiceRedPacketTableCell *>(rowCell(chooser->tableView(), IndexPath(0, 3)));
        QVERIFY(none && none->isMarked());
        tap(chooser->tableView(), IndexPath(0, 1));
        QCOMPARE(screen->selectedBounsModel()->ID(), QStringLiteral("r2"));
        QCOMPARE(priceRow(screen, 3), QStringLiteral("-红包=￥12.34"));
        QCOMPARE(priceRow(screen, 4), QStringLiteral("实付款=￥97.66"));
        QCOMPARE(plain(screen->priceLabel()), QStringLiteral("总计：97.66"));
        QVERIFY(pay(screen, 2));
        QCOMPARE(m_server.lastRequest(kNewAdd).query.value("rporderid"), QStringLiteral("r2"));
        QCOMPARE(m_server.lastRequest(kNewAdd).query.value("redpacket"), QStringLiteral("12.34"));
    }

    void discountedOrderShowsWhyNoRedPacket()
    {
        QJsonObject msg = payload();
        msg.insert("packageList", parcels({{goodsLine("s1", "1", "60")}, {goodsLine("s2", "1", "40", "1")}}));
        InvoiceViewController *screen = open(msg);
        QVERIFY(screen->isDiscount());
        QVERIFY(!screen->selectedBounsModel());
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

    void customsNote_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<qreal>("height");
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
        m_server.setJson(kNewAdd, json("{'balance':'88.50','gettime':1799,'invoiceid':'INV-42'}"));
        QVERIFY(pay(screen));
        m_screens.nav()->finishTransition();
        PendingScreen *cashier = topPending();
        QVERIFY(cashier);
        QCOMPARE(cashier->screenName(), ScreenRoutes::Cashier);
        QCOMPARE(cashier->inputs().value("orderPrice").toString(), QStringLiteral("88.50"));
        QCOMPARE(cashier->inputs().value("remainingTime").toInt(), 1799);
        QCOMPARE(cashier->inputs().value("orderID").toString(), QStringLiteral("INV-42"));
        QCOMPARE(cashier->inputs().value("backMark").toBool(), true);
        QVERIFY(!screen->HUD()->isShowing());
    }

    // What the member learns when the order is not placed; the screen stays and may try again.
    void orderNotPlaced_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused with a text") << FakeReply::envelope("库存不足", "error") << "库存不足";
        QTest::newRow("refused without a text") << FakeReply::envelope(QJsonValue(), "error") << "网络或数据错误！";
        QTest::newRow("placed without an order id") << FakeReply::envelope(json("{'balance':'1','gettime':10}"))
                                                    << "网络或数据错误！";
        QTest::newRow("payload not an object") << FakeReply::envelope("INV-1") << "网络或数据错误！";
        QTest::newRow("not JSON") << FakeReply::text("<html>", "text/html") << "网络或数据错误！";
        QTest::newRow("connection dropped") << FakeReply::dropped() << "网络或数据错误！";
        QTest::newRow("server error") << FakeReply::json(QJsonObject{}, 500) << "网络或数据错误！";
    }
    void orderNotPlaced()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, toast);
        InvoiceViewController *screen = open(payload());
        m_server.setReply(kNewAdd, reply);
        QVERIFY(pay(screen));
        QTRY_COMPARE(TestSupport::toastText(screen), toast);
        QCOMPARE(m_screens.nav()->topViewController(), screen);
        QVERIFY(!screen->HUD()->isShowing());
        QVERIFY(screen->payButton()->isEnabled());

        m_server.setJson(kNewAdd, QJsonObject{{"balance", "105.00"}, {"gettime", "1800"}, {"invoiceid", "INV9"}});
        QVERIFY(pay(screen, 2));
        m_screens.nav()->finishTransition();
        QVERIFY(topPending());
    }

    void nothingSentWithoutNetworkOrAddress_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("withAddress");
        QTest::addColumn<QString>("toast");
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
        if (!online)
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        QTest::mouseClick(screen->payButton(), Qt::LeftButton);
        QCOMPARE(TestSupport::toastText(screen), toast);
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount(kNewAdd), 0);
    }

    // One order for a double tap: the button does nothing while the request is out.
    void doubleTapPlacesOneOrder()
    {
        InvoiceViewController *screen = open(payload());
        m_server.setReply(kNewAdd,
                          FakeReply::envelope(json("{'balance':'105','gettime':1800,'invoiceid':'INV1'}")).withDelay(200));
        QTest::mouseClick(screen->payButton(), Qt::LeftButton);
        QVERIFY(screen->isPlacingOrder());
        QVERIFY(!screen->payButton()->isEnabled());
        QVERIFY(screen->HUD()->isShowing());
        screen->goPay();
        QTest::mouseClick(screen->payButton(), Qt::LeftButton);
        QVERIFY(m_server.waitForAnswer(kNewAdd));
        QTRY_VERIFY(!screen->isPlacingOrder());
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount(kNewAdd), 1);
        m_screens.nav()->finishTransition();
        QCOMPARE(topPending()->screenName(), ScreenRoutes::Cashier);
    }

    // A reply that arrives after the member has left the screen reaches nothing.
    void replyAfterLeaving()
    {
        InvoiceViewController *screen = open(payload());
        m_server.setReply(kNewAdd,
                          FakeReply::envelope(json("{'balance':'105','gettime':1800,'invoiceid':'INV1'}")).withDelay(100));
        QTest::mouseClick(screen->payButton(), Qt::LeftButton);
        QVERIFY(m_server.waitForRequest(kNewAdd));
        QVERIFY(m_screens.nav()->navigationBar()->backButton()->isVisible());
        m_screens.nav()->navigationBar()->backButton()->click();
        m_screens.nav()->finishTransition();
        TestSupport::settle();
        QCOMPARE(m_screens.nav()->topViewController(), m_screens.root());
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_screens.nav()->viewControllers().size(), 1);
    }
};

ZOV_TEST_MAIN(TestInvoiceViewController)
#include "tst_InvoiceViewController.moc"
