#include "cart/CashierViewController.h"

#include "core/AppConfig.h"
#include "core/BarButtonItem.h"
#include "core/MyControl.h"
#include "core/NetWorking.h"
#include "core/NotificationNames.h"
#include "core/Palette.h"
#include "core/ReplyEnvelope.h"
#include "core/ScreenLoad.h"
#include "core/ScreenRoutes.h"
#include "core/StringExtension.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/AlipayClient.h"
#include "platform/services/Services.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <QJsonObject>
#include <QLabel>

#include <cmath>

namespace {
const QString kNoWeChat = QStringLiteral("您还未安装微信");
const QString kNoAlipay = QStringLiteral("本机暂不支持支付宝支付");
const QString kNoUnionPay = QStringLiteral("本机暂不支持银联支付");
const QString kExpired = QStringLiteral("订单已超时，无法继续付款");
const QString kHurry = QStringLiteral("请尽快付款，超时未付款订单将被取消");
const QString kPayTimedOut = QStringLiteral("支付请求超时，请稍后再试");
const QString kPaidLabel = QStringLiteral("订单已支付");
const QString kPaid = QStringLiteral("支付成功");
const QString kCancelled = QStringLiteral("支付已取消");
const QString kFailed = QStringLiteral("支付失败，请重新支付");
const QString kAlipayNetwork = QStringLiteral("网络连接出错，支付未完成");
const QString kPayDataRefused = QStringLiteral("获取支付信息失败，请稍后再试");
const QString kPayDataMalformed = QStringLiteral("支付信息有误，请稍后再试");
const QString kWeChatNotSent = QStringLiteral("无法打开微信支付");
const QString kUnionPayNotStarted = QStringLiteral("无法启动银联支付");
const QString kUnconfirmed = QStringLiteral("支付结果确认中，请稍后在订单中查看");

constexpr QColor kWarningBackground{255, 215, 149};
constexpr QColor kWarningText{193, 96, 62};
constexpr int kPayRowHeight = 50;

// For each service, the cashier that handed it the latest payment: "pay_result" names the
// service but not the order, so only that cashier may take it.
QHash<QString, QPointer<CashierViewController>> &lastHandedTo()
{
    static QHash<QString, QPointer<CashierViewController>> cashiers;
    return cashiers;
}

// Whether `vc` is the screen named `name` of the screen table.
bool isScreen(const ViewController *vc, const QString &name)
{
    return vc && ScreenRoutes::nameOf(vc) == name;
}

QWidget *hairline(QWidget *parent, int y, int width)
{
    auto *line = new QWidget(parent);
    line->setGeometry(0, y, width, 1);
    Background::fill(line, Palette::separator);
    return line;
}

QWidget *band(QWidget *parent, int y, int width, int height)
{
    auto *grey = new QWidget(parent);
    grey->setGeometry(0, y, width, height);
    Background::fill(grey, Palette::background);
    return grey;
}

// A text that is really a text (not a number, object or null) and not empty.
std::optional<QString> text(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

// A variant input as text, null-safe.
QString inputText(const QVariantMap &inputs, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QString value = StringExtension::stringUtils(inputs.value(QString::fromLatin1(key)));
        if (!value.isEmpty())
            return value;
    }
    return QString();
}

// The input under the first of `keys` the opener gave, as given (null included); none otherwise.
QVariant firstInput(const QVariantMap &inputs, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const auto found = inputs.constFind(QString::fromLatin1(key));
        if (found != inputs.cend())
            return *found;
    }
    return QVariant();
}
} // namespace

CashierViewController::CashierViewController(QObject *parent) : BaseViewController(parent)
{
    setTitle(QStringLiteral("收银台"));
    setHidesBottomBarWhenPushed(true);
    // The count ends when no time is left: the order has then run out (the end the count keeps
    // unless told otherwise).
    connect(&m_countdown, &EndTimeCountdown::ticked, this, &CashierViewController::showTime);
    connect(&m_countdown, &EndTimeCountdown::ended, this, &CashierViewController::expire);
}

CashierViewController::~CashierViewController() = default;

