// A push payload is outside input: any JSON the push service could deliver is read without a crash.
#include "app/PushPayload.h"
#include "platform/foundation/Json.h"

#include <QByteArray>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto parsed = Json::parse(bytes);
    if (!parsed || !parsed.value.isObject())
        return 0;
    const QJsonObject object = parsed.value.toObject();
    (void)PushPayload::read(object.toVariantMap());
    (void)Json::string(object, QStringLiteral("type"));
    (void)Json::integer(object, QStringLiteral("params_value"), 0);
    (void)Json::value(object, QStringLiteral("aps.alert.body"));
    return 0;
}
