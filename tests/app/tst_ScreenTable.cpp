/*
 * Checks the screen table that ScreenTable::defineAll() registers with ScreenRoutes. Each route
 * name makes a controller of the class with that name, and a route given missing or malformed
 * inputs returns null with a warning. The web page bridge refuses calls that lack their identifier
 * before any route is made. The cart's banner and the prize draw after a payment open
 * ZOVWebViewController pages built on the site address. A FakeShopServer answers JSON at the
 * address exported as ZOV_MOBILE_WEB_BASE_URL. Before each test, init() rebuilds the application
 * table, forces WiFi reachability, signs in with token T and starts a fresh server record. Screens
 * run inside a TestSupport::ScreenFixture, and finishTransition() is called before the top of its
 * stack is read.
 */
#include "support/FakeShopServer.h"
#include "support/FakeWebView.h"
#include "support/JsonFixture.h"
#include "support/PendingScreen.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "app/ScreenTable.h"
#include "cart/CartViewController.h"
#include "cart/CashierViewController.h"
#include "core/Config.h"
#include "core/Money.h"
#include "core/ScreenRoutes.h"
#include "core/ZOVJsObjCModel.h"
#include "core/ZOVWebViewController.h"
#include "goods/NewGoodsDetailViewController.h"
#include "platform/foundation/Reachability.h"
#include "platform/services/FakeAlipayClient.h"
#include "platform/services/FakeServices.h"
#include "platform/ui/NavigationController.h"

#include <QJsonDocument>
#include <QSet>

namespace {
using TestSupport::json;

// The toast a page shows when a bridge call is refused; it is compared verbatim.
const QString kFailed = QStringLiteral("网络或数据错误！");

// Whether a stand-in is anywhere on the stack.
bool anyStandIn(const NavigationController *nav)
{
    for (ViewController *screen : nav->viewControllers())
        if (qobject_cast<PendingScreen *>(screen))
            return true;
    return false;
}
} // namespace

// The application's screen table: every route makes its real screen, a route with missing or
// unreadable inputs opens nothing (the screen that asked says so), and the pages that the cart's
// tips banner and the prize draw open are real web pages.
class TestScreenTable : public QObject
{
    Q_OBJECT

    FakeShopServer m_server;
    // Exported in initTestCase. Expected page addresses are built from it, for example m_site +
    // "/draw/7?token=T&source=iosapp".
    const QString m_site = QStringLiteral("http://127.0.0.1:8123");

    // The application's table alone: no stand-in left from the test main.
    static void applicationTable()
    {
        // Every route is forgotten before defineAll(), so no PendingScreen left by an earlier
        // registration survives into the test.
        for (const QString &name : ScreenRoutes::names())
            ScreenRoutes::forget(name);
        ScreenTable::defineAll();
    }

    // A route's screen with inputs it accepts.
    static QMap<QString, QVariantMap> acceptedInputs()
    {
        // The keys must match ScreenRoutes::names() exactly, as everyRouteHasARow checks. Each
        // value is a set of inputs that route's maker accepts.
        return {
            {ScreenRoutes::Login, {}},
            {ScreenRoutes::FindPassWord, {}},
            {ScreenRoutes::GoodsDetail, {{"goodsID", "1001"}}},
            {ScreenRoutes::GoodsList, {{"sourceType", 2}, {"categoryID", "7"}}},
            {ScreenRoutes::Search, {}},
            {ScreenRoutes::QRCode, {}},
            {ScreenRoutes::ZOVWebView, {{"requestUrl", "/act/9"}, {"webviewType", 0}}},
            {ScreenRoutes::Cart, {}},
            {ScreenRoutes::Invoice, {{"payload", QVariantMap{}}}},
            {ScreenRoutes::Cashier, {{"orderID", "9"}}},
            {ScreenRoutes::RedPacket, {}},
            {ScreenRoutes::Address, {}},
            {ScreenRoutes::AddAddress, {}},
            {ScreenRoutes::Order, {}},
            {ScreenRoutes::OrderDetail, {{"orderId", "77"}}},
            {ScreenRoutes::FacadeOrder, {}},
            {ScreenRoutes::Logistics, {{"ids", QStringList{"p1"}}}},
            {ScreenRoutes::UserInfo, {}},
            {ScreenRoutes::MyCollect, {}},
            {ScreenRoutes::Setting, {}},
            {ScreenRoutes::CarzyRush, {}},
        };
    }

