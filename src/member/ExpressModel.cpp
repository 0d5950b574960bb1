/*
 * Builds one parcel's tracking from a server object, keeping the carrier record whole and reading
 * its carrier name and tracking number out of it only when asked.
 */
#include "member/ExpressModel.h"

#include "platform/foundation/Json.h"

ExpressModel ExpressModel::fromJson(const QJsonObject &object)
{
    ExpressModel tracking;
    tracking.m_ID = Json::string(object, QStringLiteral("id"));
    tracking.m_statusname = Json::string(object, QStringLiteral("statusname"));
    const QJsonValue express = object.value(QStringLiteral("express"));
    // Any "express" that is not an object (missing, null, text, an array) leaves m_express empty,
    // so comname() and trackingno() then return empty text.
    if (express.isObject())
        tracking.m_express = express.toObject();
    tracking.m_goodsList = Json::models<PackageGoodsModel>(object.value(QStringLiteral("goodsList")));
    tracking.m_expressinfo = Json::models<ExpressDetailModel>(object.value(QStringLiteral("expressinfo")));
    return tracking;
}

QString ExpressModel::comname() const
{
    return m_express ? Json::string(*m_express, QStringLiteral("comname")) : QString();
}

QString ExpressModel::trackingno() const
{
    return m_express ? Json::string(*m_express, QStringLiteral("trackingno")) : QString();
}