QStringList CashierViewController::titleArray()
{
    return {QStringLiteral("微信支付"), QStringLiteral("支付宝支付"), QStringLiteral("银联支付")};
}

void CashierViewController::setOrderPrice(std::optional<Money> orderPrice, std::optional<double> remainingTime,
                                          const QString &orderID)
{
    m_amountReadable = orderPrice && *orderPrice >= Money::zero();
    m_orderPrice = m_amountReadable ? *orderPrice : Money::zero();
    // A time not given is not a time run out: the order is payable until the server says not.
    m_timeKnown = remainingTime.has_value() && !std::isnan(*remainingTime);
    m_orderId = orderID;
    m_expired = false;
    m_time = 0;
    if (m_timeKnown)
        m_countdown.startSeconds(qBound(0.0, *remainingTime, double(maxRemainingTime)));
    else
        m_countdown.stop();
}

CashierViewController *CashierViewController::fromInputs(const QVariantMap &inputs)
{
    const QString orderId = inputText(inputs, {"orderID", "orderId", "invoiceid"});
    if (orderId.isEmpty())
        return nullptr;
    auto *cashier = new CashierViewController;
    cashier->setOrderPrice(readAmount(firstInput(inputs, {"orderPrice", "balance"})),
                           readRemainingTime(firstInput(inputs, {"remainingTime", "time", "gettime"})), orderId);
    const QVariant backMark = inputs.value(QStringLiteral("backMark"));
    cashier->setBackMark(backMark.typeId() == QMetaType::Bool ? backMark.toBool()
                                                              : StringExtension::stringUtils(backMark).toInt() == 1);
    return cashier;
}

