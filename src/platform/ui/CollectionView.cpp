#include "platform/ui/CollectionView.h"

#include "platform/ui/SaneGeometry.h"

#include <QSet>

#include <algorithm>

namespace {
const QString kCellPool = QStringLiteral("cell:");
const QString kSupplementaryPool = QStringLiteral("supplementary:");
} // namespace

const QString CollectionView::elementKindSectionHeader = QStringLiteral("header");
const QString CollectionView::elementKindSectionFooter = QStringLiteral("footer");

// ---- Flow layout delegate defaults ----

QSizeF CollectionViewDelegateFlowLayout::sizeForItemAtIndexPath(CollectionView *, CollectionViewFlowLayout *layout,
                                                                const IndexPath &)
{
    return layout->itemSize();
}

EdgeInsets CollectionViewDelegateFlowLayout::insetForSectionAtIndex(CollectionView *, CollectionViewFlowLayout *layout, int)
{
    return layout->sectionInset();
}

qreal CollectionViewDelegateFlowLayout::minimumLineSpacingForSectionAtIndex(CollectionView *,
                                                                            CollectionViewFlowLayout *layout, int)
{
    return layout->minimumLineSpacing();
}

qreal CollectionViewDelegateFlowLayout::minimumInteritemSpacingForSectionAtIndex(CollectionView *,
                                                                                 CollectionViewFlowLayout *layout, int)
{
    return layout->minimumInteritemSpacing();
}

QSizeF CollectionViewDelegateFlowLayout::referenceSizeForHeaderInSection(CollectionView *,
                                                                         CollectionViewFlowLayout *layout, int)
{
    return layout->headerReferenceSize();
}

QSizeF CollectionViewDelegateFlowLayout::referenceSizeForFooterInSection(CollectionView *,
                                                                         CollectionViewFlowLayout *layout, int)
{
    return layout->footerReferenceSize();
}

// ---- CollectionView ----

CollectionView::CollectionView(QWidget *parent) : CollectionView(CollectionViewFlowLayout(), parent) {}

CollectionView::CollectionView(const CollectionViewFlowLayout &layout, QWidget *parent)
    : ScrollView(parent), m_layout(layout)
{
    m_layout.m_view = this;
    scheduleReload();
}

CollectionView::~CollectionView()
{
    m_layout.m_view = nullptr;
}

void CollectionView::setCollectionViewLayout(const CollectionViewFlowLayout &layout)
{
    m_layout = layout; // keeps m_view, and schedules the new layout
}

CollectionViewDataSource *CollectionView::dataSource() const
{
    return m_dataSource.get();
}

void CollectionView::setDataSource(CollectionViewDataSource *dataSource)
{
    m_dataSource = DelegateRef<CollectionViewDataSource>(dataSource);
    scheduleReload();
}

CollectionViewDelegate *CollectionView::delegate() const
{
    return m_delegate.get();
}

void CollectionView::setDelegate(CollectionViewDelegate *delegate)
{
    m_delegate = DelegateRef<CollectionViewDelegate>(delegate);
    setScrollDelegate(delegate);
    scheduleReload();
}

void CollectionView::setAllowsSelection(bool allows)
{
    m_allowsSelection = allows;
    if (!allows)
        setSelectedItem(IndexPath(), false);
}

void CollectionView::scheduleReload()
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

void CollectionView::ensureLoaded()
{
    if (m_needsReload && !m_inLayout) {
        reloadData();
    } else if (!m_needsReload && !m_inLayout && size() != m_laidOutFor) {
        // A hidden view gets its resize event only when shown; queries must not wait for that.
        computeFrames();
        layoutVisibleContent();
    }
}

bool CollectionView::vertical() const
{
    return m_layout.scrollDirection() == CollectionViewFlowLayout::ScrollDirection::Vertical;
}

// ---- Reuse ----

void CollectionView::registerClass(const QString &reuseIdentifier, CellFactory factory)
{
    m_cellFactories.insert(reuseIdentifier, std::move(factory));
}

void CollectionView::registerClassForSupplementaryViewOfKind(const QString &kind, const QString &reuseIdentifier,
                                                             SupplementaryFactory factory)
{
    m_supplementaryFactories.insert(kind + QLatin1Char('/') + reuseIdentifier, std::move(factory));
}

