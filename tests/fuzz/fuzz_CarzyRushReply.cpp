// The flash sales' reply "/activity/getlist": the sessions of its three lists with their goods, and
// what the pages compute from them (prices, the sales bar).
#include "FuzzReply.h"
#include "home/CarzyRushCell.h"
#include "home/CarzyRushModel.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Json::Parsed parsed = FuzzReply::parse(data, size);
    for (const QJsonValue &msg : FuzzReply::payloads(parsed)) {
        const std::optional<CarzyRushSessions> read = CarzyRushSessions::fromPayload(msg);
        if (!read)
            continue;
        (void)read->focusIndex();
        for (const CarzyRushModelPtr &session : read->sessions) {
            if (!session->productlist())
                continue;
            for (const CarzyRushDetailModel &item : *session->productlist()) {
                (void)item.priceText();
                (void)item.marketpriceText();
                (void)item.isSoldOut();
                (void)CarzyRushCell::salesShare(item.sellprogress(), session->status());
            }
        }
    }
    return 0;
}
