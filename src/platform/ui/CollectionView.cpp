/*
 * Lays out items in flowing lines, grouped into sections with optional headers and footers.
 * reloadData asks the data source for counts, and asks the flow delegate, or the layout's single
 * values when there is no flow delegate, for sizes, insets and spacing, storing them per Section.
 * recomputeFrames then walks the sections along the scroll direction, packing items into lines;
 * uniform sections store only a formula, not per-item frames. layoutAttributesForElementsInRect
 * finds what lies in a rect by binary search over sections and lines, and layoutVisibleContent
 * uses that search to place cells and supplements taken from reuse pools. m_inLayout blocks
 * re-entry during data source calls and turns a nested reload into a deferred one.
 */
#include "platform/ui/CollectionView.h"

#include "platform/ui/SaneGeometry.h"

#include <QSet>

#include <algorithm>

namespace {
// Headers and footers share one pool, so the kind is folded into the key; for example, kind
// "header" with identifier "title" gives "header/title".
QString supplementaryKey(const QString &kind, const QString &reuseIdentifier)
{
    return kind + QLatin1Char('/') + reuseIdentifier;
}
} // namespace

const QString CollectionView::elementKindSectionHeader = QStringLiteral("header");
const QString CollectionView::elementKindSectionFooter = QStringLiteral("footer");

// ---- Flow layout delegate defaults ----

