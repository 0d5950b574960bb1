#pragma once

// What the reply-reading fuzz targets share: the input as a reply body.
#include "core/ReplyEnvelope.h"
#include "platform/foundation/Json.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>

#include <cstddef>
#include <cstdint>

namespace FuzzReply {

inline Json::Parsed parse(const uint8_t *data, size_t size)
{
    return Json::parse(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
}

// The payloads a reader may be handed: the envelope's "msg", and the body itself, since seeds
// may be either a whole reply or its payload alone.
inline QList<QJsonValue> payloads(const Json::Parsed &parsed)
{
    return {ReplyEnvelope::read(parsed.value).msg, parsed.value};
}

} // namespace FuzzReply