std::optional<double> CashierViewController::readRemainingTime(const QVariant &value)
{
    const QJsonValue json = QJsonValue::fromVariant(value);
    double seconds = 0;
    if (json.isDouble()) {
        seconds = json.toDouble();
    } else if (json.isString()) {
        bool isNumber = false;
        seconds = json.toString().trimmed().toDouble(&isNumber);
        if (!isNumber)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (!std::isfinite(seconds))
        return std::nullopt;
    return qBound(0.0, seconds, double(maxRemainingTime));
}

std::optional<Money> CashierViewController::readAmount(const QVariant &value)
{
    const std::optional<Money> amount = Money::fromJson(QJsonValue::fromVariant(value));
    if (!amount || *amount < Money::zero())
        return std::nullopt;
    return amount;
}

std::optional<CashierViewController::PayData> CashierViewController::readPayData(const QString &type, const QJsonValue &msg)
{
    PayData data;
    if (type == weChatType) {
        if (!msg.isObject())
            return std::nullopt;
        const QJsonObject object = msg.toObject();
        const auto partnerId = text(object, QStringLiteral("partnerid"));
        const auto prepayId = text(object, QStringLiteral("prepayid"));
        const auto nonceStr = text(object, QStringLiteral("noncestr"));
        const auto package = text(object, QStringLiteral("package"));
        const auto sign = text(object, QStringLiteral("sign"));
        // A time stamp in seconds, sent as a number or as text; WeChat takes 32 unsigned bits.
        const QJsonValue stamp = object.value(QStringLiteral("timestamp"));
        bool isNumber = false;
        const qint64 timeStamp = stamp.isString() ? stamp.toString().toLongLong(&isNumber)
                                                  : (stamp.isDouble() && std::floor(stamp.toDouble()) == stamp.toDouble()
                                                         ? (isNumber = true, qint64(stamp.toDouble()))
                                                         : 0);
        const bool stampFits = isNumber && timeStamp > 0 && timeStamp <= qint64(std::numeric_limits<quint32>::max());
        if (!partnerId || !prepayId || !nonceStr || !package || !sign || !stampFits)
            return std::nullopt;
        data.weChat.appId = Json::string(object, QStringLiteral("appid"));
        data.weChat.partnerId = *partnerId;
        data.weChat.prepayId = *prepayId;
        data.weChat.nonceStr = *nonceStr;
        data.weChat.timeStamp = quint32(timeStamp);
        data.weChat.package = *package;
        data.weChat.sign = *sign;
        return data;
    }
    if (type == alipayType) {
        if (!msg.isString() || !AlipayClient::isOrderString(msg.toString()))
            return std::nullopt;
        data.orderString = msg.toString();
        return data;
    }
    if (type == unionPayType) {
        const auto tn = text(Json::object(msg), QStringLiteral("tn"));
        if (!tn)
            return std::nullopt;
        data.tn = *tn;
        return data;
    }
    return std::nullopt;
}

bool CashierViewController::isPaidState(const QString &status)
{
    static const QStringList paid{QStringLiteral("paid"), QStringLiteral("send"), QStringLiteral("receive"),
                                  QStringLiteral("complete")};
    return paid.contains(status);
}

bool CashierViewController::saysPaid(const QJsonValue &reply) const
{
    // Only the order being paid here proves its payment: a detail of another order proves nothing.
    const ReplyEnvelope envelope = ReplyEnvelope::read(reply);
    if (!envelope.ok || !envelope.wellFormed || !envelope.msg.isObject())
        return false;
    const QJsonObject order = envelope.msg.toObject();
    const QString id = Json::string(order, QStringLiteral("id"));
    return !id.isEmpty() && id == m_orderId && isPaidState(Json::string(order, QStringLiteral("status")));
}

QString CashierViewController::countDownText(int seconds)
{
    return QStringLiteral("请%1内付款，超时未付款订单将被取消").arg(EndTimeCountdown::minuteClockText(seconds));
}

void CashierViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    Background::fill(view(), Palette::background);
    QPushButton *back = BarButtonItem::back();
    connect(back, &QPushButton::clicked, this, &CashierViewController::backClick);
    setLeftBarButtonItem(back);

    auto *table = new TableView(TableView::Style::Plain, view());
    table->setGeometry(0, 0, Screen::width(), Screen::height() - Screen::navigationBarHeight);
    table->setBackgroundColor(Palette::background);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setScrollEnabled(false);
    for (int row = 0; row < RowCount; ++row)
        table->registerClass(QStringLiteral("CashierRow%1").arg(row), [](const QString &identifier) {
            auto *cell = new TableViewCell(TableViewCell::Style::Default, identifier);
            cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
            return cell;
        });
    table->setDataSource(this);
    table->setDelegate(this);
    m_tableView = table;

    // "pay_result" says which service succeeded; it is this cashier's only when it handed that
    // service its latest payment.
    NotificationCenter::defaultCenter().addObserver(
        this, QString::fromLatin1(NotificationName::PayResult), [this](const Notification &note) {
            const QString type = StringExtension::stringUtils(note.userInfo.value(QString::fromLatin1(PayType::key)));
            if (!type.isEmpty() && lastHandedTo().value(type) == this)
                paymentAnswered(type, true, QString(), -1);
        });
    table->reloadData();
}

void CashierViewController::tick()
{
    if (!m_timeKnown || m_expired || m_phase == Phase::Paid)
        return;
    m_countdown.tick();
}

void CashierViewController::showTime(qint64 seconds)
{
    m_time = int(qMin<qint64>(seconds, maxRemainingTime));
    if (m_countDownLabel && m_phase != Phase::Paid)
        m_countDownLabel->setText(countDownText(m_time));
}

void CashierViewController::expire()
{
    m_time = 0;
    m_expired = true;
    stopCountDown();
    if (m_tableView)
        m_tableView->reloadData();
}

void CashierViewController::stopCountDown()
{
    m_countdown.stop();
}

void CashierViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    replaceScreenBelow();
    if (!m_amountReadable && !m_toldUnreadable) {
        m_toldUnreadable = true;
        showTool(ScreenLoad::failureText());
    }
}

void CashierViewController::replaceScreenBelow()
{
    // Once: after an order has been placed, Back from here lands on the unpaid orders, not on the
    // confirmation of an order that exists already.
    NavigationController *nav = navigationController();
    if (!m_backMark || m_replacedBelow || !nav)
        return;
    QList<ViewController *> stack = nav->viewControllers();
    const int here = int(stack.indexOf(this));
    if (stack.size() < 3 || here < 1)
        return;
    m_replacedBelow = true;
    stack[here - 1] = ScreenRoutes::make(ScreenRoutes::Order, {{QStringLiteral("backMark"), true},
                                                               {QStringLiteral("selectIndex"), 2}});
    nav->setViewControllers(stack, false);
}

