#pragma once

#include "goods/SkuModel.h"

#include <QString>

#include <optional>

class VariantRule;

// The summary at the top of the variant sheet: the picture, price and chosen values of the
// variant in force. It carries the SKU itself, so what the sheet shows and what it hands to the
// cart or to buy now come from one record and cannot disagree.
struct DetailModelDesCellModel
{
    QString pic;       // picture path; empty when the goods has none
    QString price;     // the SKU's price as the server sent it
    QString taxprice;  // carried with the summary, not shown
    QString attrbute;  // the chosen values and the quantity: "红色 S  x2"
    int isdiscount = 0; // 1 marks a discount-priced SKU
    std::optional<SkuModel> sku; // none when the chosen values name no SKU
    // No SKU because the goods came without one (it reads as sold out), not because of the choice.
    bool withoutSku = false;

    // The summary of the rule's current choice with `quantity` pieces; the picture is the first
    // photo of the header.
    static DetailModelDesCellModel fromChoice(const VariantRule &rule, int quantity);

    // Shown when the chosen values name no SKU, in place of a price.
    static QString unavailableText() { return QStringLiteral("该规格暂无"); }

    // "￥12.35" (two digits, half up); unavailableText() when the chosen values name no SKU; "--"
    // when the goods has no SKU or its price is missing or not a number, rather than a blank or
    // a made-up zero.
    QString priceText() const;
    // A SKU is in force and has stock: the cart and buy now may act on it.
    bool isPurchasable() const { return sku && !sku->isSoldOut(); }
};
