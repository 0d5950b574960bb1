#pragma once

#include "goods/AttributeModel.h"
#include "goods/GoodsDetailModel.h"
#include "goods/PicModel.h"
#include "goods/SkuModel.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The buyer's choice of variant on the goods page: the goods' choosable values grouped into at most
// two rows (one per attribute, since a SKU names two values), one selected value per row, the SKU
// those values name and the photos of the header.
//
// The SKU in force is always the one the chosen values name, so the cart and buy now never act on
// a SKU other than the one shown. A pair of values that no SKU carries leaves no SKU (the page
// disables purchase) and keeps the photos of the last choice that had one. A goods that came
// without a SKU to start from has none either until a value is chosen; it reads as sold out.
class VariantRule
{
public:
    struct Row {
        QString attrID;                // attr_id shared by the row's values
        QString name;                  // the attribute's name, shown before the row
        QList<AttributeModel> values;  // in "attrlist" order
        int selected = -1;             // index into values; -1 while nothing is chosen

        std::optional<AttributeModel> selectedValue() const;
    };
    static constexpr int maxRows = 2;

    VariantRule() = default;
    // The SKU preselected by its id, or when there is none or no SKU has that id, the goods'
    // default SKU; the values that SKU carries start selected.
    explicit VariantRule(const GoodsDetailModel &goods, const QString &selectedSkuID = QString());

    const QList<Row> &rows() const { return m_rows; }
    // Values that are not choosable: name and value pairs of the details tab, in "attrlist" order.
    const QList<AttributeModel> &parameters() const { return m_parameters; }

    // Chooses a value of a row, deselecting the row's other values. Answers whether anything
    // changed: choosing the selected value again, or a row or value that does not exist, does not.
    bool select(int row, int valueIndex);

    std::optional<SkuModel> selectedSku() const { return m_sku; }
    // Whether a SKU is in force: false when the chosen values name no SKU, or the goods has none.
    bool isAvailable() const { return m_sku.has_value(); }
    // No SKU is in force because the buyer chose values that no SKU carries, as opposed to a
    // goods that came without a default (or preselected) SKU.
    bool isChoiceUnmatched() const { return !m_sku && m_choiceUnmatched; }
    // A SKU is in force and has no stock. Sold-out SKUs stay choosable, so the buyer sees them.
    bool isSoldOut() const { return m_sku && m_sku->isSoldOut(); }

    // Photo paths of the header: those of the chosen values that have photos of their own, row by
    // row, or else every photo of the goods.
    QStringList photos() const { return m_photos; }

    // The chosen-variant row of the goods page: "红色*1" with one chosen value, "红色 XL *1" with two.
    QString chosenText(int quantity) const;

private:
    void split(const QList<AttributeModel> &attrlist);
    std::optional<SkuModel> skuOfChoice() const;
    void selectValuesOf(const SkuModel &sku);
    QStringList photosOfChoice() const;

    QList<SkuModel> m_skus;
    QList<PicModel> m_pics;
    QList<Row> m_rows;
    QList<AttributeModel> m_parameters;
    std::optional<SkuModel> m_sku;
    bool m_choiceUnmatched = false;
    QStringList m_photos;
};
