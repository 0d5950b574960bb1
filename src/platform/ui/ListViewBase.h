#pragma once

#include "platform/foundation/DelegateRef.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/IndexPathViewMap.h"
#include "platform/ui/ReusePool.h"
#include "platform/ui/ScrollView.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QSet>

#include <utility>

// What a table and a collection do alike: a reload deferred to the next turn of the event loop,
// cells only for what is in view (back to a pool when they leave it), headers and footers by
// section, one selected index path, and scrolling a frame to an edge of the view. The list
// itself computes the frames and speaks to its data source and delegate through the hooks.
template <typename Cell, typename Supplement, typename DataSource, typename Delegate>
class ListViewBase : public ScrollView
{
public:
    DataSource *dataSource() const { return m_dataSource.get(); }
    void setDataSource(DataSource *dataSource)
    {
        m_dataSource = DelegateRef<DataSource>(dataSource);
        scheduleReload();
    }
    Delegate *delegate() const { return m_delegate.get(); }
    void setDelegate(Delegate *delegate)
    {
        m_delegate = DelegateRef<Delegate>(delegate);
        setScrollDelegate(delegate);
        scheduleReload();
    }

    void setAllowsSelection(bool allows)
    {
        m_allowsSelection = allows;
        if (!allows)
            setSelectedPath(IndexPath(), false);
    }

    virtual void reloadData() = 0;

    int numberOfSections()
    {
        ensureLoaded();
        return sectionCount();
    }

protected:
    explicit ListViewBase(QWidget *parent) : ScrollView(parent) {}

    // ---- What each list knows of its own frames and its data source and delegate.

    virtual int sectionCount() const = 0;
    virtual int itemCount(int section) const = 0;
    // Lays the frames out again from what the last reload asked.
    virtual void recomputeFrames() = 0;
    // Called when loaded: brings the frames up to date with what changed outside a reload.
    virtual void followOutsideChanges() = 0;
    virtual Cell *cellFromDataSource(const IndexPath &indexPath) = 0;
    // Set on a cell each time it is placed, new or kept.
    virtual void styleCell(Cell *cell) { Q_UNUSED(cell) }
    virtual void cellWillDisplay(Cell *cell, const IndexPath &indexPath) = 0;
    virtual void cellDidEndDisplaying(Cell *cell, const IndexPath &indexPath) = 0;
    virtual Supplement *supplementFromSource(bool header, int section) = 0;
    // Makes a supplement handed over by the source a child of the content.
    virtual void adoptSupplement(Supplement *view) = 0;
    // Pools, lends back or deletes a supplement that is no longer shown.
    virtual void releaseSupplement(Supplement *view) = 0;
    virtual void tellDeselected(const IndexPath &indexPath) = 0;
    virtual void tellSelected(const IndexPath &indexPath) = 0;
    // The item a tap at this point selects, if any.
    virtual IndexPath selectablePathAt(const QPointF &contentPoint) = 0;

    // ---- Deferred reload

    // Setting a data source, a delegate and a layout in a row costs one reload, after them.
    void scheduleReload()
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

    // Queries call this first, so they never answer from frames of an earlier reload.
    void ensureLoaded()
    {
        if (m_needsReload && !m_inLayout)
            reloadData();
        else if (!m_needsReload)
            followOutsideChanges();
    }

    bool isValidPath(const IndexPath &indexPath) const
    {
        return indexPath.section >= 0 && indexPath.section < sectionCount() && indexPath.row >= 0
            && indexPath.row < itemCount(indexPath.section);
    }

    int itemsInSection(int section)
    {
        ensureLoaded();
        return section >= 0 && section < sectionCount() ? itemCount(section) : 0;
    }

    void showEvent(QShowEvent *event) override
    {
        ScrollView::showEvent(event);
        ensureLoaded();
    }

    // ---- Cells

