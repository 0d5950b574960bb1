/*
 * Shows one order in the order list as a fixed-height row. It has a head strip with the creation
 * time, the state and, for an unpaid order, a pay countdown; up to three goods pictures with
 * parcel and item counts; the total; and two action buttons chosen by the order's state. setModel
 * stores the order and its pay deadline and refills everything, and prepareForReuse stops the
 * countdown. A button tap either opens the cashier or the tracking directly, or asks through an
 * alert whose Question later calls the delegate's cancel, receive or delete on the order as it was
 * when asked.
 */
#include "member/OrderCell.h"

#include "core/BaseViewController.h"
#include "core/FittedText.h"
#include "core/Money.h"
#include "core/MyControl.h"
#include "core/NetWorking.h"
#include "core/Palette.h"
#include "core/ScreenLoad.h"
#include "core/ScreenRoutes.h"
#include "core/ViewExtension.h"
#include "goods/ImageButton.h"
#include "member/LogisticsViewController.h"
#include "member/OrderViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

#include <QJsonArray>


namespace {
// Vertical layout: head 0–40, goods 40–115, total 115–155, buttons 155–195, then a background gap
// down to rowHeight.
constexpr qreal kHeadHeight = 40;
constexpr qreal kGoodsTop = 40;
constexpr qreal kGoodsHeight = 75;
constexpr qreal kTotalTop = 115;
constexpr qreal kButtonsTop = 155;
// Right button at W − 17.5 − 75. The left one sits a further 75 + 10 to its left.
constexpr qreal kButtonWidth = 75;
constexpr qreal kButtonHeight = 40;
constexpr qreal kGapTop = 195;
constexpr qreal kMargin = 17.5;
constexpr qreal kPictureSide = 50;
constexpr int kFontSize = 14;
const char *const kTagProperty = "tag";
const QString kPlaceholder = QStringLiteral("empty140-140");

// A half-point hairline in the separator colour, owned by its parent.
QWidget *line(QWidget *parent, const QRectF &frame)
{
    auto *hairline = new QWidget(parent);
    hairline->setGeometry(pixelRect(frame));
    Background::fill(hairline, Palette::separator);
    return hairline;
}

// The picture and the words of a row button for each action.
struct ButtonLook
{
    const char *image;
    const char *title;
    bool accent;
};
constexpr ButtonLook kPay{"order_pay", "去支付", true};
constexpr ButtonLook kCancel{"order_cancel", "取消订单", false};
constexpr ButtonLook kReceive{"order_goods", "确认收货", true};
constexpr ButtonLook kLogistics{"order_logistics", "查看物流", false};
constexpr ButtonLook kDelete{"order_delete", "删除订单", false};

// A null look hides the button. dress is called with null for each slot a state leaves empty.
void dress(ImageButton *button, const ButtonLook *look)
{
    button->setVisible(look != nullptr);
    if (!look)
        return;
    button->setImageName(QString::fromLatin1(look->image));
    button->setTitle(QString::fromUtf8(look->title), look->accent ? QColor(Qt::white) : Palette::secondaryText);
}

} // namespace

