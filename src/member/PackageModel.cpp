/*
 * Builds one parcel from its JSON object: the strings and goods lines are read through the Json
 * helpers.
 */
#include "member/PackageModel.h"

#include "platform/foundation/Json.h"

PackageModel PackageModel::fromJson(const QJsonObject &object)
{
    PackageModel parcel;
    parcel.m_ID = Json::string(object, QStringLiteral("id"));
    parcel.m_goodsList = Json::models<PackageGoodsModel>(object.value(QStringLiteral("goodsList")));
    parcel.m_invoiceid = Json::string(object, QStringLiteral("invoiceid"));
    parcel.m_status = Json::string(object, QStringLiteral("status"));
    parcel.m_statusname = Json::string(object, QStringLiteral("statusname"));
    // Only an object is kept, so a missing or null "express" leaves the parcel without logistics.
    const QJsonValue express = object.value(QStringLiteral("express"));
    if (express.isObject())
        parcel.m_express = express.toObject();
    return parcel;
}
