#include "support/BadShapes.h"
#include "support/FakeShopServer.h"
#include "support/JsonFixture.h"
#include "support/PendingScreen.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "app/ScreenTable.h"
#include "cart/CartViewController.h"
#include "cart/CashierViewController.h"
#include "cart/InvoiceViewController.h"
#include "core/Config.h"
#include "core/InvoiceConfirmation.h"
#include "core/MainTabs.h"
#include "core/ScreenRoutes.h"
#include "goods/ImageButton.h"
#include "platform/foundation/Reachability.h"
#include "platform/services/FakeAlipayClient.h"
#include "platform/services/FakeServices.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"

#include <QLabel>
#include <QPushButton>

#include <optional>

namespace {
using TestSupport::BadShape;
using TestSupport::json;

const QString kFailure = QStringLiteral("网络或数据错误！");
const QString kCartPath = QStringLiteral("/member/cart/indexnew");

const char *const kTwoGroups = "[{'key':'bonded','name':'保税仓','list':["
                               "{'id':'A','price':'10.00','num':'1','productInfo':{'id':'7','name':'奶粉'}},"
                               "{'id':'B','price':'2.50','num':'3'}]},"
                               "{'key':'paid','name':'完税','list':[{'id':'C','price':'9.9','num':'1'}]}]";

// An order the member can be asked to pay: one parcel of one line, the default address.
QJsonObject payableOrder()
{
    return json("{'packageList':[[{'skuid':'A','num':'1','price':'10.00','sku':{'id':'A','productInfo':{'name':'奶粉'}}}]],"
                "'price':'10.00','freight':'0','tax':'0','balance':'10.00','userinfocheckswitch':'0','redpacket':[],"
                "'addressinfo':{'id':'a1','name':'李四','tel':'13800138000','fullname':'北京市东城区','detail':'长安街1号'}}")
        .toObject();
}

// What the member does, and where it goes.
enum Action { CartLoad, DeleteLines, ChangeCount, SettleGroup, PlaceOrder, Pay };

const char *pathOf(Action action)
{
    switch (action) {
    case CartLoad:
        return "/member/cart/indexnew";
    case DeleteLines:
        return "/member/cart/cartdel";
    case ChangeCount:
        return "/member/cart/update";
    case SettleGroup:
        return "/member/invoice/newconfirm";
    case PlaceOrder:
        return "/member/invoice/newadd";
    case Pay:
        return "/pay";
    }
    return "";
}

bool isMalformedOk(const BadShape &shape)
{
    return QByteArray(shape.name).startsWith("ok,");
}

bool isNullOk(const BadShape &shape)
{
    return QByteArray(shape.name) == "ok, null msg";
}

// What a row expects besides a text: the empty cart's own view, or the change done.
const QString kEmptyCart = QStringLiteral("(the empty cart)");
const QString kDone = QStringLiteral("(done)");
} // namespace