OrderCell::OrderCell(QWidget *parent)
    : TableViewCell(Style::Default, QString::fromLatin1(reuseIdentifier), parent), m_goodsImages{}
{
    setSelectionStyle(SelectionStyle::None);
    QWidget *content = contentView();
    const qreal W = Screen::width();

    auto *head = new QWidget(content);
    head->setGeometry(pixelRect({0, 0, W, kHeadHeight}));
    Background::fill(head, Palette::separator);
    m_orderTime = MyControl::createLabelWithFrame(pixelRect({kMargin, 0, 140, kHeadHeight}), kFontSize, QString(),
                                                  Palette::secondaryText, head);
    m_orderTime->setWordWrap(false);
    // The status label is 70 wide, 12.5 from the right edge. The countdown view sits just left of
    // it and stays hidden until an unpaid order shows.
    m_statusLabel = MyControl::createLabelWithFrame(pixelRect({W - 12.5 - 70, 0, 70, kHeadHeight}), kFontSize,
                                                    QString(), Palette::accent, head);
    m_statusLabel->setWordWrap(false);
    m_statusLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_countDownView = new QWidget(head);
    m_countDownView->setGeometry(pixelRect({W - 12.5 - 70 - 60, 0, 60, kHeadHeight}));
    auto *clock = new ImageView(m_countDownView);
    clock->setGeometry(pixelRect({0, (kHeadHeight - 12) / 2, 12, 12}));
    clock->setImageNamed(QStringLiteral("order_count"));
    m_countDownLabel = MyControl::createLabelWithFrame(pixelRect({12, 0, 48, kHeadHeight}), kFontSize, QString(),
                                                       Qt::black, m_countDownView);
    m_countDownLabel->setWordWrap(false);
    m_countDownLabel->setAlignment(Qt::AlignCenter);
    m_countDownView->hide();

    auto *goods = new QWidget(content);
    goods->setGeometry(pixelRect({0, kGoodsTop, W, kGoodsHeight}));
    Background::fill(goods, Qt::white);
    // Slots at x = 17.5, 77.5 and 137.5, each a 50-point square centred in the 75-point strip (top
    // 12.5). The count label starts at 187.5, where the third picture ends.
    for (int i = 0; i < 3; ++i) {
        m_goodsImages[i] = new ImageView(goods);
        m_goodsImages[i]->setGeometry(
            pixelRect({kMargin + i * 60, (kGoodsHeight - kPictureSide) / 2, kPictureSide, kPictureSide}));
    }
    m_goodsCount = MyControl::createLabelWithFrame(pixelRect({187.5, 0, W - 30 - 187.5, kGoodsHeight}),
                                                   Palette::smallFontSize, QString(), Palette::secondaryText, goods);
    m_goodsCount->setWordWrap(false);
    m_goodsCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *arrow = new ImageView(goods);
    arrow->setGeometry(pixelRect({W - 30 + 5, (kGoodsHeight - 12) / 2, 12, 12}));
    arrow->setImageNamed(QStringLiteral("user_arrows"));
    line(goods, {0, kGoodsHeight - 0.5, W, 0.5});

    auto *total = new QWidget(content);
    total->setGeometry(pixelRect({0, kTotalTop, W, kButtonsTop - kTotalTop}));
    Background::fill(total, Qt::white);
    m_priceLabel = MyControl::createLabelWithFrame(pixelRect({0, 0, W - kMargin, 40}), 16, QString(),
                                                   Palette::secondaryText, total);
    m_priceLabel->setWordWrap(false);
    m_priceLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line(total, {0, 39.5, W, 0.5});

    auto *buttons = new QWidget(content);
    buttons->setGeometry(pixelRect({0, kButtonsTop, W, kButtonHeight}));
    Background::fill(buttons, Qt::white);
    // m_muneBtn1 is the right button and m_muneBtn2 the left. operationAction tells them apart by
    // the tag property set here.
    m_muneBtn1 = new ImageButton(QString(), QString(), buttons);
    m_muneBtn1->setGeometry(pixelRect({W - kMargin - kButtonWidth, 0, kButtonWidth, kButtonHeight}));
    m_muneBtn1->setProperty(kTagProperty, rightButtonTag);
    m_muneBtn2 = new ImageButton(QString(), QString(), buttons);
    m_muneBtn2->setGeometry(pixelRect({W - kMargin - 2 * kButtonWidth - 10, 0, kButtonWidth, kButtonHeight}));
    m_muneBtn2->setProperty(kTagProperty, leftButtonTag);
    for (ImageButton *button : {m_muneBtn1, m_muneBtn2}) {
        button->setFont(Palette::systemFont(kFontSize));
        button->hide();
        // The button is captured, so one slot serves both buttons and reads the tag at tap time.
        connect(button, &QAbstractButton::clicked, this, [this, button] { operationAction(button); });
    }
    line(buttons, {0, kButtonHeight - 0.5, W, 0.5});

    auto *gap = new QWidget(content);
    // Fills the rest of rowHeight with the page background, making the gap between two orders.
    gap->setGeometry(pixelRect({0, kGapTop, W, rowHeight - kGapTop}));
    Background::fill(gap, Palette::background);

    // The row's count ends at one second left: the view goes at the tick that would show 00:01.
    m_countdown.setEndsAt(1);
    // m_times keeps the last seconds shown; the label shows them as minutes and seconds.
    connect(&m_countdown, &EndTimeCountdown::ticked, this, [this](qint64 seconds) {
        m_times = seconds;
        m_countDownLabel->setText(EndTimeCountdown::minuteClockText(seconds));
    });
    connect(&m_countdown, &EndTimeCountdown::ended, this, [this] {
        // m_times never goes below 0, even when the countdown ends with time already past.
        m_times = qMax<qint64>(0, m_countdown.secondsLeft());
        m_countDownView->hide();
        // An order that came with no time to pay has nothing that ran out while it was shown.
        if (m_model.paytimeleft() > 0)
            if (OrderCellDelegate *delegate = m_delegate.get())
                delegate->refreshOrderList();
    });
}