    void recycleCell(const IndexPath &indexPath, Cell *cell)
    {
        if (!cell)
            return;
        cellDidEndDisplaying(cell, indexPath);
        m_cellPool.recycle(cell->reuseIdentifier(), cell);
    }

    template <typename Leaves>
    void recycleCellsWhere(Leaves leaves)
    {
        m_visibleCells.removeIf(leaves, [this](const IndexPath &path, Cell *cell) { recycleCell(path, cell); });
    }

    // Shows a cell at each wanted frame. Cells that left go to the pool first, so the data
    // source gets them back at once.
    void showCells(const QList<std::pair<IndexPath, QRect>> &wanted)
    {
        QSet<IndexPath> wantedPaths;
        for (const auto &entry : wanted)
            wantedPaths.insert(entry.first);
        recycleCellsWhere([&](const IndexPath &path) { return !wantedPaths.contains(path); });

        for (const auto &[path, frame] : wanted) {
            Cell *cell = m_visibleCells.value(path);
            if (cell) {
                cell->setGeometry(frame);
                styleCell(cell);
                continue;
            }
            cell = cellFromDataSource(path);
            if (!cell)
                cell = new Cell; // a data source that gave nothing still gets its place filled
            if (cell->parentWidget() != contentView())
                cell->setParent(contentView());
            m_visibleCells.insert(path, cell);
            cell->setGeometry(frame);
            cell->setSelected(path == m_selected);
            styleCell(cell);
            cellWillDisplay(cell, path);
            cell->show();
        }
    }

    // Reloads what is known of single items: `refresh` asks again about one, its cell is
    // asked for again. Outside a settled list the whole list reloads instead.
    template <typename Refresh>
    void reloadItems(const QList<IndexPath> &indexPaths, bool canReloadPart, Refresh refresh)
    {
        if (!canReloadPart) {
            reloadData();
            return;
        }
        bool any = false;
        for (const IndexPath &path : indexPaths) {
            if (!isValidPath(path))
                continue;
            any = true;
            refresh(path);
            if (Cell *cell = m_visibleCells.take(path))
                recycleCell(path, cell);
        }
        if (any)
            relayout();
    }

    // As reloadItems, for whole sections with their headers and footers.
    template <typename Refresh>
    void reloadWholeSections(const QList<int> &sections, bool canReloadPart, Refresh refresh)
    {
        if (!canReloadPart) {
            reloadData();
            return;
        }
        bool any = false;
        for (int s : sections) {
            if (s < 0 || s >= sectionCount())
                continue;
            any = true;
            refresh(s);
            const auto inSection = [s](const IndexPath &path) { return path.section == s; };
            recycleCellsWhere(inSection);
            releaseSupplementsWhere(inSection);
        }
        if (any)
            relayout();
    }

    void relayout()
    {
        recomputeFrames();
        layoutVisibleContent();
    }

    // ---- Headers and footers, by (section, 0)

    template <typename Leaves>
    void releaseSupplementsWhere(Leaves leaves)
    {
        for (auto *shown : {&m_headerViews, &m_footerViews})
            shown->removeIf(leaves, [this](const IndexPath &, Supplement *view) { releaseSupplement(view); });
    }

    // Takes the shown headers and footers off the list, without releasing them.
    QList<QPointer<Supplement>> takeSupplements()
    {
        QList<QPointer<Supplement>> taken;
        for (auto *shown : {&m_headerViews, &m_footerViews})
            shown->clear([&](const IndexPath &, Supplement *view) { taken.append(view); });
        return taken;
    }

    // Keeps the headers and footers of these sections (and releases the others).
    void keepSupplementsOf(const QHash<int, QRectF> &headers, const QHash<int, QRectF> &footers)
    {
        m_headerViews.removeIf([&](const IndexPath &path) { return !headers.contains(path.section); },
                               [this](const IndexPath &, Supplement *view) { releaseSupplement(view); });
        m_footerViews.removeIf([&](const IndexPath &path) { return !footers.contains(path.section); },
                               [this](const IndexPath &, Supplement *view) { releaseSupplement(view); });
    }

