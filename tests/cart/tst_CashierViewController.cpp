/*
 * Drives the cashier screen through a navigation fixture, a fake shop server, fake payment
 * services and a held clock. It checks the countdown, the three ways to pay, how a service's
 * answer is either told to the member or confirmed with the server, and which screen the member
 * lands on after a payment. Each slot builds its own fixture and fakes. init clears the server's
 * record and restores its default replies, so each slot only overrides what it varies. The helpers
 * in the anonymous namespace make a cashier, tap its rows and read the top screen, and the private
 * helper brings a cashier into the Paying phase.
 */
#include "support/FakeShopServer.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "app/AppDelegate.h"
#include "app/HandBackSource.h"
#include "app/ScreenTable.h"
#include "cart/CashierViewController.h"
#include "core/Config.h"
#include "core/NotificationNames.h"
#include "support/PendingScreen.h"
#include "core/ScreenRoutes.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Reachability.h"
#include "platform/services/DesktopWeChatClient.h"
#include "platform/services/FakeAlipayClient.h"
#include "platform/services/FakeServices.h"
#include "platform/services/FakeUnionPayClient.h"
#include "platform/services/FakeWeChatClient.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"

#include <QLabel>
#include <QScopeGuard>
#include <QTimer>

namespace {
using TestSupport::json;

// The order number every cashier here is built with. The server's default invoice detail names the
// same id, which is what lets a reported success be confirmed as this order's.
const QString kOrder = QStringLiteral("20170001");
// Shown both as the countdown label once the time has run out and as the toast when a way of
// paying is tapped on an expired order.
const QString kExpired = QStringLiteral("订单已超时，无法继续付款");
// The label shown in place of a countdown when the time left is not known; the order stays payable
// while it shows.
const QString kHurry = QStringLiteral("请尽快付款，超时未付款订单将被取消");
// The toast for an amount that cannot be read, and for a failed request itself, whether the reply
// is not JSON or the connection drops.
const QString kDataError = QStringLiteral("网络或数据错误！");
// Registered with the fake WeChat client and given to the delegate, so a response URL built with
// it is accepted as WeChat's hand-back.
const QString kWeChatId = QStringLiteral("wx0123456789abcdef");
// Told on the order list when the server's detail does not show this order paid after a service
// reported success.
const QString kUnconfirmed = QStringLiteral("支付结果确认中，请稍后在订单中查看");

// Builds an unpushed cashier for kOrder. With the defaults, 125 seconds reads as 02:05 and the
// price as 12.50. The price text is dereferenced as parsed, so callers pass only readable amounts;
// unreadable ones go through fromInputs, or through setOrderPrice with an empty optional.
CashierViewController *newCashier(int seconds = 125, bool backMark = false, const QString &price = QStringLiteral("12.5"))
{
    auto *cashier = new CashierViewController;
    cashier->setOrderPrice(*Money::fromString(price), seconds, kOrder);
    cashier->setBackMark(backMark);
    return cashier;
}

// Selects a row of section 0 the way the table view would on a touch; the row constants name which
// way of paying is chosen.
void tap(CashierViewController *cashier, int row)
{
    cashier->didSelectRowAtIndexPath(cashier->tableView(), {0, row});
}

// "pay_result" as the application posts it for a service's success.
void postPayResult(const QString &type)
{
    // The service type travels in the notification's user info under PayType::key. A posting
    // without this entry names no service.
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(NotificationName::PayResult), nullptr,
                                                             {{QString::fromLatin1(PayType::key), type}});
}

// Reads a payment row's enabled state from its payTitle label; a row without that label counts as
// disabled.
bool payRowEnabled(CashierViewController *cashier, int row)
{
    auto *title = cashier->tableView()->cellForRowAtIndexPath({0, row})->findChild<QLabel *>("payTitle");
    return title && title->isEnabled();
}

QString topName(const TestSupport::ScreenFixture &fixture)
{
    ViewController *top = fixture.nav()->topViewController();
    if (auto *pending = qobject_cast<PendingScreen *>(top))
        return pending->screenName();
    return top ? QString::fromLatin1(top->metaObject()->className()) : QString();
}

QVariantMap topInputs(const TestSupport::ScreenFixture &fixture)
{
    auto *pending = qobject_cast<PendingScreen *>(fixture.nav()->topViewController());
    return pending ? pending->inputs() : QVariantMap();
}
} // namespace

// The cashier driven as a member would: the countdown on a held clock, the three ways to pay
// against the services' fakes, and the end of a payment against the fake shop.
class TestCashierViewController : public QObject
{
    Q_OBJECT
private slots:
    // The fake shop is started once for the whole case, and every slot shares it through m_server.
    void initTestCase() { QVERIFY(TestSupport::serveShop(m_server)); }
    void init()
    {
        // Clears what the server recorded, so request counts in each slot and data row start from
        // zero.
        QVERIFY(TestSupport::freshRecord(m_server));
        // Every slot starts online; only the no-network row cuts the network, for itself.
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        Config::currentConfig().setToken(QStringLiteral("T"));
        // By default "/pay" answers with a signed Alipay order string; slots that pay another way
        // set their own data.
        m_server.setJson("/pay", QStringLiteral("app_id=1&biz_content=x&sign=y"));
        // By default the order detail shows kOrder paid, so a reported success is confirmed.
        m_server.setJson("/member/invoice/detail", json("{'id':'20170001','status':'paid'}"));
        // An empty draw answer means no prize, which ends on the order list.
        m_server.setJson("/activity/draw", QStringLiteral(""));
    }
    void cleanup()
    {
        // Leftover alerts are dismissed without animation, so the next slot's visible-alert counts
        // start at zero.
        for (AlertView *alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        // Lets queued events and deferred deletions run before the next slot builds its screens.
        TestSupport::settle();
    }

    // Each tick works the remaining time out from the held clock, rather than taking one second
    // off per tick.
    void showsTheOrderAndCountsDownOnTheClock()
    {
        FakeClock clock;
        TestSupport::ScreenFixture fixture;
        auto *cashier = fixture.push(newCashier(125));
        QCOMPARE(cashier->title(), QStringLiteral("收银台"));
        // 125 seconds is shown as minutes and seconds: 2 × 60 + 5 gives 02:05.
        QCOMPARE(cashier->countDownLabel()->text(), QStringLiteral("请02:05内付款，超时未付款订单将被取消"));
        QVERIFY(cashier->isCountingDown());
        // The order number and amount are labels inside the table, found by object name.
        auto *number = cashier->tableView()->findChild<QLabel *>(QStringLiteral("orderIdLabel"));
        auto *amount = cashier->tableView()->findChild<QLabel *>(QStringLiteral("orderPriceLabel"));
        QCOMPARE(number->text(), QStringLiteral("订单编号: 20170001"));
        QVERIFY(amount->text().startsWith(QStringLiteral("订单金额: ")));
        // The amount is shown with two decimals, so 12.5 appears as 12.50.
        QVERIFY(amount->text().contains(QStringLiteral("￥12.50")));

        // One second on the clock: 125 − 1 = 124, shown as 02:04.
        clock.advance(1);
        cashier->tick();
        QCOMPARE(cashier->countDownLabel()->text(), QStringLiteral("请02:04内付款，超时未付款订单将被取消"));
        // A tick that came late (the event loop was busy) shows the time actually left.
        clock.advance(3);
        // Three seconds have passed since the last tick: 124 − 3 = 121, not the 123 that one
        // decrement per tick would give.
        cashier->tick();
        QCOMPARE(cashier->time(), 121);
        // A tick that comes twice in one second does not count a second twice.
        cashier->tick();
        QCOMPARE(cashier->time(), 121);
        // The clock set back an hour gives no hour to pay; the count goes on from where it was.
        clock.advance(-3600);
        cashier->tick();
        QCOMPARE(cashier->time(), 121);
        clock.advance(1);
        // One second after the clock was set back: 121 − 1 = 120, shown as 02:00, so counting
        // resumes from the new reading.
        cashier->tick();
        QCOMPARE(cashier->countDownLabel()->text(), QStringLiteral("请02:00内付款，超时未付款订单将被取消"));
    }

    // seconds is the time the order starts with; wait is how far the clock moves before the single
    // tick.
    void anExpiredOrderTakesNoPayment_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("wait");
        QTest::newRow("runs out") << 2 << 2;
        // Fifty seconds pass before one tick, far past the two the order had. The cashier ends
        // expired, just as when the time runs out exactly.
        QTest::newRow("runs out while asleep") << 2 << 50;
        // With no time at the start, the cashier is expired as soon as it is made, without any
        // tick.
        QTest::newRow("no time left at the start") << 0 << 0;
    }
    void anExpiredOrderTakesNoPayment()
    {
        QFETCH(int, seconds);
        QFETCH(int, wait);
        FakeServices services;
        FakeClock clock;
        TestSupport::ScreenFixture fixture;
        auto *cashier = fixture.push(newCashier(seconds));
        // A wait of zero skips the tick, so the zero-second row checks the state set when the
        // cashier is made.
        if (wait > 0) {
            clock.advance(wait);
            cashier->tick();
        }
        QVERIFY(cashier->isExpired());
        QCOMPARE(cashier->countDownLabel()->text(), kExpired);
        QVERIFY(!cashier->isCountingDown());
        // The row at index 3 of section 0 is greyed out through its payTitle label.
        auto *title = qobject_cast<QLabel *>(cashier->tableView()->cellForRowAtIndexPath({0, 3})->findChild<QLabel *>("payTitle"));
        QVERIFY(!title->isEnabled());
        // Tapping a way of paying on an expired order only toasts; it never asks the server for
        // payment data.
        tap(cashier, CashierViewController::AlipayRow);
        QCOMPARE(TestSupport::toastText(cashier), kExpired);
        // roundTrip lets any request the tap might have sent reach the server before the count is
        // read, so a count of zero means none was sent.
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/pay"), 0);
    }

