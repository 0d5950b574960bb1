/*
 * Reads one order object of a reply into an OrderModel, keeping amounts as text through
 * amountText. The address, payment record and parcel list are kept only when the reply gives them
 * as the right JSON kind, so a missing or wrong one stays none. Static helpers map status text to
 * a State, count goods lines, and format amounts and creation times for display.
 */
#include "member/OrderModel.h"

#include "platform/foundation/Json.h"

#include <cmath>

namespace {
// An order's id as the server names it: text, or a whole number. Anything else (null, a flag, a
// fraction, an object, blank text) names no order: the order actions would send it as another
// order's id ("1" for true) or as none.
QString idOf(const QJsonValue &value)
{
    if (value.isString())
        return value.toString().trimmed().isEmpty() ? QString() : value.toString();
    if (!value.isDouble())
        return {};
    const double number = value.toDouble();
    constexpr double exactWhole = 9007199254740992.0; // 2^53: beyond it a double skips whole numbers
    // For example, 42 passes to Json::string, while 42.5 or any magnitude of 2^53 or more gives
    // the empty id.
    return number == std::floor(number) && std::fabs(number) < exactWhole ? Json::string(value) : QString();
}
} // namespace

OrderModel OrderModel::fromJson(const QJsonObject &object)
{
    OrderModel order;
    order.m_ID = idOf(object.value(QStringLiteral("id")));
    order.m_price = amountText(object.value(QStringLiteral("price")));
    order.m_freight = amountText(object.value(QStringLiteral("freight")));
    order.m_tax = amountText(object.value(QStringLiteral("tax")));
    order.m_balance = amountText(object.value(QStringLiteral("balance")));
    order.m_status = Json::string(object, QStringLiteral("status"));
    order.m_statusname = Json::string(object, QStringLiteral("statusname"));
    order.m_redpacket = amountText(object.value(QStringLiteral("redpacket")));
    order.m_created = Json::string(object, QStringLiteral("created"));
    const QJsonValue address = object.value(QStringLiteral("address"));
    // An address of any other kind, null included, leaves the address none rather than an empty
    // AddressModel.
    if (address.isObject())
        order.m_address = AddressModel::fromJson(address.toObject());
    const QJsonValue pay = object.value(QStringLiteral("pay"));
    if (pay.isObject())
        order.m_pay = pay.toObject();
    const QJsonValue parcels = object.value(QStringLiteral("packageList"));
    if (parcels.isArray())
        order.m_packageList = Json::models<PackageModel>(parcels);
    order.m_paytimeleft = Json::integer(object, QStringLiteral("paytimeleft"));
    return order;
}

OrderModel::State OrderModel::stateOf(const QString &status)
{
    static const struct {
        const char *text;
        State state;
    } states[] = {{"unpaid", State::Unpaid},   {"paid", State::Paid},         {"send", State::Send},
                  {"receive", State::Receive}, {"complete", State::Complete}, {"cancel", State::Cancel}};
    // Exact, case-sensitive match: "Unpaid" or " unpaid" gives Unknown.
    for (const auto &entry : states)
        if (status == QLatin1String(entry.text))
            return entry.state;
    return State::Unknown;
}

int OrderModel::goodsLineCount() const
{
    int count = 0;
    if (m_packageList)
        for (const PackageModel &parcel : *m_packageList)
            count += int(parcel.goodsList().size());
    return count;
}

std::optional<Money> OrderModel::amount(const QString &text)
{
    return Money::fromString(text);
}

QString OrderModel::amountText(const QJsonValue &value)
{
    if (Json::isAbsent(value))
        return QString();
    // An amount that is present but unreadable keeps the marker text, so display shows "--" rather
    // than 0.00.
    return Money::fromJson(value) ? Money::textFromJson(value) : Money::unreadableText();
}

QString OrderModel::yuanText(const QString &amount)
{
    return QStringLiteral("\uFFE5%1").arg(Money::displayFromText(amount, 2));
}

QString OrderModel::timeText(const QString &text)
{
    bool ok = false;
    const double seconds = text.trimmed().toDouble(&ok);
    // Beyond a few thousand years it is no creation time.
    if (!ok || !std::isfinite(seconds) || std::fabs(seconds) > 1e11)
        return {};
    return QDateTime::fromSecsSinceEpoch(qint64(seconds)).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}
