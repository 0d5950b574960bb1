// The home's replies: "/mobile/index" (banners, modules, brands, recommended goods, the flash
// sale) and a "/mobile/recommend" page, every field touched through its accessor.
#include "FuzzReply.h"
#include "home/RecommendModel.h"

#include <cstddef>
#include <cstdint>

namespace {

// Every share field is read, along with the isshare flag compared against 1, whichever module or
// banner it came from.
void touch(const ZOVShareSource &share)
{
    (void)(share.isshare == 1);
    (void)share.sharetitle.size();
    (void)share.sharebody.size();
    (void)share.sharepic.size();
    (void)share.sharelink.size();
}

// Shared by the recommended page and every flash-sale session, so goods in both places go through
// the same accessors.
void touch(const QList<std::shared_ptr<const NewGoodsDetailModel>> &goods)
{
    for (const auto &item : goods) {
        (void)item->ID();
        (void)item->pic();
        (void)item->pushpic();
        (void)item->name();
        (void)item->placepic();
        (void)item->isdiscount();
        // Prices are optional; each is formatted only when present.
        if (item->price())
            (void)item->price()->format(2);
        if (item->marketprice())
            (void)item->marketprice()->format(2);
    }
}

// Reads the paging counters before the goods, as a recommend page carries both.
void touch(const GiveYouRecommendModel &page)
{
    (void)page.records();
    (void)page.pages();
    (void)page.page();
    (void)page.paging();
    touch(page.list());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Json::Parsed parsed = FuzzReply::parse(data, size);
    for (const QJsonValue &msg : FuzzReply::payloads(parsed)) {
        const auto model = RecommendModel::fromJson(msg);
        for (const CirclepicModelPtr &banner : model->banner()) {
            (void)banner->pic();
            (void)banner->type();
            (void)banner->param();
            (void)banner->cid();
            touch(banner->shareSource());
        }
        // Seven module lists of the same element type are walked by one loop over an initializer
        // list of the lists.
        for (const auto &list : {model->cate(), model->h5(), model->quality(), model->hot(), model->activity(),
                                 model->country(), model->market()})
            for (const RecommendModuleModelPtr &item : list) {
                (void)item->pic();
                (void)item->params_type();
                (void)item->paramsId();
                touch(item->shareSource());
            }
        for (const BandRedModelPtr &brand : model->brand()) {
            (void)brand->pic();
            (void)brand->param();
            (void)brand->cid();
        }
        // The recommended page and the flash sale are optional parts of the home reply. Each is
        // read only when present.
        if (model->recommend())
            touch(*model->recommend());
        if (model->crazy()) {
            (void)model->crazy()->total();
            for (const CrazyDetailRecommendModelPtr &session : model->crazy()->list()) {
                (void)session->endtime();
                (void)session->label();
                touch(session->product());
            }
        }
        // The body is also read as a "/mobile/recommend" page. QJsonValue::toObject gives an empty
        // object for anything that is not an object.
        touch(*GiveYouRecommendModel::fromJson(msg.toObject()));
    }
    return 0;
}
