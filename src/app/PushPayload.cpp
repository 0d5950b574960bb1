#include "app/PushPayload.h"

#include "core/StringExtension.h"

#include <QJsonObject>

namespace {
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
    p.alert = alertMap.isEmpty() ? text(alert) : text(alertMap.value(QStringLiteral("body")));
    return p;
}
