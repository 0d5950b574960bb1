#include "platform/ui/TableView.h"

#include "platform/ui/SaneGeometry.h"

#include <QEvent>

#include <algorithm>

namespace {
const QString kCellPool = QStringLiteral("cell:");
const QString kHeaderFooterPool = QStringLiteral("headerFooter:");
} // namespace

// ---- TableViewDelegate defaults ----

qreal TableViewDelegate::heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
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

TableView::TableView(Style style, QWidget *parent) : ScrollView(parent), m_style(style)
{
    // A table bounces even when short, so a pull-to-refresh header works on an empty list.
    setAlwaysBounceVertical(true);
    setShowsHorizontalScrollIndicator(false);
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
    for (QWidget *view : lent)
        releaseView(view);
}

TableViewDataSource *TableView::dataSource() const
{
    return m_dataSource.get();
}

void TableView::setDataSource(TableViewDataSource *dataSource)
{
    m_dataSource = DelegateRef<TableViewDataSource>(dataSource);
    scheduleReload();
}

TableViewDelegate *TableView::delegate() const
{
    return m_delegate.get();
}

void TableView::setDelegate(TableViewDelegate *delegate)
{
    m_delegate = DelegateRef<TableViewDelegate>(delegate);
    setScrollDelegate(delegate);
    scheduleReload();
}

