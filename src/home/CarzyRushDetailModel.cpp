#include "home/CarzyRushDetailModel.h"

#include "core/StringExtension.h"
#include "platform/foundation/Json.h"

CarzyRushDetailModel CarzyRushDetailModel::fromJson(const QJsonObject &object)
{
    const auto text = [&object](const char *key) { return StringExtension::stringUtils(object.value(QLatin1String(key))); };
    CarzyRushDetailModel model;
    model.m_ID = text("id");
    model.m_pic = text("pic");
    model.m_name = text("name");
    model.m_price = Money::textFromJson(object.value(QStringLiteral("price")));
    model.m_marketprice = Money::textFromJson(object.value(QStringLiteral("marketprice")));
    model.m_sellprogress = Json::number(object, QStringLiteral("sellprogress"));
    model.m_isdiscount = text("isdiscount");
    model.m_defautsku_id = text("defautsku_id");
    model.m_invoicekey = text("invoicekey");
    return model;
}

namespace {
QString oneDecimal(const QString &amount)
{
    const std::optional<Money> money = Money::fromString(amount);
    return money ? money->yuan(1) : QString();
}
} // namespace

QString CarzyRushDetailModel::priceText() const
{
    return oneDecimal(m_price);
}

QString CarzyRushDetailModel::marketpriceText() const
{
    return oneDecimal(m_marketprice);
}
