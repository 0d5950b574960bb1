// A goods-list reply ("msg" of the goods-list endpoints): the page, its counters and each item,
// every field touched through its accessor so that work the model leaves for later runs too.
#include "FuzzReply.h"
#include "catalogue/NewGoodsModel.h"

#include <cstddef>
#include <cstdint>

namespace {

void touch(const std::optional<Money> &money)
{
    if (money)
        (void)money->yuan(2);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Json::Parsed parsed = FuzzReply::parse(data, size);
    for (const QJsonValue &msg : FuzzReply::payloads(parsed)) {
        const NewGoodsModel model = NewGoodsModel::fromJson(msg);
        (void)model.records();
        (void)model.pages();
        (void)model.page();
        (void)model.paging();
        (void)model.pageNumber();
        (void)model.pagesNumber();
        (void)model.listIsArray();
        if (!msg.isObject())
            continue;
        for (const NewGoodsDetailModelPtr &item : model.list()) {
            if (!item)
                continue;
            (void)item->ID();
            (void)item->pic();
            (void)item->name();
            (void)item->pushpic();
            (void)item->placepic();
            touch(item->price());
            touch(item->marketprice());
            touch(item->premoney());
            (void)item->isdiscount();
            (void)item->skunum();
            (void)item->stocknum();
        }
    }
    return 0;
}
