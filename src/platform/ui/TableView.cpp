/*
 * Lays out a scrolling table of sections from heights that the delegate or the table's defaults
 * give, and makes views only for what is visible. reloadData asks for counts and heights into
 * m_sections. recomputeFrames turns them into running top positions, and layoutVisibleContent
 * binary-searches these to show the rows, section headers and footers in the visible band, plus
 * the table header and footer views. m_inLayout and m_needsReload keep data source calls from
 * re-entering layout. Cells and header views come from pools keyed by identifier; views handed in
 * from elsewhere are lent and given back.
 */
#include "platform/ui/TableView.h"

#include "platform/ui/SaneGeometry.h"

#include <QEvent>

#include <algorithm>

// ---- TableViewDelegate defaults ----

qreal TableViewDelegate::heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // With no override every row takes the table's rowHeight, the same value loadHeights falls
    // back to when there is no delegate at all; the header and footer defaults below do likewise.
    Q_UNUSED(indexPath)
    return tableView->rowHeight();
}

qreal TableViewDelegate::heightForHeaderInSection(TableView *tableView, int section)
{
    Q_UNUSED(section)
    return tableView->sectionHeaderHeight();
}

qreal TableViewDelegate::heightForFooterInSection(TableView *tableView, int section)
{
    Q_UNUSED(section)
    return tableView->sectionFooterHeight();
}

// ---- TableView ----

TableView::TableView(Style style, QWidget *parent) : ListViewBase(parent), m_style(style)
{
    // A table bounces even when short, so a pull-to-refresh header works on an empty list.
    setAlwaysBounceVertical(true);
    setShowsHorizontalScrollIndicator(false);
    // Grouped tables get 10-point gaps above and below each section and a grey background; plain
    // ones keep the member defaults.
    if (style == Style::Grouped) {
        m_sectionHeaderHeight = 10;
        m_sectionFooterHeight = 10;
        setBackgroundColor(QColor(239, 239, 244));
    } else {
        setBackgroundColor(Qt::white);
    }
}

TableView::~TableView()
{
    // Lent views go back to their owners rather than die with the table.
    const auto lent = m_lentViews.keys();
    // The keys are copied first because releaseSupplement takes each view out of m_lentViews while
    // the loop runs.
    for (QWidget *view : lent)
        releaseSupplement(view);
}

void TableView::setRowHeight(qreal height)
{
    m_rowHeight = saneLength(height);
    // Heights are cached per row in m_sections and reread only by loadHeights, so a change needs a
    // reload rather than just a relayout.
    scheduleReload();
}

void TableView::setSectionHeaderHeight(qreal height)
{
    m_sectionHeaderHeight = saneLength(height);
    scheduleReload();
}

void TableView::setSectionFooterHeight(qreal height)
{
    m_sectionFooterHeight = saneLength(height);
    scheduleReload();
}

void TableView::setSeparatorStyle(SeparatorStyle style)
{
    m_separatorStyle = style;
    layoutVisibleContent();
}

void TableView::followOutsideChanges()
{
    followEdgeViewHeights();
}

void TableView::followEdgeViewHeights()
{
    // A header or footer that grew (a description loaded into it) pushes the rows. Checked
    // here as well as on its resize event, which a hidden table does not get.
    const qreal header = m_tableHeaderView ? m_tableHeaderView->height() : 0;
    const qreal footer = m_tableFooterView ? m_tableFooterView->height() : 0;
    // The stored heights are those recomputeFrames last used; a header that grew from 0 to 120 no
    // longer matches, so the table is laid out again.
    if (header != m_tableHeaderHeight || footer != m_tableFooterHeight)
        relayout();
}

// ---- Header and footer views ----

void TableView::adoptSupplement(QWidget *view)
{
    // A view already in the content view was adopted before; returning keeps the content view from
    // being recorded as its owner.
    if (!view || view->parentWidget() == contentView())
        return;
    // Only a view that had a parent is lent; a parentless one becomes the table's and is pooled or
    // deleted when released.
    if (view->parentWidget())
        m_lentViews.insert(view, view->parentWidget());
    view->setParent(contentView());
}

