/*
 * Turns a push's raw JSON text into a map, then reads the route, its argument and the alert text
 * from it. fromJson refuses oversized, malformed or non-object text; read uses the two helpers so
 * a missing key or wrong type gives an empty string.
 */
#include "app/PushPayload.h"

#include "core/StringExtension.h"
#include "platform/foundation/Json.h"

#include <QJsonObject>

namespace {
// Accepts both map forms a push may arrive in; any other type, a missing key included, gives an
// empty map, so chained lookups stay empty.
QVariantMap asMap(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantMap)
        return value.toMap();
    if (value.typeId() == QMetaType::QJsonObject)
        return value.toJsonObject().toVariantMap();
    return {};
}

// Only plain values become text; a list or a dictionary where text belongs reads as empty.
QString text(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
    case QMetaType::QVariantList:
    case QMetaType::QJsonObject:
    case QMetaType::QJsonArray:
    case QMetaType::QStringList:
        return {};
    default:
        return StringExtension::stringUtils(value);
    }
}
} // namespace

PushPayload PushPayload::read(const QVariantMap &payload)
{
    PushPayload p;
    p.type = text(payload.value(QStringLiteral("type")));
    p.parameter = text(payload.value(QStringLiteral("params_value")));
    const QVariant alert = asMap(payload.value(QStringLiteral("aps"))).value(QStringLiteral("alert"));
    const QVariantMap alertMap = asMap(alert);
    // Plain-text alerts are used as they are; a dictionary alert gives its body, so
    // {"body":"Sale"} reads as "Sale".
    p.alert = alertMap.isEmpty() ? text(alert) : text(alertMap.value(QStringLiteral("body")));
    return p;
}

std::optional<QVariantMap> PushPayload::fromJson(const QByteArray &json, QString *whyNot)
{
    const auto refuse = [whyNot](const QString &reason) -> std::optional<QVariantMap> {
        if (whyNot)
            *whyNot = reason;
        return std::nullopt;
    };
    // Checked before parsing, so oversized text is never parsed.
    if (json.size() > maxJsonSize)
        return refuse(QStringLiteral("%1 bytes, more than a push carries (%2)").arg(json.size()).arg(maxJsonSize));
    const Json::Parsed parsed = Json::parse(json);
    if (!parsed)
        return refuse(QStringLiteral("not JSON: %1").arg(parsed.error));
    if (!parsed.value.isObject())
        return refuse(QStringLiteral("not a JSON object"));
    return parsed.value.toObject().toVariantMap();
}