    // The confirmation passes the placed order's "gettime" as the reply gave it, or nothing when
    // the reply had none: a time that is not there is not a time run out.
    void theTimeLeftAsTheConfirmationPassesIt_data()
    {
        QTest::addColumn<bool>("given");
        QTest::addColumn<QVariant>("gettime");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("counting");
        QTest::addColumn<bool>("payable");
        // The label of a running 125-second countdown, made by the cashier's own formatter.
        const QString counting = CashierViewController::countDownText(125);
        // Anything that is not a number or numeric text leaves the time unknown: the hurry label,
        // no countdown, and the order still payable.
        QTest::newRow("absent") << false << QVariant() << kHurry << false << true;
        QTest::newRow("null") << true << QVariant::fromValue(nullptr) << kHurry << false << true;
        QTest::newRow("JSON null") << true << QVariant::fromValue(QJsonValue()) << kHurry << false << true;
        QTest::newRow("text") << true << QVariant("abc") << kHurry << false << true;
        QTest::newRow("empty text") << true << QVariant("") << kHurry << false << true;
        QTest::newRow("a boolean") << true << QVariant(true) << kHurry << false << true;
        QTest::newRow("an object") << true << QVariant::fromValue(QJsonValue(QJsonObject{{"s", 5}})) << kHurry << false
                                   << true;
        // Zero or less, as a number or as text, means the time ran out before the screen opened:
        // expired, with no countdown.
        QTest::newRow("zero") << true << QVariant(0) << kExpired << false << false;
        QTest::newRow("negative") << true << QVariant(-30) << kExpired << false << false;
        QTest::newRow("negative text") << true << QVariant("-30") << kExpired << false << false;
        QTest::newRow("normal") << true << QVariant(125) << counting << true << true;
        QTest::newRow("normal, as text") << true << QVariant("125") << counting << true << true;
        QTest::newRow("normal, JSON") << true << QVariant::fromValue(QJsonValue(125.0)) << counting << true << true;
        // A second begun counts, as on the order row the time was read from.
        QTest::newRow("a fraction") << true << QVariant(124.2) << counting << true << true;
        // Text of 0.3 seconds rounds up to one, so the order is still payable and counts down from
        // 1.
        QTest::newRow("under a second")
            << true << QVariant("0.3") << CashierViewController::countDownText(1) << true << true;
        // A time far beyond any order's is capped, so the label shows maxRemainingTime.
        QTest::newRow("huge") << true << QVariant(1e15)
                              << CashierViewController::countDownText(CashierViewController::maxRemainingTime) << true
                              << true;
    }
    void theTimeLeftAsTheConfirmationPassesIt()
    {
        QFETCH(bool, given);
        QFETCH(QVariant, gettime);
        QFETCH(QString, label);
        QFETCH(bool, counting);
        QFETCH(bool, payable);
        FakeServices services;
        FakeClock clock;
        // The inputs the screen table passes: the price as text, the order number and backMark.
        // remainingTime is added only for rows that give one.
        QVariantMap inputs{{"orderPrice", "12.5"}, {"orderID", kOrder}, {"backMark", true}};
        if (given)
            inputs.insert("remainingTime", gettime);
        TestSupport::ScreenFixture fixture;
        // What the screen table makes of these inputs.
        auto *cashier = CashierViewController::fromInputs(inputs);
        QVERIFY(cashier);
        fixture.push(cashier);
        QCOMPARE(cashier->countDownLabel()->text(), label);
        QCOMPARE(cashier->isCountingDown(), counting);
        QCOMPARE(cashier->isExpired(), !payable);
        // The Alipay row stands for all payment rows: it is enabled exactly when the order is not
        // expired.
        QCOMPARE(payRowEnabled(cashier, CashierViewController::AlipayRow), payable);
        // Without a time, time passing changes nothing: the member is asked to hurry, not stopped.
        if (!counting) {
            clock.advance(3600);
            cashier->tick();
            QCOMPARE(cashier->isExpired(), !payable);
            QCOMPARE(cashier->countDownLabel()->text(), label);
        }

        // Tapping shows whether a payable order really reaches a service. The "/pay" answer
        // arrives and the fake Alipay client then holds a pending payment.
        tap(cashier, CashierViewController::AlipayRow);
        if (payable) {
            QVERIFY(m_server.waitForAnswer("/pay"));
            // Retried, since the hand-over to the service follows the server's answer
            // asynchronously.
            ZOV_TRY_VERIFY(services.alipay().hasPendingPayment());
        } else {
            QCOMPARE(TestSupport::toastText(cashier), kExpired);
            QVERIFY(TestSupport::roundTrip(m_server));
            QCOMPARE(m_server.requestCount("/pay"), 0);
        }
    }

