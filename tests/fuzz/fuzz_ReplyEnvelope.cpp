// A reply body from the API server: parsed, read as the envelope, and its payload read by the money
// type and each null-safe JSON helper, as every screen reads its reply.
#include "FuzzReply.h"
#include "core/ArrayExtension.h"
#include "core/Money.h"
#include "core/ReplyEnvelope.h"
#include "core/ScreenLoad.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>

namespace {

void readValue(const QJsonValue &value)
{
    (void)Money::fromJson(value);
    if (const auto money = Money::fromJson(value)) {
        for (int decimals = 0; decimals <= Money::unitDecimals; ++decimals)
            (void)money->yuan(decimals);
        (void)money->fen();
        (void)(*money * 99 + *money - *money);
    }
    if (value.isString())
        (void)Money::fromString(value.toString());
    (void)Json::string(value);
    (void)Json::integer(value, -1);
    (void)Json::integer64(value, -1);
    (void)Json::number(value, -1.0);
    (void)Json::boolean(value, true);
    (void)Json::object(value);
    (void)Json::array(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Json::Parsed parsed = FuzzReply::parse(data, size);
    const ReplyEnvelope envelope = ReplyEnvelope::read(parsed.value);
    (void)envelope.message();
    (void)envelope.message(QStringLiteral("fallback"));
    (void)envelope.code();
    readValue(envelope.msg);
    // As a screen's load reads it, for each kind of payload.
    for (const auto payload : {ScreenLoad::Payload::Object, ScreenLoad::Payload::List, ScreenLoad::Payload::ObjectWithList})
        (void)ScreenLoad::read(parsed.value, payload);

    // The body as the network layer hands it over: Qt's document, an array or else an object.
    const QJsonDocument document
        = QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const ReplyEnvelope handed
        = ReplyEnvelope::read(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
    (void)handed.message();
    (void)handed.code();
    (void)ArrayExtension::safeArray(handed.msg);
    if (!parsed)
        return 0;

    // Every member of the payload (or of the reply itself when it has none), and the paths into it.
    const QJsonObject payload = envelope.msg.isObject() ? envelope.msg.toObject() : Json::object(parsed.value);
    for (auto it = payload.begin(); it != payload.end(); ++it) {
        readValue(it.value());
        (void)Json::string(payload, it.key());
        (void)Json::integer(payload, it.key());
        (void)Json::value(payload, it.key());
        (void)Json::value(parsed.value, it.key());
        (void)Json::value(parsed.value, QStringLiteral("msg.") + it.key() + QStringLiteral(".0.id"));
    }
    for (const QJsonValue &element : Json::array(envelope.msg))
        readValue(element);
    (void)Json::value(parsed.value, QStringLiteral("msg.list.0.price"));
    (void)Json::value(parsed.value, QStringLiteral("msg.version.info"));
    return 0;
}