int CashierViewController::numberOfRowsInSection(TableView *, int)
{
    return RowCount;
}

qreal CashierViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    switch (indexPath.row) {
    case CountDownRow:
        return 60;
    case OrderRow:
        return 70;
    default:
        return kPayRowHeight;
    }
}

TableViewCell *CashierViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    switch (indexPath.row) {
    case CountDownRow:
        return countDownCell();
    case OrderRow:
        return orderCell();
    default:
        Q_UNUSED(tableView)
        return payCell(indexPath.row);
    }
}

TableViewCell *CashierViewController::countDownCell()
{
    TableViewCell *cell = m_tableView->dequeueReusableCellWithIdentifier(QStringLiteral("CashierRow0"), {0, CountDownRow});
    const int W = Screen::width();
    if (!m_countDownLabel || m_countDownLabel->parentWidget() != cell->contentView()) {
        QWidget *content = cell->contentView();
        auto *warning = new QWidget(content);
        warning->setGeometry(0, 0, W, 50);
        Background::fill(warning, kWarningBackground);
        auto *icon = new ImageView(warning);
        icon->setGeometry(18, 15, 20, 20);
        icon->setImageNamed(QStringLiteral("cashier_warning"));
        m_countDownLabel = MyControl::createLabelWithFrame(QRect(48, 0, W - 65, 50), 12, QString(), kWarningText, content);
        m_countDownLabel->setObjectName(QStringLiteral("countDownLabel"));
        band(content, 50, W, 10);
        hairline(content, 59, W);
    }
    m_countDownLabel->setText(m_phase == Phase::Paid ? kPaidLabel
                              : m_expired            ? kExpired
                              : !m_timeKnown         ? kHurry
                                                     : countDownText(m_time));
    return cell;
}

TableViewCell *CashierViewController::orderCell()
{
    TableViewCell *cell = m_tableView->dequeueReusableCellWithIdentifier(QStringLiteral("CashierRow1"), {0, OrderRow});
    QWidget *content = cell->contentView();
    if (content->findChild<QLabel *>(QStringLiteral("orderIdLabel")))
        return cell;
    const int W = Screen::width();
    Background::fill(content, Qt::white);
    QLabel *number = MyControl::createLabelWithFrame(QRect(18, 10, 200, 20), 14, QStringLiteral("订单编号: %1").arg(m_orderId),
                                                     Palette::secondaryText, content);
    number->setObjectName(QStringLiteral("orderIdLabel"));
    number->setWordWrap(false);
    // Shrinks to fit: a long order number keeps its whole text on one line.
    QFont font = number->font();
    while (font.pixelSize() > 8 && number->fontMetrics().horizontalAdvance(number->text()) > number->width()) {
        font.setPixelSize(font.pixelSize() - 1);
        number->setFont(font);
    }
    QLabel *amount = MyControl::createLabelWithFrame(QRect(18, 30, 250, 20), 14, QString(), Palette::secondaryText, content);
    amount->setObjectName(QStringLiteral("orderPriceLabel"));
    amount->setTextFormat(Qt::RichText);
    // An amount that could not be read is not shown as any number: "--", as the confirmation shows it.
    amount->setText(QStringLiteral("订单金额: <span style=\"color:%1\">%2</span>")
                        .arg(Palette::accent.name(), m_amountReadable ? m_orderPrice.yuan(2) : Money::unreadableText()));
    hairline(content, 59, W);
    band(content, 60, W, 10);
    hairline(content, 69, W);
    return cell;
}