OrderCell::~OrderCell() = default;

// The deadline is on Clock's timeline: showButtons counts from it minus Clock::now().
void OrderCell::setModel(const OrderModel &model, double payDeadline)
{
    m_model = model;
    m_payDeadline = payDeadline;
    fill();
}

// Stops the timer so a row reused for another order neither ticks old seconds nor fires
// refreshOrderList for the old order.
void OrderCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    stopCountDown();
}

void OrderCell::fill()
{
    m_orderTime->setText(m_model.createdText());
    // The server's name for an order waiting for its review is shown as a finished one.
    const QString statusName = m_model.statusname() == QStringLiteral("待评价") ? QStringLiteral("已完成")
                                                                                 : m_model.statusname();
    // A long state name shrinks to fit its frame; what still does not fit ends in "…" rather than
    // losing its start past the label's left edge.
    const QString statusText = QStringLiteral("【%1】").arg(statusName);
    m_statusLabel->setText(statusText);
    // The font is shrunk first and the label elided only if even the smallest size does not fit.
    FittedText::shrink(m_statusLabel, kFontSize);
    FittedText::elide(m_statusLabel, statusText);
    m_priceLabel->setText(QStringLiteral("合计:%1").arg(Money::displayFromText(m_model.balance(), 2)));

    // A slot without a goods line stays blank; the placeholder stands only for a picture on its way.
    for (ImageView *picture : m_goodsImages)
        picture->setImage(QImage());
    int parcels = 0;
    int lines = 0;
    // No package list gives "0个包裹（共0件）". Two parcels with 2 and 3 goods lines give "2个包裹（共5件）",
    // with pictures from the first three lines. The item count counts goods lines, not quantities.
    if (const auto packageList = m_model.packageList()) {
        parcels = int(packageList->size());
        for (const PackageModel &parcel : *packageList)
            for (const PackageGoodsModel &goodsLine : parcel.goodsList()) {
                if (lines < 3)
                    m_goodsImages[lines]->setImageWithURL(
                        NetWorking::defaultNetWorking().imageAddress(goodsLine.sku().productInfo().pic(),
                                                                     QStringLiteral("1")),
                        kPlaceholder);
                ++lines;
            }
    }
    m_goodsCount->setText(QStringLiteral("%1个包裹（共%2件）").arg(parcels).arg(lines));

    // Stopped before showButtons, which restarts the count only for an unpaid order.
    stopCountDown();
    showButtons();
}

// An order without an ID counts as Unknown: no buttons, no countdown, and taps do nothing.
OrderModel::State OrderCell::actionState() const
{
    return m_model.ID().isEmpty() ? OrderModel::State::Unknown : m_model.state();
}

// Unpaid: pay and cancel. Paid or sent: receive and logistics. Received or complete: delete and
// logistics. Cancelled: delete only. Unknown: none.
void OrderCell::showButtons()
{
    using State = OrderModel::State;
    const State state = actionState();
    const ButtonLook *right = nullptr;
    const ButtonLook *left = nullptr;
    switch (state) {
    case State::Unpaid:
        right = &kPay;
        left = &kCancel;
        break;
    case State::Paid:
    case State::Send:
        right = &kReceive;
        left = &kLogistics;
        break;
    case State::Receive:
    case State::Complete:
        right = &kDelete;
        left = &kLogistics;
        break;
    case State::Cancel:
        right = &kDelete;
        break;
    case State::Unknown:
        break;
    }
    dress(m_muneBtn1, right);
    dress(m_muneBtn2, left);
    m_countDownView->setVisible(state == State::Unpaid);
    // The deadline is on the application's clock; from here the count takes out any setback.
    if (state == State::Unpaid)
        m_countdown.startSeconds(m_payDeadline - Clock::now());
}

void OrderCell::stopCountDown()
{
    m_countdown.stop();
}

