// The version check's reply ("/version/check"): whether it offers a newer version, and its note.
#include "FuzzReply.h"
#include "app/VersionOffer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Json::Parsed parsed = FuzzReply::parse(data, size);
    for (const QString &running : {QStringLiteral("2.3.0"), QString()}) {
        if (const auto offer = VersionOffer::read(parsed.value, running))
            (void)offer->info.size();
    }
    return 0;
}