// Every load and data-changing action of the cart, the order confirmation and the cashier, met
// with each answer a bad shop server gives: the member is told it failed (or what the refusal
// says), is never shown a blank, an empty cart, an empty message or the server's words of a
// success, and the screen keeps what it showed and works on.
class TestCartBadAnswers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(TestSupport::serveShop(m_server));
        ScreenTable::defineAll();
        // What a placed order leads to is the cashier's and the order list's business.
        PendingScreen::standIn(ScreenRoutes::Cashier);
        PendingScreen::standIn(ScreenRoutes::Order);
        m_tabs = new TabBarController;
        MainTabs::install(m_tabs, {[](int) {}, [](const QVariant &) {}});
    }
    void cleanupTestCase() { delete m_tabs; }
    void init()
    {
        QVERIFY(TestSupport::freshRecord(m_server));
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        Config::currentConfig().setToken(QStringLiteral("T"));
        m_server.setJson("/activity/cartmsg", QJsonValue());
        m_server.setJson(kCartPath, json(kTwoGroups));
        m_server.setJson("/member/cart/cartdel", QStringLiteral("删除成功"));
        m_server.setJson("/member/cart/update", QStringLiteral("ok"));
        m_server.setJson("/member/invoice/newconfirm", payableOrder());
        m_server.setJson("/member/invoice/newadd", json("{'balance':'10.00','gettime':1800,'invoiceid':'INV1'}"));
        m_server.setJson("/pay", QStringLiteral("app_id=1&biz_content=x&sign=y"));
    }
    void cleanup()
    {
        for (AlertView *alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        TestSupport::settle();
    }

    void badAnswersAreToldAsFailures_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("told"); // what the member reads; empty: the retry view
        const auto rows = [](const QString &screen, Action action, const QJsonValue &wrongKind, const QJsonValue &good,
                             const std::function<QString(const BadShape &)> &told) {
            TestSupport::addBadShapeRows(
                screen, wrongKind, [&](QTestData &row, const BadShape &shape) { row << int(action) << told(shape); }, good);
        };
        // A failed load shows the retry view, a refusal without text a fallback in a toast; a
        // cart without its list ("msg" null or missing) is the empty cart.
        rows("cart load", CartLoad, json("{'key':'bonded','name':'保税仓','list':[]}"), json(kTwoGroups),
             [](const BadShape &shape) {
                 if (isNullOk(shape))
                     return kEmptyCart;
                 return shape.refusal ? QStringLiteral("数据加载失败") : QString();
             });
        QTest::newRow("cart load: ok without msg") << FakeReply::json(json("{'status':'ok'}")) << int(CartLoad) << kEmptyCart;
        QTest::newRow("cart load: ok, a number") << FakeReply::envelope(QJsonValue(3)) << int(CartLoad) << QString();
        // A bare number is no reason a member can read: the refusal's fallback is told.
        QTest::newRow("cart load: refused, numeric msg")
            << FakeReply::envelope(QJsonValue(500), QStringLiteral("error")) << int(CartLoad) << QStringLiteral("数据加载失败");
        // A change answered "ok" is done, whatever its "msg".
        rows("cart delete", DeleteLines, QJsonArray{QStringLiteral("A")}, QStringLiteral("删除成功"), [](const BadShape &shape) {
            if (isMalformedOk(shape))
                return kDone;
            return shape.refusal ? QStringLiteral("删除失败，请稍后再试") : kFailure;
        });
        rows("cart quantity", ChangeCount, QJsonArray{4}, QStringLiteral("ok"), [](const BadShape &shape) {
            if (isMalformedOk(shape))
                return kDone;
            return shape.refusal ? QStringLiteral("修改数量失败，请稍后再试") : kFailure;
        });
        for (const Action change : {DeleteLines, ChangeCount}) {
            const char *name = change == DeleteLines ? "cart delete" : "cart quantity";
            QTest::addRow("%s: ok without msg", name) << FakeReply::json(json("{'status':'ok'}")) << int(change) << kDone;
            QTest::addRow("%s: ok, a text", name) << FakeReply::envelope(QStringLiteral("x")) << int(change) << kDone;
            QTest::addRow("%s: refused, numeric msg", name)
                << FakeReply::envelope(QJsonValue(500), QStringLiteral("error")) << int(change)
                << (change == DeleteLines ? QStringLiteral("删除失败，请稍后再试") : QStringLiteral("修改数量失败，请稍后再试"));
        }
        rows("cart settle", SettleGroup, QStringLiteral("ok"), payableOrder(), [](const BadShape &shape) {
            return shape.refusal ? QStringLiteral("结算失败，请稍后再试") : kFailure;
        });
        QTest::newRow("cart settle: ok, a list") << FakeReply::envelope(QJsonArray{payableOrder()}) << int(SettleGroup)
                                                 << kFailure;
        QTest::newRow("cart settle: refused, numeric msg")
            << FakeReply::envelope(QJsonValue(500), QStringLiteral("error")) << int(SettleGroup)
            << QStringLiteral("结算失败，请稍后再试");
        // The order may exist after any answer but a refusal: the member is led to the unpaid
        // orders instead of being asked to place it again.
        rows("confirmation pay", PlaceOrder, QStringLiteral("INV1"), json("{'balance':'10.00','gettime':1800,'invoiceid':'INV1'}"),
             [](const BadShape &shape) { return shape.refusal ? kFailure : InvoiceViewController::lostOrderMessage(); });
        QTest::newRow("confirmation pay: ok without an amount")
            << FakeReply::envelope(json("{'gettime':1800,'invoiceid':'INV1'}")) << int(PlaceOrder)
            << InvoiceViewController::lostOrderMessage();
        rows("cashier pay", Pay, QStringLiteral("支付成功"), QStringLiteral("app_id=1&biz_content=x&sign=y"),
             [](const BadShape &shape) {
                 if (shape.refusal)
                     return QStringLiteral("获取支付信息失败，请稍后再试");
                 // Only a request that ran out of time is told as a time-out.
                 if (QByteArray(shape.name) == "timed out")
                     return QStringLiteral("支付请求超时，请稍后再试");
                 return isMalformedOk(shape) ? QStringLiteral("支付信息有误，请稍后再试") : kFailure;
             });
    }
    void badAnswersAreToldAsFailures()
    {
        QFETCH(FakeReply, reply);
        QFETCH(int, action);
        QFETCH(QString, told);
        const QString path = QString::fromLatin1(pathOf(Action(action)));
        FakeServices services;
        TestSupport::ScreenFixture fixture;
        std::optional<TestSupport::ShortTimeout> shortTimeout;

        switch (Action(action)) {
        case CartLoad: {
            m_server.setReply(path, reply);
            shortTimeout.emplace(reply);
            auto *cart = new CartViewController;
            fixture.open(cart);
            QVERIFY(m_server.waitForRequest(path));
            if (told == kEmptyCart) {
                ZOV_TRY_VERIFY(cart->tableFootView() && cart->tableFootView()->isVisible());
                QVERIFY(!TestSupport::shown(cart->requestFailView()));
                QVERIFY(TestSupport::toastText(cart).isEmpty());
                QVERIFY(!cart->footView()->isVisible());
            } else {
                if (told.isEmpty()) {
                    ZOV_TRY_VERIFY(cart->requestFailView() && TestSupport::shown(cart->requestFailView()));
                } else {
                    // A refusal is told in the toast alone: no view covers the screen.
                    ZOV_TRY_COMPARE(TestSupport::toastText(cart), told);
                    QVERIFY(!TestSupport::shown(cart->requestFailView()));
                }
                QVERIFY(!cart->tableFootView() || !cart->tableFootView()->isVisible());
            }
            QCOMPARE(cart->tableView()->numberOfSections(), 0);
            ZOV_TRY_VERIFY(!cart->HUD()->isShowing());
            // No lines, no bars.
            QVERIFY(!cart->footView()->isVisible());
            QVERIFY(!cart->rightBarButtonItem());
            // It loads again and shows the cart, and no failure view.
            shortTimeout.reset();
            QVERIFY(TestSupport::networkQuiet());
            m_server.setJson(path, json(kTwoGroups));
            if (told.isEmpty())
                QVERIFY(TestSupport::clickRetry(cart->requestFailView()));
            else
                cart->pullDown();
            ZOV_TRY_COMPARE(cart->tableView()->numberOfSections(), 2);
            QVERIFY(cart->footView()->isVisible());
            QVERIFY(cart->rightItem() && cart->rightBarButtonItem() == cart->rightItem());
            QVERIFY(!TestSupport::shown(cart->requestFailView()));
            QVERIFY(!cart->tableFootView() || !cart->tableFootView()->isVisible());
            break;
        }
        case DeleteLines:
        case ChangeCount:
        case SettleGroup: {
            CartViewController *cart = openFilled(fixture);
            QVERIFY(cart);
            m_server.setReply(path, reply);
            shortTimeout.emplace(reply);
            const int loads = m_server.requestCount(kCartPath);
            act(cart, Action(action));
            QVERIFY(m_server.waitForRequest(path));
            if (told == kDone) {
                // Done: the cart is loaded again to show what the server now holds; nothing is told.
                QVERIFY(m_server.waitForAnswer(kCartPath, loads + 1));
                ZOV_TRY_VERIFY(!cart->HUD()->isShowing());
                QVERIFY(TestSupport::toastText(cart).isEmpty());
            } else if (Action(action) == SettleGroup) {
                // The settle's failures are told in an alert, and no confirmation opens.
                ZOV_TRY_COMPARE(AlertView::visibleAlerts().size(), 1);
                QCOMPARE(AlertView::visibleAlerts().first()->message(), told);
                QCOMPARE(fixture.nav()->topViewController(), cart);
                AlertView::visibleAlerts().first()->dismissWithClickedButtonIndex(0, false);
            } else {
                ZOV_TRY_COMPARE(TestSupport::toastText(cart), told);
            }
            ZOV_TRY_VERIFY(!cart->HUD()->isShowing());
            // The cart shows what it showed: both groups, B still three.
            QCOMPARE(cart->tableView()->numberOfSections(), 2);
            auto *row = qobject_cast<CartTableViewCell *>(cart->tableView()->cellForRowAtIndexPath({0, 1}));
            QVERIFY(row);
            QCOMPARE(row->countLabel()->text(), QStringLiteral("3"));
            QVERIFY(cart->rightItem() && cart->rightItem()->isEnabled());
            QVERIFY(!TestSupport::shown(cart->requestFailView()));
            // And works on: a line's box still selects, and the same action goes out again.
            const QString total = cart->footView()->priceLabel()->text();
            row->selectBoxBtn()->click();
            QVERIFY(cart->footView()->priceLabel()->text() != total);
            row = qobject_cast<CartTableViewCell *>(cart->tableView()->cellForRowAtIndexPath({0, 1}));
            row->selectBoxBtn()->click();
            QCOMPARE(cart->footView()->priceLabel()->text(), total);
            shortTimeout.reset();
            QVERIFY(TestSupport::networkQuiet());
            const int sent = m_server.requestCount(path);
            act(cart, Action(action));
            QVERIFY(m_server.waitForRequest(path, TestSupport::waitMs, sent + 1));
            break;
        }
        case PlaceOrder: {
            fixture.open();
            auto *screen = qobject_cast<InvoiceViewController *>(
                InvoiceConfirmation::confirmationScreen(payableOrder(), {"bonded", "A", "", ""}, fixture.root()));
            QVERIFY(screen);
            fixture.push(screen);
            m_server.setReply(path, reply);
            shortTimeout.emplace(reply);
            QTest::mouseClick(screen->payButton(), Qt::LeftButton);
            QVERIFY(m_server.waitForRequest(path));
            ZOV_TRY_VERIFY(!screen->isPlacingOrder());
            QCOMPARE(fixture.nav()->topViewController(), screen);
            if (told == InvoiceViewController::lostOrderMessage()) {
                QCOMPARE(AlertView::visibleAlerts().size(), 1);
                QCOMPARE(AlertView::visibleAlerts().first()->message(), told);
                QVERIFY(TestSupport::toastText(screen).isEmpty());
            } else {
                QCOMPARE(TestSupport::toastText(screen), told);
                QVERIFY(screen->payButton()->isEnabled());
            }
            QVERIFY(!screen->HUD()->isShowing());
            // The address and the amount the member saw stay.
            QCOMPARE(screen->addressModel()->ID(), QStringLiteral("a1"));
            QCOMPARE(screen->orderPrice().value_or(Money::zero()).format(2), QStringLiteral("10.00"));
            break;
        }
        case Pay: {
            auto *cashier = new CashierViewController;
            cashier->setOrderPrice(*Money::fromString(QStringLiteral("10.00")), 1800, QStringLiteral("INV1"));
            fixture.push(cashier);
            m_server.setReply(path, reply);
            shortTimeout.emplace(reply);
            cashier->didSelectRowAtIndexPath(cashier->tableView(), {0, CashierViewController::AlipayRow});
            QVERIFY(m_server.waitForRequest(path));
            ZOV_TRY_COMPARE(TestSupport::toastText(cashier), told);
            QCOMPARE(cashier->phase(), CashierViewController::Phase::Idle);
            QCOMPARE(services.alipay().callCount("payOrder"), 0);
            QVERIFY(!cashier->HUD()->isShowing());
            // The rows work on.
            shortTimeout.reset();
            QVERIFY(TestSupport::networkQuiet());
            m_server.setJson(path, QStringLiteral("app_id=1&biz_content=x&sign=y"));
            cashier->didSelectRowAtIndexPath(cashier->tableView(), {0, CashierViewController::AlipayRow});
            ZOV_TRY_COMPARE(services.alipay().callCount("payOrder"), 1);
            break;
        }
        }
    }

private:
    static CartViewController *openFilled(TestSupport::ScreenFixture &fixture)
    {
        auto *cart = new CartViewController;
        fixture.open(cart);
        if (!QTest::qWaitFor([cart] { return cart->footView()->isVisible() && cart->rightItem() && !cart->HUD()->isShowing(); }, TestSupport::waitMs))
            return nullptr;
        return cart;
    }

    // The member's taps for an action on the filled cart.
    static void act(CartViewController *cart, Action action)
    {
        switch (action) {
        case DeleteLines:
            cart->rightItem()->click();
            ZOV_TRY_COMPARE(AlertView::visibleAlerts().size(), 1);
            AlertView::visibleAlerts().first()->buttonAtIndex(1)->click();
            break;
        case ChangeCount:
            QTest::mouseClick(qobject_cast<CartTableViewCell *>(cart->tableView()->cellForRowAtIndexPath({0, 1}))->addButton(),
                              Qt::LeftButton);
            break;
        default:
            cart->goSettleAccounts(0);
            break;
        }
    }

    FakeShopServer m_server;
    TabBarController *m_tabs = nullptr;
};

ZOV_TEST_MAIN(TestCartBadAnswers)
#include "tst_CartBadAnswers.moc"
