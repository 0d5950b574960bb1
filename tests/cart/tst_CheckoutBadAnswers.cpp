#include "support/FakeShopServer.h"
#include "support/JsonFixture.h"
#include "support/PendingScreen.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "app/ScreenTable.h"
#include "cart/CartFootView.h"
#include "cart/CartViewController.h"
#include "cart/CashierViewController.h"
#include "cart/InvoiceViewController.h"
#include "core/Config.h"
#include "core/InvoiceConfirmation.h"
#include "core/ScreenLoad.h"
#include "core/ScreenRoutes.h"
#include "goods/GoodsPageActions.h"
#include "goods/ImageButton.h"
#include "home/CarzyRushDetailModel.h"
#include "home/CarzyRushViewController.h"
#include "platform/foundation/Reachability.h"
#include "platform/services/FakeAlipayClient.h"
#include "platform/services/FakeServices.h"
#include "platform/services/FakeUnionPayClient.h"
#include "platform/services/FakeWeChatClient.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"

#include <QLabel>
#include <QPushButton>

namespace {
using TestSupport::json;

const QString kFailure = QStringLiteral("网络或数据错误！");
const QString kOrder = QStringLiteral("INV1");

// What the member does on the confirmation and the cashier, and where it goes.
enum Action { Confirm, PlaceOrder, PayWeChat, PayAlipay, PayUnionPay, ConfirmPayment };

QString pathOf(Action action)
{
    switch (action) {
    case Confirm:
        return QStringLiteral("/member/invoice/newconfirm");
    case PlaceOrder:
        return QStringLiteral("/member/invoice/newadd");
    case ConfirmPayment:
        return QStringLiteral("/member/invoice/detail");
    default:
        return QStringLiteral("/pay");
    }
}

QJsonObject order()
{
    return json("{'packageList':[[{'skuid':'A','num':'1','price':'10.00','sku':{'id':'A','productInfo':{'name':'奶粉'}}}]],"
                "'price':'10.00','freight':'0','tax':'0','balance':'10.00','redpacket':[],"
                "'addressinfo':{'id':'a1','name':'李四','tel':'13800138000','fullname':'北京市东城区','detail':'长安街1号'}}")
        .toObject();
}

// The good "msg" of each request.
QJsonValue goodMsg(Action action)
{
    switch (action) {
    case Confirm:
        return order();
    case PlaceOrder:
        return json("{'balance':'10.00','gettime':1800,'invoiceid':'INV1'}");
    case PayWeChat:
        return json("{'appid':'wx1','partnerid':'p1','prepayid':'pp1','noncestr':'n1','timestamp':1700000000,"
                    "'package':'Sign=WXPay','sign':'s1'}");
    case PayAlipay:
        return QStringLiteral("app_id=1&biz_content=x&sign=y");
    case PayUnionPay:
        return json("{'tn':'201701'}");
    case ConfirmPayment:
        return json("{'id':'INV1','status':'paid'}");
    }
    return QJsonValue();
}

int payRow(Action action)
{
    return action == PayWeChat ? CashierViewController::WeChatRow
           : action == PayAlipay ? CashierViewController::AlipayRow
                                 : CashierViewController::UnionPayRow;
}
// The roads to the confirmation: the cart settling a group, the goods page and the flash sales
// buying at once.
enum Road { CartSettle, GoodsBuyNow, FlashSaleBuy };

// A screen that sells one goods with the goods page's actions, as the goods page does.
class GoodsScreen : public BaseViewController
{
public:
    GoodsScreen()
    {
        actions.setGoods(GoodsDetailModel::fromJson(
                             json("{'id':'g1','name':'奶粉','isonsale':'1','isalone':'0','invoicekey':'bonded',"
                                  "'attrlist':[{'id':'a1','attr_id':'c','attr_name':'规格','attr_val_id':'v1',"
                                  "'attr_val_name':'900g','is_mul_sel':'1'}],"
                                  "'skulist':[{'id':'A','attr_id1':'v1','stocknum':5,'price':'10.00'}],"
                                  "'defaultsku':{'id':'A','attr_id1':'v1','stocknum':5,'price':'10.00'}}")
                                 .toObject()),
                         QString());
    }
    GoodsPageActions actions{this};
};
} // namespace

