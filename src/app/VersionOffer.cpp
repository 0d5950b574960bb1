/*
 * Turns the version check's reply into an offer. The reply must pass its envelope and carry an
 * object whose "version" object names a version other than the running one. The note comes from
 * that object's "info", and forcing comes from the payload's "upgrade".
 */
#include "app/VersionOffer.h"

#include "core/ReplyEnvelope.h"
#include "core/StringExtension.h"
#include "platform/foundation/Json.h"

#include <QJsonObject>

std::optional<VersionOffer> VersionOffer::read(const QJsonValue &reply, const QString &runningVersion)
{
    const ReplyEnvelope envelope = ReplyEnvelope::read(reply);
    if (!envelope.ok || !envelope.msg.isObject())
        return std::nullopt;
    const QJsonObject payload = envelope.msg.toObject();
    const QJsonValue version = payload.value(QStringLiteral("version"));
    if (!version.isObject())
        return std::nullopt;
    const QJsonObject v = version.toObject();
    // An equal version string means nothing newer is offered.
    if (Json::string(v, QStringLiteral("version")) == runningVersion)
        return std::nullopt;
    return VersionOffer{StringExtension::stringUtils(v.value(QStringLiteral("info"))),
                        Json::boolean(payload, QStringLiteral("upgrade"), false)};
}
