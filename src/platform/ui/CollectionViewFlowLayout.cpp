/*
 * Stores the flow layout's settings and reports every change to the collection it belongs to. Each
 * setter passes its value through the saneSize, saneLength or saneInsets helper, stores it, and
 * calls invalidateLayout(). That call schedules a reload only when m_view is set.
 */
#include "platform/ui/CollectionViewFlowLayout.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/SaneGeometry.h"

// m_view keeps its null default because the assignment below skips it, so a copy belongs to no
// collection.
CollectionViewFlowLayout::CollectionViewFlowLayout(const CollectionViewFlowLayout &other)
{
    *this = other;
}

CollectionViewFlowLayout &CollectionViewFlowLayout::operator=(const CollectionViewFlowLayout &other)
{
    // The settings are copied; the collection they belong to is not.
    m_scrollDirection = other.m_scrollDirection;
    m_itemSize = other.m_itemSize;
    m_lineSpacing = other.m_lineSpacing;
    m_interitemSpacing = other.m_interitemSpacing;
    m_sectionInset = other.m_sectionInset;
    m_headerSize = other.m_headerSize;
    m_footerSize = other.m_footerSize;
    // When the target is attached to a collection, this schedules that collection's reload with
    // the copied settings.
    invalidateLayout();
    return *this;
}

void CollectionViewFlowLayout::setScrollDirection(ScrollDirection direction)
{
    m_scrollDirection = direction;
    invalidateLayout();
}

void CollectionViewFlowLayout::setItemSize(const QSizeF &size)
{
    m_itemSize = saneSize(size);
    invalidateLayout();
}

void CollectionViewFlowLayout::setMinimumLineSpacing(qreal spacing)
{
    m_lineSpacing = saneLength(spacing);
    invalidateLayout();
}

void CollectionViewFlowLayout::setMinimumInteritemSpacing(qreal spacing)
{
    m_interitemSpacing = saneLength(spacing);
    invalidateLayout();
}

void CollectionViewFlowLayout::setSectionInset(const EdgeInsets &inset)
{
    m_sectionInset = saneInsets(inset);
    invalidateLayout();
}

void CollectionViewFlowLayout::setHeaderReferenceSize(const QSizeF &size)
{
    m_headerSize = saneSize(size);
    invalidateLayout();
}

void CollectionViewFlowLayout::setFooterReferenceSize(const QSizeF &size)
{
    m_footerSize = saneSize(size);
    invalidateLayout();
}

void CollectionViewFlowLayout::invalidateLayout()
{
    // A layout with no collection only keeps the new value.
    if (m_view)
        m_view->scheduleReload();
}