CollectionViewCell *CollectionView::dequeueReusableCellWithReuseIdentifier(const QString &reuseIdentifier,
                                                                           const IndexPath &indexPath)
{
    Q_UNUSED(indexPath)
    if (auto *cell = qobject_cast<CollectionViewCell *>(takeReusableView(kCellPool + reuseIdentifier))) {
        cell->prepareForReuse();
        return cell;
    }
    const auto factory = m_cellFactories.constFind(reuseIdentifier);
    if (factory == m_cellFactories.constEnd() || !*factory) {
        qWarning("CollectionView: no cell class registered for \"%s\"", qPrintable(reuseIdentifier));
        return nullptr;
    }
    CollectionViewCell *cell = (*factory)();
    if (cell)
        cell->m_reuseIdentifier = reuseIdentifier;
    return cell;
}

CollectionReusableView *CollectionView::dequeueReusableSupplementaryViewOfKind(const QString &kind,
                                                                               const QString &reuseIdentifier,
                                                                               const IndexPath &indexPath)
{
    Q_UNUSED(indexPath)
    const QString key = kind + QLatin1Char('/') + reuseIdentifier;
    if (auto *view = qobject_cast<CollectionReusableView *>(takeReusableView(kSupplementaryPool + key))) {
        view->prepareForReuse();
        return view;
    }
    const auto factory = m_supplementaryFactories.constFind(key);
    if (factory == m_supplementaryFactories.constEnd() || !*factory) {
        qWarning("CollectionView: no %s view registered for \"%s\"", qPrintable(kind), qPrintable(reuseIdentifier));
        return nullptr;
    }
    CollectionReusableView *view = (*factory)();
    if (view) {
        view->m_reuseIdentifier = reuseIdentifier;
        view->m_elementKind = kind;
    }
    return view;
}

void CollectionView::recycleCell(const IndexPath &indexPath, CollectionViewCell *cell)
{
    if (!cell)
        return;
    if (CollectionViewDelegate *d = delegate())
        d->didEndDisplayingCell(this, cell, indexPath);
    if (cell->reuseIdentifier().isEmpty()) {
        cell->hide();
        cell->deleteLater(); // made outside dequeue: nothing can ask for it again
    } else {
        enqueueReusableView(kCellPool + cell->reuseIdentifier(), cell);
    }
}

void CollectionView::recycleSupplementary(CollectionReusableView *view)
{
    if (!view)
        return;
    if (view->reuseIdentifier().isEmpty() || view->m_elementKind.isEmpty()) {
        view->hide();
        view->deleteLater();
    } else {
        enqueueReusableView(kSupplementaryPool + view->m_elementKind + QLatin1Char('/') + view->reuseIdentifier(), view);
    }
}

// ---- Loading and frames ----

void CollectionView::reloadData()
{
    if (m_inLayout) {
        scheduleReload(); // asked from inside a data source call: do it when that returns
        return;
    }
    m_needsReload = false;
    setSelectedItem(IndexPath(), false);
    m_visibleCells.clear([this](const IndexPath &path, CollectionViewCell *cell) { recycleCell(path, cell); });
    for (auto *shown : {&m_headerViews, &m_footerViews})
        shown->clear([this](const IndexPath &, CollectionReusableView *view) { recycleSupplementary(view); });

    m_inLayout = true;
    CollectionViewDataSource *source = dataSource();
    const int sectionCount = source ? qMax(0, source->numberOfSections(this)) : 0;
    m_sections.assign(size_t(sectionCount), Section());
    for (int s = 0; s < sectionCount; ++s)
        loadMetrics(s);
    m_inLayout = false;

    computeFrames();
    layoutVisibleContent();
}

