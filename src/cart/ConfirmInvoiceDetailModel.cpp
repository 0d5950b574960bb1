/*
 * Reads one goods line of a parcel from its JSON object: the id, SKU id, count, price and tax are
 * taken by key as texts, and the nested "sku" object is read by CartListModel::fromJson.
 */
#include "cart/ConfirmInvoiceDetailModel.h"

#include "platform/foundation/Json.h"

ConfirmInvoiceDetailModel ConfirmInvoiceDetailModel::fromJson(const QJsonObject &object)
{
    ConfirmInvoiceDetailModel line;
    line.m_ID = Json::string(object, QStringLiteral("id"));
    line.m_skuid = Json::string(object, QStringLiteral("skuid"));
    line.m_num = Json::string(object, QStringLiteral("num"));
    line.m_price = Json::string(object, QStringLiteral("price"));
    line.m_tax = Json::string(object, QStringLiteral("tax"));
    line.m_sku = CartListModel::fromJson(Json::object(object, QStringLiteral("sku")));
    return line;
}
