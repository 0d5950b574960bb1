#pragma once

#include "goods/AttrbuteFrameModel.h"
#include "goods/DetailModelDesCellModel.h"
#include "goods/GoodsDetailModel.h"
#include "goods/VariantRule.h"

#include <QList>
#include <QVariantMap>

#include <optional>

class DetailModelView;

// What the goods page shows in its variant sheet: the variant rule of the loaded goods, the value
// buttons laid out once per load, the quantity, and the sheet's row records built from them.
// The page keeps one per load, applies the sheet's reports to it and refills the sheet with
// fill(), so the sheet always shows the rule's choice.
class DetailModelData
{
public:
    static constexpr qreal buttonHeight = 25;
    static constexpr qreal lineSpacing = 35;
    static constexpr qreal firstLineY = 12.5;
    static constexpr qreal buttonGap = 15;

    DetailModelData() = default;
    explicit DetailModelData(const GoodsDetailModel &goods, const QString &selectedSkuID = QString());

    // Value buttons in rows of at most `limit` points: each as wide as its name in the 14-point
    // system font plus 15, at most `limit`; 15 points apart; lines 35 apart from y 12.5.
    static QList<AttrbuteFrameModel> layoutButtons(const QList<AttributeModel> &values, qreal limit);

    const VariantRule &rule() const { return m_rule; }
    QString isalone() const { return m_isalone; }

    int goodsNum() const { return m_goodsNum; }
    // Kept within the quantity row's range (DetailNumCell::minimumCount to maximumCount).
    void setGoodsNum(int goodsNum);

    // Applies a tapped value to the rule, in the row of the value's attribute. Answers whether
    // the choice changed; a value the goods does not offer changes nothing.
    bool selectAttrbute(const AttrbuteFrameModel &tapped);

    // The buttons of an attribute row (0 or 1); empty for a row the goods does not have.
    QList<AttrbuteFrameModel> attArray(int row) const { return m_attArrays.value(row); }
    // The value selected in an attribute row, as the rule has it.
    std::optional<AttributeModel> selectedAttrModel(int row) const;

    DetailModelDesCellModel summary() const { return DetailModelDesCellModel::fromChoice(m_rule, m_goodsNum); }
    // The sheet's rows: summary, notices, one row per attribute with values, quantity.
    QList<QVariantMap> rows() const;
    QVariantMap headRow() const;

    // Gives the sheet its rows, isalone and selected values, and reloads it.
    void fill(DetailModelView &sheet) const;

private:
    VariantRule m_rule;
    QList<QList<AttrbuteFrameModel>> m_attArrays;
    QString m_isalone;
    int m_goodsNum = 1;
};
