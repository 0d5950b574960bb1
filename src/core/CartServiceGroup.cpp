/*
 * Reads one cart group from a reply value, and reads a whole array of groups through Json::models.
 */
#include "core/CartServiceGroup.h"

#include "core/StringExtension.h"
#include "platform/foundation/Json.h"

#include <QJsonObject>

CartServiceGroup CartServiceGroup::fromJson(const QJsonValue &value)
{
    CartServiceGroup model;
    const QJsonObject object = Json::object(value);
    model.key = StringExtension::stringUtils(object.value(QLatin1String("key")));
    model.name = StringExtension::stringUtils(object.value(QLatin1String("name")));
    // Lines that are not objects are dropped: a list holding an object, a number and a string
    // keeps only the object.
    for (const QJsonValue &line : Json::array(object, QStringLiteral("list"))) {
        if (line.isObject())
            model.list.append(line);
    }
    return model;
}

QList<CartServiceGroup> CartServiceGroup::listFromJson(const QJsonValue &value)
{
    return Json::models<CartServiceGroup>(value);
}
