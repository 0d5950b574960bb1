#pragma once

#include <QtGlobal>

// Margins in the order the screens give them: top, left, bottom, right.
struct EdgeInsets
{
    qreal top = 0;
    qreal left = 0;
    qreal bottom = 0;
    qreal right = 0;

    friend bool operator==(const EdgeInsets &a, const EdgeInsets &b)
    {
        return qFuzzyCompare(1 + a.top, 1 + b.top) && qFuzzyCompare(1 + a.left, 1 + b.left)
            && qFuzzyCompare(1 + a.bottom, 1 + b.bottom) && qFuzzyCompare(1 + a.right, 1 + b.right);
    }
    friend bool operator!=(const EdgeInsets &a, const EdgeInsets &b) { return !(a == b); }
};