void TableView::releaseSupplement(QWidget *view)
{
    if (!view)
        return;
    view->removeEventFilter(this);
    // There are three outcomes. A lent view goes back hidden to a still-living owner. A reusable
    // header or footer view that was not lent goes back to its pool. Anything else, a lent view
    // whose owner is gone included, is hidden and deleted later.
    if (m_lentViews.contains(view)) {
        QPointer<QWidget> owner = m_lentViews.take(view);
        view->hide();
        if (owner) {
            view->setParent(owner);
            return;
        }
    } else if (auto *reusable = qobject_cast<TableViewHeaderFooterView *>(view)) {
        m_headerFooterPool.recycle(reusable->reuseIdentifier(), reusable);
        return;
    }
    view->hide();
    view->deleteLater();
}

void TableView::replaceEdgeView(QPointer<QWidget> &slot, QWidget *view)
{
    if (slot == view)
        return;
    QWidget *old = slot;
    slot = view;
    if (old)
        releaseSupplement(old);
    if (view) {
        // A view never given a size is empty, as a new view on the phone is; Qt would give it
        // 640 x 480, a window's worth of blank rows under the list.
        if (!view->testAttribute(Qt::WA_Resized))
            view->resize(view->width(), 0);
        adoptSupplement(view);
        // The filter is how a resize of the header or footer view reaches eventFilter and pushes
        // the rows.
        view->installEventFilter(this);
        view->show();
    }
    // With a reload pending, the reload lays everything out, so there is no relayout now.
    if (!m_needsReload)
        relayout();
}

void TableView::setTableHeaderView(QWidget *view)
{
    replaceEdgeView(m_tableHeaderView, view);
}

void TableView::setTableFooterView(QWidget *view)
{
    replaceEdgeView(m_tableFooterView, view);
}

bool TableView::eventFilter(QObject *watched, QEvent *event)
{
    // Resizes during layout come from placeTableHeaderFooter setting the view's geometry;
    // following them there would start a relayout from inside layout.
    if (event->type() == QEvent::Resize && !m_needsReload && !m_inLayout
        && (watched == m_tableHeaderView || watched == m_tableFooterView))
        followEdgeViewHeights();
    return ListViewBase::eventFilter(watched, event);
}

// ---- Reuse ----

void TableView::registerClass(const QString &reuseIdentifier, CellFactory factory)
{
    // The callback writes the identifier into the cell it is given, so each cell carries the key
    // of the pool it belongs to.
    m_cellPool.registerFactory(reuseIdentifier, std::move(factory),
                               [reuseIdentifier](TableViewCell *cell) { cell->m_reuseIdentifier = reuseIdentifier; });
}

void TableView::registerHeaderFooterClass(const QString &reuseIdentifier, HeaderFooterFactory factory)
{
    m_headerFooterPool.registerFactory(reuseIdentifier, std::move(factory), [reuseIdentifier](TableViewHeaderFooterView *view) {
        view->m_reuseIdentifier = reuseIdentifier;
    });
}

TableViewCell *TableView::dequeueReusableCellWithIdentifier(const QString &reuseIdentifier)
{
    return m_cellPool.dequeue(reuseIdentifier);
}

TableViewCell *TableView::dequeueReusableCellWithIdentifier(const QString &reuseIdentifier, const IndexPath &indexPath)
{
    Q_UNUSED(indexPath)
    return dequeueReusableCellWithIdentifier(reuseIdentifier);
}

TableViewHeaderFooterView *TableView::dequeueReusableHeaderFooterViewWithIdentifier(const QString &reuseIdentifier)
{
    return m_headerFooterPool.dequeue(reuseIdentifier);
}

TableViewCell *TableView::cellFromDataSource(const IndexPath &indexPath)
{
    TableViewDataSource *source = dataSource();
    return source ? source->cellForRowAtIndexPath(this, indexPath) : nullptr;
}

void TableView::styleCell(TableViewCell *cell)
{
    cell->setShowsSeparator(m_separatorStyle == SeparatorStyle::SingleLine);
}