// The loads and actions of the order confirmation and the cashier, met with the odd answers a
// shop server gives: an "ok" whose "msg" is text or a list where an object (or an order string)
// belongs, a refusal whose "msg" is null or a bare number, a "status" that is a number, and a
// dropped connection. The member reads the answer the shop means, a failure text, or is led to
// the unpaid orders, never a blank or a bare number; then a good answer on the screen's own road
// shows its content.
class TestCheckoutBadAnswers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(TestSupport::serveShop(m_server));
        ScreenTable::defineAll();
        // What the confirmation leads to is the cashier's and the order list's business.
        PendingScreen::standIn(ScreenRoutes::Cashier);
        PendingScreen::standIn(ScreenRoutes::Order);
    }
    void init()
    {
        QVERIFY(TestSupport::freshRecord(m_server));
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        Config::currentConfig().setToken(QStringLiteral("T"));
        m_server.setJson("/activity/draw", QStringLiteral(""));
    }
    void cleanup()
    {
        for (AlertView *alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        TestSupport::settle();
    }

    void oddAnswersAreToldThenAGoodOneShowsContent_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("told"); // the text the member reads; empty: the caller's own failure text
        const QString lost = InvoiceViewController::lostOrderMessage();
        const QString malformed = QStringLiteral("支付信息有误，请稍后再试");
        const QString refused = QStringLiteral("获取支付信息失败，请稍后再试");
        const QString unconfirmed = QStringLiteral("支付结果确认中，请稍后在订单中查看");
        const struct {
            const char *name;
            Action action;
        } actions[] = {{"confirmation", Confirm},         {"place order", PlaceOrder}, {"pay by WeChat", PayWeChat},
                       {"pay by Alipay", PayAlipay},      {"pay by UnionPay", PayUnionPay},
                       {"payment check", ConfirmPayment}};
        for (const auto &a : actions) {
            const bool pay = a.action == PayWeChat || a.action == PayAlipay || a.action == PayUnionPay;
            // A failed confirmation is told by its caller; a placed order's bad answer leads to the
            // unpaid orders (the order may exist); a payment check that fails is told as unconfirmed.
            const QString failed = a.action == Confirm      ? QString()
                                   : a.action == PlaceOrder ? lost
                                   : pay                    ? kFailure
                                                            : unconfirmed;
            const QString wrongKind = pay ? malformed : failed;
            const QString refusal = a.action == Confirm || a.action == PlaceOrder ? kFailure : pay ? refused : unconfirmed;
            const auto row = [&](const char *shape, const FakeReply &reply, const QString &told) {
                QTest::addRow("%s: %s", a.name, shape) << int(a.action) << reply << told;
            };
            row("ok, msg a text", FakeReply::envelope(QStringLiteral("成功")), wrongKind);
            row("ok, msg a list", FakeReply::envelope(QJsonArray{goodMsg(a.action)}), wrongKind);
            row("refused, msg null", FakeReply::envelope(QJsonValue(), QStringLiteral("error")), refusal);
            row("refused, msg 500", FakeReply::envelope(500, QStringLiteral("error")), refusal);
            row("status a number", FakeReply::json(QJsonObject{{"status", 1}, {"msg", goodMsg(a.action)}}),
                pay ? kFailure : failed);
            row("dropped connection", FakeReply::dropped(), pay ? ScreenLoad::failedRequestText() : failed);
        }
    }
    void oddAnswersAreToldThenAGoodOneShowsContent()
    {
        QFETCH(int, action);
        QFETCH(FakeReply, reply);
        QFETCH(QString, told);
        const Action act = Action(action);
        const QString path = pathOf(act);
        FakeServices services;
        TestSupport::ScreenFixture fixture;
        fixture.open();
        m_server.setReply(path, reply);

        switch (act) {
        case Confirm: {
            // The cart's way: a refusal's text in an alert with "确定"; any other failure is the
            // caller's to tell, once.
            int payloads = 0;
            int failures = 0;
            const auto confirm = [&] {
                InvoiceConfirmation::send(
                    fixture.root(), {"bonded", "A", "", ""}, InvoiceConfirmation::TextStyle::Alert,
                    [&](const QJsonValue &payload) {
                        ++payloads;
                        if (ViewController *screen =
                                InvoiceConfirmation::confirmationScreen(payload, {"bonded", "A", "", ""}, fixture.root()))
                            fixture.push(screen);
                    },
                    [&] { ++failures; });
            };
            confirm();
            QVERIFY(m_server.waitForAnswer(path));
            ZOV_TRY_VERIFY(!fixture.root()->HUD()->isShowing());
            QVERIFY(TestSupport::networkQuiet());
            QCOMPARE(payloads, 0);
            if (told.isEmpty()) {
                QCOMPARE(failures, 1);
                QVERIFY(AlertView::visibleAlerts().isEmpty());
            } else {
                QCOMPARE(failures, 0);
                QCOMPARE(AlertView::visibleAlerts().size(), 1);
                QCOMPARE(AlertView::visibleAlerts().first()->message(), told);
                AlertView::visibleAlerts().first()->dismissWithClickedButtonIndex(0, false);
            }
            QCOMPARE(fixture.nav()->topViewController(), fixture.root());
            // Settled again, the order shows.
            m_server.setJson(path, goodMsg(act));
            confirm();
            ZOV_TRY_COMPARE(payloads, 1);
            auto *invoice = qobject_cast<InvoiceViewController *>(fixture.nav()->topViewController());
            QVERIFY(invoice);
            QCOMPARE(invoice->tableView()->numberOfSections(), 3);
            QVERIFY(invoice->payButton()->isEnabled());
            break;
        }
        case PlaceOrder: {
            auto *invoice = qobject_cast<InvoiceViewController *>(
                InvoiceConfirmation::confirmationScreen(order(), {"bonded", "A", "", ""}, fixture.root()));
            QVERIFY(invoice);
            fixture.push(invoice);
            QTest::mouseClick(invoice->payButton(), Qt::LeftButton);
            QVERIFY(m_server.waitForAnswer(path));
            ZOV_TRY_VERIFY(!invoice->isPlacingOrder());
            QVERIFY(!invoice->HUD()->isShowing());
            QCOMPARE(fixture.nav()->topViewController(), invoice);
            // What the member chose stays in view.
            QCOMPARE(invoice->addressModel()->ID(), QStringLiteral("a1"));
            QCOMPARE(invoice->tableView()->numberOfSections(), 3);
            if (told == InvoiceViewController::lostOrderMessage()) {
                // The order may exist: the member is led to the unpaid orders, not to a second order.
                QCOMPARE(AlertView::visibleAlerts().size(), 1);
                AlertView *alert = AlertView::visibleAlerts().first();
                QCOMPARE(alert->message(), told);
                QVERIFY(TestSupport::toastText(invoice).isEmpty());
                alert->buttonAtIndex(0)->click();
                fixture.nav()->finishTransition();
                auto *orders = qobject_cast<PendingScreen *>(fixture.nav()->topViewController());
                QVERIFY(orders);
                QCOMPARE(orders->screenName(), ScreenRoutes::Order);
                QCOMPARE(orders->inputs().value("selectIndex").toInt(), 2);
                break;
            }
            QCOMPARE(TestSupport::toastText(invoice), told);
            QVERIFY(AlertView::visibleAlerts().isEmpty());
            QVERIFY(invoice->payButton()->isEnabled());
            // Tapped again, the order is placed and the cashier opens.
            m_server.setJson(path, goodMsg(act));
            QTest::mouseClick(invoice->payButton(), Qt::LeftButton);
            QVERIFY(m_server.waitForAnswer(path, 2));
            ZOV_TRY_VERIFY(qobject_cast<PendingScreen *>(fixture.nav()->topViewController()));
            QCOMPARE(qobject_cast<PendingScreen *>(fixture.nav()->topViewController())->screenName(), ScreenRoutes::Cashier);
            break;
        }
        case PayWeChat:
        case PayAlipay:
        case PayUnionPay: {
            auto *cashier = new CashierViewController;
            cashier->setOrderPrice(*Money::fromString(QStringLiteral("10.00")), 1800, kOrder);
            fixture.push(cashier);
            const int row = payRow(act);
            cashier->didSelectRowAtIndexPath(cashier->tableView(), {0, row});
            QVERIFY(m_server.waitForAnswer(path));
            ZOV_TRY_COMPARE(TestSupport::toastText(cashier), told);
            QCOMPARE(cashier->phase(), CashierViewController::Phase::Idle);
            QVERIFY(!cashier->HUD()->isShowing());
            QCOMPARE(services.weChat().callCount("sendPayRequest") + services.alipay().callCount("payOrder")
                         + services.unionPay().callCount("startPay"),
                     0);
            // The order and its countdown stay; the row chosen again hands the payment over.
            QVERIFY(cashier->isCountingDown());
            QCOMPARE(cashier->tableView()->cellForRowAtIndexPath({0, CashierViewController::OrderRow})
                         ->findChild<QLabel *>("orderIdLabel")
                         ->text(),
                     QStringLiteral("订单编号: INV1"));
            QVERIFY(TestSupport::networkQuiet());
            m_server.setJson(path, goodMsg(act));
            cashier->didSelectRowAtIndexPath(cashier->tableView(), {0, row});
            ZOV_TRY_COMPARE(cashier->phase(), CashierViewController::Phase::Paying);
            QCOMPARE(services.weChat().callCount("sendPayRequest") + services.alipay().callCount("payOrder")
                         + services.unionPay().callCount("startPay"),
                     1);
            break;
        }
        case ConfirmPayment: {
            // A payment the service reports made is checked with the order: an answer that does
            // not show this order paid is told as unconfirmed, and the orders show.
            m_server.setJson("/pay", goodMsg(PayAlipay));
            auto *cashier = new CashierViewController;
            cashier->setOrderPrice(*Money::fromString(QStringLiteral("10.00")), 1800, kOrder);
            fixture.push(cashier);
            cashier->didSelectRowAtIndexPath(cashier->tableView(), {0, CashierViewController::AlipayRow});
            ZOV_TRY_COMPARE(cashier->phase(), CashierViewController::Phase::Paying);
            QVERIFY(services.alipay().finishPayment("9000"));
            QVERIFY(m_server.waitForAnswer(path));
            ZOV_TRY_VERIFY(qobject_cast<PendingScreen *>(fixture.nav()->topViewController()));
            fixture.nav()->finishTransition();
            auto *orders = qobject_cast<PendingScreen *>(fixture.nav()->topViewController());
            QCOMPARE(orders->screenName(), ScreenRoutes::Order);
            QCOMPARE(TestSupport::toastText(orders), told);
            QVERIFY(!cashier->HUD()->isShowing());
            QVERIFY(TestSupport::roundTrip(m_server));
            QCOMPARE(m_server.requestCount("/activity/draw"), 0);
            break;
        }
        }
    }

    // An "ok" whose order has no parcel (none at all, or an empty list) shows nothing the member
    // could check before paying: on every road to the confirmation it is a failure told to the
    // member, no confirmation opens and no order is placed. Answered well, the same tap opens the
    // confirmation with its goods, and the order is placed.
    void anOrderWithoutParcelsIsNeverOffered_data()
    {
        QTest::addColumn<int>("road");
        QTest::addColumn<QJsonValue>("msg");
        QJsonObject noParcels = order();
        noParcels.insert("packageList", QJsonArray());
        QJsonObject nullParcels = order();
        nullParcels.insert("packageList", QJsonValue());
        QJsonObject missingParcels = order();
        missingParcels.remove("packageList");
        const struct {
            const char *name;
            Road road;
        } roads[] = {{"cart 结算", CartSettle}, {"goods page 立即购买", GoodsBuyNow}, {"flash sale", FlashSaleBuy}};
        for (const auto &r : roads) {
            QTest::addRow("%s: {}", r.name) << int(r.road) << QJsonValue(QJsonObject());
            QTest::addRow("%s: no parcel", r.name) << int(r.road) << QJsonValue(noParcels);
            QTest::addRow("%s: parcels null", r.name) << int(r.road) << QJsonValue(nullParcels);
            QTest::addRow("%s: parcels missing", r.name) << int(r.road) << QJsonValue(missingParcels);
        }
    }
    void anOrderWithoutParcelsIsNeverOffered()
    {
        QFETCH(int, road);
        QFETCH(QJsonValue, msg);
        const QString confirm = pathOf(Confirm);
        m_server.setJson("/member/cart/indexnew",
                         json("[{'key':'bonded','name':'保税仓','list':[{'id':'A','price':'10.00','num':'1'}]}]"));
        m_server.setJson("/activity/cartmsg", QJsonValue());
        m_server.setJson(CarzyRushViewController::listPath,
                         json("{'old':{'list':[]},'now':{'list':[]},'new':{'list':[]}}"));
        FakeServices services;
        TestSupport::ScreenFixture fixture;
        fixture.open();
        BaseViewController *screen = nullptr;
        std::function<void()> buy;
        switch (Road(road)) {
        case CartSettle: {
            auto *cart = fixture.push(new CartViewController);
            QVERIFY(m_server.waitForAnswer("/member/cart/indexnew"));
            ZOV_TRY_VERIFY(cart->footView()->isVisible());
            buy = [cart] { cart->footView()->settleButton()->click(); };
            screen = cart;
            break;
        }
        case GoodsBuyNow: {
            auto *goods = fixture.push(new GoodsScreen);
            QVERIFY(goods->actions.isPurchasable());
            buy = [goods] { goods->actions.buyNow(); };
            screen = goods;
            break;
        }
        case FlashSaleBuy: {
            auto *sales = fixture.push(new CarzyRushViewController);
            QVERIFY(m_server.waitForAnswer(CarzyRushViewController::listPath));
            const CarzyRushDetailModel item =
                CarzyRushDetailModel::fromJson(json("{'id':'g1','invoicekey':'bonded','defautsku_id':'A'}").toObject());
            buy = [sales, item] { sales->buyNow(item); };
            screen = sales;
            break;
        }
        }
        QVERIFY(TestSupport::networkQuiet());
        QVERIFY(TestSupport::toastText(screen).isEmpty());

        m_server.setJson(confirm, msg);
        buy();
        QVERIFY(m_server.waitForAnswer(confirm));
        ZOV_TRY_VERIFY(!screen->HUD()->isShowing());
        QCOMPARE(fixture.nav()->topViewController(), screen);
        // Told as a failure: the cart in its alert, the others in a toast.
        if (Road(road) == CartSettle) {
            ZOV_TRY_COMPARE(AlertView::visibleAlerts().size(), 1);
            QCOMPARE(AlertView::visibleAlerts().first()->message(), kFailure);
            AlertView::visibleAlerts().first()->dismissWithClickedButtonIndex(0, false);
        } else {
            ZOV_TRY_COMPARE(TestSupport::toastText(screen), kFailure);
        }
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount(pathOf(PlaceOrder)), 0);

        // Answered well, the confirmation shows the parcel and places the order.
        m_server.setJson(confirm, order());
        m_server.setJson(pathOf(PlaceOrder), goodMsg(PlaceOrder));
        buy();
        ZOV_TRY_VERIFY(qobject_cast<InvoiceViewController *>(fixture.nav()->topViewController()));
        auto *invoice = qobject_cast<InvoiceViewController *>(fixture.nav()->topViewController());
        fixture.nav()->finishTransition();
        QCOMPARE(invoice->tableView()->numberOfSections(), 3);
        QCOMPARE(invoice->tableView()->numberOfRowsInSection(1), 2);
        QTest::mouseClick(invoice->payButton(), Qt::LeftButton);
        QVERIFY(m_server.waitForAnswer(pathOf(PlaceOrder)));
        ZOV_TRY_VERIFY(qobject_cast<PendingScreen *>(fixture.nav()->topViewController()));
        QCOMPARE(qobject_cast<PendingScreen *>(fixture.nav()->topViewController())->screenName(), ScreenRoutes::Cashier);
        QCOMPARE(m_server.requestCount(pathOf(PlaceOrder)), 1);
    }

private:
    FakeShopServer m_server;
};

ZOV_TEST_MAIN(TestCheckoutBadAnswers)
#include "tst_CheckoutBadAnswers.moc"
