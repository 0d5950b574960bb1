#include "road/RoadApp.h"
#include "support/JsonFixture.h"
#include "support/TestMain.h"

#include "cart/CartTableHeadView.h"
#include "cart/CartViewController.h"
#include "cart/CashierViewController.h"
#include "cart/InvoiceRedPacketView.h"
#include "cart/InvoiceViewController.h"
#include "goods/ImageButton.h"
#include "platform/services/FakeServices.h"

#include <QLabel>
#include <QMutex>
#include <QPushButton>
#include <QTextDocument>

#include <memory>

namespace {
using TestSupport::json;

const QString kCart = QStringLiteral("/member/cart/indexnew");
const QString kUpdate = QStringLiteral("/member/cart/update");

// The member's cart as the server keeps it: a bonded group (milk 10.00 x1, biscuits 2.50 x3) and
// a duty-paid group (tea 9.9 x1); "/member/cart/update" sets a line's count.
class ServerCart
{
public:
    QJsonValue groups() const
    {
        QMutexLocker lock(&m_mutex);
        auto line = [this](const QString &id, const QString &price, const QString &name) {
            return QJsonObject{{"id", id}, {"price", price}, {"num", QString::number(m_counts.value(id))},
                               {"productInfo", QJsonObject{{"id", "p" + id}, {"name", name}}}};
        };
        return QJsonArray{QJsonObject{{"key", "bonded"}, {"name", "保税仓"},
                                      {"list", QJsonArray{line("A", "10.00", "奶粉"), line("B", "2.50", "饼干")}}},
                          QJsonObject{{"key", "paid"}, {"name", "完税"}, {"list", QJsonArray{line("C", "9.9", "茶叶")}}}};
    }
    void setCount(const QString &id, int count)
    {
        QMutexLocker lock(&m_mutex);
        m_counts.insert(id, count);
    }

private:
    mutable QMutex m_mutex;
    QMap<QString, int> m_counts{{"A", 1}, {"B", 3}, {"C", 1}};
};

// The confirmation of the bonded group: goods 22.50, freight 10, balance 32.50; two usable red
// packets (5 without a minimum, 10 from 20) and one used up; the default address.
QJsonObject bondedConfirmation()
{
    auto goodsLine = [](const QString &skuid, const QString &num, const QString &price) {
        return QJsonObject{{"skuid", skuid}, {"num", num}, {"price", price}, {"tax", "0"},
                           {"sku", QJsonObject{{"id", skuid}, {"isdiscount", "0"},
                                               {"productInfo", QJsonObject{{"name", "商品" + skuid}}}}}};
    };
    QJsonArray parcels;
    parcels.append(QJsonArray{goodsLine("A", "1", "10.00"), goodsLine("B", "5", "2.50")});
    return QJsonObject{
        {"packageList", parcels},
        {"price", "22.50"},
        {"freight", "10"},
        {"tax", "0"},
        {"balance", "32.50"},
        {"userinfocheckswitch", "1"},
        {"redpacket", json("[{'id':'r5','status':1,'amount':'5','minamount':'0'},"
                           "{'id':'r10','status':1,'amount':'10','minamount':'20'},"
                           "{'id':'r50','status':0,'amount':'50','minamount':'0'}]")},
        {"addressinfo", json("{'id':'a1','name':'李四','tel':'13800138000','idcard':'110101199001011234',"
                             "'fullname':'北京市东城区','detail':'长安街1号'}")},
    };
}

QString plain(const QLabel *label)
{
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

// The header of a group as the table shows it.
CartTableHeadView *groupHeader(CartViewController *cart, int section)
{
    return qobject_cast<CartTableHeadView *>(cart->tableView()->headerViewForSection(section));
}
} // namespace

// From the cart tab to a placed order, as a member takes it, against the fake shop: the badge,
// "+" tapped twice, one group chosen, settle, the confirmation with a red packet chosen, and the
// order placed once for a double tap, which opens the cashier.
class TestCheckoutRoad : public QObject
{
    Q_OBJECT

    FakeShopServer m_server;
    std::shared_ptr<ServerCart> m_cart;

private slots:
    void initTestCase() { QVERIFY(TestSupport::serveShop(m_server)); }
    void init()
    {
        QVERIFY(Road::begin(m_server, true));
        m_cart = std::make_shared<ServerCart>();
        std::shared_ptr<ServerCart> cart = m_cart;
        m_server.setHandler(kCart, [cart](const RecordedRequest &) { return FakeReply::envelope(cart->groups()); });
        m_server.setHandler(kUpdate, [cart](const RecordedRequest &request) {
            cart->setCount(request.query.value("skuid"), request.query.value("num").toInt());
            // Slow enough that a second tap comes while the first is out.
            return FakeReply::envelope(QStringLiteral("ok")).withDelay(100);
        });
        m_server.setJson("/activity/cartmsg", json("{'name':'满99包邮','activity_url':'/act/9'}"));
        m_server.setJson(Road::confirmPath, bondedConfirmation());
        m_server.setReply(Road::placeOrderPath, FakeReply::envelope(json("{'balance':'22.50','gettime':1800,'invoiceid':'INV-7'}"))
                                       .withDelay(200));
    }
    void cleanup() { Road::end(); }

