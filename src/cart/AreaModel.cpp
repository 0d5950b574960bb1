/*
 * Builds an area from a server object, reading its id and name as text.
 */
#include "cart/AreaModel.h"

#include "platform/foundation/Json.h"

AreaModel AreaModel::fromJson(const QJsonObject &object)
{
    AreaModel area;
    area.m_ID = Json::string(object, QStringLiteral("id"));
    area.m_name = Json::string(object, QStringLiteral("name"));
    return area;
}