    // A web page of the shop pushed over the fixture's root; its bridge is what a page calls.
    ZOVWebViewController *openPage(TestSupport::ScreenFixture &fixture)
    {
        // fixture.push returns the page it pushed, so the test can reach its bridge().
        return fixture.push(new ZOVWebViewController(QStringLiteral("/act"), 0));
    }

private slots:
    void initTestCase()
    {
        // Set before the server starts and before any page is made, so every ZOVWebViewController
        // builds its addresses on m_site.
        qputenv("ZOV_MOBILE_WEB_BASE_URL", m_site.toUtf8());
        QVERIFY(TestSupport::serveShop(m_server));
    }
    void init()
    {
        applicationTable();
        // Reachability is forced to WiFi so that screens which check the network go on to make
        // their requests.
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        Config::currentConfig().setToken(QStringLiteral("T"));
        // The request counts in bridgeCallsWithoutTheirIdentifierOpenNothing rely on each test
        // starting from a fresh server record.
        QVERIFY(TestSupport::freshRecord(m_server));
    }
    void cleanup() { TestSupport::settle(); }

    // A route added without a row here fails, so it cannot go without its maker either.
    void everyRouteHasARow()
    {
        const QStringList names = ScreenRoutes::names();
        const QMap<QString, QVariantMap> rows = acceptedInputs();
        // Compared as sets, so order does not matter. A route without a row, or a row without a
        // route, fails.
        QCOMPARE(QSet<QString>(names.cbegin(), names.cend()), QSet<QString>(rows.keyBegin(), rows.keyEnd()));
    }

