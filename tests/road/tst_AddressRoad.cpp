#include "road/RoadApp.h"
#include "support/JsonFixture.h"
#include "support/TestMain.h"
#include "cart/TypedText.h"

#include "cart/AddAddressViewController.h"
#include "cart/AddressCell.h"
#include "cart/CartViewController.h"
#include "cart/CashierViewController.h"
#include "cart/InvoiceViewController.h"
#include "goods/ImageButton.h"
#include "platform/foundation/Clock.h"
#include "platform/services/FakeAlipayClient.h"
#include "platform/services/FakeServices.h"
#include "platform/ui/AlertView.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
using TestSupport::json;
using TestSupport::typeText;

const QString kAreas = QStringLiteral("/area/childs");
const QString kAddAddress = QStringLiteral("/member/address/add");

// Beijing down to its districts, and Shanghai.
QJsonValue areaChildren(const QString &id)
{
    static const QMap<QString, QString> tree = {
        {"1", "[{'id':'11','name':'北京'},{'id':'12','name':'上海'}]"},
        {"11", "[{'id':'1101','name':'北京市'}]"},
        {"12", "[{'id':'1201','name':'上海市'}]"},
        {"1101", "[{'id':'110101','name':'东城区'},{'id':'110102','name':'西城区'}]"},
        {"1201", "[{'id':'120101','name':'黄浦区'}]"},
    };
    return json(tree.value(id, "[]"));
}

// The confirmation of the bonded group once the member has an address: goods 60, balance 60.
QJsonObject confirmation()
{
    QJsonArray parcels;
    parcels.append(QJsonArray{QJsonObject{{"skuid", "A"}, {"num", "2"}, {"price", "30.00"}, {"tax", "0"},
                                          {"sku", QJsonObject{{"id", "A"}, {"productInfo", QJsonObject{{"name", "奶粉"}}}}}}});
    return QJsonObject{{"packageList", parcels}, {"price", "60.00"}, {"freight", "0"}, {"tax", "0"},
                       {"balance", "60.00"}, {"redpacket", QJsonArray()},
                       {"addressinfo", json("{'id':'55','name':'张三','tel':'13800000000',"
                                            "'idcard':'110101199003074514','fullname':'北京北京市西城区',"
                                            "'detail':'金融街1号'}")}};
}

} // namespace

// Delivery address and payment, from the cart tab as a member takes them, against the fake shop
// and the payment services' fakes: a settle refused for want of an address, the form with its area
// chain, the order placed, and the cashier paying through Alipay or left unpaid until it expires.
class TestAddressRoad : public QObject
{
    Q_OBJECT

    FakeShopServer m_server;

    // From the cart tab through the confirmation to the cashier of order "INV-3".
    CashierViewController *toTheCashier(Road::App &app)
    {
        auto *cart = app.topAs<CartViewController>();
        if (!cart || !cart->footView()->isVisible())
            return nullptr;
        QTest::mouseClick(cart->footView()->settleButton(), Qt::LeftButton);
        auto *invoice = app.waitFor<InvoiceViewController>();
        if (!invoice)
            return nullptr;
        QTest::mouseClick(invoice->payButton(), Qt::LeftButton);
        return app.waitFor<CashierViewController>();
    }

private slots:
    void initTestCase() { QVERIFY(TestSupport::serveShop(m_server)); }
    void init()
    {
        QVERIFY(Road::begin(m_server, true));
        m_server.setJson("/member/cart/indexnew",
                         json("[{'key':'bonded','name':'保税仓','list':[{'id':'A','price':'30.00','num':'2'}]}]"));
        m_server.setJson("/activity/cartmsg", json("{}"));
        m_server.setHandler(kAreas, [](const RecordedRequest &request) {
            return FakeReply::envelope(areaChildren(request.query.value("id")));
        });
        m_server.setJson(kAddAddress, QJsonValue("55"));
        m_server.setJson(Road::confirmPath, confirmation());
        m_server.setJson(Road::placeOrderPath, json("{'balance':'60.00','gettime':900,'invoiceid':'INV-3'}"));
        m_server.setJson("/pay", QStringLiteral("app_id=1&biz_content=x&sign=y"));
        m_server.setJson("/member/invoice/detail", json("{'id':'INV-3','status':'paid'}"));
    }
    void cleanup() { Road::end(); }

