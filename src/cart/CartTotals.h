#pragma once

#include "core/Money.h"

#include <QList>

class CartGoodsModel;
class CartListModel;

// What a cart's selection adds up to, kept as running sums: selecting or clearing a line adjusts
// them, so a tap costs the same in a cart of fifty lines as in one of five thousand. Only lines
// whose price and count can be read count; the amount is exact, and saturates as a sum of Money
// does, in whatever order lines come and go.
class CartTotals
{
public:
    // Every line counted again: after a load, or when the lines are replaced.
    void recount(const QList<CartGoodsModel> &groups);
    // Line `line` of group `section` is about to be marked `selected` (it still carries its
    // present mark).
    void change(int section, const CartListModel &line, bool selected);

    Money amount() const;
    // Every readable line selected (so also with none).
    bool allSelected() const { return m_selected == m_readable; }
    // Every readable line of the group selected (so also for a group without lines); false for a
    // group that is not there.
    bool groupSelected(int section) const;

private:
    struct Group
    {
        int readable = 0;
        int selected = 0;
    };
    // Lines of many groups at the largest amount overflow 64 bits; the sum is kept whole and
    // saturated only when read.
    __int128 m_units = 0;
    int m_readable = 0;
    int m_selected = 0;
    QList<Group> m_groups;
};
