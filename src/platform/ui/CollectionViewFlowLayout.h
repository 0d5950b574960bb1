#pragma once

#include "platform/ui/EdgeInsets.h"

#include <QSizeF>

class CollectionView;

// The settings of a flow layout: items go along a line and wrap to the next one. Vertical
// scrolling fills rows left to right; horizontal scrolling fills columns top to bottom.
// Changing a setting lays the collection out again.
class CollectionViewFlowLayout
{
public:
    enum class ScrollDirection { Vertical, Horizontal };

    CollectionViewFlowLayout() = default;
    CollectionViewFlowLayout(const CollectionViewFlowLayout &other);
    CollectionViewFlowLayout &operator=(const CollectionViewFlowLayout &other);

    ScrollDirection scrollDirection() const { return m_scrollDirection; }
    void setScrollDirection(ScrollDirection direction);
    QSizeF itemSize() const { return m_itemSize; }
    void setItemSize(const QSizeF &size);
    // Between lines (rows when vertical) and between items of one line.
    qreal minimumLineSpacing() const { return m_lineSpacing; }
    void setMinimumLineSpacing(qreal spacing);
    qreal minimumInteritemSpacing() const { return m_interitemSpacing; }
    void setMinimumInteritemSpacing(qreal spacing);
    EdgeInsets sectionInset() const { return m_sectionInset; }
    void setSectionInset(const EdgeInsets &inset);
    // Only the height counts when vertical, only the width when horizontal.
    QSizeF headerReferenceSize() const { return m_headerSize; }
    void setHeaderReferenceSize(const QSizeF &size);
    QSizeF footerReferenceSize() const { return m_footerSize; }
    void setFooterReferenceSize(const QSizeF &size);

    void invalidateLayout();
    CollectionView *collectionView() const { return m_view; }

private:
    friend class CollectionView;
    ScrollDirection m_scrollDirection = ScrollDirection::Vertical;
    QSizeF m_itemSize = QSizeF(50, 50);
    qreal m_lineSpacing = 10;
    qreal m_interitemSpacing = 10;
    EdgeInsets m_sectionInset;
    QSizeF m_headerSize;
    QSizeF m_footerSize;
    CollectionView *m_view = nullptr;
};
