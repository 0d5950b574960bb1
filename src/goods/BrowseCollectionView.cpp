/*
 * Drives the horizontal photo pager. The strip is its own data source and delegate: it gives each
 * page the photo path at its index, sizes every page to the strip and puts a page back to 1x once
 * it scrolls off. Paging is on, so a swipe comes to rest on a whole page, and the page derived
 * from the offset is then reported. Taps that reach the strip are mapped into the page under them
 * and handed to that page's scroll view, which tells single taps from double ones.
 */
#include "goods/BrowseCollectionView.h"

#include "goods/BrowseCollectionCell.h"
#include "goods/BrowseScrollView.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

#include <cmath>

BrowseCollectionView::BrowseCollectionView(const QRect &frame, QWidget *parent) : CollectionView(parent)
{
    setGeometry(frame);
    CollectionViewFlowLayout layout;
    layout.setScrollDirection(CollectionViewFlowLayout::ScrollDirection::Horizontal);
    layout.setItemSize(QSizeF(Screen::width(), Screen::height()));
    layout.setMinimumLineSpacing(0);
    layout.setMinimumInteritemSpacing(0);
    setCollectionViewLayout(layout);
    setPagingEnabled(true);
    setBackgroundColor(Qt::transparent);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    registerClass<BrowseCollectionCell>(BrowseCollectionCell::identifier());
    setDataSource(this);
    setDelegate(this);
}

void BrowseCollectionView::setImages(const QStringList &images)
{
    m_images = images;
    reloadData();
}

int BrowseCollectionView::currentPage() const
{
    // With a width of 375 and an offset of 750, the page is 2. A width of zero or less, before
    // layout, gives page 0 instead of a division by zero.
    const qreal page = width();
    if (page <= 0)
        return 0;
    // Resting offsets are whole pages; the hair added keeps 1.9999 pages from reading as page 1.
    return qMax(0, int(std::floor(contentOffset().x() / page + 0.001)));
}

BrowseCollectionCell *BrowseCollectionView::pageAt(int index)
{
    return qobject_cast<BrowseCollectionCell *>(CollectionView::cellForItemAtIndexPath(IndexPath(0, index)));
}

int BrowseCollectionView::numberOfItemsInSection(CollectionView *, int)
{
    return int(m_images.size());
}

CollectionViewCell *BrowseCollectionView::cellForItemAtIndexPath(CollectionView *collectionView,
                                                                 const IndexPath &indexPath)
{
    auto *page = qobject_cast<BrowseCollectionCell *>(
        collectionView->dequeueReusableCellWithReuseIdentifier(BrowseCollectionCell::identifier(), indexPath));
    if (!page)
        return nullptr;
    page->setBackgroundColor(Qt::transparent);
    // value() gives an empty path for an index past the list, and the scroll view shows an empty
    // path as the placeholder.
    page->setImageUrl(m_images.value(indexPath.item()));
    return page;
}

QSizeF BrowseCollectionView::sizeForItemAtIndexPath(CollectionView *, CollectionViewFlowLayout *, const IndexPath &)
{
    // A page is as large as the strip, so paging by the strip's width lands on whole photos.
    return saneSize(QSizeF(size()));
}

void BrowseCollectionView::didEndDisplayingCell(CollectionView *, CollectionViewCell *cell, const IndexPath &)
{
    // Only browser pages are reset; any other cell type is ignored.
    if (auto *page = qobject_cast<BrowseCollectionCell *>(cell))
        page->scrollView()->setZoomScale(1.0, false);
}

void BrowseCollectionView::scrollViewDidEndDecelerating(ScrollView *)
{
    emit pageChanged(currentPage());
}

void BrowseCollectionView::tapAt(const QPointF &contentPoint)
{
    const IndexPath path = indexPathForItemAtPoint(contentPoint);
    BrowseCollectionCell *page = path.isValid() ? pageAt(path.item()) : nullptr;
    if (!page)
        return;
    // The tap arrives in the strip's content coordinates. Mapping it into the page's scroll view
    // gives the point in that view's own coordinates that tapped() expects.
    const QPointF inPage = page->scrollView()->mapFrom(contentView(), contentPoint);
    page->scrollView()->tapped(inPage);
}
