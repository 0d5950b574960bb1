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
    // An amount sent as something that is not one (an object, a bool) is kept as unreadable, not
    // as missing: the row shows "--" for it, not 0.0.
    const auto amount = [&object](const char *key) {
        const QJsonValue value = object.value(QLatin1String(key));
        const QString read = Money::textFromJson(value);
        return read.isEmpty() && !Json::isAbsent(value) ? Money::unreadableText() : read;
    };
    model.m_price = amount("price");
    model.m_marketprice = amount("marketprice");
    model.m_sellprogress = Json::number(object, QStringLiteral("sellprogress"));
    model.m_isdiscount = text("isdiscount");
    model.m_defautsku_id = text("defautsku_id");
    model.m_invoicekey = text("invoicekey");
    return model;
}

namespace {
QString oneDecimal(const QString &amount)
{
    // "--" is no amount, so it carries no yuan sign.
    const QString shown = Money::displayFromText(amount, 1);
    return shown == Money::unreadableText() ? shown : QChar(0xFFE5) + shown;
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
