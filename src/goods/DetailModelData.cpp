/*
 * Turns a loaded goods into the variant sheet's contents. The constructor builds the VariantRule
 * and lays out each attribute row's value buttons once. rows() turns the rule's current choice,
 * those layouts and the quantity into the sheet's row records. fill() pushes the records into a
 * DetailModelView, along with isalone and the two selected values. Taps come back through
 * selectAttrbute and setGoodsNum, and the page calls fill() again so the sheet redraws.
 */
#include "goods/DetailModelData.h"

#include "core/Palette.h"
#include "goods/DetailAttrbuteCell.h"
#include "goods/DetailModelDesCell.h"
#include "goods/DetailModelView.h"
#include "goods/DetailNumCell.h"
#include "goods/DetailTipsCell.h"
#include "platform/ui/Screen.h"

#include <QFontMetricsF>

namespace {
// Builds one record under the sheet's keys. An invalid sourceData is left out entirely, so the
// tips row holds only a type and a height.
QVariantMap record(const QString &type, qreal height, const QVariant &sourceData = QVariant())
{
    QVariantMap row{{QLatin1String(DetailModelView::cellTypeKey), type},
                    {QLatin1String(DetailModelView::cellHeightKey), height}};
    if (sourceData.isValid())
        row.insert(QLatin1String(DetailModelView::sourceDataKey), sourceData);
    return row;
}
} // namespace

DetailModelData::DetailModelData(const GoodsDetailModel &goods, const QString &selectedSkuID)
    : m_rule(goods, selectedSkuID), m_isalone(goods.isalone())
{
    // The button area runs from the attribute's name to 17.5 points from the right edge.
    const qreal limit = Screen::width() - 85;
    // One entry per rule row, in the rule's order, so attArray(r) and rule row r name the same
    // attribute; a row without values gives an empty list.
    for (const VariantRule::Row &row : m_rule.rows())
        m_attArrays.append(layoutButtons(row.values, limit));
}

QList<AttrbuteFrameModel> DetailModelData::layoutButtons(const QList<AttributeModel> &values, qreal limit)
{
    // The value buttons draw their names in this font.
    const QFontMetricsF metrics(Palette::systemFont(Palette::bodyFontSize));
    QList<AttrbuteFrameModel> frames;
    qreal x = 0;
    qreal y = firstLineY;
    for (const AttributeModel &value : values) {
        // Measured in an effectively unbounded rectangle so the name is never wrapped; the width
        // is then rounded up and padded by buttonGap.
        const qreal textWidth = metrics.boundingRect(QRectF(0, 0, 1e6, 30), 0, value.attr_val_name()).width();
        // Capped at limit (or 0 when limit is negative), so a very long name fills one line.
        // Example: limit 290 and a name 40.3 wide give w = 41 + 15 = 56.
        const qreal w = qMin(std::ceil(textWidth) + buttonGap, qMax(0.0, limit));
        // Wraps only when the line already holds a button, so the first button starts at x 0
        // whatever its width. Example, limit 290, widths 56, 120, 130: the first two go at x 0 and
        // 71, x becomes 206, 206 + 130 > 290, so the third moves to y 47.5.
        if (!frames.isEmpty() && x + w > limit) {
            y += lineSpacing;
            x = 0;
        }
        frames.append(AttrbuteFrameModel{value, QRectF(x, y, w, buttonHeight)});
        x += w + buttonGap;
    }
    return frames;
}

void DetailModelData::setGoodsNum(int goodsNum)
{
    // Out-of-range counts are clamped, not rejected, so m_goodsNum stays within DetailNumCell's
    // range.
    m_goodsNum = qBound(DetailNumCell::minimumCount, goodsNum, DetailNumCell::maximumCount);
}

bool DetailModelData::selectAttrbute(const AttrbuteFrameModel &tapped)
{
    const AttributeModel &value = tapped.attrModel;
    const QList<VariantRule::Row> &rows = m_rule.rows();
    // Matches the row by attribute ID, then the value by value ID, and hands both indices to the
    // rule. The first matching row decides; with no match the rule is untouched and false comes
    // back.
    for (int r = 0; r < rows.size(); ++r) {
        if (rows.at(r).attrID != value.attr_id())
            continue;
        const QList<AttributeModel> &values = rows.at(r).values;
        for (int i = 0; i < values.size(); ++i) {
            if (values.at(i).attr_val_id() == value.attr_val_id())
                return m_rule.select(r, i);
        }
    }
    return false;
}

std::optional<AttributeModel> DetailModelData::selectedAttrModel(int row) const
{
    // Row 1 on goods with a single attribute lands here, and fill() passes the nullopt on as
    // nothing selected.
    if (row < 0 || row >= m_rule.rows().size())
        return std::nullopt;
    return m_rule.rows().at(row).selectedValue();
}

QVariantMap DetailModelData::headRow() const
{
    return record(DetailModelDesCell::identifier(), DetailModelDesCell::cellHeight, QVariant::fromValue(summary()));
}

QList<QVariantMap> DetailModelData::rows() const
{
    // Summary and notices rows are always present. Attribute rows without buttons are skipped, so
    // the sheet can hold fewer attribute rows than the rule.
    QList<QVariantMap> rows{headRow(), record(DetailTipsCell::identifier(), DetailTipsCell::cellHeight)};
    for (const QList<AttrbuteFrameModel> &attArray : m_attArrays) {
        if (!attArray.isEmpty())
            rows.append(record(DetailAttrbuteCell::identifier(), DetailAttrbuteCell::heightFor(attArray),
                               QVariant::fromValue(attArray)));
    }
    // The count goes last, as text; DetailModelView::goodsNum reads it back from the last row of
    // this type.
    rows.append(record(DetailNumCell::identifier(), DetailNumCell::cellHeight, QString::number(m_goodsNum)));
    return rows;
}

void DetailModelData::fill(DetailModelView &sheet) const
{
    // Everything is set before reloadData because the sheet builds its cells from these fields
    // during the reload.
    sheet.setDataSource(rows());
    sheet.setIsalone(m_isalone);
    sheet.setSelectedAttrModel1(selectedAttrModel(0));
    sheet.setSelectedAttrModel2(selectedAttrModel(1));
    sheet.reloadData();
}