    // The draw decides where a paid order ends: its prize page, or the order list without one.
    void noAddressThenFormThenPaidThroughAlipay_data()
    {
        QTest::addColumn<QString>("prize");
        QTest::addColumn<QString>("end");
        QTest::newRow("a prize") << "/draw/7" << "ZOVWebViewController";
        QTest::newRow("no prize") << "" << "OrderViewController";
    }
    void noAddressThenFormThenPaidThroughAlipay()
    {
        QFETCH(QString, prize);
        QFETCH(QString, end);
        m_server.setJson("/activity/draw", prize);
        FakeServices services;
        Road::App app;
        app.tapTab(Road::CartTab);
        auto *cart = app.waitFor<CartViewController>();
        QVERIFY(cart);
        ZOV_TRY_VERIFY(cart->footView()->isVisible());

        // The member has no address yet: the settle is refused with 102, "去填写" opens the form.
        m_server.enqueueReply(Road::confirmPath, FakeReply::envelope(QStringLiteral("102"), "error"));
        QTest::mouseClick(cart->footView()->settleButton(), Qt::LeftButton);
        ZOV_TRY_VERIFY(Road::lastAlert());
        QCOMPARE(Road::lastAlert()->message(), QStringLiteral("您还没有填写收货地址！"));
        QCOMPARE(Road::lastAlert()->buttonTitleAtIndex(1), QStringLiteral("去填写"));
        QCOMPARE(app.topAs<CartViewController>(), cart);
        Road::lastAlert()->buttonAtIndex(1)->click();
        auto *form = app.waitFor<AddAddressViewController>();
        QVERIFY(form);
        QCOMPARE(form->pushIndex(), int(AddAddressViewController::AddIndex));

        // The form, filled in its order; the area sheet asks the chain down to the districts.
        ZOV_TRY_VERIFY(form->field(AddAddressViewController::NameRow));
        typeText(form->field(AddAddressViewController::NameRow), QStringLiteral("张三"));
        typeText(form->field(AddAddressViewController::IdcardRow), QStringLiteral("110101199003074514"));
        typeText(form->field(AddAddressViewController::TelRow), QStringLiteral("13800000000"));
        QVERIFY(TestSupport::freshRecord(m_server));
        QVERIFY(Road::tapRow(form->tableView(), {0, AddAddressViewController::AreaRow}));
        QVERIFY(m_server.waitForAnswer(kAreas, 3));
        ZOV_TRY_COMPARE(form->areaSheet()->items(2).size(), 2);
        QStringList asked;
        for (const RecordedRequest &request : m_server.requests(kAreas))
            asked << request.query.value("id");
        QCOMPARE(asked, (QStringList{"1", "11", "1101"}));
        QCOMPARE(form->areaSheet()->items(0), (QStringList{"北京", "上海"}));
        form->areaSheet()->picker(2)->setCurrentRow(1);
        form->areaSheet()->ensureButton()->click();
        ZOV_TRY_COMPARE(form->pickerRowText(AddAddressViewController::AreaRow), QStringLiteral("北京北京市西城区"));
        Road::rowCell(form->tableView(), {0, AddAddressViewController::DetailRow});
        ZOV_TRY_VERIFY(form->field(AddAddressViewController::DetailRow));
        typeText(form->field(AddAddressViewController::DetailRow), QStringLiteral("金融街1号"));

        // Saved once for a double tap; the form goes back to the cart.
        m_server.setReply(kAddAddress, FakeReply::envelope(QJsonValue("55")).withDelay(150));
        Road::doubleTap(form->saveButton());
        ZOV_TRY_COMPARE(app.topAs<CartViewController>(), cart);
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount(kAddAddress), 1);
        const QMap<QString, QString> saved = m_server.lastRequest(kAddAddress).query;
        QCOMPARE(saved.value("name"), QStringLiteral("张三"));
        QCOMPARE(saved.value("idcard"), QStringLiteral("110101199003074514"));
        QCOMPARE(saved.value("tel"), QStringLiteral("13800000000"));
        QCOMPARE(saved.value("areaid"), QStringLiteral("110102"));
        QCOMPARE(saved.value("detail"), QStringLiteral("金融街1号"));