void TableView::cellWillDisplay(TableViewCell *cell, const IndexPath &indexPath)
{
    if (TableViewDelegate *d = delegate())
        d->willDisplayCell(this, cell, indexPath);
}

void TableView::cellDidEndDisplaying(TableViewCell *cell, const IndexPath &indexPath)
{
    cell->setHighlighted(false); // a row scrolled away while pressed is not pressed when it comes back
    if (TableViewDelegate *d = delegate())
        d->didEndDisplayingCell(this, cell, indexPath);
}

// ---- Loading and frames ----

void TableView::reloadData()
{
    if (m_inLayout) {
        scheduleReload(); // asked from inside a data source call: do it when that returns
        return;
    }
    // Cleared first, because layoutVisibleContent and the header resize filter do nothing while it
    // is set.
    m_needsReload = false;
    // The old selection is dropped, since its path may name a row that the new data lacks.
    setSelectedPath(IndexPath(), false);
    recycleCellsWhere([](const IndexPath &) { return true; });
    // Header views are kept until the new ones are known: a delegate may hand the same one back.
    const QList<QPointer<QWidget>> oldSupplements = takeSupplements();

    // Set while the data source and delegate are asked, so a reloadData they trigger is scheduled
    // instead of nesting, and layoutVisibleContent returns early.
    m_inLayout = true;
    TableViewDataSource *source = dataSource();
    // A negative count from the data source is read as zero, and so is a missing data source.
    const int sectionCount = source ? qMax(0, source->numberOfSections(this)) : 0;
    m_sections.assign(size_t(sectionCount), Section());
    for (int s = 0; s < sectionCount; ++s)
        loadHeights(s);
    m_inLayout = false;

    relayout();

    // A view the delegate handed back again is in m_headerViews or m_footerViews and is kept; only
    // ones that no section uses any more are released.
    for (const QPointer<QWidget> &view : oldSupplements) {
        if (view && !m_headerViews.contains(view) && !m_footerViews.contains(view))
            releaseSupplement(view);
    }
}

void TableView::loadHeights(int s)
{
    TableViewDataSource *source = dataSource();
    TableViewDelegate *d = delegate();
    Section &section = m_sections[size_t(s)];
    const int rows = source ? qMax(0, source->numberOfRowsInSection(this, s)) : 0;
    section.rowHeights.resize(size_t(rows));
    for (int r = 0; r < rows; ++r)
        section.rowHeights[size_t(r)] = saneLength(d ? d->heightForRowAtIndexPath(this, IndexPath(s, r)) : m_rowHeight);
    section.headerHeight = saneLength(d ? d->heightForHeaderInSection(this, s) : m_sectionHeaderHeight);
    section.footerHeight = saneLength(d ? d->heightForFooterInSection(this, s) : m_sectionFooterHeight);
}

void TableView::recomputeFrames()
{
    m_tableHeaderHeight = m_tableHeaderView ? m_tableHeaderView->height() : 0;
    m_tableFooterHeight = m_tableFooterView ? m_tableFooterView->height() : 0;
    // For example, a table header of 44 and one section with header 10, rows 44 and 44 and footer
    // 10 give a section top of 44 and rowTops of 54, 98 and 142. y ends at 152, and the table
    // footer's height is added to that.
    qreal y = m_tableHeaderHeight;
    for (Section &section : m_sections) {
        section.top = y;
        y += section.headerHeight;
        // rowTops has one entry more than there are rows: the last is where the last row ends and
        // the footer starts, which rectForFooterInSection and the footer placement read.
        section.rowTops.resize(section.rowHeights.size() + 1);
        section.rowTops[0] = y;
        for (size_t r = 0; r < section.rowHeights.size(); ++r) {
            y += section.rowHeights[r];
            section.rowTops[r + 1] = y;
        }
        y += section.footerHeight;
    }
    m_contentHeight = y + m_tableFooterHeight;
    applyContentSize();
}

void TableView::applyContentSize()
{
    // The content width follows the view, so content never scrolls sideways.
    setContentSize(QSizeF(width(), m_contentHeight));
}

