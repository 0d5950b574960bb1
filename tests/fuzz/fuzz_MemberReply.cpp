// The member centre's replies: the order counts of "/member/invoice/status", the profile check of
// "/member/user", and the favourites and history lists of "/member/collect/get" and
// "/member/browse/get".
#include "FuzzReply.h"
#include "core/ScreenLoad.h"
#include "member/CollectModel.h"
#include "member/MyViewController.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Json::Parsed parsed = FuzzReply::parse(data, size);
    // As the member centre and the favourites read their answers: an object, a list.
    for (const auto payload : {ScreenLoad::Payload::Object, ScreenLoad::Payload::List})
        (void)ScreenLoad::read(parsed.value, payload);
    for (const QJsonValue &msg : FuzzReply::payloads(parsed)) {
        const QJsonObject counts = msg.toObject();
        (void)MyViewController::badgeText(counts, QStringLiteral("unpaid"));
        (void)MyViewController::badgeText(counts, QStringLiteral("paid"));
        for (const CollectModel &model : CollectModel::listFromPayload(msg)) {
            (void)model.priceText();
            (void)model.isOnSale();
        }
    }
    return 0;
}
