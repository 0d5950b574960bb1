/*
 * Scrolls a table or collection view as far as it goes, finds the frame of its last row or item in
 * content coordinates, and maps that into window coordinates beside the part of the window where
 * the list is seen, so a test can check fits(). visibleArea cuts the list's frame by each
 * ancestor's frame and by any shown tab bar that overlaps it from below.
 */
#include "support/ListEnd.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TableView.h"

#include <QCoreApplication>

namespace TestSupport {
namespace {

// Moves only the top-left corner into window coordinates, since the size does not change.
QRect inWindow(const QWidget *widget, const QRect &local)
{
    return QRect(widget->mapTo(widget->window(), local.topLeft()), local.size());
}

// Scrolled to the end, the rectangle of the content rect in window coordinates.
ListEnd endOf(ScrollView *list, const QRectF &lastInContent)
{
    list->setContentOffset(list->maximumContentOffset(), false);
    // Pending events are processed before the offset is read back.
    QCoreApplication::processEvents();
    ListEnd end;
    end.visible = visibleArea(list);
    if (!lastInContent.isEmpty()) {
        // Subtracting the content offset turns content coordinates into the list's own: a row at y
        // 900 with offset 600 lies at y 300.
        const QRectF local = lastInContent.translated(-list->contentOffset());
        end.lastRow = inWindow(list, local.toAlignedRect());
    }
    return end;
}

} // namespace

QString ListEnd::describe() const
{
    const auto text = [](const QRect &r) {
        return QStringLiteral("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    return QStringLiteral("last row %1 outside %2").arg(text(lastRow), text(visible));
}

QRect visibleArea(const ScrollView *list)
{
    // A null or hidden list gives an empty area, so fits() fails.
    if (!list || !list->isVisible())
        return {};
    const QWidget *window = list->window();
    QRect area = inWindow(list, list->rect());
    for (const QWidget *w = list->parentWidget(); w; w = w->parentWidget())
        area &= inWindow(w, w->rect());
    for (const TabBar *bar : window->findChildren<TabBar *>()) {
        if (!bar->isVisible())
            continue;
        const QRect barRect = inWindow(bar, bar->rect());
        // A bar whose top lies above the area's bottom and meets it cuts the area off just above
        // the bar: bottom 700, bar top 650 gives bottom 649.
        if (barRect.top() < area.bottom() + 1 && barRect.intersects(area))
            area.setBottom(barRect.top() - 1);
    }
    return area;
}

ListEnd scrollToEnd(TableView *table)
{
    QRectF last;
    // Sections are walked from the last one, stopping at the first with rows, so trailing empty
    // sections are skipped; with no rows at all, last stays empty.
    for (int section = table->numberOfSections() - 1; section >= 0 && last.isEmpty(); --section)
        if (const int rows = table->numberOfRowsInSection(section); rows > 0)
            last = table->rectForRowAtIndexPath(IndexPath::forRow(rows - 1, section));
    return endOf(table, last);
}

ListEnd scrollToEnd(CollectionView *grid)
{
    QRectF last;
    for (int section = grid->numberOfSections() - 1; section >= 0 && last.isEmpty(); --section)
        if (const int items = grid->numberOfItemsInSection(section); items > 0)
            last = grid->layoutAttributesForItemAtIndexPath(IndexPath::forItem(items - 1, section)).frame;
    return endOf(grid, last);
}

} // namespace TestSupport
