#pragma once

#include "core/EndTimeCountdown.h"
#include "member/OrderModel.h"
#include "platform/foundation/DelegateRef.h"
#include "platform/ui/TableViewCell.h"

class ImageButton;
class ImageView;
class QAbstractButton;
class QLabel;

// What a row of the order list asks of the list.
class OrderCellDelegate
{
public:
    virtual ~OrderCellDelegate() = default;
    // The member confirmed cancelling the order.
    virtual void cancelInvoice(const OrderModel &order) = 0;
    // The member confirmed having received the order.
    virtual void receiveInvoice(const OrderModel &order) = 0;
    // The member confirmed deleting the order.
    virtual void delInvoice(const OrderModel &order) = 0;
    // The payment time of the row's order has run out: the list should load again.
    virtual void refreshOrderList() = 0;
};

// One order of the order list: its time, state, first three goods pictures, parcel and line counts,
// the amount to pay, and two buttons chosen by its state. An unpaid order counts down the time left
// to pay from a fixed deadline, so a row shown again never gains time; it reads that time by the
// shop's one countdown rule, so it agrees with the cashier's to the second.
//
// A question the row asks (cancel, confirm receipt, delete) carries the order it was asked about:
// the list may reload while it is open and give the row another order.
class OrderCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr const char *reuseIdentifier = "OrderCell";
    static constexpr int rowHeight = 205;
    // muneBtn1 (right) and muneBtn2 (left).
    static constexpr int rightButtonTag = 10;
    static constexpr int leftButtonTag = 20;
    static constexpr int deleteAlertTag = 1111;
    static constexpr int cancelAlertTag = 2000;
    static constexpr int receiveAlertTag = 3000;

    explicit OrderCell(QWidget *parent = nullptr);
    ~OrderCell() override;

    // The order and the moment (seconds since 1970 on the application's clock) its payment time
    // runs out, fixed by the list when its reply arrived. The row is filled at once.
    void setModel(const OrderModel &model, double payDeadline);
    const OrderModel &model() const { return m_model; }
    double payDeadline() const { return m_payDeadline; }

    // Held without owning it.
    OrderCellDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(OrderCellDelegate *delegate) { m_delegate = DelegateRef<OrderCellDelegate>(delegate); }

    // Whether the countdown runs.
    bool isCountingDown() const { return m_countdown.isTicking(); }
    // Stops the countdown (the row left the screen, or the list goes).
    void stopCountDown();
    // One tick: shows the whole seconds from now to the deadline; at one second or less the
    // countdown goes, and the list is asked once to load again when the order had time to pay.
    void countDown() { m_countdown.tick(); }
    // The seconds the countdown shows now.
    qint64 times() const { return m_times; }

    // A tap on muneBtn1 or muneBtn2.
    void operationAction(QAbstractButton *button);

    void prepareForReuse() override;

    // Parts, for tests.
    QLabel *orderTime() const { return m_orderTime; }
    QLabel *statusLabel() const { return m_statusLabel; }
    QLabel *countDownLabel() const { return m_countDownLabel; }
    QWidget *countDownView() const { return m_countDownView; }
    QLabel *goodsCount() const { return m_goodsCount; }
    QLabel *priceLabel() const { return m_priceLabel; }
    ImageView *goodsImage(int i) const { return i >= 0 && i < 3 ? m_goodsImages[i] : nullptr; }
    ImageButton *muneBtn1() const { return m_muneBtn1; }
    ImageButton *muneBtn2() const { return m_muneBtn2; }

private:
    class Question;

    // The state the buttons go by: none for an order without an id, which no action could name.
    OrderModel::State actionState() const;
    void fill();
    void showButtons();
    void ask(int tag, const QString &message);
    void openCashier();
    void openLogistics();

    OrderModel m_model;
    double m_payDeadline = 0;
    DelegateRef<OrderCellDelegate> m_delegate;
    EndTimeCountdown m_countdown;
    qint64 m_times = 0;

    QLabel *m_orderTime;
    QLabel *m_statusLabel;
    QWidget *m_countDownView;
    QLabel *m_countDownLabel;
    QLabel *m_goodsCount;
    QLabel *m_priceLabel;
    ImageView *m_goodsImages[3];
    ImageButton *m_muneBtn1;
    ImageButton *m_muneBtn2;
};