TableViewCell *CashierViewController::payCell(int row)
{
    TableViewCell *cell =
        m_tableView->dequeueReusableCellWithIdentifier(QStringLiteral("CashierRow%1").arg(row), {0, row});
    QWidget *content = cell->contentView();
    auto *title = content->findChild<QLabel *>(QStringLiteral("payTitle"));
    if (!title) {
        const int W = Screen::width();
        Background::fill(content, Qt::white);
        auto *icon = new ImageView(content);
        icon->setGeometry(18, 13, 24, 24);
        icon->setImageNamed(QStringLiteral("cashier_%1").arg(row - 1));
        title = MyControl::createLabelWithFrame(QRect(52, 0, W - 65, 49), 14, titleArray().value(row - WeChatRow),
                                                Qt::black, content);
        title->setObjectName(QStringLiteral("payTitle"));
        hairline(content, 49, W);
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    }
    // An expired order, or one whose amount could not be read, is not paid here: its rows are
    // greyed and take no payment.
    title->setEnabled(!m_expired && m_amountReadable);
    return cell;
}

void CashierViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    choosePayment(indexPath.row);
}

void CashierViewController::choosePayment(int row)
{
    if (row < WeChatRow || row > UnionPayRow)
        return;
    // One tap, one payment: taps wait while payment data or the payment's outcome are on the way.
    if (m_phase == Phase::Requesting || m_phase == Phase::Confirming || m_phase == Phase::Drawing || m_phase == Phase::Paid)
        return;
    if (!m_amountReadable) {
        showTool(ScreenLoad::failureText());
        return;
    }
    if (m_expired) {
        showTool(kExpired);
        return;
    }
    switch (row) {
    case WeChatRow:
        if (!Services::weChat().isWeChatInstalled())
            return showTool(kNoWeChat);
        return requestParameters(weChatType);
    case AlipayRow:
        if (!Services::alipay().isAvailable())
            return showTool(kNoAlipay);
        return requestParameters(alipayType);
    default:
        if (!Services::unionPay().isAvailable())
            return showTool(kNoUnionPay);
        return requestParameters(unionPayType);
    }
}

void CashierViewController::requestParameters(const QString &type)
{
    if (saysOffline())
        return;
    const int attempt = ++m_attempt;
    m_phase = Phase::Requesting;
    m_payingType = type;
    showHUD();
    const QVariantMap parameters{{QStringLiteral("invoiceid"), m_orderId},
                                 {QStringLiteral("type"), type},
                                 {QStringLiteral("platform"), QStringLiteral("app")}};
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(QStringLiteral("/pay")), parameters, this,
        [this, type, attempt](const QJsonValue &reply) {
            // The order may have been found paid meanwhile: then these data are no longer wanted.
            if (attempt != m_attempt || m_phase != Phase::Requesting)
                return;
            hideHUD();
            m_phase = Phase::Idle;
            m_payingType.clear();
            const ReplyEnvelope envelope = ReplyEnvelope::read(reply);
            if (!envelope.wellFormed) {
                showTool(ScreenLoad::failureText());
                return;
            }
            if (!envelope.ok) {
                showTool(envelope.message(kPayDataRefused));
                return;
            }
            // An "ok" without the payment data is a failure, whatever text it carries.
            const std::optional<PayData> data = readPayData(type, envelope.msg);
            if (!data) {
                showTool(kPayDataMalformed);
                return;
            }
            handOver(type, *data, attempt);
        },
        [this, attempt](const NetWorking::Failure &failure) {
            if (attempt != m_attempt || m_phase != Phase::Requesting)
                return;
            hideHUD();
            m_phase = Phase::Idle;
            m_payingType.clear();
            // Only a request that ran out of time is told as a time-out; an HTTP error or a
            // dropped connection is the failure it is.
            const bool timedOut = failure.timedOut && AppConfig::connectedToNetwork();
            showTool(timedOut ? kPayTimedOut : ScreenLoad::failedRequestText());
        });
}

void CashierViewController::handOver(const QString &type, const PayData &data, int attempt)
{
    lastHandedTo().insert(type, this);
    m_handedTo.insert(type);
    m_payingType = type;
    m_phase = Phase::Paying;
    if (type == weChatType) {
        // Its outcome comes back by URL as "pay_result" when the payment succeeded.
        if (!Services::weChat().sendPayRequest(data.weChat))
            payFailed(kWeChatNotSent);
    } else if (type == alipayType) {
        Services::alipay().payOrder(
            data.orderString, appScheme,
            [this, attempt](const QVariantMap &resultDic) { alipayResult(resultDic, attempt); }, this);
    } else if (!Services::unionPay().startPay(data.tn, unionPayMode, this, this)) {
        payFailed(kUnionPayNotStarted);
    }
}

