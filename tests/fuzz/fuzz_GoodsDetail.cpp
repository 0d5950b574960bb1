// A goods-detail reply ("/goods/detail"): the goods item, then the variant rule over what it read,
// with a preselected SKU and every choice of value the rows offer.
#include "FuzzReply.h"
#include "goods/GoodsDetailModel.h"
#include "goods/VariantRule.h"

#include <cstddef>
#include <cstdint>

namespace {

void touch(const SkuModel &sku)
{
    (void)sku.priceAmount();
    (void)sku.marketpriceAmount();
    (void)sku.taxpriceAmount();
    (void)sku.isSoldOut();
    (void)sku.isdiscount();
}

void exercise(VariantRule &rule, int quantity)
{
    (void)rule.chosenText(quantity);
    (void)rule.photos();
    (void)rule.parameters();
    if (const auto sku = rule.selectedSku())
        touch(*sku);
    // Every value of every row, plus rows and values that do not exist.
    const int rows = int(rule.rows().size());
    for (int row = -1; row <= rows; ++row) {
        const int values = row >= 0 && row < rows ? int(rule.rows().at(row).values.size()) : 1;
        for (int value = -1; value <= values; ++value) {
            (void)rule.select(row, value);
            (void)rule.isAvailable();
            (void)rule.isSoldOut();
            (void)rule.chosenText(quantity);
            (void)rule.photos();
            for (const VariantRule::Row &r : rule.rows())
                (void)r.selectedValue();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Json::Parsed parsed = FuzzReply::parse(data, size);
    for (const QJsonValue &msg : FuzzReply::payloads(parsed)) {
        const GoodsDetailModel goods = GoodsDetailModel::fromJson(msg);
        if (const auto sku = goods.defaultsku())
            touch(*sku);
        for (const SkuModel &sku : goods.skulist())
            touch(sku);

        VariantRule plain(goods);
        exercise(plain, 1);
        // Preselected by the id of each SKU in turn, and by an id no SKU has.
        QStringList ids{goods.defautsku_id(), QStringLiteral("no-such-sku")};
        for (const SkuModel &sku : goods.skulist())
            ids << sku.ID();
        for (const QString &id : ids) {
            VariantRule preselected(goods, id);
            exercise(preselected, int(size));
        }
    }
    return 0;
}
