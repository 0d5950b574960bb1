#include "goods/VariantRule.h"

#include <algorithm>

std::optional<AttributeModel> VariantRule::Row::selectedValue() const
{
    if (selected < 0 || selected >= values.size())
        return std::nullopt;
    return values.at(selected);
}

VariantRule::VariantRule(const GoodsDetailModel &goods, const QString &selectedSkuID)
    : m_skus(goods.skulist()), m_pics(goods.piclist())
{
    if (!selectedSkuID.isEmpty()) {
        for (const SkuModel &sku : qAsConst(m_skus)) {
            if (sku.ID() == selectedSkuID) {
                m_sku = sku;
                break;
            }
        }
    }
    if (!m_sku)
        m_sku = goods.defaultsku();
    // A SKU without an id cannot be put in the cart or bought.
    if (m_sku && m_sku->ID().isEmpty())
        m_sku.reset();

    split(goods.attrlist());
    if (m_sku)
        selectValuesOf(*m_sku);
    m_photos = photosOfChoice();
}

void VariantRule::split(const QList<AttributeModel> &attrlist)
{
    for (const AttributeModel &value : attrlist) {
        // A value without an id can match no SKU and no photo.
        if (value.attr_val_id().isEmpty())
            continue;
        if (!value.isChoosable()) {
            m_parameters.append(value);
            continue;
        }
        // Rows follow the attributes, whatever the order of the list. A SKU names two values,
        // so the values of a third attribute could never be matched and are not offered.
        auto row = std::find_if(m_rows.begin(), m_rows.end(),
                                [&](const Row &r) { return r.attrID == value.attr_id(); });
        if (row == m_rows.end()) {
            if (m_rows.size() == maxRows)
                continue;
            m_rows.append(Row{value.attr_id(), QString(), {}, -1});
            row = m_rows.end() - 1;
        }
        if (row->name.isEmpty())
            row->name = value.attr_name();
        row->values.append(value);
    }
}

// Selects, in each row that has no selection yet, the first value the SKU carries.
void VariantRule::selectValuesOf(const SkuModel &sku)
{
    for (Row &row : m_rows) {
        if (row.selected >= 0)
            continue;
        for (int i = 0; i < row.values.size(); ++i) {
            if (sku.carries(row.values.at(i).attr_val_id())) {
                row.selected = i;
                break;
            }
        }
    }
}

bool VariantRule::select(int row, int valueIndex)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    Row &chosenRow = m_rows[row];
    if (valueIndex < 0 || valueIndex >= chosenRow.values.size() || valueIndex == chosenRow.selected)
        return false;
    chosenRow.selected = valueIndex;

    m_sku = skuOfChoice();
    m_choiceUnmatched = !m_sku;
    if (m_sku) {
        // With one value chosen of two rows, the SKU found also names the other row's value:
        // show it chosen, so the chosen values and the SKU in force never disagree.
        selectValuesOf(*m_sku);
        m_photos = photosOfChoice();
    }
    return true;
}

// The first SKU, in "skulist" order, that carries exactly the chosen values (in either order);
// with a single chosen value, the first SKU that carries it.
std::optional<SkuModel> VariantRule::skuOfChoice() const
{
    QStringList chosen;
    for (const Row &row : m_rows) {
        if (const auto value = row.selectedValue())
            chosen.append(value->attr_val_id());
    }
    if (chosen.isEmpty())
        return std::nullopt;
    for (const SkuModel &sku : m_skus) {
        if (sku.ID().isEmpty())
            continue;
        const bool match = chosen.size() == 1
                               ? sku.carries(chosen.first())
                               : (sku.attr_id1() == chosen.at(0) && sku.attr_id2() == chosen.at(1))
                                     || (sku.attr_id1() == chosen.at(1) && sku.attr_id2() == chosen.at(0));
        if (match)
            return sku;
    }
    return std::nullopt;
}

QStringList VariantRule::photosOfChoice() const
{
    QStringList photos;
    for (const Row &row : m_rows) {
        const auto value = row.selectedValue();
        if (!value || !value->hasOwnPhotos())
            continue;
        for (const PicModel &pic : m_pics) {
            if (pic.product_attr_id() == value->attr_val_id() && !pic.pic().isEmpty())
                photos.append(pic.pic());
        }
    }
    if (photos.isEmpty()) {
        for (const PicModel &pic : m_pics) {
            if (!pic.pic().isEmpty())
                photos.append(pic.pic());
        }
    }
    return photos;
}

QString VariantRule::chosenText(int quantity) const
{
    const auto first = m_rows.size() > 0 ? m_rows.at(0).selectedValue() : std::nullopt;
    const auto second = m_rows.size() > 1 ? m_rows.at(1).selectedValue() : std::nullopt;
    QString text = first ? first->attr_val_name() : QString();
    if (second) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += second->attr_val_name() + QLatin1Char(' ');
    }
    return text + QLatin1Char('*') + QString::number(quantity);
}