void CashierViewController::alipayResult(const QVariantMap &resultDic, int attempt)
{
    const QString status = StringExtension::stringUtils(resultDic.value(QStringLiteral("resultStatus")));
    // "8000" and "6004": the outcome is not known yet; the order's state on the server tells.
    if (status == QLatin1String("9000") || status == QLatin1String("8000") || status == QLatin1String("6004"))
        paymentAnswered(alipayType, true, QString(), attempt);
    else if (status == QLatin1String("6001"))
        paymentAnswered(alipayType, false, kCancelled, attempt);
    else if (status == QLatin1String("6002"))
        paymentAnswered(alipayType, false, kAlipayNetwork, attempt);
    else
        paymentAnswered(alipayType, false, kFailed, attempt);
}

void CashierViewController::unionPayResult(const QString &result)
{
    if (result == QLatin1String("success"))
        paymentAnswered(unionPayType, true, QString(), -1);
    else
        paymentAnswered(unionPayType, false, result == QLatin1String("cancel") ? kCancelled : kFailed, -1);
}

void CashierViewController::paymentAnswered(const QString &type, bool succeeded, const QString &failure, int attempt)
{
    if (m_phase == Phase::Confirming || m_phase == Phase::Drawing || m_phase == Phase::Paid)
        return;
    const bool current = m_phase == Phase::Paying && type == m_payingType && (attempt < 0 || attempt == m_attempt);
    if (current) {
        if (!succeeded)
            return payFailed(failure);
        // A hand-back by URL settles the payment while the service's own screen may still be
        // open over the window: it goes now, or it would be left over the screen that follows.
        endCurrentPayment();
        m_phase = Phase::Idle;
        PayComplete();
        return;
    }
    // Not the payment under way: a failure of an earlier one changes nothing, and a success
    // counts only from a service this order was handed to, and only once the server says so.
    if (succeeded && m_handedTo.contains(type))
        checkEarlierPayment();
}

void CashierViewController::checkEarlierPayment()
{
    if (m_phase == Phase::Idle) {
        PayComplete();
        return;
    }
    // Another payment is under way: it goes on unless the order is found paid.
    if (m_checkingEarlier)
        return;
    m_checkingEarlier = true;
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(QStringLiteral("/member/invoice/detail")), {{QStringLiteral("id"), m_orderId}}, this,
        [this](const QJsonValue &reply) {
            m_checkingEarlier = false;
            if (m_phase == Phase::Confirming || m_phase == Phase::Drawing || m_phase == Phase::Paid)
                return;
            if (!saysPaid(reply))
                return;
            // Paid: the payment under way (if it has not ended meanwhile) is no longer wanted.
            if (m_phase != Phase::Idle)
                endCurrentPayment();
            paymentConfirmed();
        },
        [this] { m_checkingEarlier = false; });
}

void CashierViewController::endCurrentPayment()
{
    // Answers to the payment under way, and its payment data still on the way, are dropped.
    ++m_attempt;
    if (m_phase == Phase::Requesting)
        hideHUD();
    else if (m_payingType == alipayType)
        Services::alipay().endPayment(this);
    else if (m_payingType == unionPayType)
        Services::unionPay().endPayment(this);
    m_payingType.clear();
}

void CashierViewController::payFailed(const QString &message)
{
    m_phase = Phase::Idle;
    m_payingType.clear();
    showTool(message);
}