    void everyRouteMakesItsRealScreen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariantMap>("inputs");
        const QMap<QString, QVariantMap> rows = acceptedInputs();
        // One data row per route, named after the route.
        for (auto it = rows.cbegin(); it != rows.cend(); ++it)
            QTest::newRow(qPrintable(it.key())) << it.key() << it.value();
    }
    void everyRouteMakesItsRealScreen()
    {
        QFETCH(QString, name);
        QFETCH(QVariantMap, inputs);
        QVERIFY(ScreenRoutes::isDefined(name));
        // Held in a unique_ptr so the screen is deleted when the row ends.
        const std::unique_ptr<ViewController> screen(ScreenRoutes::make(name, inputs));
        QVERIFY(screen);
        QVERIFY(!qobject_cast<PendingScreen *>(screen.get()));
        // Each route's name is the class name of the screen it makes.
        QCOMPARE(QString::fromLatin1(screen->metaObject()->className()), name);
    }

    void theWebPageCarriesItsInputs()
    {
        const std::unique_ptr<ViewController> prize(
            ScreenRoutes::make(ScreenRoutes::ZOVWebView, {{"requestUrl", "/draw/7"}, {"webviewType", "1"}}));
        auto *page = qobject_cast<ZOVWebViewController *>(prize.get());
        QVERIFY(page);
        QCOMPARE(page->requestUrl(), QStringLiteral("/draw/7"));
        QCOMPARE(page->webviewType(), 1);
        // The request is the site, then requestUrl, then token and source: "/draw/7" with token T
        // becomes m_site + "/draw/7?token=T&source=iosapp".
        QCOMPARE(page->request(), QUrl(m_site + "/draw/7?token=T&source=iosapp"));
        const std::unique_ptr<ViewController> plain(ScreenRoutes::make(ScreenRoutes::ZOVWebView, {{"requestUrl", "/a"}}));
        // Without webviewType the page takes type 0.
        QCOMPARE(qobject_cast<ZOVWebViewController *>(plain.get())->webviewType(), 0);
    }

    void missingOrUnreadableInputsMakeNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariantMap>("inputs");
        using M = QVariantMap;
        // An explicit null value, unlike a missing key; both must be refused.
        const QVariant null = QVariant::fromValue(nullptr);
        QTest::newRow("goods without id") << ScreenRoutes::GoodsDetail << M{};
        QTest::newRow("goods id empty") << ScreenRoutes::GoodsDetail << M{{"goodsID", ""}};
        QTest::newRow("goods id blank") << ScreenRoutes::GoodsDetail << M{{"goodsID", "  "}};
        QTest::newRow("goods id null") << ScreenRoutes::GoodsDetail << M{{"goodsID", null}};
        QTest::newRow("goods id an object") << ScreenRoutes::GoodsDetail << M{{"goodsID", M{{"id", 1}}}};
        QTest::newRow("category list without category") << ScreenRoutes::GoodsList << M{{"sourceType", 2}};
        QTest::newRow("list of no goods") << ScreenRoutes::GoodsList << M{{"sourceType", 4}, {"manyGoodsIds", " "}};
        // A list type or web page type is refused when it is not a number or not a known value
        // (99, 7), even if the other inputs are good.
        QTest::newRow("list type not a number") << ScreenRoutes::GoodsList << M{{"sourceType", "x"}, {"categoryID", "7"}};
        QTest::newRow("list type unknown") << ScreenRoutes::GoodsList << M{{"sourceType", 99}, {"categoryID", "7"}};
        QTest::newRow("web page without address") << ScreenRoutes::ZOVWebView << M{{"webviewType", 0}};
        QTest::newRow("web page address empty") << ScreenRoutes::ZOVWebView << M{{"requestUrl", ""}};
        QTest::newRow("web page address blank") << ScreenRoutes::ZOVWebView << M{{"requestUrl", " \t"}};
        QTest::newRow("web page address null") << ScreenRoutes::ZOVWebView << M{{"requestUrl", null}};
        QTest::newRow("web page address a number") << ScreenRoutes::ZOVWebView << M{{"requestUrl", 5}};
        QTest::newRow("web page address a list") << ScreenRoutes::ZOVWebView << M{{"requestUrl", QStringList{"/a"}}};
        QTest::newRow("web page type not a number")
            << ScreenRoutes::ZOVWebView << M{{"requestUrl", "/a"}, {"webviewType", "x"}};
        QTest::newRow("web page type unknown")
            << ScreenRoutes::ZOVWebView << M{{"requestUrl", "/a"}, {"webviewType", 7}};
        QTest::newRow("order without id") << ScreenRoutes::OrderDetail << M{{"orderId", null}};
        QTest::newRow("order id blank") << ScreenRoutes::OrderDetail << M{{"orderId", " "}};
        QTest::newRow("order id a list") << ScreenRoutes::OrderDetail << M{{"orderId", QVariantList{1}}};
        QTest::newRow("order not an object") << ScreenRoutes::OrderDetail << M{{"order", "p1"}};
        QTest::newRow("cashier without order") << ScreenRoutes::Cashier << M{{"orderPrice", "1"}};
        QTest::newRow("confirmation without payload") << ScreenRoutes::Invoice << M{{"payload", "{}"}};
        QTest::newRow("address to edit missing") << ScreenRoutes::AddAddress << M{{"pushIndex", 2}};
        QTest::newRow("parcels of no order") << ScreenRoutes::Logistics << M{{"order", "p1"}};
    }
    void missingOrUnreadableInputsMakeNothing()
    {
        QFETCH(QString, name);
        QFETCH(QVariantMap, inputs);
        // Registered before the call, so QtTest fails the row if the maker returns null without
        // this warning.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^screen route " + name + ": missing or unreadable inputs"));
        const std::unique_ptr<ViewController> screen(ScreenRoutes::make(name, inputs));
        QVERIFY(!screen);
    }

    // A page's call without the identifier its screen needs opens nothing, also where every
    // route is a stand-in that takes any input (the bridge checks before it opens), and tells the
    // member on the page.
    void bridgeCallsWithoutTheirIdentifierOpenNothing_data()
    {
        QTest::addColumn<bool>("standIns");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<bool>("signedIn");
        // Each call runs twice: once with the application table and once with a PendingScreen
        // behind every route. The prefix keeps the row names apart.
        for (const bool standIns : {false, true}) {
            const char *const table = standIns ? "stand-ins: " : "application: ";
            // Adds a row already carrying its standIns column; the returned QTestData takes the
            // remaining columns.
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(table + QString::fromLatin1(name))) << standIns;
            };
            row("goToProductDetail(\"\")") << "goToProductDetail" << R"([""])" << false;
            row("goToProductDetail()") << "goToProductDetail" << "[]" << false;
            row("goToProductDetail(null)") << "goToProductDetail" << "[null]" << false;
            row("goToProductDetail({})") << "goToProductDetail" << "[{}]" << false;
            row("goToProductDetailGoodsIdSkuid(null, 9)") << "goToProductDetailGoodsIdSkuid" << "[null, 9]" << false;
            row("goToCategory(\" \")") << "goToCategory" << R"([" "])" << false;
            row("goToProductList([])") << "goToProductList" << "[[]]" << false;
            row("goToOrderDetail(null)") << "goToOrderDetail" << "[null]" << true;
            // Signed out the call still opens nothing: no sign-in for a screen that cannot open.
            row("goToOrderDetail(null) signed out") << "goToOrderDetail" << "[null]" << false;
            row("goToOrderDetail(true)") << "goToOrderDetail" << "[true]" << true;
        }
    }
    void bridgeCallsWithoutTheirIdentifierOpenNothing()
    {
        QFETCH(bool, standIns);
        QFETCH(QString, call);
        QFETCH(QString, arguments);
        QFETCH(bool, signedIn);
        // Replaces the application table that init() just defined, so only the bridge's own check
        // can refuse the call.
        if (standIns)
            PendingScreen::standInForEveryRoute();
        Config::currentConfig().setToken(signedIn ? QStringLiteral("T") : QString());
        TestSupport::ScreenFixture fixture;
        ZOVWebViewController *page = openPage(fixture);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^bridge: " + call + " without its identifier"));
        // The call returns true even though it opens nothing; the JSON text is parsed into its
        // argument array.
        QVERIFY(page->bridge()->call(call, QJsonDocument::fromJson(arguments.toUtf8()).array()));
        // Lets any push complete, so the top of the stack can be trusted.
        fixture.nav()->finishTransition();
        QCOMPARE(fixture.nav()->topViewController(), page);
        // No PendingScreen appears, which shows the bridge refused the call before making any
        // screen.
        QVERIFY(!anyStandIn(fixture.nav()));
        QCOMPARE(TestSupport::toastText(page), kFailed);
        // After the round trip, every request the server recorded must be to markerPath, so the
        // refused call sent nothing.
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount() - m_server.requestCount(TestSupport::markerPath), 0);
    }

    // The identifiers that are there open the real screens.
    void bridgeCallsOpenTheRealScreens()
    {
        TestSupport::ScreenFixture fixture;
        ZOVWebViewController *page = openPage(fixture);
        // A numeric goods id of 888 becomes the text "888", and the null sku leaves selectedSkuID
        // empty.
        QVERIFY(page->bridge()->call("goToProductDetailGoodsIdSkuid", QJsonArray{888, QJsonValue()}));
        fixture.nav()->finishTransition();
        auto *goods = qobject_cast<NewGoodsDetailViewController *>(fixture.nav()->topViewController());
        QVERIFY(goods);
        QCOMPARE(goods->goodsID(), QStringLiteral("888"));
        QCOMPARE(goods->selectedSkuID(), QString());
        // A call that opens its screen shows no toast.
        QCOMPARE(TestSupport::toastText(page), QString());
    }

    // The cart's tips banner opens its activity as a real page of the site.
    void theCartsTipsBannerOpensTheActivityPage()
    {
        // The banner's answer carries its text and the activity address; the cart list is empty.
        m_server.setJson("/activity/cartmsg", json("{'name':'满299减30，点击查看活动','activity_url':'/act/299'}"));
        m_server.setJson("/member/cart/indexnew", QJsonArray());
        TestSupport::ScreenFixture fixture;
        auto *cart = new CartViewController;
        fixture.open(cart);
        // The header is only checked after the banner's answer has arrived.
        QVERIFY(m_server.waitForAnswer("/activity/cartmsg"));
        ZOV_TRY_VERIFY(cart->tableHeadView() && cart->tableHeadView()->isVisible());
        QTest::mouseClick(cart->tableHeadView(), Qt::LeftButton);
        fixture.nav()->finishTransition();
        auto *page = qobject_cast<ZOVWebViewController *>(fixture.nav()->topViewController());
        QVERIFY(page);
        QCOMPARE(page->requestUrl(), QStringLiteral("/act/299"));
        QCOMPARE(page->webviewType(), 0);
        // Exactly one load, with token and source added to the site address.
        QCOMPARE(FakeWebView::last()->loads, QList<QUrl>{QUrl(m_site + "/act/299?token=T&source=iosapp")});
    }

    // After a payment with a prize, the draw's page is a real page that closes as a prize page.
    void thePrizeDrawOpensThePrizePage()
    {
        // Supplies the fake payment client that alipay() returns below.
        FakeServices services;
        m_server.setJson("/pay", QStringLiteral("app_id=1&biz_content=x&sign=y"));
        m_server.setJson("/member/invoice/detail", json("{'id':'20170001','status':'paid'}"));
        // The draw endpoint answers with the page path that the cashier opens.
        m_server.setJson("/activity/draw", QStringLiteral("/draw/7"));
        TestSupport::ScreenFixture fixture;
        auto *cashier = new CashierViewController;
        cashier->setOrderPrice(*Money::fromString(QStringLiteral("12.5")), 125, QStringLiteral("20170001"));
        fixture.push(cashier);
        // Choosing the Alipay row starts the payment, so the phase becomes Paying.
        cashier->didSelectRowAtIndexPath(cashier->tableView(), {0, CashierViewController::AlipayRow});
        ZOV_TRY_COMPARE(cashier->phase(), CashierViewController::Phase::Paying);
        // The fake client finishes the payment with the given result code; the cashier then pushes
        // the draw page.
        QVERIFY(services.alipay().finishPayment("9000"));
        ZOV_TRY_VERIFY(qobject_cast<ZOVWebViewController *>(fixture.nav()->topViewController()));
        fixture.nav()->finishTransition();
        auto *page = qobject_cast<ZOVWebViewController *>(fixture.nav()->topViewController());
        QCOMPARE(page->requestUrl(), QStringLiteral("/draw/7"));
        // The draw page opens with type 1, unlike the banner's activity page, which uses type 0.
        QCOMPARE(page->webviewType(), 1);
        QCOMPARE(page->request(), QUrl(m_site + "/draw/7?token=T&source=iosapp"));
        QVERIFY(!anyStandIn(fixture.nav()));
    }
};

ZOV_TEST_MAIN(TestScreenTable)
#include "tst_ScreenTable.moc"