void CollectionView::loadMetrics(int s)
{
    CollectionViewDataSource *source = dataSource();
    auto *flow = dynamic_cast<CollectionViewDelegateFlowLayout *>(delegate());
    Section &section = m_sections[size_t(s)];
    const int count = source ? qMax(0, source->numberOfItemsInSection(this, s)) : 0;
    section.itemSizes.resize(size_t(count));
    if (!flow) {
        section.inset = m_layout.sectionInset();
        section.lineSpacing = m_layout.minimumLineSpacing();
        section.interitemSpacing = m_layout.minimumInteritemSpacing();
        section.headerSize = m_layout.headerReferenceSize();
        section.footerSize = m_layout.footerReferenceSize();
        std::fill(section.itemSizes.begin(), section.itemSizes.end(), m_layout.itemSize());
        return;
    }
    section.inset = saneInsets(flow->insetForSectionAtIndex(this, &m_layout, s));
    section.lineSpacing = saneLength(flow->minimumLineSpacingForSectionAtIndex(this, &m_layout, s));
    section.interitemSpacing = saneLength(flow->minimumInteritemSpacingForSectionAtIndex(this, &m_layout, s));
    section.headerSize = saneSize(flow->referenceSizeForHeaderInSection(this, &m_layout, s));
    section.footerSize = saneSize(flow->referenceSizeForFooterInSection(this, &m_layout, s));
    for (int i = 0; i < count; ++i)
        section.itemSizes[size_t(i)] = saneSize(flow->sizeForItemAtIndexPath(this, &m_layout, IndexPath(s, i)));
}

void CollectionView::computeFrames()
{
    m_laidOutFor = size();
    qreal position = 0;
    for (Section &section : m_sections)
        placeSection(section, position);
    setContentSize(vertical() ? QSizeF(width(), position) : QSizeF(position, height()));
}

void CollectionView::placeSection(Section &section, qreal &position) const
{
    // Worked out along the scroll direction ("main") and across it ("cross"), then turned into
    // frames, so one pass serves both directions.
    const bool v = vertical();
    auto frame = [v](qreal main, qreal cross, qreal mainLength, qreal crossLength) {
        return v ? QRectF(cross, main, crossLength, mainLength) : QRectF(main, cross, mainLength, crossLength);
    };
    auto mainOf = [v](const QSizeF &s) { return v ? s.height() : s.width(); };
    auto crossOf = [v](const QSizeF &s) { return v ? s.width() : s.height(); };
    const EdgeInsets &inset = section.inset;
    const qreal crossExtent = v ? width() : height();
    const qreal crossStart = v ? inset.left : inset.top;
    const qreal available = qMax<qreal>(0, crossExtent - crossStart - (v ? inset.right : inset.bottom));

    section.start = position;
    const qreal headerLength = mainOf(section.headerSize);
    section.header = headerLength > 0 ? frame(position, 0, headerLength, crossExtent) : QRectF();
    position += headerLength + (v ? inset.top : inset.left);

    const auto &sizes = section.itemSizes;
    const int count = int(sizes.size());
    section.items.assign(sizes.size(), QRectF());
    section.lines.clear();
    int first = 0;
    while (first < count) {
        // Fill a line while the next item fits; an item wider than the line gets one alone.
        int end = first;
        qreal used = 0, thickness = 0;
        while (end < count) {
            const qreal next = end == first ? crossOf(sizes[size_t(end)])
                                            : used + section.interitemSpacing + crossOf(sizes[size_t(end)]);
            if (end > first && next > available + 1e-3)
                break;
            used = next;
            thickness = qMax(thickness, mainOf(sizes[size_t(end)]));
            ++end;
        }
        // Full lines share the spare room between their gaps; the last line keeps the minimum gap.
        const bool lastLine = end == count;
        const int inLine = end - first;
        const qreal gap = section.interitemSpacing
            + (!lastLine && inLine > 1 ? qMax<qreal>(0, available - used) / (inLine - 1) : 0);
        qreal cross = crossStart;
        for (int i = first; i < end; ++i) {
            const QSizeF &s = sizes[size_t(i)];
            section.items[size_t(i)] = frame(position + (thickness - mainOf(s)) / 2, cross, mainOf(s), crossOf(s));
            cross += crossOf(s) + gap;
        }
        section.lines.push_back(Line{position, position + thickness, first, end});
        position += thickness;
        first = end;
        if (first < count)
            position += section.lineSpacing;
    }

    position += v ? inset.bottom : inset.right;
    const qreal footerLength = mainOf(section.footerSize);
    section.footer = footerLength > 0 ? frame(position, 0, footerLength, crossExtent) : QRectF();
    position += footerLength;
    section.end = position;
}

bool CollectionView::isValidPath(const IndexPath &indexPath) const
{
    return indexPath.section >= 0 && size_t(indexPath.section) < m_sections.size() && indexPath.row >= 0
        && size_t(indexPath.row) < m_sections[size_t(indexPath.section)].items.size();
}