    // "返回" asks "确定要放弃付款？" only while there is a payment to give up.
    void backAsksOnlyWhileThereIsAPaymentToGiveUp_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("asks");
        QTest::newRow("counting down") << "counting" << true;
        QTest::newRow("paying") << "paying" << true;
        QTest::newRow("time not known") << "unknown time" << true;
        QTest::newRow("expired") << "expired" << false;
        // An unreadable amount makes the order unpayable, so back leaves at once.
        QTest::newRow("amount unreadable") << "unreadable" << false;
        // Confirming: the service reported success, and the order detail, delayed 300 ms, is still
        // on its way when back is pressed.
        QTest::newRow("payment being confirmed") << "confirming" << false;
        // Paid: the payment ended on the order list, and the member came back to the cashier.
        QTest::newRow("paid") << "paid" << false;
    }
    void backAsksOnlyWhileThereIsAPaymentToGiveUp()
    {
        QFETCH(QString, state);
        QFETCH(bool, asks);
        FakeServices services;
        FakeClock clock;
        TestSupport::ScreenFixture fixture;
        fixture.push(new PendingScreen(QStringLiteral("Below"), {}));
        auto *cashier = new CashierViewController;
        // Built directly so that the price or the time can be left empty, which newCashier cannot
        // do.
        cashier->setOrderPrice(state == "unreadable" ? std::nullopt : Money::fromString("12.5"),
                               state == "unknown time" ? std::nullopt : std::optional<double>(125), kOrder);
        fixture.push(cashier);
        if (state == "expired") {
            // 200 seconds is past the 125 the order had, so one tick expires it.
            clock.advance(200);
            cashier->tick();
        } else if (state == "paying" || state == "confirming" || state == "paid") {
            // Each of these states begins with a real Alipay payment. Only confirming delays the
            // detail, so the back press lands while the check is still open.
            m_server.setReply("/member/invoice/detail",
                              FakeReply::envelope(json("{'id':'20170001','status':'paid'}")).withDelay(state == "confirming" ? 300 : 0));
            tap(cashier, CashierViewController::AlipayRow);
            ZOV_TRY_VERIFY(services.alipay().hasPendingPayment());
            // Every state past paying hands back a success code, which the cashier checks with the
            // server.
            if (state != "paying")
                QVERIFY(services.alipay().finishPayment("9000"));
            if (state == "paid") {
                QVERIFY(m_server.waitForAnswer("/activity/draw"));
                ZOV_TRY_COMPARE(topName(fixture), QStringLiteral("OrderViewController"));
                // Completes the animated push at once, so the stack can be changed again.
                fixture.nav()->finishTransition();
                // The member comes back to the cashier from the order list.
                fixture.nav()->popToViewController(cashier, false);
                fixture.nav()->finishTransition();
            }
        }
        QCOMPARE(fixture.nav()->topViewController(), cashier);
        cashier->backClick();
        // Asking shows exactly one alert. Not asking shows none, and the cashier pops.
        QCOMPARE(AlertView::visibleAlerts().size(), asks ? 1 : 0);
        if (asks) {
            QCOMPARE(AlertView::visibleAlerts().first()->message(), QStringLiteral("确定要放弃付款？"));
            // The alert is left open; cleanup dismisses it.
            return;
        }
        // Without a question the pop starts straight away, and it is completed here.
        fixture.nav()->finishTransition();
        QCOMPARE(topName(fixture), QStringLiteral("Below"));
    }

    // The amount is read by the shop's one rule; one that cannot be read is never shown or paid
    // as some other number.
    void anUnreadableAmountIsNotPaid_data()
    {
        QTest::addColumn<bool>("given");
        QTest::addColumn<QVariant>("price");
        QTest::addColumn<QString>("shown"); // empty: unreadable
        // Numbers and numeric text are read and shown with two decimals: 0.1 becomes 0.10, and
        // zero is a readable amount.
        QTest::newRow("text") << true << QVariant("12.5") << "12.50";
        QTest::newRow("number") << true << QVariant(0.1) << "0.10";
        QTest::newRow("JSON number") << true << QVariant::fromValue(QJsonValue(59.9)) << "59.90";
        QTest::newRow("zero") << true << QVariant("0") << "0.00";
        // Anything else is unreadable: letters, a unit after the figure, a negative, a value too
        // large for any amount, empty text, null, a boolean, or no price at all.
        QTest::newRow("letters") << true << QVariant("abc") << "";
        QTest::newRow("a unit after it") << true << QVariant("59.9元") << "";
        QTest::newRow("negative") << true << QVariant("-1") << "";
        QTest::newRow("negative number") << true << QVariant(-0.5) << "";
        QTest::newRow("beyond any amount") << true << QVariant("1e308") << "";
        QTest::newRow("empty") << true << QVariant("") << "";
        QTest::newRow("null") << true << QVariant::fromValue(nullptr) << "";
        QTest::newRow("a boolean") << true << QVariant(true) << "";
        QTest::newRow("absent") << false << QVariant() << "";
    }
    void anUnreadableAmountIsNotPaid()
    {
        QFETCH(bool, given);
        QFETCH(QVariant, price);
        QFETCH(QString, shown);
        FakeServices services;
        // A valid time is given, so only the amount decides whether the order can be paid.
        QVariantMap inputs{{"orderID", kOrder}, {"remainingTime", 125}};
        if (given)
            inputs.insert("orderPrice", price);
        TestSupport::ScreenFixture fixture;
        auto *cashier = CashierViewController::fromInputs(inputs);
        QVERIFY(cashier);
        fixture.push(cashier);
        // An empty shown value marks the unreadable rows.
        const bool readable = !shown.isEmpty();
        QCOMPARE(cashier->isAmountReadable(), readable);
        auto *amount = cashier->tableView()->findChild<QLabel *>(QStringLiteral("orderPriceLabel"));
        QVERIFY(amount);
        if (readable) {
            QVERIFY2(amount->text().contains(QStringLiteral("￥") + shown), qPrintable(amount->text()));
            // orderPrice holds the same value that is shown, formatted to two places.
            QCOMPARE(cashier->orderPrice().format(2), shown);
            // A readable amount raises no toast when the screen shows.
            QCOMPARE(TestSupport::toastText(cashier), QString());
        } else {
            QVERIFY2(amount->text().startsWith(QStringLiteral("订单金额: ")), qPrintable(amount->text()));
            // Two dashes stand where the figure would be, and the data-error toast appears as the
            // screen shows.
            QVERIFY2(amount->text().contains(QStringLiteral(">--<")), qPrintable(amount->text()));
            QCOMPARE(TestSupport::toastText(cashier), kDataError);
        }
        // All three ways of paying are enabled or disabled together, by readability alone.
        for (int row : {CashierViewController::WeChatRow, CashierViewController::AlipayRow, CashierViewController::UnionPayRow})
            QCOMPARE(payRowEnabled(cashier, row), readable);
        if (readable)
            return;
        // A tap on a disabled row still reaches the cashier, which toasts the data error again and
        // sends nothing.
        tap(cashier, CashierViewController::UnionPayRow);
        QCOMPARE(TestSupport::toastText(cashier), kDataError);
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/pay"), 0);
    }

    void eachWayOfPayingFetchesItsDataAndHandsThemOver_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QJsonValue>("msg");
        // WeChat's data come as an object whose fields are copied into the pay request; timestamp
        // is text in the reply and a number in the request.
        QTest::newRow("WeChat") << int(CashierViewController::WeChatRow) << "weixinapp"
                                << json("{'appid':'wx1','partnerid':'p1','prepayid':'pp1','noncestr':'n1',"
                                        "'timestamp':'1700000000','package':'Sign=WXPay','sign':'s1'}");
        // Alipay's data are the signed order string itself.
        QTest::newRow("Alipay") << int(CashierViewController::AlipayRow) << "alipay"
                                << QJsonValue(QStringLiteral("app_id=1&biz_content=x&sign=y"));
        // UnionPay's data are an object carrying the transaction number tn.
        QTest::newRow("UnionPay") << int(CashierViewController::UnionPayRow) << "unionpay" << json("{'tn':'201701'}");
    }
    void eachWayOfPayingFetchesItsDataAndHandsThemOver()
    {
        QFETCH(int, row);
        QFETCH(QString, type);
        QFETCH(QJsonValue, msg);
        FakeServices services;
        m_server.setJson("/pay", msg);
        TestSupport::ScreenFixture fixture;
        auto *cashier = fixture.push(newCashier());
        tap(cashier, row);
        QVERIFY(m_server.waitForAnswer("/pay"));
        const RecordedRequest request = m_server.lastRequest("/pay");
        // The request names the order, the server's type for the chosen way, and the app platform.
        QCOMPARE(request.query.value("invoiceid"), kOrder);
        QCOMPARE(request.query.value("type"), type);
        QCOMPARE(request.query.value("platform"), QStringLiteral("app"));
        // The Paying phase begins once the data are handed to the service.
        ZOV_TRY_COMPARE(cashier->phase(), CashierViewController::Phase::Paying);
        if (type == "weixinapp") {
            const WeChatPayRequest pay = services.weChat().lastPayRequest();
            QCOMPARE(pay.appId, QStringLiteral("wx1"));
            QCOMPARE(pay.partnerId, QStringLiteral("p1"));
            QCOMPARE(pay.prepayId, QStringLiteral("pp1"));
            QCOMPARE(pay.nonceStr, QStringLiteral("n1"));
            // The text "1700000000" from the reply arrives in the request as an unsigned number.
            QCOMPARE(pay.timeStamp, 1700000000u);
            QCOMPARE(pay.package, QStringLiteral("Sign=WXPay"));
            QCOMPARE(pay.sign, QStringLiteral("s1"));
        } else if (type == "alipay") {
            // Alipay gets the order string unchanged, together with zovmarket, the scheme its
            // hand-back URL uses in the other slots.
            QCOMPARE(services.alipay().lastArguments("payOrder"),
                     (QVariantList{msg.toString(), QStringLiteral("zovmarket")}));
        } else {
            // UnionPay gets the tn and a fixed mode string, plus the cashier as the screen it
            // presents from.
            QCOMPARE(services.unionPay().lastArguments("startPay"), (QVariantList{"201701", "00"}));
            QCOMPARE(services.unionPay().lastViewController(), cashier);
        }
    }

    // Each row pairs a reason the chosen way cannot start here with the toast that names it.
    void aServiceThatCannotPayHereSendsNothing_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("toast");
        QTest::newRow("WeChat not installed") << int(CashierViewController::WeChatRow) << "您还未安装微信";
        QTest::newRow("Alipay not available") << int(CashierViewController::AlipayRow) << "本机暂不支持支付宝支付";
        QTest::newRow("UnionPay not available") << int(CashierViewController::UnionPayRow) << "本机暂不支持银联支付";
        // No network is tried on the Alipay row with Alipay available, so the network check is
        // what stops it.
        QTest::newRow("no network") << int(CashierViewController::AlipayRow) << "当前网络不可用，请检测网络设置";
    }
    void aServiceThatCannotPayHereSendsNothing()
    {
        QFETCH(int, row);
        QFETCH(QString, toast);
        FakeServices services;
        // WeChat is uninstalled in every row, but only the WeChat row reaches that check.
        services.weChat().setInstalled(false);
        // The branch keys on the toast text. The network row keeps the services available and cuts
        // the network instead.
        if (toast.contains("网络"))
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        else {
            services.alipay().setAvailable(false);
            services.unionPay().setAvailable(false);
        }
        TestSupport::ScreenFixture fixture;
        auto *cashier = fixture.push(newCashier());
        tap(cashier, row);
        QCOMPARE(TestSupport::toastText(cashier), toast);
        // No "/pay" request is sent and the cashier stays Idle, so the member can pick another
        // way.
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/pay"), 0);
        QCOMPARE(cashier->phase(), CashierViewController::Phase::Idle);
    }

    void refusedOrMalformedPaymentDataAreToldAndHandNothingOver_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("toast");
        const int weChat = CashierViewController::WeChatRow;
        const int alipay = CashierViewController::AlipayRow;
        const int unionPay = CashierViewController::UnionPayRow;
        // A "fail" status with text shows that text as the toast.
        QTest::newRow("refused") << alipay << FakeReply::envelope(QStringLiteral("订单已取消"), "fail") << "订单已取消";
        // A "fail" status without text falls back to a fixed failure toast.
        QTest::newRow("refused without text") << alipay << FakeReply::envelope(QJsonValue(), "fail")
                                              << "获取支付信息失败，请稍后再试";
        // An "ok" whose data are not what the chosen service takes is told as wrong payment data.
        // For Alipay that is an empty, unsigned or non-text order string; for UnionPay, text or a
        // missing or numeric tn; for WeChat, a timestamp that is not a number or is too large, or
        // no prepay id.
        QTest::newRow("Alipay order string empty") << alipay << FakeReply::envelope(QStringLiteral(""))
                                                   << "支付信息有误，请稍后再试";
        QTest::newRow("Alipay given an object") << alipay << FakeReply::envelope(json("{'a':1}"))
                                                << "支付信息有误，请稍后再试";
        // An "ok" without the payment data is a failure: its text is not shown, as it could be
        // the server's words of a success.
        QTest::newRow("Alipay given a sentence") << alipay << FakeReply::envelope(QStringLiteral("支付成功"))
                                                 << "支付信息有误，请稍后再试";
        QTest::newRow("Alipay order string unsigned") << alipay << FakeReply::envelope(QStringLiteral("app_id=1&biz_content=x"))
                                                      << "支付信息有误，请稍后再试";
        QTest::newRow("Alipay given a number") << alipay << FakeReply::envelope(QJsonValue(12)) << "支付信息有误，请稍后再试";
        QTest::newRow("UnionPay given a sentence") << unionPay << FakeReply::envelope(QStringLiteral("订单状态异常"))
                                                   << "支付信息有误，请稍后再试";
        QTest::newRow("UnionPay without tn") << unionPay << FakeReply::envelope(json("{'tn':null}"))
                                             << "支付信息有误，请稍后再试";
        QTest::newRow("UnionPay tn a number") << unionPay << FakeReply::envelope(json("{'tn':12}"))
                                              << "支付信息有误，请稍后再试";
        QTest::newRow("WeChat stamp not a number")
            << weChat
            << FakeReply::envelope(json("{'partnerid':'p','prepayid':'q','noncestr':'n','timestamp':'soon','package':'k','sign':'s'}"))
            << "支付信息有误，请稍后再试";
        QTest::newRow("WeChat stamp too large")
            << weChat
            << FakeReply::envelope(json("{'partnerid':'p','prepayid':'q','noncestr':'n','timestamp':1e12,'package':'k','sign':'s'}"))
            << "支付信息有误，请稍后再试";
        QTest::newRow("WeChat without prepay id")
            << weChat << FakeReply::envelope(json("{'partnerid':'p','noncestr':'n','timestamp':1,'package':'k','sign':'s'}"))
            << "支付信息有误，请稍后再试";
        // The failure of the request itself names no time-out it cannot know of.
        QTest::newRow("not JSON") << alipay << FakeReply::text("<html>", "text/html") << kDataError;
        // A dropped connection is told the same way as a reply that is not JSON.
        QTest::newRow("connection dropped") << alipay << FakeReply::dropped() << kDataError;
    }
    void refusedOrMalformedPaymentDataAreToldAndHandNothingOver()
    {
        QFETCH(int, row);
        QFETCH(FakeReply, reply);
        QFETCH(QString, toast);
        FakeServices services;
        // Only "/pay" is changed; the other default replies stay.
        m_server.setReply("/pay", reply);
        TestSupport::ScreenFixture fixture;
        auto *cashier = fixture.push(newCashier());
        tap(cashier, row);
        QVERIFY(m_server.waitForAnswer("/pay"));
        // The toast follows the reply asynchronously, so it is retried.
        ZOV_TRY_COMPARE(TestSupport::toastText(cashier), toast);
        // After any of these the cashier is Idle again, no service was called and no progress HUD
        // is left showing, so the member can try again.
        QCOMPARE(cashier->phase(), CashierViewController::Phase::Idle);
        QCOMPARE(services.weChat().callCount("sendPayRequest"), 0);
        QCOMPARE(services.alipay().callCount("payOrder"), 0);
        QCOMPARE(services.unionPay().callCount("startPay"), 0);
        QVERIFY(!cashier->HUD() || !cashier->HUD()->isVisible());
    }

    // Repeated taps while the first "/pay" is in flight are ignored, whichever row they hit.
    void oneTapOnePayment()
    {
        FakeServices services;
        // A 300 ms delay keeps the first request open while the second and third taps arrive.
        m_server.setReply("/pay", FakeReply::envelope(QStringLiteral("order=1&sign=s")).withDelay(300));
        TestSupport::ScreenFixture fixture;
        auto *cashier = fixture.push(newCashier());
        tap(cashier, CashierViewController::AlipayRow);
        tap(cashier, CashierViewController::AlipayRow);
        tap(cashier, CashierViewController::UnionPayRow);
        QVERIFY(m_server.waitForAnswer("/pay"));
        // payOrder is called once, so the second Alipay tap added nothing.
        ZOV_TRY_COMPARE(services.alipay().callCount("payOrder"), 1);
        // After a round trip, still only one "/pay" was recorded and UnionPay was never started.
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/pay"), 1);
        QCOMPARE(services.unionPay().callCount("startPay"), 0);
    }

    void theServicesOutcomeIsToldOrConfirmed_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("toast"); // empty: the payment counts as made
        const int alipay = CashierViewController::AlipayRow;
        const int unionPay = CashierViewController::UnionPayRow;
        // Going by these rows, Alipay's 9000 and 8000 both count as made and go on to the server
        // check. Other codes, including an empty one, are told as cancelled, failed or a network
        // error.
        QTest::newRow("Alipay paid") << alipay << "9000" << "";
        QTest::newRow("Alipay pending") << alipay << "8000" << "";
        QTest::newRow("Alipay cancelled") << alipay << "6001" << "支付已取消";
        QTest::newRow("Alipay failed") << alipay << "4000" << "支付失败，请重新支付";
        QTest::newRow("Alipay network") << alipay << "6002" << "网络连接出错，支付未完成";
        QTest::newRow("Alipay nonsense") << alipay << "" << "支付失败，请重新支付";
        // UnionPay answers in words: success counts as made, while cancel and fail are told.
        QTest::newRow("UnionPay paid") << unionPay << "success" << "";
        QTest::newRow("UnionPay cancelled") << unionPay << "cancel" << "支付已取消";
        QTest::newRow("UnionPay failed") << unionPay << "fail" << "支付失败，请重新支付";
    }
    void theServicesOutcomeIsToldOrConfirmed()
    {
        QFETCH(int, row);
        QFETCH(QString, result);
        QFETCH(QString, toast);
        FakeServices services;
        TestSupport::ScreenFixture fixture;
        // The private helper brings the cashier to Paying with this row's service.
        auto *cashier = paying(fixture, row);
        QCOMPARE(cashier->phase(), CashierViewController::Phase::Paying);
        if (row == CashierViewController::AlipayRow)
            QVERIFY(services.alipay().finishPayment(result));
        else
            QVERIFY(services.unionPay().finishPayment(result));
        // A made payment is checked by fetching this order's detail, then the draw.
        if (toast.isEmpty()) {
            QVERIFY(m_server.waitForRequest("/member/invoice/detail"));
            QCOMPARE(m_server.lastRequest("/member/invoice/detail").query.value("id"), kOrder);
            QVERIFY(m_server.waitForAnswer("/activity/draw"));
        } else {
            QCOMPARE(TestSupport::toastText(cashier), toast);
            QCOMPARE(cashier->phase(), CashierViewController::Phase::Idle);
            // A told failure sends no detail request.
            QVERIFY(TestSupport::roundTrip(m_server));
            QCOMPARE(m_server.requestCount("/member/invoice/detail"), 0);
            // The member may choose again.
            tap(cashier, row);
            // Waiting for a second "/pay" proves the cashier takes a new choice after a failure.
            QVERIFY(m_server.waitForRequest("/pay", TestSupport::waitMs, 2));
        }
    }

    // A pay_result is taken only by a cashier with a payment under way, and only when it names
    // that payment's service.
    void payResultReachesOnlyTheCashierThatStartedThePayment()
    {
        FakeServices services;
        m_server.setJson("/pay", json("{'partnerid':'p','prepayid':'q','noncestr':'n','timestamp':1,'package':'k','sign':'s'}"));
        TestSupport::ScreenFixture fixture;
        // The first cashier stays Idle beneath the second for the whole slot.
        auto *idle = fixture.push(newCashier());
        // "pay_result" with no payment under way: nothing.
        postPayResult(CashierViewController::weChatType);
        // A second cashier pushed over the first starts the WeChat payment.
        auto *payer = fixture.push(newCashier());
        tap(payer, CashierViewController::WeChatRow);
        ZOV_TRY_COMPARE(payer->phase(), CashierViewController::Phase::Paying);
        // One that names no service is nobody's.
        NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(NotificationName::PayResult));
        // No detail request follows the unnamed notification.
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/member/invoice/detail"), 0);
        // Once the result names WeChat, it reaches the payer, which asks for the detail.
        postPayResult(CashierViewController::weChatType);
        QVERIFY(m_server.waitForAnswer("/activity/draw"));
        QVERIFY(TestSupport::roundTrip(m_server));
        // Exactly one detail request was made, so the idle cashier beneath did not check as well.
        QCOMPARE(m_server.requestCount("/member/invoice/detail"), 1);
        QCOMPARE(idle->phase(), CashierViewController::Phase::Idle);
    }

    // A service's success reaches the cashier only while that service holds the payment: a hand-back
    // of another service is not this payment's outcome, and the sheet of the one paying stays its own.
    void anAnswerCountsOnlyFromTheServiceThatHoldsThePayment_data()
    {
        // row is the way the cashier is paying; foreign is the answer that arrives from elsewhere.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("foreign");
        const int weChat = CashierViewController::WeChatRow;
        const int alipay = CashierViewController::AlipayRow;
        const int unionPay = CashierViewController::UnionPayRow;
        QTest::newRow("UnionPay paying, Alipay hands back") << unionPay << "alipay";
        QTest::newRow("UnionPay paying, WeChat hands back") << unionPay << "wechat";
        // A bare pay_result that names no service.
        QTest::newRow("UnionPay paying, a result of no service") << unionPay << "nobody";
        QTest::newRow("Alipay paying, WeChat hands back") << alipay << "wechat";
        QTest::newRow("WeChat paying, Alipay hands back") << weChat << "alipay";
        // UnionPay's callback, called directly on the cashier while WeChat holds the payment.
        QTest::newRow("WeChat paying, UnionPay answers") << weChat << "unionpay";
    }
    void anAnswerCountsOnlyFromTheServiceThatHoldsThePayment()
    {
        QFETCH(int, row);
        QFETCH(QString, foreign);
        FakeServices services;
        // The fake client and the delegate both know kWeChatId, so a response URL built for it is
        // one the delegate takes as WeChat's. openURLFromOutside returning true shows it was
        // taken.
        services.weChat().registerApp(kWeChatId, QString());
        AppDelegate delegate;
        ServiceKeys keys;
        keys.weChatAppId = kWeChatId;
        delegate.setServiceKeys(keys);
        // One handler answers "/pay" by the requested type, so whichever row is tapped gets
        // well-formed data.
        m_server.setHandler("/pay", [](const RecordedRequest &request) {
            const QString type = request.query.value("type");
            if (type == "unionpay")
                return FakeReply::envelope(json("{'tn':'201701'}"));
            if (type == "weixinapp")
                return FakeReply::envelope(
                    json("{'partnerid':'p','prepayid':'q','noncestr':'n','timestamp':1,'package':'k','sign':'s'}"));
            return FakeReply::envelope(QStringLiteral("app_id=1&biz_content=x&sign=y"));
        });
        TestSupport::ScreenFixture fixture;
        auto *cashier = fixture.push(newCashier());
        tap(cashier, row);
        ZOV_TRY_COMPARE(cashier->phase(), CashierViewController::Phase::Paying);
        // The record is cleared once paying begins, so later counts reflect only the foreign
        // answer and the real end.
        QVERIFY(TestSupport::freshRecord(m_server));

        // A WeChat response of the payment kind, turned into the URL WeChat hands back with.
        WeChatResponse paid;
        paid.kind = WeChatResponse::Kind::Payment;
        // Each foreign answer arrives the way it would in the app: Alipay's and WeChat's by URL
        // through the delegate, UnionPay's by its callback, and an unnamed result by notification.
        if (foreign == "alipay")
            QVERIFY(delegate.openURLFromOutside(QUrl("zovmarket://safepay/?resultStatus=9000")));
        else if (foreign == "wechat")
            QVERIFY(delegate.openURLFromOutside(DesktopWeChatClient::responseURL(kWeChatId, paid)));
        else if (foreign == "unionpay")
            cashier->unionPayResult(QStringLiteral("success"));
        else
            NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(NotificationName::PayResult));
        QVERIFY(TestSupport::roundTrip(m_server));
        // The foreign answer changed nothing. There was no server check, the cashier is still
        // paying and still on top, and neither service's own screen was ended.
        QCOMPARE(m_server.requestCount("/member/invoice/detail"), 0);
        QCOMPARE(cashier->phase(), CashierViewController::Phase::Paying);
        QCOMPARE(fixture.nav()->topViewController(), cashier);
        QCOMPARE(services.unionPay().callCount("endPayment"), 0);
        QCOMPARE(services.alipay().callCount("endPayment"), 0);

        // The service that holds the payment still ends it.
        if (row == CashierViewController::UnionPayRow)
            QVERIFY(services.unionPay().finishPayment("success"));
        else if (row == CashierViewController::AlipayRow)
            QVERIFY(services.alipay().finishPayment("9000"));
        else
            QVERIFY(delegate.openURLFromOutside(DesktopWeChatClient::responseURL(kWeChatId, paid)));
        // A single detail request in all: the one the holding service's success caused.
        QVERIFY(m_server.waitForAnswer("/activity/draw"));
        QCOMPARE(m_server.requestCount("/member/invoice/detail"), 1);
    }

    // The member paid with Alipay, its answer was slow, and they started UnionPay: Alipay's success
    // is checked with the server; this order found paid ends the UnionPay payment; an order not
    // found paid, or the detail of another order, leaves it going.
    void aSuccessOfAnEarlierPaymentIsCheckedWithTheServer_data()
    {
        // answer says how Alipay's success arrives: "hand-back" by URL through the delegate,
        // "callback" by the fake client finishing. whileRequesting keeps UnionPay's "/pay"
        // unanswered when it arrives.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("whileRequesting");
        QTest::addColumn<QString>("detail"); // the order detail's "msg"; empty: the connection drops
        QTest::addColumn<bool>("paid");
        const QString paid = QStringLiteral("{'id':'20170001','status':'paid'}");
        const QString unpaid = QStringLiteral("{'id':'20170001','status':'unpaid'}");
        QTest::newRow("handed back, paid") << "hand-back" << false << paid << true;
        QTest::newRow("handed back, not paid") << "hand-back" << false << unpaid << false;
        // An id given as a number still matches this order, and a status of send counts as paid.
        QTest::newRow("handed back, the id as a number") << "hand-back" << false << "{'id':20170001,'status':'send'}" << true;
        QTest::newRow("handed back, another order paid") << "hand-back" << false << "{'id':'20179999','status':'paid'}" << false;
        // A paid detail with no id, or with a null one, is not taken as this order's.
        QTest::newRow("handed back, paid without an id") << "hand-back" << false << "{'status':'paid'}" << false;
        QTest::newRow("handed back, paid with a null id") << "hand-back" << false << "{'id':null,'status':'paid'}" << false;
        QTest::newRow("Alipay's own answer, paid") << "callback" << false << paid << true;
        QTest::newRow("Alipay's own answer, another order paid") << "callback" << false << "{'id':'1','status':'complete'}" << false;
        // An empty detail makes the connection drop, so the check fails and the order is not taken
        // as paid.
        QTest::newRow("Alipay's own answer, check failed") << "callback" << false << "" << false;
        QTest::newRow("while UnionPay's data are on the way, paid") << "hand-back" << true << paid << true;
        QTest::newRow("while UnionPay's data are on the way, not paid") << "hand-back" << true << unpaid << false;
    }
    void aSuccessOfAnEarlierPaymentIsCheckedWithTheServer()
    {
        QFETCH(QString, answer);
        QFETCH(bool, whileRequesting);
        QFETCH(QString, detail);
        QFETCH(bool, paid);
        FakeServices services;
        AppDelegate delegate;
        // A 1.5 s delay keeps UnionPay's "/pay" open while Alipay's success is checked.
        const int unionPayDelay = whileRequesting ? 1500 : 0;
        m_server.setHandler("/pay", [unionPayDelay](const RecordedRequest &request) {
            if (request.query.value("type") == "unionpay")
                return FakeReply::envelope(json("{'tn':'201701'}")).withDelay(unionPayDelay);
            return FakeReply::envelope(QStringLiteral("app_id=1&biz_content=x&sign=y"));
        });
        m_server.setReply("/member/invoice/detail", detail.isEmpty() ? FakeReply::dropped() : FakeReply::envelope(json(detail)));
        TestSupport::ScreenFixture fixture;
        auto *cashier = fixture.push(newCashier());
        // A fresh cashier takes the tap; on a loaded machine "/pay" may take longer than QTRY's 5 s.
        ZOV_TRY_COMPARE(cashier->phase(), CashierViewController::Phase::Idle);
        tap(cashier, CashierViewController::AlipayRow);
        // Alipay must hold a pending payment before UnionPay is tapped.
        ZOV_TRY_VERIFY_WITH_LIMIT(services.alipay().hasPendingPayment(), 20000);
        tap(cashier, CashierViewController::UnionPayRow);
        // With a delayed reply, the slot waits only for the second "/pay" to be sent; otherwise it
        // waits until UnionPay holds its own payment.
        if (whileRequesting)
            QVERIFY(m_server.waitForRequest("/pay", TestSupport::waitMs, 2));
        else
            ZOV_TRY_VERIFY(services.unionPay().hasPendingPayment());

        if (answer == "hand-back")
            QVERIFY(delegate.openURLFromOutside(QUrl("zovmarket://safepay/?resultStatus=9000")));
        else
            QVERIFY(services.alipay().finishPayment("9000"));
        // Either way of answering leads to one detail request for this order.
        QVERIFY(m_server.waitForAnswer("/member/invoice/detail"));

        if (paid) {
            // Found paid, the cashier toasts the success before moving on to the draw and the
            // order list.
            ZOV_TRY_COMPARE(TestSupport::toastText(cashier), QStringLiteral("支付成功"));
            QVERIFY(m_server.waitForAnswer("/activity/draw"));
            ZOV_TRY_COMPARE(topName(fixture), QStringLiteral("OrderViewController"));
            // The delayed UnionPay data still arrive later, as the second "/pay" answer.
            if (whileRequesting)
                QVERIFY(m_server.waitForAnswer("/pay", 2));
            QVERIFY(TestSupport::roundTrip(m_server));
            // UnionPay's sheet does not stay up over the order list, nor is it handed the order.
            QVERIFY(!services.unionPay().hasPendingPayment());
            // If UnionPay's data arrived after the order was found paid, startPay is never called;
            // if UnionPay had already started, it was ended exactly once.
            QCOMPARE(services.unionPay().callCount("startPay"), whileRequesting ? 0 : 1);
            QCOMPARE(services.unionPay().callCount("endPayment"), whileRequesting ? 0 : 1);
            // finishPayment fails when nothing is pending, so a late UnionPay success has nothing
            // to report.
            QVERIFY(!services.unionPay().finishPayment("success"));
            // Ending UnionPay sends no second detail request.
            QCOMPARE(m_server.requestCount("/member/invoice/detail"), 1);
            return;
        }
        // Not found paid: UnionPay goes on, and its success is the member's payment.
        if (whileRequesting)
            QVERIFY(m_server.waitForAnswer("/pay", 2));
        // Not found paid, the cashier stays Paying with UnionPay's sheet still up and itself on
        // top, and no draw is asked for.
        ZOV_TRY_COMPARE(cashier->phase(), CashierViewController::Phase::Paying);
        ZOV_TRY_VERIFY(services.unionPay().hasPendingPayment());
        QCOMPARE(services.unionPay().callCount("endPayment"), 0);
        QCOMPARE(fixture.nav()->topViewController(), cashier);
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/activity/draw"), 0);
        // The detail is set to paid before UnionPay's success, so that success is confirmed and
        // leads to the draw.
        m_server.setJson("/member/invoice/detail", json("{'id':'20170001','status':'paid'}"));
        QVERIFY(services.unionPay().finishPayment("success"));
        QVERIFY(m_server.waitForAnswer("/activity/draw"));
    }

    // rootName sets screens beneath the cashier; status is the detail's state, with an id after a
    // slash for another order; draw is the draw reply. The remaining columns describe the screen
    // on top, its inputs, the stack depth and its toast.
    void theDrawEndsOnThePrizePageOrTheOrderList_data()
    {
        QTest::addColumn<QString>("rootName");
        QTest::addColumn<QString>("status");
        QTest::addColumn<FakeReply>("draw");
        QTest::addColumn<QString>("expectedTop");
        QTest::addColumn<QVariantMap>("expectedInputs");
        QTest::addColumn<int>("expectedDepth");
        QTest::addColumn<QString>("told"); // on the screen that takes the cashier's place
        const QVariantMap allOrders{{"selectIndex", 1}};
        const QString paid = QStringLiteral("支付成功");
        const QVariantMap prize{{"requestUrl", "/draw/7"}, {"webviewType", 1}};
        // A draw whose msg is a path names a prize page: a web view with that path and webviewType
        // 1, at a depth of 3.
        QTest::newRow("prize") << "" << "paid" << FakeReply::envelope(QStringLiteral("/draw/7")) << "ZOVWebViewController"
                               << prize << 3 << paid;
        // An empty or null msg means no prize: the all-orders list with selectIndex 1. A status of
        // send counts as paid.
        QTest::newRow("no prize") << "" << "send" << FakeReply::envelope(QStringLiteral("")) << "OrderViewController"
                                  << allOrders << 3 << paid;
        QTest::newRow("no prize, msg null") << "" << "paid" << FakeReply::envelope(QJsonValue()) << "OrderViewController"
                                            << allOrders << 3 << paid;
        // A refused, malformed or lost draw shows nothing more: the cashier says the order is paid.
        QTest::newRow("draw refused") << "" << "paid" << FakeReply::envelope(QStringLiteral("no"), "fail")
                                      << "CashierViewController" << QVariantMap() << 2 << paid;
        QTest::newRow("draw malformed") << "" << "paid" << FakeReply::envelope(json("{'a':1}"))
                                        << "CashierViewController" << QVariantMap() << 2 << paid;
        QTest::newRow("draw a number") << "" << "paid" << FakeReply::envelope(7) << "CashierViewController" << QVariantMap()
                                       << 2 << paid;
        // A draw whose status is the number 1 ends as a refused draw does, with the cashier
        // staying.
        QTest::newRow("draw with a numeric status")
            << "" << "paid" << FakeReply::json(QJsonObject{{"status", 1}, {"msg", "/draw/7"}}) << "CashierViewController"
            << QVariantMap() << 2 << paid;
        QTest::newRow("draw dropped") << "" << "paid" << FakeReply::dropped() << "CashierViewController" << QVariantMap() << 2
                                      << paid;
        // Beneath the member centre's order list and order detail, the payment returns to that
        // list at selectIndex 2, leaving two screens.
        QTest::newRow("member centre: back to its order list")
            << "MyViewController" << "paid" << FakeReply::envelope(QStringLiteral("")) << "OrderViewController"
            << QVariantMap{{"selectIndex", 2}} << 2 << paid;
        // A detail that does not show this order paid asks for no draw. It opens the all-orders
        // list with the unconfirmed toast.
        QTest::newRow("order still unpaid") << "" << "unpaid" << FakeReply::envelope(QStringLiteral("/draw/7"))
                                            << "OrderViewController" << allOrders << 3 << kUnconfirmed;
        // The detail of another order proves nothing of this one.
        QTest::newRow("another order paid") << "" << "paid/20179999" << FakeReply::envelope(QStringLiteral("/draw/7"))
                                            << "OrderViewController" << allOrders << 3 << kUnconfirmed;
    }
    void theDrawEndsOnThePrizePageOrTheOrderList()
    {
        QFETCH(QString, rootName);
        QFETCH(QString, status);
        QFETCH(FakeReply, draw);
        QFETCH(QString, expectedTop);
        QFETCH(QVariantMap, expectedInputs);
        QFETCH(int, expectedDepth);
        QFETCH(QString, told);
        FakeServices services;
        // "state/id": the detail of another order than the cashier's.
        const QStringList detail = status.split('/');
        m_server.setJson("/member/invoice/detail", QJsonObject{{"id", detail.value(1, kOrder)}, {"status", detail.first()}});
        m_server.setReply("/activity/draw", draw);
        TestSupport::ScreenFixture fixture;
        // With a root name, the stack is that screen, the order list at selectIndex 2 and an order
        // detail, as if the member came from the member centre.
        if (!rootName.isEmpty()) {
            fixture.open(new PendingScreen(rootName, {}));
            fixture.push(new PendingScreen(ScreenRoutes::Order, {{"selectIndex", 2}}));
            fixture.push(new PendingScreen(ScreenRoutes::OrderDetail, {}));
        }
        // A QPointer, because the cashier may be removed and deleted when the next screen takes
        // its place.
        QPointer<CashierViewController> cashier = fixture.push(newCashier());
        tap(cashier, CashierViewController::AlipayRow);
        ZOV_TRY_COMPARE(cashier->phase(), CashierViewController::Phase::Paying);
        QVERIFY(services.alipay().finishPayment("9000"));
        // An unconfirmed payment never asks for the draw, so there is no answer to wait for.
        if (told != kUnconfirmed)
            QVERIFY(m_server.waitForAnswer("/activity/draw"));
        // The cashier is either gone, or Paid with its progress HUD no longer showing.
        ZOV_TRY_VERIFY(!cashier || (cashier->phase() == CashierViewController::Phase::Paid && !cashier->HUD()->isShowing()));
        // When the draw leads nowhere, the cashier stays and its label says the order is paid
        // instead of counting down.
        if (expectedTop == QLatin1String("CashierViewController"))
            QCOMPARE(cashier->countDownLabel()->text(), QStringLiteral("订单已支付"));
        ZOV_TRY_COMPARE(topName(fixture), expectedTop);
        fixture.nav()->finishTransition();
        // An expected empty map matches a real screen on top, which topInputs reports as empty.
        QCOMPARE(topInputs(fixture), expectedInputs);
        QCOMPARE(fixture.nav()->viewControllers().size(), expectedDepth);
        // The member reads how the payment ended on the screen that now shows.
        auto *top = qobject_cast<BaseViewController *>(fixture.nav()->topViewController());
        QVERIFY(top);
        // The toast is read on whichever screen is on top.
        QCOMPARE(TestSupport::toastText(top), told);
        QVERIFY(TestSupport::roundTrip(m_server));
        // One draw request when paid, none when unconfirmed.
        QCOMPARE(m_server.requestCount("/activity/draw"), told == kUnconfirmed ? 0 : 1);
    }

    // A payment while the shop does not answer: the cashier says the payment is being confirmed,
    // then the order list that takes its place cannot load and says so. The member reads one
    // toast in the window, the order list's, not the two drawn over one another.
    void afterAPaymentTheOrderListsToastTakesTheCashiersPlace()
    {
        // The real screens are defined for this slot, so the order list really loads and meets the
        // dropped connection.
        ScreenTable::defineAll();
        const auto standIns = qScopeGuard([this] {
            PendingScreen::standInForEveryRoute();
            m_server.setFallback(nullptr);
        });
        FakeServices services;
        TestSupport::ScreenFixture fixture;
        QPointer<CashierViewController> cashier = fixture.push(newCashier());
        tap(cashier, CashierViewController::AlipayRow);
        ZOV_TRY_COMPARE(cashier->phase(), CashierViewController::Phase::Paying);
        // From here every request drops: the detail has no reply, and the fallback drops whatever
        // has none.
        m_server.removeReply("/member/invoice/detail");
        m_server.setFallback([](const RecordedRequest &) { return FakeReply::dropped(); });
        QVERIFY(services.alipay().finishPayment("9000"));
        // An unconfirmed success still ends on the order list.
        ZOV_TRY_COMPARE(topName(fixture), QStringLiteral("OrderViewController"));
        fixture.nav()->finishTransition();
        auto *orders = qobject_cast<BaseViewController *>(fixture.nav()->topViewController());
        QVERIFY(orders);
        ZOV_TRY_COMPARE(TestSupport::toastText(orders), kDataError);
        // Collects every toast HUD showing in the window that still has a parent; only the order
        // list's may remain.
        QStringList up;
        for (const ProgressHUD *hud : fixture.nav()->view()->window()->findChildren<ProgressHUD *>())
            if (hud->isToast() && hud->isShowing() && hud->parentWidget())
                up << hud->detailsLabelText();
        QCOMPARE(up, QStringList{kDataError});
    }

    // The service's application hands the payment back by URL while its screen is still open
    // over the window: that screen goes with the payment, and none is left over the next screen.
    void aHandBackEndsTheServicesScreen_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("Alipay") << int(CashierViewController::AlipayRow);
        QTest::newRow("UnionPay") << int(CashierViewController::UnionPayRow);
    }
    void aHandBackEndsTheServicesScreen()
    {
        QFETCH(int, row);
        FakeServices services;
        AppDelegate delegate;
        TestSupport::ScreenFixture fixture;
        auto *cashier = paying(fixture, row);
        QCOMPARE(cashier->phase(), CashierViewController::Phase::Paying);
        if (row == CashierViewController::AlipayRow)
            QVERIFY(delegate.openURLFromOutside(QUrl("zovmarket://safepay/?resultStatus=9000")));
        else
            postPayResult(CashierViewController::unionPayType);
        QVERIFY(m_server.waitForAnswer("/activity/draw"));
        ZOV_TRY_COMPARE(topName(fixture), QStringLiteral("OrderViewController"));
        // No service is left holding a payment, and the paying service's screen was ended exactly
        // once.
        QVERIFY(!services.alipay().hasPendingPayment());
        QVERIFY(!services.unionPay().hasPendingPayment());
        QCOMPARE((row == CashierViewController::AlipayRow ? services.alipay().callCount("endPayment")
                                                           : services.unionPay().callCount("endPayment")),
                 1);
    }

    void openedAfterAnOrderTheUnpaidOrdersTakeTheConfirmationsPlace_data()
    {
        // backMark says the cashier was opened right after placing an order.
        QTest::addColumn<bool>("backMark");
        QTest::addColumn<QString>("belowAfterBack");
        QTest::newRow("from the confirmation") << true << "OrderViewController";
        // Without backMark, the screen below stays as it was, and back returns to it.
        QTest::newRow("from the order list") << false << "InvoiceViewController";
    }
    void openedAfterAnOrderTheUnpaidOrdersTakeTheConfirmationsPlace()
    {
        QFETCH(bool, backMark);
        QFETCH(QString, belowAfterBack);
        TestSupport::ScreenFixture fixture;
        fixture.push(new PendingScreen(ScreenRoutes::Invoice, {}));
        auto *cashier = fixture.push(newCashier(125, backMark));
        QCOMPARE(fixture.nav()->viewControllers().size(), 3);
        QCOMPARE(fixture.nav()->topViewController(), cashier);
        if (backMark) {
            // With backMark, the confirmation below is replaced by the order list, opened with
            // backMark and selectIndex 2.
            auto *below = qobject_cast<PendingScreen *>(fixture.nav()->viewControllers().at(1));
            QVERIFY(below);
            QCOMPARE(below->inputs(), (QVariantMap{{"backMark", true}, {"selectIndex", 2}}));
            // Coming into view again replaces nothing more.
            fixture.coverAndUncover();
            QCOMPARE(fixture.nav()->viewControllers().at(1), below);
        }

        // Back asks first; "取消" keeps the cashier and its countdown.
        cashier->backClick();
        ZOV_TRY_COMPARE(AlertView::visibleAlerts().size(), 1);
        AlertView *alert = AlertView::visibleAlerts().first();
        QCOMPARE(alert->title(), QString());
        QCOMPARE(alert->message(), QStringLiteral("确定要放弃付款？"));
        QCOMPARE(alert->buttonTitleAtIndex(0), QStringLiteral("取消"));
        // Button 0 is the cancel button.
        alert->buttonAtIndex(0)->click();
        QCOMPARE(fixture.nav()->topViewController(), cashier);
        QVERIFY(cashier->isCountingDown());

        cashier->backClick();
        ZOV_TRY_COMPARE(AlertView::visibleAlerts().size(), 1);
        // Button 1 gives the payment up, and the cashier pops to the screen beneath it.
        AlertView::visibleAlerts().first()->buttonAtIndex(1)->click();
        fixture.nav()->finishTransition();
        QCOMPARE(topName(fixture), belowAfterBack);
    }

    // The screen table makes a cashier from inputs in either naming, and reads odd values without
    // failing.
    void theScreenTableReadsTheInputsNullSafe_data()
    {
        QTest::addColumn<QVariantMap>("inputs");
        QTest::addColumn<bool>("made");
        QTest::addColumn<QString>("price"); // empty: unreadable
        QTest::addColumn<int>("time");      // -1: not known
        QTest::addColumn<bool>("backMark");
        // The confirmation's reply names the order invoiceid, the amount balance and the time
        // gettime, all as text.
        QTest::newRow("from the confirmation's reply")
            << QVariantMap{{"invoiceid", "9"}, {"balance", "12.5"}, {"gettime", "125"}, {"backMark", true}} << true << "12.50"
            << 125 << true;
        // An order row passes orderID, orderPrice and remainingTime, here as numbers.
        QTest::newRow("from an order row") << QVariantMap{{"orderID", 9}, {"orderPrice", 0.1}, {"remainingTime", 59}, {"backMark", false}}
                                           << true << "0.10" << 59 << false;
        // The order is named orderId here. The amount and time cannot be read and backMark of x
        // reads as false, but the cashier is still made, with no amount and no known time.
        QTest::newRow("garbage") << QVariantMap{{"orderId", "9"}, {"orderPrice", "abc"}, {"time", "soon"}, {"backMark", "x"}}
                                 << true << "" << -1 << false;
        // A negative amount is unreadable, and a huge time is capped at maxRemainingTime.
        QTest::newRow("huge and negative")
            << QVariantMap{{"orderId", "9"}, {"orderPrice", "-1"}, {"time", 1e15}} << true << ""
            << CashierViewController::maxRemainingTime << false;
        // A negative time is known and clamped to zero, so the order is expired.
        QTest::newRow("time run out") << QVariantMap{{"orderId", "9"}, {"orderPrice", "1"}, {"time", -5}} << true << "1.00" << 0
                                      << false;
        // With no order id under any naming, no cashier is made.
        QTest::newRow("no order") << QVariantMap{{"orderPrice", "1"}, {"time", 5}} << false << "" << 0 << false;
    }
    void theScreenTableReadsTheInputsNullSafe()
    {
        QFETCH(QVariantMap, inputs);
        QFETCH(bool, made);
        QFETCH(QString, price);
        QFETCH(int, time);
        QFETCH(bool, backMark);
        ScreenTable::defineAll();
        // The made screen is never pushed; unique_ptr owns and deletes it.
        std::unique_ptr<ViewController> screen(ScreenRoutes::make(ScreenRoutes::Cashier, inputs));
        auto *cashier = qobject_cast<CashierViewController *>(screen.get());
        QCOMPARE(cashier != nullptr, made);
        if (!cashier)
            return;
        QCOMPARE(cashier->isAmountReadable(), !price.isEmpty());
        // An unreadable amount reads back as 0.00, so isAmountReadable is what tells it apart from
        // a real zero.
        QCOMPARE(cashier->orderPrice().format(2), price.isEmpty() ? QStringLiteral("0.00") : price);
        QCOMPARE(cashier->isTimeKnown(), time >= 0);
        // An unknown time, -1 in the data, reads back as 0.
        QCOMPARE(cashier->time(), std::max(time, 0));
        QCOMPARE(cashier->backMark(), backMark);
    }

private:
    // A cashier whose payment by the way of `row` is in that service's hands.
    CashierViewController *paying(TestSupport::ScreenFixture &fixture, int row)
    {
        // UnionPay needs a tn from "/pay"; the other ways use whatever the slot set.
        if (row == CashierViewController::UnionPayRow)
            m_server.setJson("/pay", json("{'tn':'201701'}"));
        auto *cashier = fixture.push(newCashier());
        tap(cashier, row);
        // QVERIFY returns from the function it sits in, which only suits a void function. This
        // helper therefore warns, and its callers check the phase themselves.
        if (!QTest::qWaitFor([cashier] { return cashier->phase() == CashierViewController::Phase::Paying; }, TestSupport::waitMs))
            qWarning("the payment did not reach its service");
        return cashier;
    }

    // Started once in initTestCase and shared by every slot; init resets its record and default
    // replies.
    FakeShopServer m_server;
};

// Generates main for this test object. The moc include that follows is needed because a Q_OBJECT
// class is declared in this .cpp.
ZOV_TEST_MAIN(TestCashierViewController)
#include "tst_CashierViewController.moc"
