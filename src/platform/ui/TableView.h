#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/ListViewBase.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewHeaderFooterView.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class TableView;

class TableViewDataSource
{
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView *tableView) { Q_UNUSED(tableView) return 1; }
    virtual int numberOfRowsInSection(TableView *tableView, int section) = 0;
    // Usually dequeueReusableCellWithIdentifier, else a new cell made with that identifier.
    virtual TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) = 0;
};

// Heights and header views are asked once per reload for what is shown; every operation is
// optional. The defaults give the table's rowHeight and section header and footer heights.
class TableViewDelegate : public virtual ScrollViewDelegate
{
public:
    virtual qreal heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath);
    virtual qreal heightForHeaderInSection(TableView *tableView, int section);
    virtual qreal heightForFooterInSection(TableView *tableView, int section);
    // A view without a parent becomes the table's and is deleted when no longer shown (a
    // TableViewHeaderFooterView with an identifier goes to the reuse pool instead); a view that
    // has a parent is lent and given back to that parent.
    virtual QWidget *viewForHeaderInSection(TableView *tableView, int section)
    {
        Q_UNUSED(tableView) Q_UNUSED(section) return nullptr;
    }
    virtual QWidget *viewForFooterInSection(TableView *tableView, int section)
    {
        Q_UNUSED(tableView) Q_UNUSED(section) return nullptr;
    }
    virtual void willDisplayCell(TableView *tableView, TableViewCell *cell, const IndexPath &indexPath)
    {
        Q_UNUSED(tableView) Q_UNUSED(cell) Q_UNUSED(indexPath)
    }
    virtual void didEndDisplayingCell(TableView *tableView, TableViewCell *cell, const IndexPath &indexPath)
    {
        Q_UNUSED(tableView) Q_UNUSED(cell) Q_UNUSED(indexPath)
    }
    virtual void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
    {
        Q_UNUSED(tableView) Q_UNUSED(indexPath)
    }
    virtual void didDeselectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
    {
        Q_UNUSED(tableView) Q_UNUSED(indexPath)
    }
};

// A vertical list of sections of rows. Row frames are computed as numbers once per reload
// (heights asked once, kept as prefix sums); cell widgets exist only for the rows in view and
// go back to a pool by reuse identifier when they leave it. In the plain style a section's
// header stays at the top while its section scrolls under it.
class TableView : public ListViewBase<TableViewCell, QWidget, TableViewDataSource, TableViewDelegate>
{
    Q_OBJECT
public:
    enum class Style { Plain, Grouped };
    enum class ScrollPosition { None, Top, Middle, Bottom };
    enum class SeparatorStyle { None, SingleLine };
    enum class RowAnimation { None, Fade, Right, Left, Top, Bottom, Middle, Automatic };
    using CellFactory = std::function<TableViewCell *(const QString &reuseIdentifier)>;
    using HeaderFooterFactory = std::function<TableViewHeaderFooterView *(const QString &reuseIdentifier)>;

    explicit TableView(Style style = Style::Plain, QWidget *parent = nullptr);
    ~TableView() override;

    Style style() const { return m_style; }

    qreal rowHeight() const { return m_rowHeight; }
    void setRowHeight(qreal height);
    qreal sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(qreal height);
    qreal sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(qreal height);
    SeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(SeparatorStyle style);

    // Above the first section and below the last; as wide as the table, as high as the view is.
    // The table takes a view without a parent and deletes it when replaced; a view with a parent
    // is lent and given back. A change of the view's height moves the rows.
    QWidget *tableHeaderView() const { return m_tableHeaderView; }
    void setTableHeaderView(QWidget *view);
    QWidget *tableFooterView() const { return m_tableFooterView; }
    void setTableFooterView(QWidget *view);

    // Factories make cells when the pool has none; without one, dequeue returns nullptr.
    void registerClass(const QString &reuseIdentifier, CellFactory factory);
    template <typename Cell>
    void registerClass(const QString &reuseIdentifier)
    {
        registerClass(reuseIdentifier, [](const QString &id) { return new Cell(TableViewCell::Style::Default, id); });
    }
    void registerHeaderFooterClass(const QString &reuseIdentifier, HeaderFooterFactory factory);
    TableViewCell *dequeueReusableCellWithIdentifier(const QString &reuseIdentifier);
    // As above, but always a cell when a factory is registered.
    TableViewCell *dequeueReusableCellWithIdentifier(const QString &reuseIdentifier, const IndexPath &indexPath);
    TableViewHeaderFooterView *dequeueReusableHeaderFooterViewWithIdentifier(const QString &reuseIdentifier);