std::pair<int, int> TableView::sectionsIn(qreal top, qreal bottom) const
{
    // First section ending below `top`, up to the last one starting above `bottom`.
    auto first = std::partition_point(m_sections.begin(), m_sections.end(),
                                      [top](const Section &s) { return s.bottom() <= top; });
    // Both searches need the sections in ascending position, as recomputeFrames lays them, and the
    // result is half-open. With sections spanning 0 to 100, 100 to 200 and 200 to 300 and the band
    // 150 to 250, first is 1 (its end, 200, is past 150) and end is 3, giving sections 1 and 2.
    auto last = std::partition_point(first, m_sections.end(), [bottom](const Section &s) { return s.top < bottom; });
    return {int(first - m_sections.begin()), int(last - m_sections.begin())};
}

std::pair<int, int> TableView::rowsIn(const Section &section, qreal top, qreal bottom) const
{
    const auto &tops = section.rowTops;
    const auto rowsEnd = tops.end() - 1; // the last entry is the end of the last row
    // This finds the last row starting at or before top. With rowTops of 54, 98 and 142 and a top
    // of 100, upper_bound finds 142 and stepping back gives row 1. A top inside the section header
    // gives row 0.
    const auto first = std::upper_bound(tops.begin() + 1, tops.end(), top) - 1;
    // The end stops at the first row starting at or after bottom and never passes the last row, so
    // a section with no rows yields an empty range.
    const auto last = std::lower_bound(first, rowsEnd, bottom);
    return {int(first - tops.begin()), int(last - tops.begin())};
}

QRect TableView::rowPixelRect(qreal top, qreal height) const
{
    return pixelRect(QRectF(0, top, width(), height));
}

QRectF TableView::rectForRowAtIndexPath(const IndexPath &indexPath)
{
    ensureLoaded();
    // A path that isValidPath rejects gives an empty rect, as an out-of-range section does in the
    // two methods below.
    if (!isValidPath(indexPath))
        return {};
    const Section &s = m_sections[size_t(indexPath.section)];
    return QRectF(0, s.rowTops[size_t(indexPath.row)], width(), s.rowHeights[size_t(indexPath.row)]);
}

QRectF TableView::rectForHeaderInSection(int section)
{
    ensureLoaded();
    if (section < 0 || size_t(section) >= m_sections.size())
        return {};
    const Section &s = m_sections[size_t(section)];
    return QRectF(0, s.top, width(), s.headerHeight);
}

QRectF TableView::rectForFooterInSection(int section)
{
    ensureLoaded();
    if (section < 0 || size_t(section) >= m_sections.size())
        return {};
    const Section &s = m_sections[size_t(section)];
    return QRectF(0, s.rowTops.back(), width(), s.footerHeight);
}

QRectF TableView::headerDisplayRect(int section) const
{
    const Section &s = m_sections[size_t(section)];
    qreal y = s.top;
    if (m_style == Style::Plain) {
        // Held at the top of the visible area until the end of its section pushes it up.
        const qreal visibleTop = contentOffset().y() + contentInset().top;
        // Plain-style headers stick. For a section from 100 to 400 with a header of 30, a visible
        // top of 250 draws the header at 250; at 390 it stops at 370, pushed up by the section's
        // end.
        y = qMax(s.top, qMin(visibleTop, s.bottom() - s.headerHeight));
    }
    return QRectF(0, y, width(), s.headerHeight);
}

int TableView::numberOfRowsInSection(int section)
{
    return itemsInSection(section);
}

// ---- Showing the visible part ----

