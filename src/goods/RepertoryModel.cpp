/*
 * Reads a warehouse's id and name from one JSON object; its frame stays default-constructed.
 */
#include "goods/RepertoryModel.h"

#include "platform/foundation/Json.h"

RepertoryModel RepertoryModel::fromJson(const QJsonObject &object)
{
    RepertoryModel model;
    model.m_ID = Json::string(object, QStringLiteral("id"));
    model.m_name = Json::string(object, QStringLiteral("name"));
    return model;
}