QSizeF CollectionViewDelegateFlowLayout::sizeForItemAtIndexPath(CollectionView *, CollectionViewFlowLayout *layout,
                                                                const IndexPath &)
{
    // The default answers return the layout's own values, so a delegate needs to override only the
    // answers that vary.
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
    : ListViewBase(parent), m_layout(layout)
{
    // The layout keeps a pointer back to this view; the destructor clears it.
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

void CollectionView::followOutsideChanges()
{
    // A hidden view gets its resize event only when shown; queries must not wait for that.
    if (!m_inLayout && size() != m_laidOutFor)
        relayout();
}

bool CollectionView::vertical() const
{
    return m_layout.scrollDirection() == CollectionViewFlowLayout::ScrollDirection::Vertical;
}

// ---- Reuse ----

void CollectionView::registerClass(const QString &reuseIdentifier, CellFactory factory)
{
    // Each cell the factory makes is stamped with its identifier, so recycling can return it to
    // the pool it came from.
    m_cellPool.registerFactory(reuseIdentifier, std::move(factory),
                               [reuseIdentifier](CollectionViewCell *cell) { cell->m_reuseIdentifier = reuseIdentifier; });
}

void CollectionView::registerClassForSupplementaryViewOfKind(const QString &kind, const QString &reuseIdentifier,
                                                             SupplementaryFactory factory)
{
    m_supplementaryPool.registerFactory(supplementaryKey(kind, reuseIdentifier), std::move(factory),
                                        [kind, reuseIdentifier](CollectionReusableView *view) {
                                            view->m_reuseIdentifier = reuseIdentifier;
                                            view->m_elementKind = kind; // so it goes back to the right pool
                                        });
}

CollectionViewCell *CollectionView::dequeueReusableCellWithReuseIdentifier(const QString &reuseIdentifier,
                                                                           const IndexPath &indexPath)
{
    Q_UNUSED(indexPath)
    CollectionViewCell *cell = m_cellPool.dequeue(reuseIdentifier);
    // Warns only when no factory is registered for the identifier; a null result from a registered
    // identifier is passed on without a warning.
    if (!cell && !m_cellPool.hasFactory(reuseIdentifier))
        qWarning("CollectionView: no cell class registered for \"%s\"", qPrintable(reuseIdentifier));
    return cell;
}

CollectionReusableView *CollectionView::dequeueReusableSupplementaryViewOfKind(const QString &kind,
                                                                               const QString &reuseIdentifier,
                                                                               const IndexPath &indexPath)
{
    Q_UNUSED(indexPath)
    const QString key = supplementaryKey(kind, reuseIdentifier);
    CollectionReusableView *view = m_supplementaryPool.dequeue(key);
    if (!view && !m_supplementaryPool.hasFactory(key))
        qWarning("CollectionView: no %s view registered for \"%s\"", qPrintable(kind), qPrintable(reuseIdentifier));
    return view;
}

CollectionViewCell *CollectionView::cellFromDataSource(const IndexPath &indexPath)
{
    CollectionViewDataSource *source = dataSource();
    return source ? source->cellForItemAtIndexPath(this, indexPath) : nullptr;
}

void CollectionView::cellWillDisplay(CollectionViewCell *cell, const IndexPath &indexPath)
{
    // Delegate notifications are optional and are skipped when there is no delegate.
    if (CollectionViewDelegate *d = delegate())
        d->willDisplayCell(this, cell, indexPath);
}

void CollectionView::cellDidEndDisplaying(CollectionViewCell *cell, const IndexPath &indexPath)
{
    if (CollectionViewDelegate *d = delegate())
        d->didEndDisplayingCell(this, cell, indexPath);
}

CollectionReusableView *CollectionView::supplementFromSource(bool header, int section)
{
    CollectionViewDataSource *source = dataSource();
    if (!source)
        return nullptr;
    // Supplements carry row 0, because only the section identifies a header or footer.
    return source->viewForSupplementaryElementOfKind(this, header ? elementKindSectionHeader : elementKindSectionFooter,
                                                     IndexPath(section, 0));
}

void CollectionView::adoptSupplement(CollectionReusableView *view)
{
    // setParent hides a widget, so it is called only for a view that is not already in the content
    // view.
    if (view->parentWidget() != contentView())
        view->setParent(contentView());
}

void CollectionView::releaseSupplement(CollectionReusableView *view)
{
    if (!view)
        return;
    // Only a view with both an identifier and a kind can be asked for again.
    const bool reusable = !view->reuseIdentifier().isEmpty() && !view->m_elementKind.isEmpty();
    // A view lacking either one goes to the pool under an empty key; dequeue keys always contain
    // '/', so no dequeue ever finds it.
    m_supplementaryPool.recycle(reusable ? supplementaryKey(view->m_elementKind, view->reuseIdentifier()) : QString(),
                                view);
}

// ---- Loading and frames ----

void CollectionView::reloadData()
{
    // Reloading here would replace m_sections while they are still being read.
    if (m_inLayout) {
        scheduleReload(); // asked from inside a data source call: do it when that returns
        return;
    }
    m_needsReload = false;
    // The selection is dropped, since its index path may not exist after the reload.
    setSelectedPath(IndexPath(), false);
    // Every visible cell and supplement goes back to its pool before the counts change.
    recycleCellsWhere([](const IndexPath &) { return true; });
    releaseSupplementsWhere([](const IndexPath &) { return true; });

    // While this flag is set, a data source that calls reloadData from one of its answers only
    // schedules another reload.
    m_inLayout = true;
    CollectionViewDataSource *source = dataSource();
    // A negative count from the data source is taken as zero; without a data source there are no
    // sections.
    const int sectionCount = source ? qMax(0, source->numberOfSections(this)) : 0;
    m_sections.assign(size_t(sectionCount), Section());
    for (int s = 0; s < sectionCount; ++s)
        loadMetrics(s);
    m_inLayout = false;

    relayout();
}

void CollectionView::loadMetrics(int s)
{
    CollectionViewDataSource *source = dataSource();
    // A delegate that also implements the flow protocol is asked per section and per item;
    // otherwise the layout's single values apply to every section.
    auto *flow = dynamic_cast<CollectionViewDelegateFlowLayout *>(delegate());
    Section &section = m_sections[size_t(s)];
    const int count = source ? qMax(0, source->numberOfItemsInSection(this, s)) : 0;
    section.count = count;
    // Without a flow delegate all items share one size, so their frames are computed on demand and
    // not stored.
    section.uniform = !flow;
    section.itemSizes.clear();
    if (!flow) {
        // Read as a delegate's answers are: the layout's unset header size (-1 by -1) is none.
        section.inset = saneInsets(m_layout.sectionInset());
        section.lineSpacing = saneLength(m_layout.minimumLineSpacing());
        section.interitemSpacing = saneLength(m_layout.minimumInteritemSpacing());
        section.headerSize = saneSize(m_layout.headerReferenceSize());
        section.footerSize = saneSize(m_layout.footerReferenceSize());
        section.uniformSize = saneSize(m_layout.itemSize());
        return;
    }
    // Item sizes are asked once per reload; a resize reuses them and only recomputes frames.
    section.itemSizes.resize(size_t(count));
    section.inset = saneInsets(flow->insetForSectionAtIndex(this, &m_layout, s));
    section.lineSpacing = saneLength(flow->minimumLineSpacingForSectionAtIndex(this, &m_layout, s));
    section.interitemSpacing = saneLength(flow->minimumInteritemSpacingForSectionAtIndex(this, &m_layout, s));
    section.headerSize = saneSize(flow->referenceSizeForHeaderInSection(this, &m_layout, s));
    section.footerSize = saneSize(flow->referenceSizeForFooterInSection(this, &m_layout, s));
    for (int i = 0; i < count; ++i)
        section.itemSizes[size_t(i)] = saneSize(flow->sizeForItemAtIndexPath(this, &m_layout, IndexPath(s, i)));
}

void CollectionView::recomputeFrames()
{
    // Recording the size laid out for lets boundsSizeChanged and followOutsideChanges skip the
    // work when the size has not changed.
    m_laidOutFor = size();
    qreal position = 0;
    for (Section &section : m_sections)
        placeSection(section, position);
    // The content is as wide as the view across the scroll direction and as long as all sections
    // together along it.
    setContentSize(vertical() ? QSizeF(width(), position) : QSizeF(position, height()));
}

void CollectionView::placeSection(Section &section, qreal &position) const
{
    // Worked out along the scroll direction ("main") and across it ("cross"), then turned into
    // frames, so one pass serves both directions.
    const bool v = vertical();
    auto frame = [this](qreal main, qreal cross, qreal mainLength, qreal crossLength) {
        return orientedFrame(main, cross, mainLength, crossLength);
    };
    auto mainOf = [v](const QSizeF &s) { return v ? s.height() : s.width(); };
    auto crossOf = [v](const QSizeF &s) { return v ? s.width() : s.height(); };
    const EdgeInsets &inset = section.inset;
    const qreal crossExtent = v ? width() : height();
    const qreal crossStart = v ? inset.left : inset.top;
    // The room for items across the scroll direction, clamped at zero when the insets exceed the
    // view. Example: vertical, width 320, insets 10 left and 10 right give 300.
    const qreal available = qMax<qreal>(0, crossExtent - crossStart - (v ? inset.right : inset.bottom));

    section.start = position;
    const qreal headerLength = mainOf(section.headerSize);
    // A header spans the full cross extent, ignoring the insets; a zero length gives no header
    // frame.
    section.header = headerLength > 0 ? frame(position, 0, headerLength, crossExtent) : QRectF();
    // The leading inset is applied after the header, so the header sits outside the inset.
    position += headerLength + (v ? inset.top : inset.left);

    const auto &sizes = section.itemSizes;
    // Uniform sections store no per-item frames, so a count of 0 skips the general loop below.
    const int count = section.uniform ? 0 : section.count;
    section.items.assign(size_t(count), QRectF());
    section.lines.clear();
    if (section.uniform)
        placeUniformItems(section, position, crossStart, available);
    int first = 0;
    while (first < count) {
        // Fill a line while the next item fits; an item wider than the line gets one alone.
        int end = first;
        qreal used = 0, thickness = 0;
        while (end < count) {
            // The first item of a line is always taken, so an item wider than the line still gets
            // a line of its own; 1e-3 absorbs rounding. Example: available 300, spacing 10 and
            // widths of 90 give 90, 190 and 290, which fit, then 390, which does not, so three
            // items per line.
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
        // The leftover room is spread over a full line's gaps. In the example, three 90-wide items
        // use 290 of 300, so gap = 10 + 10/2 = 15.
        const qreal gap = section.interitemSpacing
            + (!lastLine && inLine > 1 ? qMax<qreal>(0, available - used) / (inLine - 1) : 0);
        qreal cross = crossStart;
        for (int i = first; i < end; ++i) {
            const QSizeF &s = sizes[size_t(i)];
            // An item thinner than its line is centred along the main direction within it.
            section.items[size_t(i)] = frame(position + (thickness - mainOf(s)) / 2, cross, mainOf(s), crossOf(s));
            cross += crossOf(s) + gap;
        }
        // Each line records its extent and item range, which the binary search in
        // layoutAttributesForElementsInRect relies on.
        section.lines.push_back(Line{position, position + thickness, first, end});
        position += thickness;
        first = end;
        if (first < count)
            position += section.lineSpacing;
    }

    position += v ? inset.bottom : inset.right;
    // The trailing inset comes before the footer, mirroring how the header sits before the leading
    // inset.
    const qreal footerLength = mainOf(section.footerSize);
    section.footer = footerLength > 0 ? frame(position, 0, footerLength, crossExtent) : QRectF();
    position += footerLength;
    // start and end bound the whole section, header and footer included, for the search in
    // sectionsIn.
    section.end = position;
}

QRectF CollectionView::orientedFrame(qreal main, qreal cross, qreal mainLength, qreal crossLength) const
{
    return vertical() ? QRectF(cross, main, crossLength, mainLength) : QRectF(main, cross, mainLength, crossLength);
}

void CollectionView::placeUniformItems(Section &section, qreal &position, qreal crossStart, qreal available) const
{
    const bool v = vertical();
    const qreal across = v ? section.uniformSize.width() : section.uniformSize.height();
    section.lineCount = 0;
    if (section.count == 0)
        return;
    // The first line filled as the general placing fills every line: while the next item fits.
    int inLine = 0;
    qreal used = 0;
    while (inLine < section.count) {
        const qreal next = inLine == 0 ? across : used + section.interitemSpacing + across;
        if (inLine > 0 && next > available + 1e-3)
            break;
        used = next;
        ++inLine;
    }
    // perLine is at least 1 because the first item is always taken; lineAt and itemFrame divide by
    // it.
    section.perLine = inLine;
    // Ceiling division: 10 items at 3 per line give 4 lines.
    section.lineCount = (section.count + inLine - 1) / inLine;
    section.thickness = v ? section.uniformSize.height() : section.uniformSize.width();
    section.pitch = section.thickness + section.lineSpacing;
    section.firstLine = position;
    section.crossStart = crossStart;
    // The same spreading as for full lines in placeSection; itemFrame uses the minimum gap on the
    // last line instead.
    section.fullGap = section.interitemSpacing + (inLine > 1 ? qMax<qreal>(0, available - used) / (inLine - 1) : 0);
    // Example: 4 lines of thickness 100 with spacing 8 add 4*100 + 3*8 = 424.
    position += section.lineCount * section.thickness + (section.lineCount - 1) * section.lineSpacing;
}

int CollectionView::lineCount(const Section &section) const
{
    return section.uniform ? section.lineCount : int(section.lines.size());
}

CollectionView::Line CollectionView::lineAt(const Section &section, int line) const
{
    if (!section.uniform)
        return section.lines[size_t(line)];
    // Uniform lines are evenly spaced by pitch, so any line's extent and item range follow from
    // its index alone.
    const qreal start = section.firstLine + line * section.pitch;
    return Line{start, start + section.thickness, line * section.perLine,
                qMin(section.count, (line + 1) * section.perLine)};
}

QRectF CollectionView::itemFrame(const Section &section, int item) const
{
    if (!section.uniform)
        return section.items[size_t(item)];
    const int line = item / section.perLine;
    const int inLine = item % section.perLine;
    // The last line keeps the minimum gap, as placeSection does for the last line of other
    // sections.
    const bool lastLine = line == section.lineCount - 1;
    const qreal gap = lastLine ? section.interitemSpacing : section.fullGap;
    const bool v = vertical();
    const qreal across = v ? section.uniformSize.width() : section.uniformSize.height();
    return orientedFrame(section.firstLine + line * section.pitch, section.crossStart + inLine * (across + gap),
                         section.thickness, across);
}

std::pair<int, int> CollectionView::sectionsIn(const QRectF &rect) const
{
    const qreal start = vertical() ? rect.top() : rect.left();
    const qreal end = vertical() ? rect.bottom() : rect.right();
    // Sections are ordered along the scroll direction. first is the first section ending after
    // start, last is the first section starting at or after end, and the half-open range between
    // them overlaps the rect.
    auto first = std::partition_point(m_sections.begin(), m_sections.end(),
                                      [start](const Section &s) { return s.end <= start; });
    auto last = std::partition_point(first, m_sections.end(), [end](const Section &s) { return s.start < end; });
    return {int(first - m_sections.begin()), int(last - m_sections.begin())};
}

QList<CollectionViewLayoutAttributes> CollectionView::layoutAttributesForElementsInRect(const QRectF &rect)
{
    ensureLoaded();
    QList<CollectionViewLayoutAttributes> found;
    // QRectF::isValid needs a positive width and height, which is why indexPathForItemAtPoint
    // passes a tiny positive size.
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
        int low = 0, high = lineCount(section);
        // Binary search for the first line whose end passes start; every line before it lies
        // wholly before the rect.
        while (low < high) {
            const int middle = low + (high - low) / 2;
            if (lineAt(section, middle).end <= start)
                low = middle + 1;
            else
                high = middle;
        }
        for (int l = low; l < lineCount(section); ++l) {
            const Line line = lineAt(section, l);
            // Once a line starts at or after the rect's end, no later line can reach into it.
            if (line.start >= end)
                break;
            for (int i = line.firstItem; i < line.endItem; ++i) {
                const QRectF item = itemFrame(section, i);
                // Items in a reached line are still tested one by one, since some may lie outside
                // the rect across the scroll direction.
                if (item.intersects(rect))
                    found.append({IndexPath(s, i), item, QString()});
            }
        }
        if (section.footer.intersects(rect))
            found.append({IndexPath(s, 0), section.footer, elementKindSectionFooter});
    }
    return found;
}

int CollectionView::numberOfItemsInSection(int section)
{
    return itemsInSection(section);
}

// ---- Showing the visible part ----

void CollectionView::layoutVisibleContent()
{
    // Skipped while a reload is pending, because m_sections would not match the data source, and
    // skipped during layout to avoid re-entry.
    if (m_inLayout || m_needsReload)
        return;
    m_inLayout = true;
    QList<std::pair<IndexPath, QRect>> items;
    QHash<int, QRectF> headers, footers;
    for (const auto &element : layoutAttributesForElementsInRect(visibleContentRect())) {
        // Items carry no element kind; headers and footers are collected by section.
        if (element.representedElementKind.isEmpty())
            items.append({element.indexPath, pixelRect(element.frame)});
        else
            (element.representedElementKind == elementKindSectionHeader ? headers : footers)
                .insert(element.indexPath.section, element.frame);
    }
    showCells(items);
    keepSupplementsOf(headers, footers);
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        placeSupplement(true, it.key(), pixelRect(it.value()));
    for (auto it = footers.cbegin(); it != footers.cend(); ++it)
        placeSupplement(false, it.key(), pixelRect(it.value()));
    m_inLayout = false;
}

void CollectionView::boundsSizeChanged()
{
    // The frames depend on the width (vertical) or height (horizontal); the sizes asked of the
    // delegate do not, so they are kept.
    if (m_needsReload || m_inLayout || size() == m_laidOutFor)
        return;
    recomputeFrames();
}

// ---- Queries ----

CollectionViewCell *CollectionView::cellForItemAtIndexPath(const IndexPath &indexPath)
{
    ensureLoaded();
    // Only visible cells are held here, so an item out of view gives null.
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
    // Supplements are stored under row 0, so any row of the section finds them.
    if (kind == elementKindSectionHeader)
        return m_headerViews.value(IndexPath(indexPath.section, 0));
    if (kind == elementKindSectionFooter)
        return m_footerViews.value(IndexPath(indexPath.section, 0));
    return nullptr;
}

IndexPath CollectionView::indexPathForItemAtPoint(const QPointF &contentPoint)
{
    // The tiny rect lets the range search run; contains() then drops items that merely touch the
    // point.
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
    return {indexPath, itemFrame(m_sections[size_t(indexPath.section)], indexPath.row), QString()};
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
    // A section without that header or footer, or an unknown kind, gives empty attributes.
    if (frame.isEmpty())
        return {};
    return {IndexPath(indexPath.section, 0), frame, kind};
}

void CollectionView::scrollToItemAtIndexPath(const IndexPath &indexPath, ScrollPosition position, bool animated)
{
    // Fetched before the validity check so that ensureLoaded has run before the path is checked
    // against current data.
    const QRectF item = layoutAttributesForItemAtIndexPath(indexPath).frame;
    if (!isValidPath(indexPath))
        return;
    Qt::Alignment alignment;
    switch (position) {
    case ScrollPosition::Top:
        alignment = Qt::AlignTop;
        break;
    case ScrollPosition::CenteredVertically:
        alignment = Qt::AlignVCenter;
        break;
    case ScrollPosition::Bottom:
        alignment = Qt::AlignBottom;
        break;
    case ScrollPosition::Left:
        alignment = Qt::AlignLeft;
        break;
    case ScrollPosition::CenteredHorizontally:
        alignment = Qt::AlignHCenter;
        break;
    case ScrollPosition::Right:
        alignment = Qt::AlignRight;
        break;
    case ScrollPosition::None:
        // None scrolls only as far as needed to show the item, without aligning it.
        scrollRectToVisible(item, animated);
        return;
    }
    setContentOffset(offsetAligning(item, alignment), animated);
}

// ---- Selection ----

void CollectionView::tellDeselected(const IndexPath &indexPath)
{
    if (CollectionViewDelegate *d = delegate())
        d->didDeselectItemAtIndexPath(this, indexPath);
}

void CollectionView::tellSelected(const IndexPath &indexPath)
{
    if (CollectionViewDelegate *d = delegate())
        d->didSelectItemAtIndexPath(this, indexPath);
}

void CollectionView::selectItemAtIndexPath(const IndexPath &indexPath, bool animated, ScrollPosition position)
{
    // Scrolls only when selectPath reports a selection and a position was asked for.
    if (selectPath(indexPath) && position != ScrollPosition::None)
        scrollToItemAtIndexPath(indexPath, position, animated);
}

void CollectionView::deselectItemAtIndexPath(const IndexPath &indexPath, bool animated)
{
    Q_UNUSED(animated)
    deselectPath(indexPath);
}

QList<IndexPath> CollectionView::indexPathsForSelectedItems() const
{
    // At most one item is selected at a time.
    return m_selected.isValid() ? QList<IndexPath>{m_selected} : QList<IndexPath>{};
}

IndexPath CollectionView::selectablePathAt(const QPointF &contentPoint)
{
    // A point on spacing between items selects nothing, because it yields an invalid path.
    return indexPathForItemAtPoint(contentPoint);
}
