/*
 * Reads one tracking event's time and description text from a JSON object through Json::string.
 */
#include "member/ExpressDetailModel.h"

#include "platform/foundation/Json.h"

ExpressDetailModel ExpressDetailModel::fromJson(const QJsonObject &object)
{
    ExpressDetailModel event;
    event.m_sot_add_time = Json::string(object, QStringLiteral("sot_add_time"));
    event.m_sot_description = Json::string(object, QStringLiteral("sot_description"));
    return event;
}
