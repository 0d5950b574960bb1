/*
 * Reads one settlement group: its key and name as text, and its "list" array into CartListModel
 * lines through Json::models.
 */
#include "cart/CartGoodsModel.h"

#include "platform/foundation/Json.h"

CartGoodsModel CartGoodsModel::fromJson(const QJsonObject &object)
{
    CartGoodsModel group;
    group.m_key = Json::string(object, QStringLiteral("key"));
    group.m_name = Json::string(object, QStringLiteral("name"));
    group.m_list = Json::models<CartListModel>(object.value(QStringLiteral("list")));
    return group;
}