// Uses the same actionState as showButtons, so each tap matches the picture the button shows.
void OrderCell::operationAction(QAbstractButton *button)
{
    if (!button)
        return;
    using State = OrderModel::State;
    const State state = actionState();
    const int tag = button->property(kTagProperty).toInt();
    if (tag == rightButtonTag) {
        switch (state) {
        case State::Unpaid:
            openCashier();
            break;
        case State::Paid:
        case State::Send:
            ask(receiveAlertTag, QStringLiteral("请收到货后,再确认收货!(如果您误点我们依然会为您配送商品)"));
            break;
        case State::Receive:
        case State::Complete:
        case State::Cancel:
            // A cancelled order too is deleted only once the member has said so.
            ask(deleteAlertTag, QStringLiteral("确认要删除此订单吗？"));
            break;
        case State::Unknown:
            break;
        }
    } else if (tag == leftButtonTag) {
        switch (state) {
        case State::Unpaid:
            ask(cancelAlertTag, QStringLiteral("您确定要取消订单？"));
            break;
        case State::Paid:
        case State::Send:
        case State::Receive:
        case State::Complete:
            openLogistics();
            break;
        case State::Cancel:
        case State::Unknown:
            break;
        }
    }
}

// The answer to a row's question, given on the order the question was about. Owned by its alert,
// so it also outlives a row that is reused or dropped meanwhile.
class OrderCell::Question : public QObject, public AlertViewDelegate
{
public:
    // The order is copied when asked, so the answer acts on that order even if the row has since
    // been refilled.
    Question(const OrderModel &order, OrderCellDelegate *delegate, AlertView *alert)
        : QObject(alert), m_order(order), m_delegate(delegate)
    {
    }

    void alertViewClickedButtonAtIndex(AlertView *alertView, int buttonIndex) override
    {
        OrderCellDelegate *delegate = m_delegate.get();
        // Index 1 is "确定". When the delegate reference yields null, nothing is sent.
        if (buttonIndex != 1 || !delegate)
            return;
        switch (alertView->tag()) {
        case cancelAlertTag:
            delegate->cancelInvoice(m_order);
            break;
        case receiveAlertTag:
            delegate->receiveInvoice(m_order);
            break;
        case deleteAlertTag:
            delegate->delInvoice(m_order);
            break;
        default:
            break;
        }
    }

private:
    const OrderModel m_order;
    const DelegateRef<OrderCellDelegate> m_delegate;
};

void OrderCell::ask(int tag, const QString &message)
{
    // The alert has no parent. The Question is its child and its delegate, so both go together,
    // and the tag chooses which delegate call is made.
    auto *alert = new AlertView(QString(), message, nullptr, QStringLiteral("取消"), {QStringLiteral("确定")});
    alert->setDelegate(new Question(m_model, m_delegate.get(), alert));
    alert->setTag(tag);
    alert->show();
}

void OrderCell::openCashier()
{
    // The cashier is pushed on the navigation controller of the screen holding this row; without
    // one the tap does nothing.
    ViewController *screen = ViewExtension::viewController(this);
    NavigationController *nav = screen ? screen->navigationController() : nullptr;
    if (!nav)
        return;
    // An amount the cashier cannot read would open it asking for another sum (nothing at all):
    // that order is not paid from here.
    if (!Money::fromString(m_model.balance())) {
        if (auto *base = qobject_cast<BaseViewController *>(screen))
            base->showTool(ScreenLoad::failureText());
        return;
    }
    // The time left is read from the same deadline the row counts down to, unrounded, so the
    // cashier reads the same seconds as the row. The amount goes on as the server wrote it, so the
    // cashier reads it exactly.
    nav->pushViewController(
        ScreenRoutes::make(ScreenRoutes::Cashier,
                           {{QStringLiteral("orderPrice"), m_model.balance()},
                            {QStringLiteral("remainingTime"), qMax(0.0, m_countdown.hasEndTime() ? m_countdown.endTime() - m_countdown.now()
                                                                                         : m_payDeadline - Clock::now())},
                            {QStringLiteral("orderID"), m_model.ID()},
                            {QStringLiteral("backMark"), false}}),
        true);
}

void OrderCell::openLogistics()
{
    ViewController *screen = ViewExtension::viewController(this);
    NavigationController *nav = screen ? screen->navigationController() : nullptr;
    if (!nav)
        return;
    // The parcels go with their goods, which stay shown when their tracking cannot be loaded.
    auto *logistics = new LogisticsViewController;
    // An order without a package list opens the tracking screen with no parcels.
    logistics->setPackages(m_model.packageList().value_or(QList<PackageModel>()));
    nav->pushViewController(logistics, true);
    // Coming back from the parcels' tracking keeps the list as it was.
    if (auto *list = qobject_cast<OrderViewController *>(screen))
        list->setIsNeedRefresh(false);
}
