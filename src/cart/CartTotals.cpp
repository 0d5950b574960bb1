/*
 * Counts readable and selected cart lines per group and for the whole cart, and sums the selected
 * amounts in 128 bits. recount rebuilds everything from the groups, change applies one line's step
 * before its mark flips, and amount clamps the sum to qint64 only when read.
 */
#include "cart/CartTotals.h"

#include "cart/CartGoodsModel.h"
#include "cart/CartListModel.h"

#include <limits>

void CartTotals::recount(const QList<CartGoodsModel> &groups)
{
    *this = CartTotals();
    m_groups.reserve(groups.size());
    for (const CartGoodsModel &group : groups) {
        Group counts;
        for (const CartListModel &line : group.list()) {
            const std::optional<Money> amount = line.amount();
            if (!amount)
                continue;
            ++counts.readable;
            if (line.isSelected()) {
                ++counts.selected;
                m_units += amount->units();
            }
        }
        m_readable += counts.readable;
        m_selected += counts.selected;
        m_groups.append(counts);
    }
}

void CartTotals::change(int section, const CartListModel &line, bool selected)
{
    const std::optional<Money> amount = line.amount();
    // Unreadable lines, sections out of range and calls that would not alter the mark all count
    // nothing, so calling after the line already carries its new mark is a no-op.
    if (!amount || line.isSelected() == selected || section < 0 || section >= m_groups.size())
        return;
    const int step = selected ? 1 : -1;
    m_groups[section].selected += step;
    m_selected += step;
    m_units += step * __int128(amount->units());
}

Money CartTotals::amount() const
{
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    // The clamp is symmetric at ±max, so a very negative sum reads as -max rather than the qint64
    // minimum.
    return Money::fromUnits(m_units > most ? most : m_units < -most ? -most : qint64(m_units));
}

bool CartTotals::groupSelected(int section) const
{
    if (section < 0 || section >= m_groups.size())
        return false;
    return m_groups.at(section).selected == m_groups.at(section).readable;
}