void TableView::setRowHeight(qreal height)
{
    m_rowHeight = saneLength(height);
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

void TableView::setSeparatorColor(const QColor &color)
{
    m_separatorColor = color;
    layoutVisibleContent();
}

void TableView::setAllowsSelection(bool allows)
{
    m_allowsSelection = allows;
    if (!allows && m_selected.isValid())
        setSelectedRow(IndexPath(), false);
}

void TableView::scheduleReload()
{
    m_needsReload = true;
    if (m_reloadScheduled)
        return;
    m_reloadScheduled = true;
    QMetaObject::invokeMethod(this, [this] {
        m_reloadScheduled = false;
        ensureLoaded();
    }, Qt::QueuedConnection);
}

void TableView::ensureLoaded()
{
    if (m_needsReload && !m_inLayout)
        reloadData();
    else if (!m_needsReload)
        followEdgeViewHeights();
}

void TableView::followEdgeViewHeights()
{
    // A header or footer that grew (a description loaded into it) pushes the rows. Checked
    // here as well as on its resize event, which a hidden table does not get.
    const qreal header = m_tableHeaderView ? m_tableHeaderView->height() : 0;
    const qreal footer = m_tableFooterView ? m_tableFooterView->height() : 0;
    if (header != m_tableHeaderHeight || footer != m_tableFooterHeight) {
        recomputePositions();
        layoutVisibleContent();
    }
}

// ---- Header and footer of the table ----

void TableView::adoptView(QWidget *view)
{
    if (!view || view->parentWidget() == contentView())
        return;
    if (view->parentWidget())
        m_lentViews.insert(view, view->parentWidget());
    view->setParent(contentView());
}

void TableView::releaseView(QWidget *view)
{
    if (!view)
        return;
    view->removeEventFilter(this);
    if (m_lentViews.contains(view)) {
        QPointer<QWidget> owner = m_lentViews.take(view);
        view->hide();
        if (owner) {
            view->setParent(owner);
            return;
        }
    } else if (auto *reusable = qobject_cast<TableViewHeaderFooterView *>(view);
               reusable && !reusable->reuseIdentifier().isEmpty()) {
        enqueueReusableView(kHeaderFooterPool + reusable->reuseIdentifier(), reusable);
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
        releaseView(old);
    if (view) {
        adoptView(view);
        view->installEventFilter(this);
        view->show();
    }
    if (!m_needsReload) {
        recomputePositions();
        layoutVisibleContent();
    }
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
    if (event->type() == QEvent::Resize && !m_needsReload && !m_inLayout
        && (watched == m_tableHeaderView || watched == m_tableFooterView))
        followEdgeViewHeights();
    return ScrollView::eventFilter(watched, event);
}

// ---- Reuse ----

void TableView::registerClass(const QString &reuseIdentifier, CellFactory factory)
{
    m_cellFactories.insert(reuseIdentifier, std::move(factory));
}

void TableView::registerHeaderFooterClass(const QString &reuseIdentifier, HeaderFooterFactory factory)
{
    m_headerFooterFactories.insert(reuseIdentifier, std::move(factory));
}

TableViewCell *TableView::takeFromPool(const QString &reuseIdentifier)
{
    auto *cell = qobject_cast<TableViewCell *>(takeReusableView(kCellPool + reuseIdentifier));
    if (cell)
        cell->prepareForReuse();
    return cell;
}

TableViewCell *TableView::dequeueReusableCellWithIdentifier(const QString &reuseIdentifier)
{
    if (TableViewCell *cell = takeFromPool(reuseIdentifier))
        return cell;
    const auto factory = m_cellFactories.constFind(reuseIdentifier);
    if (factory == m_cellFactories.constEnd() || !*factory)
        return nullptr;
    TableViewCell *cell = (*factory)(reuseIdentifier);
    if (cell)
        cell->m_reuseIdentifier = reuseIdentifier;
    return cell;
}

TableViewCell *TableView::dequeueReusableCellWithIdentifier(const QString &reuseIdentifier, const IndexPath &indexPath)
{
    Q_UNUSED(indexPath)
    return dequeueReusableCellWithIdentifier(reuseIdentifier);
}

TableViewHeaderFooterView *TableView::dequeueReusableHeaderFooterViewWithIdentifier(const QString &reuseIdentifier)
{
    if (auto *view = qobject_cast<TableViewHeaderFooterView *>(takeReusableView(kHeaderFooterPool + reuseIdentifier))) {
        view->prepareForReuse();
        return view;
    }
    const auto factory = m_headerFooterFactories.constFind(reuseIdentifier);
    if (factory == m_headerFooterFactories.constEnd() || !*factory)
        return nullptr;
    TableViewHeaderFooterView *view = (*factory)(reuseIdentifier);
    if (view)
        view->m_reuseIdentifier = reuseIdentifier;
    return view;
}

void TableView::recycleCell(const IndexPath &indexPath, TableViewCell *cell, bool tellDelegate)
{
    if (!cell)
        return;
    cell->setHighlighted(false);
    if (tellDelegate) {
        if (TableViewDelegate *d = delegate())
            d->didEndDisplayingCell(this, cell, indexPath);
    }
    if (cell->reuseIdentifier().isEmpty()) {
        cell->hide();
        cell->deleteLater(); // nothing can ask for it again
    } else {
        enqueueReusableView(kCellPool + cell->reuseIdentifier(), cell);
    }
}

void TableView::recycleAllCells()
{
    m_visibleCells.clear([this](const IndexPath &path, TableViewCell *cell) { recycleCell(path, cell, true); });
}

// ---- Loading and frames ----

void TableView::reloadData()
{
    if (m_inLayout) {
        scheduleReload(); // asked from inside a data source call: do it when that returns
        return;
    }
    if (m_updateDepth > 0) {
        m_needsReload = true;
        return;
    }
    m_needsReload = false;
    if (m_selected.isValid())
        setSelectedRow(IndexPath(), false);
    recycleAllCells();
    // Header views are kept until the new ones are known: a delegate may hand the same one back.
    QList<QPointer<QWidget>> oldSupplements;
    for (auto *shown : {&m_headerViews, &m_footerViews})
        shown->clear([&](const IndexPath &, QWidget *view) { oldSupplements.append(view); });

    m_inLayout = true;
    TableViewDataSource *source = dataSource();
    const int sectionCount = source ? qMax(0, source->numberOfSections(this)) : 0;
    m_sections.assign(size_t(sectionCount), Section());
    for (int s = 0; s < sectionCount; ++s)
        loadHeights(s);
    m_inLayout = false;

    recomputePositions();
    layoutVisibleContent();

    for (const QPointer<QWidget> &view : oldSupplements) {
        if (view && !m_headerViews.contains(view) && !m_footerViews.contains(view))
            releaseView(view);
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

void TableView::recomputePositions()
{
    m_tableHeaderHeight = m_tableHeaderView ? m_tableHeaderView->height() : 0;
    m_tableFooterHeight = m_tableFooterView ? m_tableFooterView->height() : 0;
    qreal y = m_tableHeaderHeight;
    for (Section &section : m_sections) {
        section.top = y;
        y += section.headerHeight;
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
    setContentSize(QSizeF(width(), m_contentHeight));
}

bool TableView::isValidPath(const IndexPath &indexPath) const
{
    return indexPath.section >= 0 && size_t(indexPath.section) < m_sections.size() && indexPath.row >= 0
        && size_t(indexPath.row) < m_sections[size_t(indexPath.section)].rowHeights.size();
}

std::pair<int, int> TableView::sectionsIn(qreal top, qreal bottom) const
{
    // First section ending below `top`, up to the last one starting above `bottom`.
    auto first = std::partition_point(m_sections.begin(), m_sections.end(),
                                      [top](const Section &s) { return s.bottom() <= top; });
    auto last = std::partition_point(first, m_sections.end(), [bottom](const Section &s) { return s.top < bottom; });
    return {int(first - m_sections.begin()), int(last - m_sections.begin())};
}

std::pair<int, int> TableView::rowsIn(const Section &section, qreal top, qreal bottom) const
{
    const auto &tops = section.rowTops;
    const auto rowsEnd = tops.end() - 1; // the last entry is the end of the last row
    const auto first = std::upper_bound(tops.begin() + 1, tops.end(), top) - 1;
    const auto last = std::lower_bound(first, rowsEnd, bottom);
    return {int(first - tops.begin()), int(last - tops.begin())};
}

QRect TableView::pixelRect(qreal top, qreal height) const
{
    // Rounding both edges keeps neighbouring rows touching without gaps or overlaps.
    const int y0 = qRound(top), y1 = qRound(top + height);
    return QRect(0, y0, width(), y1 - y0);
}

QRectF TableView::rectForRowAtIndexPath(const IndexPath &indexPath)
{
    ensureLoaded();
    if (!isValidPath(indexPath))
        return {};
    const Section &s = m_sections[size_t(indexPath.section)];
    return QRectF(0, s.rowTops[size_t(indexPath.row)], width(), s.rowHeights[size_t(indexPath.row)]);
}

QRectF TableView::rectForSection(int section)
{
    ensureLoaded();
    if (section < 0 || size_t(section) >= m_sections.size())
        return {};
    const Section &s = m_sections[size_t(section)];
    return QRectF(0, s.top, width(), s.bottom() - s.top);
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
        y = qMax(s.top, qMin(visibleTop, s.bottom() - s.headerHeight));
    }
    return QRectF(0, y, width(), s.headerHeight);
}

int TableView::numberOfSections()
{
    ensureLoaded();
    return int(m_sections.size());
}

int TableView::numberOfRowsInSection(int section)
{
    ensureLoaded();
    if (section < 0 || size_t(section) >= m_sections.size())
        return 0;
    return int(m_sections[size_t(section)].rowHeights.size());
}

// ---- Showing the visible part ----

void TableView::layoutVisibleContent()
{
    if (m_inLayout || m_needsReload)
        return;
    followEdgeViewHeights();
    m_inLayout = true;
    const QRectF visible = visibleContentRect();
    const qreal top = visible.top(), bottom = visible.bottom();

    QList<IndexPath> wanted;
    const auto [firstSection, endSection] = sectionsIn(top, bottom);
    for (int s = firstSection; s < endSection; ++s) {
        const Section &section = m_sections[size_t(s)];
        const auto [firstRow, endRow] = rowsIn(section, top, bottom);
        for (int r = firstRow; r < endRow; ++r) {
            if (section.rowHeights[size_t(r)] > 0)
                wanted.append(IndexPath(s, r));
        }
    }

    // Rows that left go to the pool first, so the data source gets them back at once.
    const QSet<IndexPath> wantedSet(wanted.begin(), wanted.end());
    m_visibleCells.removeIf([&](const IndexPath &path) { return !wantedSet.contains(path); },
                            [this](const IndexPath &path, TableViewCell *cell) { recycleCell(path, cell, true); });

    const bool separators = m_separatorStyle == SeparatorStyle::SingleLine;
    for (const IndexPath &path : wanted) {
        const Section &section = m_sections[size_t(path.section)];
        const QRect frame = pixelRect(section.rowTops[size_t(path.row)], section.rowHeights[size_t(path.row)]);
        TableViewCell *cell = m_visibleCells.value(path);
        if (!cell) {
            TableViewDataSource *source = dataSource();
            cell = source ? source->cellForRowAtIndexPath(this, path) : nullptr;
            if (!cell)
                cell = new TableViewCell; // a data source that gave nothing still gets a row
            if (cell->parentWidget() != contentView())
                cell->setParent(contentView());
            m_visibleCells.insert(path, cell);
            cell->setGeometry(frame);
            cell->setSelected(path == m_selected);
            cell->setShowsSeparator(separators, m_separatorColor);
            if (TableViewDelegate *d = delegate())
                d->willDisplayCell(this, cell, path);
            cell->show();
        } else {
            cell->setGeometry(frame);
            cell->setShowsSeparator(separators, m_separatorColor);
        }
    }

    // Section headers and footers.
    QHash<int, QRectF> headers, footers;
    for (int s = firstSection; s < endSection; ++s) {
        const Section &section = m_sections[size_t(s)];
        const QRectF header = headerDisplayRect(s);
        if (section.headerHeight > 0 && header.bottom() > top && header.top() < bottom)
            headers.insert(s, header);
        const QRectF footer(0, section.rowTops.back(), width(), section.footerHeight);
        if (section.footerHeight > 0 && footer.bottom() > top && footer.top() < bottom)
            footers.insert(s, footer);
    }
    for (auto *shown : {&m_headerViews, &m_footerViews}) {
        const auto &wantedRects = shown == &m_headerViews ? headers : footers;
        shown->removeIf([&](const IndexPath &path) { return !wantedRects.contains(path.section); },
                        [this](const IndexPath &, QWidget *view) { releaseView(view); });
    }
    for (auto it = footers.cbegin(); it != footers.cend(); ++it)
        placeSupplement(m_footerViews, it.key(), false, it.value());
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        placeSupplement(m_headerViews, it.key(), true, it.value());

    placeTableHeaderFooter();
    m_inLayout = false;
}

void TableView::placeSupplement(IndexPathViewMap<QWidget> &shown, int section, bool header, const QRectF &rect)
{
    QWidget *view = shown.value(IndexPath(section, 0));
    if (!view) {
        TableViewDelegate *d = delegate();
        view = !d ? nullptr : header ? d->viewForHeaderInSection(this, section) : d->viewForFooterInSection(this, section);
        if (!view)
            return; // the space stays empty
        adoptView(view);
        shown.insert(IndexPath(section, 0), view);
        view->show();
    }
    view->setGeometry(pixelRect(rect.top(), rect.height()));
    if (header)
        view->raise(); // a held header covers the rows passing under it
}

void TableView::placeTableHeaderFooter()
{
    if (m_tableHeaderView)
        m_tableHeaderView->setGeometry(0, 0, width(), m_tableHeaderView->height());
    if (m_tableFooterView) {
        const qreal top = m_sections.empty() ? m_tableHeaderHeight : m_sections.back().bottom();
        m_tableFooterView->setGeometry(0, qRound(top), width(), m_tableFooterView->height());
    }
}

void TableView::boundsSizeChanged()
{
    if (!m_needsReload)
        applyContentSize();
}

void TableView::showEvent(QShowEvent *event)
{
    ScrollView::showEvent(event);
    ensureLoaded();
}

// ---- Partial reloads ----

void TableView::reloadRowsAtIndexPaths(const QList<IndexPath> &indexPaths, RowAnimation animation)
{
    Q_UNUSED(animation)
    if (m_needsReload || m_inLayout || m_updateDepth > 0) {
        reloadData();
        return;
    }
    TableViewDelegate *d = delegate();
    bool any = false;
    for (const IndexPath &path : indexPaths) {
        if (!isValidPath(path))
            continue;
        any = true;
        m_sections[size_t(path.section)].rowHeights[size_t(path.row)] =
            saneLength(d ? d->heightForRowAtIndexPath(this, path) : m_rowHeight);
        if (TableViewCell *cell = m_visibleCells.take(path))
            recycleCell(path, cell, true);
    }
    if (!any)
        return;
    recomputePositions();
    layoutVisibleContent();
}

void TableView::reloadSections(const QList<int> &sections, RowAnimation animation)
{
    Q_UNUSED(animation)
    if (m_needsReload || m_inLayout || m_updateDepth > 0) {
        reloadData();
        return;
    }
    bool any = false;
    for (int s : sections) {
        if (s < 0 || size_t(s) >= m_sections.size())
            continue;
        any = true;
        loadHeights(s);
        const auto inSection = [s](const IndexPath &path) { return path.section == s; };
        m_visibleCells.removeIf(inSection,
                                [this](const IndexPath &path, TableViewCell *cell) { recycleCell(path, cell, true); });
        for (auto *shown : {&m_headerViews, &m_footerViews})
            shown->removeIf(inSection, [this](const IndexPath &, QWidget *view) { releaseView(view); });
    }
    if (!any)
        return;
    recomputePositions();
    layoutVisibleContent();
}

void TableView::insertRowsAtIndexPaths(const QList<IndexPath> &indexPaths, RowAnimation animation)
{
    Q_UNUSED(indexPaths) Q_UNUSED(animation)
    reloadData();
}

void TableView::deleteRowsAtIndexPaths(const QList<IndexPath> &indexPaths, RowAnimation animation)
{
    Q_UNUSED(indexPaths) Q_UNUSED(animation)
    reloadData();
}

void TableView::insertSections(const QList<int> &sections, RowAnimation animation)
{
    Q_UNUSED(sections) Q_UNUSED(animation)
    reloadData();
}

void TableView::deleteSections(const QList<int> &sections, RowAnimation animation)
{
    Q_UNUSED(sections) Q_UNUSED(animation)
    reloadData();
}

void TableView::beginUpdates()
{
    ++m_updateDepth;
}

void TableView::endUpdates()
{
    if (m_updateDepth == 0)
        return;
    if (--m_updateDepth == 0)
        reloadData(); // heights may have changed even when no row did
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
    const auto paths = indexPathsForRowsInRect(QRectF(contentPoint, QSizeF(1e-6, 1e-6)));
    return paths.isEmpty() ? IndexPath() : paths.first();
}

void TableView::scrollToRowAtIndexPath(const IndexPath &indexPath, ScrollPosition position, bool animated)
{
    const QRectF row = rectForRowAtIndexPath(indexPath);
    if (!isValidPath(indexPath))
        return;
    const EdgeInsets inset = contentInset();
    const qreal visibleHeight = height() - inset.top - inset.bottom;
    QPointF target = contentOffset();
    switch (position) {
    case ScrollPosition::Top:
        target.setY(row.top() - inset.top);
        break;
    case ScrollPosition::Middle:
        target.setY(row.center().y() - inset.top - visibleHeight / 2);
        break;
    case ScrollPosition::Bottom:
        target.setY(row.bottom() - inset.top - visibleHeight);
        break;
    case ScrollPosition::None:
        // Only as far as needed to bring the row into view.
        if (row.top() < target.y() + inset.top)
            target.setY(row.top() - inset.top);
        else if (row.bottom() > target.y() + inset.top + visibleHeight)
            target.setY(row.bottom() - inset.top - visibleHeight);
        break;
    }
    setContentOffset(target, animated);
}

// ---- Selection ----

void TableView::setSelectedRow(const IndexPath &indexPath, bool tellDelegate)
{
    const IndexPath previous = m_selected;
    if (previous == indexPath && !tellDelegate)
        return;
    m_selected = indexPath;
    if (TableViewCell *cell = m_visibleCells.value(previous))
        cell->setSelected(false);
    if (TableViewCell *cell = m_visibleCells.value(indexPath))
        cell->setSelected(true);
    if (!tellDelegate)
        return;
    QPointer<TableView> alive(this);
    if (previous.isValid() && previous != indexPath) {
        if (TableViewDelegate *d = delegate())
            d->didDeselectRowAtIndexPath(this, previous);
    }
    if (alive && indexPath.isValid()) {
        if (TableViewDelegate *d = delegate())
            d->didSelectRowAtIndexPath(this, indexPath);
    }
}

void TableView::selectRowAtIndexPath(const IndexPath &indexPath, bool animated, ScrollPosition position)
{
    ensureLoaded();
    if (!isValidPath(indexPath))
        return;
    setSelectedRow(indexPath, false);
    if (position != ScrollPosition::None)
        scrollToRowAtIndexPath(indexPath, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath &indexPath, bool animated)
{
    Q_UNUSED(animated)
    if (indexPath == m_selected && indexPath.isValid())
        setSelectedRow(IndexPath(), false);
}

void TableView::tapAt(const QPointF &contentPoint)
{
    if (!m_allowsSelection)
        return;
    // A header held over the rows takes the tap itself.
    for (const auto *shown : {&m_headerViews, &m_footerViews}) {
        for (QWidget *view : shown->sortedViews()) {
            if (view->isVisible() && view->geometry().contains(contentPoint.toPoint()))
                return;
        }
    }
    const IndexPath path = indexPathForRowAtPoint(contentPoint);
    if (!path.isValid())
        return;
    setSelectedRow(path, true);
}
