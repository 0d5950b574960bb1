#include "goods/SkuModel.h"

#include "platform/foundation/Json.h"

namespace {
// A whole number, or none when the value cannot be read as one (null, missing, words, object).
// Two different fallbacks tell an unreadable value apart from one that equals a fallback.
std::optional<int> readInteger(const QJsonValue &value)
{
    const int a = Json::integer(value, 0);
    if (a != 0 || Json::integer(value, 1) == 0)
        return a;
    return std::nullopt;
}
} // namespace

SkuModel SkuModel::fromJson(const QJsonObject &object)
{
    SkuModel model;
    model.m_ID = Json::string(object, QStringLiteral("id"));
    model.m_sku = Json::string(object, QStringLiteral("sku"));
    model.m_product_id = Json::string(object, QStringLiteral("product_id"));
    model.m_attr_id1 = Json::string(object, QStringLiteral("attr_id1"));
    model.m_attr_id2 = Json::string(object, QStringLiteral("attr_id2"));
    // Amounts keep the server's text; a value that is neither text nor a number is none.
    model.m_price = Money::textFromJson(object.value(QStringLiteral("price")));
    model.m_marketprice = Money::textFromJson(object.value(QStringLiteral("marketprice")));
    model.m_taxprice = Money::textFromJson(object.value(QStringLiteral("taxprice")));
    model.m_stocknum = Json::integer(object, QStringLiteral("stocknum"));
    // A flag that cannot be read as a number counts as absent, like a missing one.
    model.m_isdiscount = readInteger(object.value(QStringLiteral("isdiscount")));
    return model;
}

bool SkuModel::carries(const QString &attrValID) const
{
    return !attrValID.isEmpty() && (m_attr_id1 == attrValID || m_attr_id2 == attrValID);
}