std::pair<int, int> CollectionView::sectionsIn(const QRectF &rect) const
{
    const qreal start = vertical() ? rect.top() : rect.left();
    const qreal end = vertical() ? rect.bottom() : rect.right();
    auto first = std::partition_point(m_sections.begin(), m_sections.end(),
                                      [start](const Section &s) { return s.end <= start; });
    auto last = std::partition_point(first, m_sections.end(), [end](const Section &s) { return s.start < end; });
    return {int(first - m_sections.begin()), int(last - m_sections.begin())};
}

QList<CollectionViewLayoutAttributes> CollectionView::layoutAttributesForElementsInRect(const QRectF &rect)
{
    ensureLoaded();
    QList<CollectionViewLayoutAttributes> found;
    if (!rect.isValid())
        return found;
    const qreal start = vertical() ? rect.top() : rect.left();
    const qreal end = vertical() ? rect.bottom() : rect.right();
    const auto [firstSection, endSection] = sectionsIn(rect);
    for (int s = firstSection; s < endSection; ++s) {
        const Section &section = m_sections[size_t(s)];
        if (section.header.intersects(rect))
            found.append({IndexPath(s, 0), section.header, elementKindSectionHeader});
        // Lines are in order along the scroll direction: search for the first one reaching in.
        auto line = std::partition_point(section.lines.begin(), section.lines.end(),
                                         [start](const Line &l) { return l.end <= start; });
        for (; line != section.lines.end() && line->start < end; ++line) {
            for (int i = line->firstItem; i < line->endItem; ++i) {
                if (section.items[size_t(i)].intersects(rect))
                    found.append({IndexPath(s, i), section.items[size_t(i)], QString()});
            }
        }
        if (section.footer.intersects(rect))
            found.append({IndexPath(s, 0), section.footer, elementKindSectionFooter});
    }
    return found;
}

int CollectionView::numberOfSections()
{
    ensureLoaded();
    return int(m_sections.size());
}

int CollectionView::numberOfItemsInSection(int section)
{
    ensureLoaded();
    if (section < 0 || size_t(section) >= m_sections.size())
        return 0;
    return int(m_sections[size_t(section)].items.size());
}

// ---- Showing the visible part ----

void CollectionView::layoutVisibleContent()
{
    if (m_inLayout || m_needsReload)
        return;
    m_inLayout = true;
    const auto elements = layoutAttributesForElementsInRect(visibleContentRect());
    QSet<IndexPath> wantedItems;
    QHash<int, QRectF> headers, footers;
    for (const auto &element : elements) {
        if (element.representedElementKind.isEmpty())
            wantedItems.insert(element.indexPath);
        else
            (element.representedElementKind == elementKindSectionHeader ? headers : footers)
                .insert(element.indexPath.section, element.frame);
    }

    // Items that left go to the pool first, so the data source gets them back at once.
    m_visibleCells.removeIf([&](const IndexPath &path) { return !wantedItems.contains(path); },
                            [this](const IndexPath &path, CollectionViewCell *cell) { recycleCell(path, cell); });
    for (auto *shown : {&m_headerViews, &m_footerViews}) {
        const auto &wanted = shown == &m_headerViews ? headers : footers;
        shown->removeIf([&](const IndexPath &path) { return !wanted.contains(path.section); },
                        [this](const IndexPath &, CollectionReusableView *view) { recycleSupplementary(view); });
    }

    for (const auto &element : elements) {
        if (!element.representedElementKind.isEmpty())
            continue;
        const IndexPath &path = element.indexPath;
        CollectionViewCell *cell = m_visibleCells.value(path);
        if (!cell) {
            CollectionViewDataSource *source = dataSource();
            cell = source ? source->cellForItemAtIndexPath(this, path) : nullptr;
            if (!cell)
                cell = new CollectionViewCell; // a data source that gave nothing still gets a tile
            if (cell->parentWidget() != contentView())
                cell->setParent(contentView());
            m_visibleCells.insert(path, cell);
            cell->setGeometry(pixelRect(element.frame));
            cell->setSelected(path == m_selected);
            if (CollectionViewDelegate *d = delegate())
                d->willDisplayCell(this, cell, path);
            cell->show();
        } else {
            cell->setGeometry(pixelRect(element.frame));
        }
    }
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        placeSupplementary(m_headerViews, elementKindSectionHeader, it.key(), it.value());
    for (auto it = footers.cbegin(); it != footers.cend(); ++it)
        placeSupplementary(m_footerViews, elementKindSectionFooter, it.key(), it.value());
    m_inLayout = false;
}

