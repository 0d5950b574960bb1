#include "member/OrderModel.h"

#include "platform/foundation/Json.h"

#include <cmath>

OrderModel OrderModel::fromJson(const QJsonObject &object)
{
    OrderModel order;
    order.m_ID = Json::string(object, QStringLiteral("id"));
    order.m_price = Json::string(object, QStringLiteral("price"));
    order.m_freight = Json::string(object, QStringLiteral("freight"));
    order.m_tax = Json::string(object, QStringLiteral("tax"));
    order.m_balance = Json::string(object, QStringLiteral("balance"));
    order.m_status = Json::string(object, QStringLiteral("status"));
    order.m_statusname = Json::string(object, QStringLiteral("statusname"));
    order.m_redpacket = Json::string(object, QStringLiteral("redpacket"));
    order.m_created = Json::string(object, QStringLiteral("created"));
    const QJsonValue address = object.value(QStringLiteral("address"));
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

QString OrderModel::timeText(const QString &text)
{
    bool ok = false;
    const double seconds = text.trimmed().toDouble(&ok);
    // Beyond a few thousand years it is no creation time.
    if (!ok || !std::isfinite(seconds) || std::fabs(seconds) > 1e11)
        return {};
    return QDateTime::fromSecsSinceEpoch(qint64(seconds)).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}