        // Settled again, the confirmation comes with the new address; the order is placed.
        QTest::mouseClick(cart->footView()->settleButton(), Qt::LeftButton);
        auto *invoice = app.waitFor<InvoiceViewController>();
        QVERIFY(invoice);
        QCOMPARE(invoice->addressModel()->ID(), QStringLiteral("55"));
        auto *addressRow = Road::rowCellAs<AddressCell>(invoice->tableView(), {0, 0});
        QVERIFY(addressRow);
        // The identity number is masked on screen.
        const QList<QLabel *> labels = addressRow->findChildren<QLabel *>();
        for (const QLabel *label : labels)
            QVERIFY2(!label->text().contains("110101199003074514"), qPrintable(label->text()));
        QTest::mouseClick(invoice->payButton(), Qt::LeftButton);
        auto *cashier = app.waitFor<CashierViewController>();
        QVERIFY(cashier);
        QCOMPARE(m_server.lastRequest(Road::placeOrderPath).query.value("addressid"), QStringLiteral("55"));
        QCOMPARE(cashier->orderId(), QStringLiteral("INV-3"));

        // Alipay through its fake: the order string from "/pay", "9000", the state confirmed by
        // the server, then the draw.
        QVERIFY(TestSupport::freshRecord(m_server));
        QVERIFY(Road::tapRow(cashier->tableView(), {0, CashierViewController::AlipayRow}));
        ZOV_TRY_VERIFY(services.alipay().hasPendingPayment());
        const RecordedRequest pay = m_server.lastRequest("/pay");
        QCOMPARE(pay.query.value("type"), QStringLiteral("alipay"));
        QCOMPARE(pay.query.value("invoiceid"), QStringLiteral("INV-3"));
        QCOMPARE(services.alipay().lastArguments("payOrder"),
                 (QVariantList{QStringLiteral("app_id=1&biz_content=x&sign=y"), QStringLiteral("zovmarket")}));
        QVERIFY(services.alipay().finishPayment("9000"));
        ZOV_TRY_COMPARE(app.topName(), end);
        QCOMPARE(m_server.lastRequest("/member/invoice/detail").query.value("id"), QStringLiteral("INV-3"));
        QCOMPARE(m_server.requestCount("/activity/draw"), 1);
        QVERIFY(m_server.requestCount("/member/invoice/detail") >= 1);
    }

    // The member cancels Alipay's sheet, stays on the cashier, and lets the time run out.
    void paymentCancelledThenTheCountdownRunsOut()
    {
        FakeClock clock;
        FakeServices services;
        Road::App app;
        app.tapTab(Road::CartTab);
        QVERIFY(app.waitFor<CartViewController>());
        ZOV_TRY_VERIFY(app.topAs<CartViewController>()->footView()->isVisible());
        CashierViewController *cashier = toTheCashier(app);
        QVERIFY(cashier);
        QCOMPARE(cashier->countDownLabel()->text(), QStringLiteral("请15:00内付款，超时未付款订单将被取消"));

        QVERIFY(Road::tapRow(cashier->tableView(), {0, CashierViewController::AlipayRow}));
        ZOV_TRY_VERIFY(services.alipay().hasPendingPayment());
        QVERIFY(services.alipay().finishPayment("6001"));
        ZOV_TRY_COMPARE(TestSupport::toastText(cashier), QStringLiteral("支付已取消"));
        QCOMPARE(app.top(), cashier);
        QCOMPARE(cashier->phase(), CashierViewController::Phase::Idle);
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/member/invoice/detail"), 0);

        // Fourteen minutes later, then past the end: the rows take no payment any more.
        clock.advance(14 * 60);
        cashier->tick();
        QCOMPARE(cashier->countDownLabel()->text(), QStringLiteral("请01:00内付款，超时未付款订单将被取消"));
        clock.advance(61);
        cashier->tick();
        QVERIFY(cashier->isExpired());
        QCOMPARE(cashier->countDownLabel()->text(), QStringLiteral("订单已超时，无法继续付款"));
        QVERIFY(!cashier->isCountingDown());
        QVERIFY(TestSupport::freshRecord(m_server));
        QVERIFY(Road::tapRow(cashier->tableView(), {0, CashierViewController::AlipayRow}));
        QCOMPARE(TestSupport::toastText(cashier), QStringLiteral("订单已超时，无法继续付款"));
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/pay"), 0);
        QCOMPARE(services.alipay().callCount("payOrder"), 1);
    }
};

ZOV_TEST_MAIN(TestAddressRoad)
#include "tst_AddressRoad.moc"
