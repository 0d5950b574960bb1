// The logistics reply ("/member/invoice/express"): a parcel's goods, state, carrier record and
// tracking events as the logistics screen reads them.
#include "FuzzReply.h"
#include "member/ExpressModel.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Json::Parsed parsed = FuzzReply::parse(data, size);
    for (const QJsonValue &msg : FuzzReply::payloads(parsed)) {
        const ExpressModel tracking = ExpressModel::fromJson(Json::object(msg));
        (void)tracking.comname();
        (void)tracking.trackingno();
        for (const PackageGoodsModel &line : tracking.goodsList())
            (void)line.sku().amount();
        for (const ExpressDetailModel &event : tracking.expressinfo())
            (void)event.sot_description().size();
    }
    return 0;
}