    void fromTheCartTabToAPlacedOrder()
    {
        FakeServices services; // the cashier's payment services, none of them called here
        Road::App app;
        QCOMPARE(app.main()->selectedIndex(), 0);

        // The cart tab loads the cart; the badge counts every piece.
        app.tapTab(Road::CartTab);
        auto *cart = app.waitFor<CartViewController>();
        QVERIFY(cart);
        QTRY_VERIFY(cart->footView()->isVisible());
        QTRY_COMPARE(app.main()->badgeValue()->text(), QStringLiteral("5"));
        QVERIFY(app.main()->badgeValue()->isVisible());
        QCOMPARE(Config::currentConfig().cartGoodsCount().toInt(), 5);
        QVERIFY(cart->footView()->priceLabel()->text().contains(QStringLiteral("￥27.4")));

        // "+" on the biscuits twice, quickly: 3 becomes 5, not 4.
        auto *biscuits = Road::rowCellAs<CartTableViewCell>(cart->tableView(), {0, 1});
        QVERIFY(biscuits);
        QCOMPARE(biscuits->countLabel()->text(), QStringLiteral("3"));
        Road::doubleTap(biscuits->addButton());
        QVERIFY(m_server.waitForAnswer(kUpdate, 2));
        QVERIFY(TestSupport::networkQuiet());
        QVERIFY(TestSupport::roundTrip(m_server));
        QStringList asked;
        for (const RecordedRequest &request : m_server.requests(kUpdate))
            asked << request.query.value("skuid") + "=" + request.query.value("num");
        QCOMPARE(asked, (QStringList{"B=4", "B=5"}));
        QTRY_COMPARE(Road::rowCellAs<CartTableViewCell>(cart->tableView(), {0, 1})->countLabel()->text(),
                     QStringLiteral("5"));
        QTRY_COMPARE(app.main()->badgeValue()->text(), QStringLiteral("7"));
        QVERIFY(cart->footView()->priceLabel()->text().contains(QStringLiteral("￥32.4")));

        // Select-all off, then the bonded group's box: only that group is settled.
        cart->footView()->checkallBtn()->click();
        QVERIFY(cart->footView()->priceLabel()->text().contains(QStringLiteral("￥0.0")));
        CartTableHeadView *bonded = groupHeader(cart, 0);
        QVERIFY(bonded && bonded->isVisible());
        QCOMPARE(bonded->titleLabel()->text(), QStringLiteral("保税仓"));
        QTest::mouseClick(bonded->selectBoxBtn(), Qt::LeftButton);
        QVERIFY(cart->footView()->priceLabel()->text().contains(QStringLiteral("￥22.5")));
        QVERIFY(!cart->footView()->checkallBtn()->isChecked());

        QTest::mouseClick(cart->footView()->settleButton(), Qt::LeftButton);
        QVERIFY(!cart->cartSettleView() || !cart->cartSettleView()->isVisible()); // one group: no chooser
        QPointer<InvoiceViewController> invoice = app.waitFor<InvoiceViewController>();
        QVERIFY(invoice);
        const RecordedRequest confirm = m_server.lastRequest(Road::confirmPath);
        QCOMPARE(confirm.query.value("invoicekey"), QStringLiteral("bonded"));
        QCOMPARE(confirm.query.value("mobilecheck"), QStringLiteral("A,B"));
        QVERIFY(!confirm.query.contains("purchase"));
        QCOMPARE(m_server.requestCount(Road::confirmPath), 1);

        // The confirmation: the first usable packet is chosen for the member.
        QCOMPARE(invoice->title(), QStringLiteral("确认订单"));
        QCOMPARE(invoice->selectedBounsModel()->ID(), QStringLiteral("r5"));
        QCOMPARE(plain(invoice->priceLabel()), QStringLiteral("总计：27.50"));

        // The red-packet row opens the chooser; the member takes the 10 packet.
        QVERIFY(Road::tapRow(invoice->tableView(), {invoice->priceSection(), InvoiceViewController::RedPacketRow}));
        InvoiceRedPacketView *chooser = invoice->invoiceRedPacketView();
        QVERIFY(chooser && chooser->isShowing());
        QCOMPARE(chooser->tableView()->numberOfRowsInSection(0), 3); // two packets and "不使用红包"
        QVERIFY(Road::tapRow(chooser->tableView(), {0, 1}));
        QVERIFY(!chooser->isShowing());
        QCOMPARE(invoice->selectedBounsModel()->ID(), QStringLiteral("r10"));
        QCOMPARE(plain(invoice->priceLabel()), QStringLiteral("总计：22.50"));

        // A double tap on the pay button places one order, with the request of the confirmation.
        QVERIFY(TestSupport::freshRecord(m_server));
        Road::doubleTap(invoice->payButton());
        auto *cashier = app.waitFor<CashierViewController>();
        QVERIFY(cashier);
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount(Road::placeOrderPath), 1);
        const RecordedRequest order = m_server.lastRequest(Road::placeOrderPath);
        QCOMPARE(order.query.value("addressid"), QStringLiteral("a1"));
        QCOMPARE(order.query.value("mobilecheck"), QStringLiteral("A,B"));
        QCOMPARE(order.query.value("invoicekey"), QStringLiteral("bonded"));
        QCOMPARE(order.query.value("rporderid"), QStringLiteral("r10"));
        QCOMPARE(order.query.value("redpacket"), QStringLiteral("10"));
        QCOMPARE(order.query.value("purchase"), QString());

        // The cashier shows the placed order; Back from it lands on the unpaid orders, not on
        // the confirmation of an order that exists already.
        QCOMPARE(cashier->orderId(), QStringLiteral("INV-7"));
        QCOMPARE(cashier->orderPrice().format(2), QStringLiteral("22.50"));
        QTRY_VERIFY(!invoice);
        const QList<ViewController *> stack = app.nav(2)->viewControllers();
        QCOMPARE(stack.first(), cart);
        QCOMPARE(QString::fromLatin1(stack.at(stack.size() - 2)->metaObject()->className()),
                 QStringLiteral("OrderViewController"));
    }
};

ZOV_TEST_MAIN(TestCheckoutRoad)
#include "tst_CheckoutRoad.moc"
