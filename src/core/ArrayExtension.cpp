/*
 * Reads a JSON value as an array through the Json helper.
 */
#include "core/ArrayExtension.h"

#include "platform/foundation/Json.h"

QJsonArray ArrayExtension::safeArray(const QJsonValue &value)
{
    return Json::array(value);
}