void CashierViewController::PayComplete()
{
    if (m_phase == Phase::Confirming || m_phase == Phase::Drawing || m_phase == Phase::Paid)
        return;
    if (m_phase == Phase::Requesting || m_phase == Phase::Paying)
        endCurrentPayment();
    m_phase = Phase::Confirming;
    showHUD();
    // A client's word is not the shop's: the member is told "paid" once the order says so.
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(QStringLiteral("/member/invoice/detail")), {{QStringLiteral("id"), m_orderId}}, this,
        [this](const QJsonValue &reply) {
            if (saysPaid(reply)) {
                paymentConfirmed();
                return;
            }
            hideHUD();
            m_phase = Phase::Paid;
            tell(kUnconfirmed);
            showOrderList();
        },
        [this] {
            hideHUD();
            m_phase = Phase::Paid;
            tell(kUnconfirmed);
            showOrderList();
        });
}

void CashierViewController::paymentConfirmed()
{
    stopCountDown();
    tell(kPaid);
    showHUD();
    requestDraw();
}

void CashierViewController::requestDraw()
{
    m_phase = Phase::Drawing;
    if (m_countDownLabel)
        m_countDownLabel->setText(kPaidLabel);
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(QStringLiteral("/activity/draw")), {}, this,
        [this](const QJsonValue &reply) {
            hideHUD();
            m_phase = Phase::Paid;
            const ReplyEnvelope envelope = ReplyEnvelope::read(reply);
            // A refusal, or an "ok" whose "msg" is neither a path nor empty, shows nothing more:
            // the cashier says the order is paid, and Back leaves it without asking.
            if (!envelope.ok || !envelope.wellFormed || !(envelope.msg.isString() || Json::isAbsent(envelope.msg)))
                return;
            const QString path = envelope.msg.toString().trimmed();
            NavigationController *nav = navigationController();
            if (!path.isEmpty() && nav) {
                nav->pushViewController(ScreenRoutes::make(ScreenRoutes::ZOVWebView, {{QStringLiteral("requestUrl"), path},
                                                                                       {QStringLiteral("webviewType"), 1}}),
                                        true);
                tellOnTop(nav);
                return;
            }
            // No prize: the member's orders.
            showOrderList();
        },
        [this] {
            hideHUD();
            m_phase = Phase::Paid;
        });
}

void CashierViewController::showOrderList()
{
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    const QList<ViewController *> stack = nav->viewControllers();
    if (!stack.isEmpty() && isScreen(stack.first(), QStringLiteral("MyViewController"))) {
        ViewController *list = nullptr;
        for (int i = 1; i < stack.size() && !list; ++i)
            if (isScreen(stack.at(i), ScreenRoutes::Order))
                list = stack.at(i);
        if (list)
            nav->popToViewController(list, true);
        else
            nav->popViewControllerAnimated(true);
    } else {
        nav->pushViewController(ScreenRoutes::make(ScreenRoutes::Order, {{QStringLiteral("selectIndex"), 1}}), true);
    }
    tellOnTop(nav);
}

void CashierViewController::tell(const QString &text)
{
    m_told = text;
    showTool(text);
}

void CashierViewController::tellOnTop(NavigationController *nav)
{
    // The prize page or the order list takes the cashier's place at once and would hide a toast
    // shown on it: what the member was told is told again on the screen that now shows.
    auto *top = qobject_cast<BaseViewController *>(nav->topViewController());
    if (top && top != this && !m_told.isEmpty())
        top->showTool(m_told);
}

bool CashierViewController::asksBeforeLeaving() const
{
    // Once paid, expired or unpayable there is no payment to give up.
    return m_amountReadable && !m_expired
           && (m_phase == Phase::Idle || m_phase == Phase::Requesting || m_phase == Phase::Paying);
}

void CashierViewController::backClick()
{
    if (m_backAlert)
        return;
    if (!asksBeforeLeaving()) {
        leave();
        return;
    }
    m_backAlert = new AlertView(QString(), QStringLiteral("确定要放弃付款？"), this, QStringLiteral("取消"),
                                {QStringLiteral("确定")});
    m_backAlert->show();
}

void CashierViewController::alertViewClickedButtonAtIndex(AlertView *, int buttonIndex)
{
    m_backAlert = nullptr;
    if (buttonIndex == 1)
        leave();
}

void CashierViewController::leave()
{
    stopCountDown();
    if (NavigationController *nav = navigationController())
        nav->popViewControllerAnimated(true);
}