    void reloadData() override;
    void reloadRowsAtIndexPaths(const QList<IndexPath> &indexPaths, RowAnimation animation = RowAnimation::None);
    void reloadSections(const QList<int> &sections, RowAnimation animation = RowAnimation::None);

    int numberOfRowsInSection(int section);

    // Visible rows only; null or invalid for anything else.
    TableViewCell *cellForRowAtIndexPath(const IndexPath &indexPath);
    IndexPath indexPathForCell(const TableViewCell *cell) const;
    QList<TableViewCell *> visibleCells();
    QList<IndexPath> indexPathsForVisibleRows();
    QWidget *headerViewForSection(int section) const;
    QWidget *footerViewForSection(int section) const;

    // Geometry from the computed frames, for any row.
    IndexPath indexPathForRowAtPoint(const QPointF &contentPoint);
    QList<IndexPath> indexPathsForRowsInRect(const QRectF &contentRect);
    QRectF rectForRowAtIndexPath(const IndexPath &indexPath);
    QRectF rectForHeaderInSection(int section);
    QRectF rectForFooterInSection(int section);

    void scrollToRowAtIndexPath(const IndexPath &indexPath, ScrollPosition position, bool animated);

    void selectRowAtIndexPath(const IndexPath &indexPath, bool animated, ScrollPosition position = ScrollPosition::None);
    void deselectRowAtIndexPath(const IndexPath &indexPath, bool animated);
    IndexPath indexPathForSelectedRow() const { return m_selected; }

protected:
    void layoutVisibleContent() override;
    void boundsSizeChanged() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    int sectionCount() const override { return int(m_sections.size()); }
    int itemCount(int section) const override { return int(m_sections[size_t(section)].rowHeights.size()); }
    void recomputeFrames() override;
    void followOutsideChanges() override;
    TableViewCell *cellFromDataSource(const IndexPath &indexPath) override;
    void styleCell(TableViewCell *cell) override;
    void cellWillDisplay(TableViewCell *cell, const IndexPath &indexPath) override;
    void cellDidEndDisplaying(TableViewCell *cell, const IndexPath &indexPath) override;
    QWidget *supplementFromSource(bool header, int section) override;
    void adoptSupplement(QWidget *view) override;
    void releaseSupplement(QWidget *view) override;
    void tellDeselected(const IndexPath &indexPath) override;
    void tellSelected(const IndexPath &indexPath) override;
    IndexPath selectablePathAt(const QPointF &contentPoint) override;

private:
    struct Section
    {
        qreal top = 0;
        qreal headerHeight = 0;
        qreal footerHeight = 0;
        std::vector<qreal> rowHeights;
        std::vector<qreal> rowTops; // rowHeights.size() + 1 entries; the last is the rows' end
        qreal bottom() const { return rowTops.back() + footerHeight; }
    };

    void loadHeights(int section);
    void applyContentSize();
    bool canReloadPart() const { return !m_needsReload && !m_inLayout; }
    std::pair<int, int> sectionsIn(qreal top, qreal bottom) const;
    std::pair<int, int> rowsIn(const Section &section, qreal top, qreal bottom) const;
    QRect rowPixelRect(qreal top, qreal height) const;
    QRectF headerDisplayRect(int section) const;
    void placeTableHeaderFooter();
    void followEdgeViewHeights();
    void replaceEdgeView(QPointer<QWidget> &slot, QWidget *view);

    Style m_style;

    qreal m_rowHeight = 44;
    qreal m_sectionHeaderHeight = 0;
    qreal m_sectionFooterHeight = 0;
    SeparatorStyle m_separatorStyle = SeparatorStyle::SingleLine;

    QPointer<QWidget> m_tableHeaderView;
    QPointer<QWidget> m_tableFooterView;
    qreal m_tableHeaderHeight = 0;
    qreal m_tableFooterHeight = 0;

    std::vector<Section> m_sections;
    qreal m_contentHeight = 0;

    // Views lent by their owners, with the parent to give them back to.
    QHash<QWidget *, QPointer<QWidget>> m_lentViews;
    ReusePool<TableViewHeaderFooterView> m_headerFooterPool;
};