    // The shown view of a header or footer at the frame, asked of the source when not shown;
    // null when the source has none (the space stays empty).
    Supplement *placeSupplement(bool header, int section, const QRect &frame)
    {
        IndexPathViewMap<Supplement> &shown = header ? m_headerViews : m_footerViews;
        Supplement *view = shown.value(IndexPath(section, 0));
        if (!view) {
            view = supplementFromSource(header, section);
            if (!view)
                return nullptr;
            adoptSupplement(view);
            shown.insert(IndexPath(section, 0), view);
            view->show();
        }
        view->setGeometry(frame);
        return view;
    }

    // ---- Selection

    void setSelectedPath(const IndexPath &indexPath, bool tellDelegate)
    {
        const IndexPath previous = m_selected;
        if (previous == indexPath && !tellDelegate)
            return;
        m_selected = indexPath;
        if (previous != indexPath) {
            if (Cell *cell = m_visibleCells.value(previous))
                cell->setSelected(false);
        }
        if (Cell *cell = m_visibleCells.value(indexPath))
            cell->setSelected(true);
        if (!tellDelegate)
            return;
        QPointer<QObject> alive(this); // a delegate may close the screen that holds the list
        if (previous.isValid() && previous != indexPath)
            tellDeselected(previous);
        if (alive && indexPath.isValid())
            tellSelected(indexPath);
    }

    // Selects by code: the delegate is not told. False for a path the list does not have.
    bool selectPath(const IndexPath &indexPath)
    {
        ensureLoaded();
        if (!isValidPath(indexPath))
            return false;
        setSelectedPath(indexPath, false);
        return true;
    }

    void deselectPath(const IndexPath &indexPath)
    {
        if (indexPath.isValid() && indexPath == m_selected)
            setSelectedPath(IndexPath(), false);
    }

    void tapAt(const QPointF &contentPoint) override
    {
        if (!m_allowsSelection)
            return;
        const IndexPath path = selectablePathAt(contentPoint);
        if (path.isValid())
            setSelectedPath(path, true);
    }

    // ---- Scrolling to an item

    // The offset that puts `frame` at the named edges or centres of the area inside the insets;
    // an axis the alignment does not name keeps its offset.
    QPointF offsetAligning(const QRectF &frame, Qt::Alignment alignment) const
    {
        const EdgeInsets inset = contentInset();
        const qreal visibleWidth = width() - inset.left - inset.right;
        const qreal visibleHeight = height() - inset.top - inset.bottom;
        QPointF target = contentOffset();
        if (alignment & Qt::AlignTop)
            target.setY(frame.top() - inset.top);
        else if (alignment & Qt::AlignVCenter)
            target.setY(frame.center().y() - inset.top - visibleHeight / 2);
        else if (alignment & Qt::AlignBottom)
            target.setY(frame.bottom() - inset.top - visibleHeight);
        if (alignment & Qt::AlignLeft)
            target.setX(frame.left() - inset.left);
        else if (alignment & Qt::AlignHCenter)
            target.setX(frame.center().x() - inset.left - visibleWidth / 2);
        else if (alignment & Qt::AlignRight)
            target.setX(frame.right() - inset.left - visibleWidth);
        return target;
    }

    DelegateRef<DataSource> m_dataSource;
    DelegateRef<Delegate> m_delegate;
    bool m_allowsSelection = true;
    bool m_needsReload = true;
    bool m_reloadScheduled = false;
    bool m_inLayout = false; // asking the data source or placing views: no reload from inside
    IndexPath m_selected;

    IndexPathViewMap<Cell> m_visibleCells;
    IndexPathViewMap<Supplement> m_headerViews;
    IndexPathViewMap<Supplement> m_footerViews;
    ReusePool<Cell> m_cellPool;
};
