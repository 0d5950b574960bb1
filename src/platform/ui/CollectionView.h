#pragma once

#include "platform/ui/CollectionReusableView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/CollectionViewLayoutAttributes.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ListViewBase.h"
#include "platform/ui/ScrollView.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class CollectionView;

class CollectionViewDataSource
{
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSections(CollectionView *collectionView) { Q_UNUSED(collectionView) return 1; }
    virtual int numberOfItemsInSection(CollectionView *collectionView, int section) = 0;
    // Usually dequeueReusableCellWithReuseIdentifier with a registered identifier.
    virtual CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) = 0;
    // kind is CollectionView::elementKindSectionHeader or elementKindSectionFooter.
    virtual CollectionReusableView *viewForSupplementaryElementOfKind(CollectionView *collectionView,
                                                                      const QString &kind, const IndexPath &indexPath)
    {
        Q_UNUSED(collectionView) Q_UNUSED(kind) Q_UNUSED(indexPath) return nullptr;
    }
};

class CollectionViewDelegate : public virtual ScrollViewDelegate
{
public:
    virtual void didSelectItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath)
    {
        Q_UNUSED(collectionView) Q_UNUSED(indexPath)
    }
    virtual void didDeselectItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath)
    {
        Q_UNUSED(collectionView) Q_UNUSED(indexPath)
    }
    virtual void willDisplayCell(CollectionView *collectionView, CollectionViewCell *cell, const IndexPath &indexPath)
    {
        Q_UNUSED(collectionView) Q_UNUSED(cell) Q_UNUSED(indexPath)
    }
    virtual void didEndDisplayingCell(CollectionView *collectionView, CollectionViewCell *cell, const IndexPath &indexPath)
    {
        Q_UNUSED(collectionView) Q_UNUSED(cell) Q_UNUSED(indexPath)
    }
};

// A delegate that also sizes the layout per item and per section. Each answer is asked once
// per reload; the defaults give the layout's own settings.
class CollectionViewDelegateFlowLayout : public CollectionViewDelegate
{
public:
    virtual QSizeF sizeForItemAtIndexPath(CollectionView *collectionView, CollectionViewFlowLayout *layout,
                                          const IndexPath &indexPath);
    virtual EdgeInsets insetForSectionAtIndex(CollectionView *collectionView, CollectionViewFlowLayout *layout,
                                              int section);
    virtual qreal minimumLineSpacingForSectionAtIndex(CollectionView *collectionView,
                                                      CollectionViewFlowLayout *layout, int section);
    virtual qreal minimumInteritemSpacingForSectionAtIndex(CollectionView *collectionView,
                                                           CollectionViewFlowLayout *layout, int section);
    virtual QSizeF referenceSizeForHeaderInSection(CollectionView *collectionView, CollectionViewFlowLayout *layout,
                                                   int section);
    virtual QSizeF referenceSizeForFooterInSection(CollectionView *collectionView, CollectionViewFlowLayout *layout,
                                                   int section);
};

// A grid of items in sections, laid out by a flow layout. All frames are computed as numbers
// once per reload; cell widgets exist only for the items in view and go back to a pool by
// reuse identifier when they leave it.
class CollectionView
    : public ListViewBase<CollectionViewCell, CollectionReusableView, CollectionViewDataSource, CollectionViewDelegate>
{
    Q_OBJECT
public:
    enum class ScrollPosition { None, Top, CenteredVertically, Bottom, Left, CenteredHorizontally, Right };
    using CellFactory = std::function<CollectionViewCell *()>;
    using SupplementaryFactory = std::function<CollectionReusableView *()>;

    static const QString elementKindSectionHeader;
    static const QString elementKindSectionFooter;

    explicit CollectionView(QWidget *parent = nullptr);
    explicit CollectionView(const CollectionViewFlowLayout &layout, QWidget *parent = nullptr);
    ~CollectionView() override;

    // The layout belongs to the collection; changing its settings lays the items out again.
    CollectionViewFlowLayout *collectionViewLayout() { return &m_layout; }
    void setCollectionViewLayout(const CollectionViewFlowLayout &layout);

    void registerClass(const QString &reuseIdentifier, CellFactory factory);
    template <typename Cell>
    void registerClass(const QString &reuseIdentifier)
    {
        registerClass(reuseIdentifier, [] { return new Cell; });
    }
    void registerClassForSupplementaryViewOfKind(const QString &kind, const QString &reuseIdentifier,
                                                 SupplementaryFactory factory);
    template <typename View>
    void registerClassForSupplementaryViewOfKind(const QString &kind, const QString &reuseIdentifier)
    {
        registerClassForSupplementaryViewOfKind(kind, reuseIdentifier, [] { return new View; });
    }
    // From the pool, else made by the registered factory; null (and a warning) when none is registered.
    CollectionViewCell *dequeueReusableCellWithReuseIdentifier(const QString &reuseIdentifier, const IndexPath &indexPath);
    CollectionReusableView *dequeueReusableSupplementaryViewOfKind(const QString &kind, const QString &reuseIdentifier,
                                                                   const IndexPath &indexPath);

    void reloadData() override;

    int numberOfItemsInSection(int section);

    // Visible items only; null or invalid otherwise.
    CollectionViewCell *cellForItemAtIndexPath(const IndexPath &indexPath);
    IndexPath indexPathForCell(const CollectionViewCell *cell) const;
    QList<CollectionViewCell *> visibleCells();
    QList<IndexPath> indexPathsForVisibleItems();
    CollectionReusableView *supplementaryViewForElementKind(const QString &kind, const IndexPath &indexPath) const;

    // Geometry from the computed frames, for any item.
    IndexPath indexPathForItemAtPoint(const QPointF &contentPoint);
    CollectionViewLayoutAttributes layoutAttributesForItemAtIndexPath(const IndexPath &indexPath);
    CollectionViewLayoutAttributes layoutAttributesForSupplementaryElementOfKind(const QString &kind,
                                                                                 const IndexPath &indexPath);
    QList<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const QRectF &contentRect);

    void scrollToItemAtIndexPath(const IndexPath &indexPath, ScrollPosition position, bool animated);

    void selectItemAtIndexPath(const IndexPath &indexPath, bool animated, ScrollPosition position = ScrollPosition::None);
    void deselectItemAtIndexPath(const IndexPath &indexPath, bool animated);
    QList<IndexPath> indexPathsForSelectedItems() const;