void TableView::layoutVisibleContent()
{
    // Guards against re-entry, and against laying out stale sections while a reload is pending.
    if (m_inLayout || m_needsReload)
        return;
    followEdgeViewHeights();
    m_inLayout = true;
    const QRectF visible = visibleContentRect();
    const qreal top = visible.top(), bottom = visible.bottom();

    QList<std::pair<IndexPath, QRect>> wanted;
    const auto [firstSection, endSection] = sectionsIn(top, bottom);
    for (int s = firstSection; s < endSection; ++s) {
        const Section &section = m_sections[size_t(s)];
        const auto [firstRow, endRow] = rowsIn(section, top, bottom);
        for (int r = firstRow; r < endRow; ++r) {
            if (section.rowHeights[size_t(r)] > 0)
                wanted.append({IndexPath(s, r), rowPixelRect(section.rowTops[size_t(r)], section.rowHeights[size_t(r)])});
        }
    }
    showCells(wanted);

    // Section headers and footers.
    QHash<int, QRectF> headers, footers;
    for (int s = firstSection; s < endSection; ++s) {
        const Section &section = m_sections[size_t(s)];
        const QRectF header = headerDisplayRect(s);
        // The display rect is tested rather than the section's own header position, so a held
        // header stays shown after its section's top has scrolled off.
        if (section.headerHeight > 0 && header.bottom() > top && header.top() < bottom)
            headers.insert(s, header);
        const QRectF footer(0, section.rowTops.back(), width(), section.footerHeight);
        if (section.footerHeight > 0 && footer.bottom() > top && footer.top() < bottom)
            footers.insert(s, footer);
    }
    keepSupplementsOf(headers, footers);
    for (auto it = footers.cbegin(); it != footers.cend(); ++it)
        placeSupplement(false, it.key(), rowPixelRect(it->top(), it->height()));
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        if (QWidget *view = placeSupplement(true, it.key(), rowPixelRect(it->top(), it->height())))
            view->raise(); // a held header covers the rows passing under it
    }

    placeTableHeaderFooter();
    m_inLayout = false;
}

QWidget *TableView::supplementFromSource(bool header, int section)
{
    TableViewDelegate *d = delegate();
    if (!d)
        return nullptr;
    return header ? d->viewForHeaderInSection(this, section) : d->viewForFooterInSection(this, section);
}

void TableView::placeTableHeaderFooter()
{
    if (m_tableHeaderView)
        m_tableHeaderView->setGeometry(0, 0, width(), m_tableHeaderView->height());
    if (m_tableFooterView) {
        // The footer view follows the last section, or the table header when there are no
        // sections.
        const qreal top = m_sections.empty() ? m_tableHeaderHeight : m_sections.back().bottom();
        m_tableFooterView->setGeometry(0, qRound(top), width(), m_tableFooterView->height());
    }
}

void TableView::boundsSizeChanged()
{
    if (!m_needsReload)
        applyContentSize();
}

// ---- Partial reloads ----

void TableView::reloadRowsAtIndexPaths(const QList<IndexPath> &indexPaths, RowAnimation animation)
{
    Q_UNUSED(animation)
    reloadItems(indexPaths, canReloadPart(), [this](const IndexPath &path) {
        TableViewDelegate *d = delegate();
        m_sections[size_t(path.section)].rowHeights[size_t(path.row)] =
            saneLength(d ? d->heightForRowAtIndexPath(this, path) : m_rowHeight);
    });
}

void TableView::reloadSections(const QList<int> &sections, RowAnimation animation)
{
    Q_UNUSED(animation)
    reloadWholeSections(sections, canReloadPart(), [this](int s) { loadHeights(s); });
}

// ---- Queries ----

TableViewCell *TableView::cellForRowAtIndexPath(const IndexPath &indexPath)
{
    ensureLoaded();
    return m_visibleCells.value(indexPath);
}

IndexPath TableView::indexPathForCell(const TableViewCell *cell) const
{
    return m_visibleCells.indexPathOf(cell);
}

QList<IndexPath> TableView::indexPathsForVisibleRows()
{
    ensureLoaded();
    return m_visibleCells.sortedPaths();
}

QList<TableViewCell *> TableView::visibleCells()
{
    ensureLoaded();
    return m_visibleCells.sortedViews();
}

QWidget *TableView::headerViewForSection(int section) const
{
    return m_headerViews.value(IndexPath(section, 0));
}

QWidget *TableView::footerViewForSection(int section) const
{
    return m_footerViews.value(IndexPath(section, 0));
}

