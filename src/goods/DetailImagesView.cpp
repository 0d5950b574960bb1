/*
 * A header photo carousel. A placeholder picture shows while there are no photos. Over it is a
 * horizontally paging collection view, for which this object is both data source and delegate,
 * with one tile per photo path. A page control is pinned to the bottom 20 points. setImages swaps
 * in the list and returns to the first page. Each tile's ImageView is found by its object name. A
 * tap reports the photo's index to the delegate, and the page control catches up when scrolling
 * comes to rest.
 */
#include "goods/DetailImagesView.h"

#include "core/NetWorking.h"
#include "core/Palette.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

#include <cmath>

namespace {
const QString tileIdentifier = QStringLiteral("DetailImagesTile");
// Object name linking the image created in the tile factory to the lookup in tileImageView; the
// two must match.
const QString tileImageName = QStringLiteral("tileImage");

} // namespace

DetailImagesView::DetailImagesView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
    Background::fill(this, Palette::background);
    initUI();
}

void DetailImagesView::initUI()
{
    m_emptyImageView = new ImageView(this);
    m_emptyImageView->setGeometry(rect());
    m_emptyImageView->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_emptyImageView->setImageNamed(QLatin1String(placeholderName));

    CollectionViewFlowLayout layout;
    layout.setScrollDirection(CollectionViewFlowLayout::ScrollDirection::Horizontal);
    // Item size equal to the view, zero spacing and paging together make each page exactly one
    // photo.
    layout.setItemSize(size());
    layout.setMinimumLineSpacing(0);
    layout.setMinimumInteritemSpacing(0);
    m_imagesCollectionView = new CollectionView(layout, this);
    m_imagesCollectionView->setGeometry(rect());
    m_imagesCollectionView->setPagingEnabled(true);
    m_imagesCollectionView->setShowsHorizontalScrollIndicator(false);
    m_imagesCollectionView->setShowsVerticalScrollIndicator(false);
    m_imagesCollectionView->setBackgroundColor(Palette::background);
    m_imagesCollectionView->registerClass(tileIdentifier, [] {
        // The factory leaves the image without a size; cellForItemAtIndexPath sizes it each time a
        // tile is used.
        auto *tile = new CollectionViewCell;
        auto *image = new ImageView(tile->contentView());
        image->setObjectName(tileImageName);
        image->setImageNamed(QLatin1String(placeholderName));
        return tile;
    });
    m_imagesCollectionView->setDataSource(this);
    m_imagesCollectionView->setDelegate(this);
    m_imagesCollectionView->hide(); // until there are photos: the placeholder shows

    m_pageCtrl = new PageControl(this);
    // bottom() + 1 is the view's height, so for a 375-high frame the control sits at y 355.
    m_pageCtrl->setGeometry(0, m_imagesCollectionView->geometry().bottom() + 1 - 20, Screen::width(), 20);
    m_pageCtrl->setCurrentPageIndicatorTintColor(Palette::accent);
    m_pageCtrl->setCurrentPage(0);
}

void DetailImagesView::setImages(const QStringList &images)
{
    // An unchanged list is neither reloaded nor scrolled back.
    if (images == m_images)
        return;
    m_images = images;
    // Scrolling back before the reload makes a new list start at its first photo.
    m_imagesCollectionView->setContentOffset(QPointF(0, 0));
    m_imagesCollectionView->reloadData();
    m_imagesCollectionView->setVisible(!m_images.isEmpty());
    m_emptyImageView->setVisible(m_images.isEmpty());
    m_pageCtrl->setNumberOfPages(int(m_images.size()));
    m_pageCtrl->setCurrentPage(0);
    // Kept above the collection view, which would otherwise cover it.
    m_pageCtrl->raise();
}

ImageView *DetailImagesView::tileImageView(CollectionViewCell *tile)
{
    // A null tile gives null.
    return tile ? tile->contentView()->findChild<ImageView *>(tileImageName) : nullptr;
}

int DetailImagesView::numberOfItemsInSection(CollectionView *, int)
{
    return int(m_images.size());
}

CollectionViewCell *DetailImagesView::cellForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath)
{
    CollectionViewCell *tile = collectionView->dequeueReusableCellWithReuseIdentifier(tileIdentifier, indexPath);
    ImageView *image = tileImageView(tile);
    // A tile without the named image is returned unfilled.
    if (!image)
        return tile;
    const QSizeF tileSize = sizeForItemAtIndexPath(collectionView, nullptr, indexPath);
    image->setGeometry(pixelRect(QRectF(QPointF(0, 0), tileSize)));
    // value() gives an empty string for an index past the list, which then shows the placeholder.
    const QString path = m_images.value(indexPath.item()).trimmed();
    // An empty path would ask the image host for its root.
    if (path.isEmpty())
        image->setImageNamed(QLatin1String(placeholderName));
    else
        image->setImageWithURL(NetWorking::defaultNetWorking().imageAddress(path, QLatin1String(photoSize)),
                               QLatin1String(placeholderName));
    return tile;
}

QSizeF DetailImagesView::sizeForItemAtIndexPath(CollectionView *collectionView, CollectionViewFlowLayout *,
                                                const IndexPath &)
{
    // One photo per page, whatever size the header is given later.
    return saneSize(QSizeF(collectionView->size()));
}

void DetailImagesView::didSelectItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath)
{
    // Deselected at once with no animation, so a tile never keeps a selected look.
    collectionView->deselectItemAtIndexPath(indexPath, false);
    if (DetailImagesViewDelegate *d = m_delegate.get())
        d->clickTopImages(indexPath.item());
}

void DetailImagesView::scrollViewDidEndDecelerating(ScrollView *scrollView)
{
    // With a 375-wide page, an offset of 749.9 gives floor(1.99973 + 0.001) = 2.
    const qreal page = scrollView->width();
    // A zero width would divide by zero.
    if (page <= 0)
        return;
    // Resting offsets are whole pages; rounding keeps a hair's breadth below one from counting
    // as the page before.
    m_pageCtrl->setCurrentPage(int(std::floor(scrollView->contentOffset().x() / page + 0.001)));
}
