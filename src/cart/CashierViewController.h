#pragma once

#include "core/BaseViewController.h"
#include "core/EndTimeCountdown.h"
#include "core/Money.h"
#include "core/NotificationNames.h"
#include "platform/services/UnionPayClient.h"
#include "platform/services/WeChatClient.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"

#include <QJsonValue>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <optional>

class NavigationController;
class QLabel;

// The cashier "收银台": the time left to pay an unpaid order, its number and amount, and the
// three ways to pay it. A chosen way fetches the order's payment data ("/pay") and hands them to
// that service's client; a payment reported successful is checked against the order's state on
// the server before the member is told, then the prize draw ("/activity/draw") decides between
// the prize page and the order list. An answer counts only from the service that holds the
// payment; a success from a service the order was handed to earlier is checked with the server.
class CashierViewController : public BaseViewController,
                              public TableViewDataSource,
                              public TableViewDelegate,
                              public AlertViewDelegate,
                              public UnionPayDelegate
{
    Q_OBJECT
public:
    // The three rows that pay, in table order after the countdown and order rows.
    enum Row { CountDownRow = 0, OrderRow = 1, WeChatRow = 2, AlipayRow = 3, UnionPayRow = 4, RowCount = 5 };
    enum class Phase {
        Idle,       // nothing under way; the rows take taps
        Requesting, // "/pay" in flight; the rows ignore taps
        Paying,     // a payment service has the order; its result is awaited
        Confirming, // the order's state is asked of the server
        Drawing,    // "/activity/draw" in flight
        Paid,       // done: the prize page or the order list has been shown
    };

    static inline const QString weChatType = QString::fromLatin1(PayType::weChat);
    static inline const QString alipayType = QString::fromLatin1(PayType::alipay);
    static inline const QString unionPayType = QString::fromLatin1(PayType::unionPay);
    // The scheme by which the Alipay application returns to this one.
    static inline const QString appScheme = QStringLiteral("zovmarket");
    static inline const QString unionPayMode = QStringLiteral("00");
    // Seconds left to pay beyond this are read as this (a month), so no sum overflows.
    static constexpr int maxRemainingTime = 30 * 24 * 3600;

    // What "/pay" gives for one way of paying: WeChat's request fields, Alipay's order string or
    // UnionPay's transaction number.
    struct PayData {
        WeChatPayRequest weChat;
        QString orderString;
        QString tn;
    };
    // The payment data in the "msg" of an accepted "/pay" reply for `type`; none when they are
    // missing or malformed (WeChat: an object whose prepay id, partner id, nonce, package and
    // signature are texts and whose time stamp is a whole number of seconds; Alipay: a text of
    // an order string's shape; UnionPay: an object with a non-empty "tn").
    static std::optional<PayData> readPayData(const QString &type, const QJsonValue &msg);
    // Whether an order state names a paid order ("paid", "send", "receive", "complete").
    static bool isPaidState(const QString &status);
    // Whether an order-detail reply shows this cashier's order (its id) in a paid state.
    bool saysPaid(const QJsonValue &reply) const;
    // The countdown texts.
    static QString countDownText(int seconds);
    // The seconds left to pay as an opener passes them (a number, or a number as text, fractions
    // kept): none when missing or unreadable; a time past is 0, a huge one maxRemainingTime.
    static std::optional<double> readRemainingTime(const QVariant &value);
    // The amount as an opener passes it (text or number), read by the shop's one rule; none when
    // unreadable or below zero.
    static std::optional<Money> readAmount(const QVariant &value);

    explicit CashierViewController(QObject *parent = nullptr);
    ~CashierViewController() override;

    // The amount (none: it could not be read, and the order cannot be paid here), the seconds
    // left to pay from now (none: not known, the member is asked to hurry without a countdown)
    // and the order's id; before the push.
    // The count starts here, so the deadline is the opener's.
    void setOrderPrice(std::optional<Money> orderPrice, std::optional<double> remainingTime, const QString &orderID);
    // True when opened by the order confirmation: the unpaid orders then take its place below.
    void setBackMark(bool backMark) { m_backMark = backMark; }
    // The cashier's inputs as the screen table passes them (null-safe): "orderId" (or
    // "invoiceid"), "orderPrice" (or "balance"), "remainingTime" (or "time", "gettime"), "backMark".
    static CashierViewController *fromInputs(const QVariantMap &inputs);

    // The amount; zero when it could not be read.
    Money orderPrice() const { return m_orderPrice; }
    bool isAmountReadable() const { return m_amountReadable; }
    QString orderId() const { return m_orderId; }
    bool backMark() const { return m_backMark; }
    // The seconds left as last shown; 0 when not known.
    int time() const { return m_time; }
    bool isTimeKnown() const { return m_timeKnown; }
    bool isExpired() const { return m_expired; }
    Phase phase() const { return m_phase; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // A payment row was chosen (rows 2 to 4; the others do nothing).
    void choosePayment(int row);
    // Fetches the payment data for `type` and hands them to its service.
    void requestParameters(const QString &type);
    // The step after a payment reported successful.
    void PayComplete();
    // The left bar button: asks before leaving while the order can still be paid here.
    void backClick();
    bool asksBeforeLeaving() const;
    // One tick of the countdown: the time left is the deadline minus now, rounded up by the shop's
    // one countdown rule.
    void tick();

    void alertViewClickedButtonAtIndex(AlertView *alertView, int buttonIndex) override;
    void unionPayResult(const QString &result) override;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

    // Parts, for tests.
    TableView *tableView() const { return m_tableView; }
    QLabel *countDownLabel() const { return m_countDownLabel; }
    bool isCountingDown() const { return m_countdown.isTicking(); }
    static QStringList titleArray();

private:
    void showTime(qint64 seconds);
    void expire();
    void stopCountDown();
    void handOver(const QString &type, const PayData &data, int attempt);
    void alipayResult(const QVariantMap &resultDic, int attempt);
    // A service's answer; `attempt` names the hand-over it answers, -1 when the service cannot say.
    void paymentAnswered(const QString &type, bool succeeded, const QString &failure, int attempt);
    void checkEarlierPayment();
    void endCurrentPayment();
    void payFailed(const QString &message);
    void paymentConfirmed();
    void requestDraw();
    void leave();
    void showOrderList();
    // Shows text on the cashier and keeps it for tellOnTop.
    void tell(const QString &text);
    void tellOnTop(NavigationController *nav);
    void replaceScreenBelow();
    TableViewCell *countDownCell();
    TableViewCell *orderCell();
    TableViewCell *payCell(int row);

    Money m_orderPrice;
    bool m_amountReadable = true;
    bool m_toldUnreadable = false;
    int m_time = 0;
    bool m_timeKnown = true;
    QString m_orderId;
    bool m_backMark = false;
    bool m_replacedBelow = false;
    bool m_expired = false;
    EndTimeCountdown m_countdown;
    Phase m_phase = Phase::Idle;
    // The service holding the payment under way (while Requesting or Paying), the number of the
    // latest hand-over (answers to earlier ones are not the current payment's), and every service
    // this order was handed to.
    QString m_payingType;
    int m_attempt = 0;
    QSet<QString> m_handedTo;
    bool m_checkingEarlier = false;
    // What the member was last told of the payment's outcome.
    QString m_told;

    QPointer<TableView> m_tableView;
    QPointer<QLabel> m_countDownLabel;
    QPointer<AlertView> m_backAlert;
};
