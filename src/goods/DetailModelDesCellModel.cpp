/*
 * Builds the summary from the rule's current choice and formats its price. fromChoice copies the
 * price fields from the selected SKU when there is one. It also records whether a missing SKU
 * comes from the goods rather than from the choice. priceText uses these fields to pick a
 * formatted price, the unreadable mark or unavailableText.
 */
#include "goods/DetailModelDesCellModel.h"

#include "goods/VariantRule.h"

DetailModelDesCellModel DetailModelDesCellModel::fromChoice(const VariantRule &rule, int quantity)
{
    DetailModelDesCellModel model;
    const QStringList photos = rule.photos();
    model.pic = photos.isEmpty() ? QString() : photos.first();
    model.sku = rule.selectedSku();
    // True only when there is no SKU and the choice is not unmatched.
    model.withoutSku = !model.sku && !rule.isChoiceUnmatched();
    if (model.sku) {
        model.price = model.sku->price();
        model.taxprice = model.sku->taxprice();
        model.isdiscount = model.sku->isdiscount();
    }
    // Each chosen value followed by a blank, then " x<quantity>", as the sheet has always read.
    for (const VariantRule::Row &row : rule.rows()) {
        if (const auto value = row.selectedValue())
            model.attrbute += value->attr_val_name() + QLatin1Char(' ');
    }
    // Example: values 红色 and S with quantity 2 give "红色 S  x2".
    model.attrbute += QStringLiteral(" x%1").arg(quantity);
    return model;
}

QString DetailModelDesCellModel::priceText() const
{
    if (!sku)
        return withoutSku ? Money::unreadableText() : unavailableText();
    const auto amount = Money::fromString(price);
    return amount ? amount->yuan(2) : Money::unreadableText();
}
