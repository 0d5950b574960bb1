// A cart list reply as the message-object layer's cart service reads it: its groups and their lines.
#include "FuzzReply.h"
#include "core/CartServiceGroup.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Json::Parsed parsed = FuzzReply::parse(data, size);
    for (const QJsonValue &msg : FuzzReply::payloads(parsed)) {
        for (const CartServiceGroup &group : CartServiceGroup::listFromJson(msg)) {
            (void)group.key.size();
            (void)group.name.size();
            for (const QJsonValue &line : group.list)
                (void)line.isObject();
        }
    }
    (void)CartServiceGroup::fromJson(parsed.value).list.size();
    return 0;
}