protected:
    void layoutVisibleContent() override;
    void boundsSizeChanged() override;

    int sectionCount() const override { return int(m_sections.size()); }
    int itemCount(int section) const override { return m_sections[size_t(section)].count; }
    void recomputeFrames() override;
    void followOutsideChanges() override;
    CollectionViewCell *cellFromDataSource(const IndexPath &indexPath) override;
    void cellWillDisplay(CollectionViewCell *cell, const IndexPath &indexPath) override;
    void cellDidEndDisplaying(CollectionViewCell *cell, const IndexPath &indexPath) override;
    CollectionReusableView *supplementFromSource(bool header, int section) override;
    void adoptSupplement(CollectionReusableView *view) override;
    void releaseSupplement(CollectionReusableView *view) override;
    void tellDeselected(const IndexPath &indexPath) override;
    void tellSelected(const IndexPath &indexPath) override;
    IndexPath selectablePathAt(const QPointF &contentPoint) override;

private:
    friend class CollectionViewFlowLayout;
    struct Line
    {
        qreal start = 0; // along the scroll direction
        qreal end = 0;
        int firstItem = 0;
        int endItem = 0;
    };
    struct Section
    {
        // What the delegate said, kept for the whole reload.
        EdgeInsets inset;
        qreal lineSpacing = 0;
        qreal interitemSpacing = 0;
        QSizeF headerSize;
        QSizeF footerSize;
        int count = 0;
        // Every item has the layout's item size (no delegate was asked): the lines repeat one
        // pattern and are worked out when asked for, so a long list costs no more than a short
        // one. Otherwise each item's size, and each item's frame and each line once placed.
        bool uniform = false;
        QSizeF uniformSize;
        std::vector<QSizeF> itemSizes;
        // Where that puts things for the current view size.
        qreal start = 0;
        qreal end = 0;
        QRectF header;
        QRectF footer;
        std::vector<QRectF> items;
        std::vector<Line> lines;
        // The uniform lines: how many items each holds, where the first starts, the distance from
        // one line to the next, where a line's first item starts across, and the gap between the
        // items of a full line (the last line keeps the minimum).
        int perLine = 1;
        int lineCount = 0;
        qreal firstLine = 0;
        qreal thickness = 0;
        qreal pitch = 0;
        qreal crossStart = 0;
        qreal fullGap = 0;
    };

    void loadMetrics(int section);
    void placeSection(Section &section, qreal &position) const;
    // Places a uniform section's items from `position`, as the general placing would.
    void placeUniformItems(Section &section, qreal &position, qreal crossStart, qreal available) const;
    int lineCount(const Section &section) const;
    Line lineAt(const Section &section, int line) const;
    QRectF itemFrame(const Section &section, int item) const;
    QRectF orientedFrame(qreal main, qreal cross, qreal mainLength, qreal crossLength) const;
    bool vertical() const;
    std::pair<int, int> sectionsIn(const QRectF &rect) const;

    CollectionViewFlowLayout m_layout;
    std::vector<Section> m_sections;
    QSizeF m_laidOutFor; // the view size the frames were computed for
    ReusePool<CollectionReusableView> m_supplementaryPool; // by kind + '/' + identifier
};