QList<IndexPath> TableView::indexPathsForRowsInRect(const QRectF &contentRect)
{
    ensureLoaded();
    QList<IndexPath> paths;
    // A rect with no area, or one lying wholly left of the table or past its width, matches no
    // rows.
    if (!contentRect.isValid() || contentRect.right() < 0 || contentRect.left() >= width())
        return paths;
    const qreal top = contentRect.top(), bottom = contentRect.bottom();
    const auto [firstSection, endSection] = sectionsIn(top, bottom);
    for (int s = firstSection; s < endSection; ++s) {
        const auto [firstRow, endRow] = rowsIn(m_sections[size_t(s)], top, bottom);
        for (int r = firstRow; r < endRow; ++r) {
            if (m_sections[size_t(s)].rowHeights[size_t(r)] > 0)
                paths.append(IndexPath(s, r));
        }
    }
    return paths;
}

IndexPath TableView::indexPathForRowAtPoint(const QPointF &contentPoint)
{
    // A point has no area, which isValid rejects, so a tiny rect is used. A point exactly at 98,
    // where row 0 ends and row 1 starts, picks row 1.
    const auto paths = indexPathsForRowsInRect(QRectF(contentPoint, QSizeF(1e-6, 1e-6)));
    return paths.isEmpty() ? IndexPath() : paths.first();
}

void TableView::scrollToRowAtIndexPath(const IndexPath &indexPath, ScrollPosition position, bool animated)
{
    // The rect is asked for first: it calls ensureLoaded before checking the path, so the check
    // below sees the same sections.
    const QRectF row = rectForRowAtIndexPath(indexPath);
    if (!isValidPath(indexPath))
        return;
    QPointF target;
    switch (position) {
    case ScrollPosition::Top:
        target = offsetAligning(row, Qt::AlignTop);
        break;
    case ScrollPosition::Middle:
        target = offsetAligning(row, Qt::AlignVCenter);
        break;
    case ScrollPosition::Bottom:
        target = offsetAligning(row, Qt::AlignBottom);
        break;
    case ScrollPosition::None: {
        // Only as far as needed to bring the row into view, inside the insets.
        const EdgeInsets inset = contentInset();
        // For example, a height of 568 with insets of 64 and 49 leaves 455 visible. At offset 0, a
        // row from 600 to 644 ends past 519, so y becomes 644 - 64 - 455 = 125. A row already
        // inside leaves the offset alone.
        const qreal visibleHeight = height() - inset.top - inset.bottom;
        target = contentOffset();
        if (row.top() < target.y() + inset.top)
            target.setY(row.top() - inset.top);
        else if (row.bottom() > target.y() + inset.top + visibleHeight)
            target.setY(row.bottom() - inset.top - visibleHeight);
        break;
    }
    }
    setContentOffset(target, animated);
}

// ---- Selection ----

void TableView::tellDeselected(const IndexPath &indexPath)
{
    if (TableViewDelegate *d = delegate())
        d->didDeselectRowAtIndexPath(this, indexPath);
}

void TableView::tellSelected(const IndexPath &indexPath)
{
    if (TableViewDelegate *d = delegate())
        d->didSelectRowAtIndexPath(this, indexPath);
}

void TableView::selectRowAtIndexPath(const IndexPath &indexPath, bool animated, ScrollPosition position)
{
    // Scrolls only when selectPath returns true and a position other than None was asked for.
    if (selectPath(indexPath) && position != ScrollPosition::None)
        scrollToRowAtIndexPath(indexPath, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath &indexPath, bool animated)
{
    Q_UNUSED(animated)
    deselectPath(indexPath);
}

IndexPath TableView::selectablePathAt(const QPointF &contentPoint)
{
    // A header held over the rows takes the tap itself.
    for (const auto *shown : {&m_headerViews, &m_footerViews}) {
        for (QWidget *view : shown->sortedViews()) {
            if (view->isVisible() && view->geometry().contains(contentPoint.toPoint()))
                return {};
        }
    }
    return indexPathForRowAtPoint(contentPoint);
}