void CollectionView::placeSupplementary(IndexPathViewMap<CollectionReusableView> &shown, const QString &kind,
                                        int section, const QRectF &frame)
{
    CollectionReusableView *view = shown.value(IndexPath(section, 0));
    if (!view) {
        CollectionViewDataSource *source = dataSource();
        view = source ? source->viewForSupplementaryElementOfKind(this, kind, IndexPath(section, 0)) : nullptr;
        if (!view)
            return;
        if (view->parentWidget() != contentView())
            view->setParent(contentView());
        shown.insert(IndexPath(section, 0), view);
        view->show();
    }
    view->setGeometry(pixelRect(frame));
}

void CollectionView::boundsSizeChanged()
{
    // The frames depend on the width (vertical) or height (horizontal); the sizes asked of the
    // delegate do not, so they are kept.
    if (m_needsReload || m_inLayout || size() == m_laidOutFor)
        return;
    computeFrames();
}

void CollectionView::showEvent(QShowEvent *event)
{
    ScrollView::showEvent(event);
    ensureLoaded();
}

// ---- Partial reloads ----

void CollectionView::reloadItemsAtIndexPaths(const QList<IndexPath> &indexPaths)
{
    if (m_needsReload || m_inLayout) {
        reloadData();
        return;
    }
    auto *flow = dynamic_cast<CollectionViewDelegateFlowLayout *>(delegate());
    bool any = false;
    for (const IndexPath &path : indexPaths) {
        if (!isValidPath(path))
            continue;
        any = true;
        if (flow)
            m_sections[size_t(path.section)].itemSizes[size_t(path.row)] =
                saneSize(flow->sizeForItemAtIndexPath(this, &m_layout, path));
        if (CollectionViewCell *cell = m_visibleCells.take(path))
            recycleCell(path, cell);
    }
    if (!any)
        return;
    computeFrames();
    layoutVisibleContent();
}

void CollectionView::reloadSections(const QList<int> &sections)
{
    if (m_needsReload || m_inLayout) {
        reloadData();
        return;
    }
    bool any = false;
    for (int s : sections) {
        if (s < 0 || size_t(s) >= m_sections.size())
            continue;
        any = true;
        loadMetrics(s);
        const auto inSection = [s](const IndexPath &path) { return path.section == s; };
        m_visibleCells.removeIf(inSection,
                                [this](const IndexPath &path, CollectionViewCell *cell) { recycleCell(path, cell); });
        for (auto *shown : {&m_headerViews, &m_footerViews})
            shown->removeIf(inSection, [this](const IndexPath &, CollectionReusableView *view) { recycleSupplementary(view); });
    }
    if (!any)
        return;
    computeFrames();
    layoutVisibleContent();
}

void CollectionView::insertItemsAtIndexPaths(const QList<IndexPath> &indexPaths)
{
    Q_UNUSED(indexPaths)
    reloadData(); // the data source already holds the new items
}

void CollectionView::deleteItemsAtIndexPaths(const QList<IndexPath> &indexPaths)
{
    Q_UNUSED(indexPaths)
    reloadData();
}

// ---- Queries ----

CollectionViewCell *CollectionView::cellForItemAtIndexPath(const IndexPath &indexPath)
{
    ensureLoaded();
    return m_visibleCells.value(indexPath);
}

IndexPath CollectionView::indexPathForCell(const CollectionViewCell *cell) const
{
    return m_visibleCells.indexPathOf(cell);
}

QList<IndexPath> CollectionView::indexPathsForVisibleItems()
{
    ensureLoaded();
    return m_visibleCells.sortedPaths();
}

QList<CollectionViewCell *> CollectionView::visibleCells()
{
    ensureLoaded();
    return m_visibleCells.sortedViews();
}

CollectionReusableView *CollectionView::supplementaryViewForElementKind(const QString &kind,
                                                                        const IndexPath &indexPath) const
{
    if (kind == elementKindSectionHeader)
        return m_headerViews.value(IndexPath(indexPath.section, 0));
    if (kind == elementKindSectionFooter)
        return m_footerViews.value(IndexPath(indexPath.section, 0));
    return nullptr;
}

IndexPath CollectionView::indexPathForItemAtPoint(const QPointF &contentPoint)
{
    for (const auto &element : layoutAttributesForElementsInRect(QRectF(contentPoint, QSizeF(1e-6, 1e-6)))) {
        if (element.representedElementKind.isEmpty() && element.frame.contains(contentPoint))
            return element.indexPath;
    }
    return {};
}

