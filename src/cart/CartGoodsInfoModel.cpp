/*
 * Fills a goods record from one JSON object, reading each field as text with Json::string under
 * its own key; "defautsku_id" is read as spelled.
 */
#include "cart/CartGoodsInfoModel.h"

#include "platform/foundation/Json.h"

CartGoodsInfoModel CartGoodsInfoModel::fromJson(const QJsonObject &object)
{
    CartGoodsInfoModel info;
    info.m_ID = Json::string(object, QStringLiteral("id"));
    info.m_defautsku_id = Json::string(object, QStringLiteral("defautsku_id"));
    info.m_pic = Json::string(object, QStringLiteral("pic"));
    info.m_price = Json::string(object, QStringLiteral("price"));
    info.m_name = Json::string(object, QStringLiteral("name"));
    return info;
}
