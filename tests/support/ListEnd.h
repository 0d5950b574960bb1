#pragma once

// Whether a member can reach the end of a list: scrolled as far as it goes, its last row must lie
// wholly in the part of the window where the list can be seen, above the tab bar when the bar shows.

#include <QRect>
#include <QString>

class CollectionView;
class ScrollView;
class TableView;

namespace TestSupport {

struct ListEnd
{
    QRect lastRow; // window coordinates; empty when the list has no row
    QRect visible; // the part of the window the list shows in
    bool fits() const { return !lastRow.isEmpty() && visible.contains(lastRow); }
    // "last row <rect> outside <rect>", for a failure message.
    QString describe() const;
};

// The part of the window where list can be seen: its frame cut by every view it sits in, and by
// a tab bar shown in the same window.
QRect visibleArea(const ScrollView *list);

// Scrolls the list to its end and reads where its last row lies.
ListEnd scrollToEnd(TableView *table);
ListEnd scrollToEnd(CollectionView *grid);

} // namespace TestSupport