CollectionViewLayoutAttributes CollectionView::layoutAttributesForItemAtIndexPath(const IndexPath &indexPath)
{
    ensureLoaded();
    if (!isValidPath(indexPath))
        return {};
    return {indexPath, m_sections[size_t(indexPath.section)].items[size_t(indexPath.row)], QString()};
}

CollectionViewLayoutAttributes CollectionView::layoutAttributesForSupplementaryElementOfKind(const QString &kind,
                                                                                             const IndexPath &indexPath)
{
    ensureLoaded();
    if (indexPath.section < 0 || size_t(indexPath.section) >= m_sections.size())
        return {};
    const Section &section = m_sections[size_t(indexPath.section)];
    const QRectF frame = kind == elementKindSectionHeader ? section.header
        : kind == elementKindSectionFooter                 ? section.footer
                                                           : QRectF();
    if (frame.isEmpty())
        return {};
    return {IndexPath(indexPath.section, 0), frame, kind};
}

void CollectionView::scrollToItemAtIndexPath(const IndexPath &indexPath, ScrollPosition position, bool animated)
{
    const QRectF item = layoutAttributesForItemAtIndexPath(indexPath).frame;
    if (!isValidPath(indexPath))
        return;
    const EdgeInsets inset = contentInset();
    const qreal visibleWidth = width() - inset.left - inset.right;
    const qreal visibleHeight = height() - inset.top - inset.bottom;
    QPointF target = contentOffset();
    switch (position) {
    case ScrollPosition::Top:
        target.setY(item.top() - inset.top);
        break;
    case ScrollPosition::CenteredVertically:
        target.setY(item.center().y() - inset.top - visibleHeight / 2);
        break;
    case ScrollPosition::Bottom:
        target.setY(item.bottom() - inset.top - visibleHeight);
        break;
    case ScrollPosition::Left:
        target.setX(item.left() - inset.left);
        break;
    case ScrollPosition::CenteredHorizontally:
        target.setX(item.center().x() - inset.left - visibleWidth / 2);
        break;
    case ScrollPosition::Right:
        target.setX(item.right() - inset.left - visibleWidth);
        break;
    case ScrollPosition::None:
        scrollRectToVisible(item, animated);
        return;
    }
    setContentOffset(target, animated);
}

// ---- Selection ----

void CollectionView::setSelectedItem(const IndexPath &indexPath, bool tellDelegate)
{
    const IndexPath previous = m_selected;
    m_selected = indexPath;
    if (previous != indexPath) {
        if (CollectionViewCell *cell = m_visibleCells.value(previous))
            cell->setSelected(false);
    }
    if (CollectionViewCell *cell = m_visibleCells.value(indexPath))
        cell->setSelected(true);
    if (!tellDelegate)
        return;
    QPointer<CollectionView> alive(this);
    if (previous.isValid() && previous != indexPath) {
        if (CollectionViewDelegate *d = delegate())
            d->didDeselectItemAtIndexPath(this, previous);
    }
    if (alive && indexPath.isValid()) {
        if (CollectionViewDelegate *d = delegate())
            d->didSelectItemAtIndexPath(this, indexPath);
    }
}

void CollectionView::selectItemAtIndexPath(const IndexPath &indexPath, bool animated, ScrollPosition position)
{
    ensureLoaded();
    if (!isValidPath(indexPath))
        return;
    setSelectedItem(indexPath, false);
    if (position != ScrollPosition::None)
        scrollToItemAtIndexPath(indexPath, position, animated);
}

void CollectionView::deselectItemAtIndexPath(const IndexPath &indexPath, bool animated)
{
    Q_UNUSED(animated)
    if (indexPath.isValid() && indexPath == m_selected)
        setSelectedItem(IndexPath(), false);
}

QList<IndexPath> CollectionView::indexPathsForSelectedItems() const
{
    return m_selected.isValid() ? QList<IndexPath>{m_selected} : QList<IndexPath>{};
}

void CollectionView::tapAt(const QPointF &contentPoint)
{
    if (!m_allowsSelection)
        return;
    const IndexPath path = indexPathForItemAtPoint(contentPoint);
    if (path.isValid())
        setSelectedItem(path, true);
}
