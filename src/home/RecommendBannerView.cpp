/*
 * Shows the banners as a horizontally paged collection, one banner per page. With two banners or
 * more, the list gets a copy of the last banner at the front and a copy of the first at the back,
 * so the first real banner sits at an offset of one page width. Three things move the offset: a
 * repeating timer, a tap on a dot, and a drag. Each animated scroll or deceleration ends in
 * settle, which jumps from a copy to the banner it copies and lights the matching dot. The timer
 * runs only while the carousel rotates and is visible.
 */
#include "home/RecommendBannerView.h"

#include "core/Palette.h"
#include "home/RecommendBaseCell.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/SaneGeometry.h"

#include <cmath>

namespace {
const QString cellIdentifier = QStringLiteral("UICollectionViewCell");
const QString pictureName = QStringLiteral("bannerPicture");
const QString placeholder = QStringLiteral("empty640-320");
// Shared by every carousel; setupTimer reads it at each start, so a change reaches a running timer
// only at its next restart.
int s_interval = 3000;
} // namespace

int RecommendBannerView::advanceInterval()
{
    return s_interval;
}

void RecommendBannerView::setAdvanceInterval(int milliseconds)
{
    // Zero or a negative value becomes 1 ms.
    s_interval = qMax(1, milliseconds);
}

RecommendBannerView::RecommendBannerView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
    Background::fill(this, Palette::background);

    CollectionViewFlowLayout layout;
    layout.setScrollDirection(CollectionViewFlowLayout::ScrollDirection::Horizontal);
    // Each item is exactly the view's size, and with zero spacing page k starts at k * width(),
    // which settle and pageAction rely on.
    layout.setItemSize(size());
    layout.setMinimumLineSpacing(0);
    layout.setMinimumInteritemSpacing(0);
    m_bannerCollectionView = new CollectionView(layout, this);
    m_bannerCollectionView->setGeometry(rect());
    m_bannerCollectionView->setPagingEnabled(true);
    m_bannerCollectionView->setShowsHorizontalScrollIndicator(false);
    m_bannerCollectionView->setShowsVerticalScrollIndicator(false);
    m_bannerCollectionView->setBackgroundColor(Palette::background);
    // cellForItemAtIndexPath finds the picture again by this object name.
    m_bannerCollectionView->registerClass(cellIdentifier, [] {
        auto *cell = new CollectionViewCell;
        auto *picture = new ImageView(cell->contentView());
        picture->setObjectName(pictureName);
        return cell;
    });
    m_bannerCollectionView->setDataSource(this);
    m_bannerCollectionView->setDelegate(this);

    m_pageCtrl = new PageControl(this);
    m_pageCtrl->setGeometry(0, height() - 20, width(), 20);
    m_pageCtrl->setCurrentPageIndicatorTintColor(Palette::accent);
    m_pageCtrl->setCurrentPage(0);
    connect(m_pageCtrl, &PageControl::valueChanged, this, &RecommendBannerView::pageAction);

    m_timer.setSingleShot(false);
    // Each timeout advances one page; only setupTimer starts the timer.
    connect(&m_timer, &QTimer::timeout, this, &RecommendBannerView::dingshiqi);
}

void RecommendBannerView::setBannerArray(const QList<CirclepicModelPtr> &banners)
{
    // The same banners (the same items in the same order) keep the carousel where it is.
    if (banners == m_bannerArray && !m_circlepicArray.isEmpty())
        return;
    m_bannerArray = banners;
    m_circlepicArray = banners;
    // No advance may fire against the old offset while the pages are rebuilt; setupTimer restarts
    // the timer at the end.
    m_timer.stop();
    // With banners b1, b2, b3 the pages become [b3, b1, b2, b3, b1]. An empty list never reaches
    // last() or first(), because rotates() is false.
    if (rotates()) {
        m_circlepicArray.prepend(banners.last());
        m_circlepicArray.append(banners.first());
    }
    m_bannerCollectionView->reloadData();
    // Page 1 holds b1 when rotating, hence x = width(); without copies the first banner is page 0.
    m_bannerCollectionView->setContentOffset(QPointF(rotates() ? width() : 0, 0));
    // The dots count only the real banners, not the copies.
    m_pageCtrl->setNumberOfPages(int(banners.size()));
    m_pageCtrl->setCurrentPage(0);
    m_pageCtrl->raise();
    setupTimer();
}

void RecommendBannerView::setupTimer()
{
    m_timer.stop();
    if (rotates() && isVisible())
        m_timer.start(s_interval);
}

void RecommendBannerView::dingshiqi()
{
    if (!rotates())
        return;
    const QPointF offset = m_bannerCollectionView->contentOffset();
    // Steps one page from wherever the offset is; e.g. with width 320 and three banners, it goes
    // from 960 (b3) to 1280 (the copy of b1), and settle then jumps to 320.
    m_bannerCollectionView->setContentOffset(QPointF(offset.x() + width(), 0), true);
}

void RecommendBannerView::pageAction()
{
    if (!rotates())
        return;
    // Dot p lies on page p + 1 because page 0 is the leading copy; e.g. dot 2 at width 320 gives x
    // = 960.
    const qreal x = std::trunc((m_pageCtrl->currentPage() + 1) * width());
    m_bannerCollectionView->setContentOffset(QPointF(x, 0), true);
    // The next advance comes a full interval after the tap, from the page tapped.
    setupTimer();
}

void RecommendBannerView::settle()
{
    const int n = int(m_bannerArray.size());
    const qreal page = width();
    // Without rotation, or with no width to divide by, there is only dot 0.
    if (!rotates() || page <= 0) {
        m_pageCtrl->setCurrentPage(0);
        return;
    }
    // Resting offsets are whole pages; rounding keeps a hair's breadth off one from counting as
    // the page before.
    const int k = int(std::lround(m_bannerCollectionView->contentOffset().x() / page));
    // For n = 3 and width 320: k 0 is the copy of b3, so it jumps unanimated to 960 and lights dot
    // 2; k 4 is the copy of b1, so it jumps to 320 and lights dot 0; k 1 to 3 light dot k - 1.
    if (k < 1) {
        m_bannerCollectionView->setContentOffset(QPointF(n * page, 0));
        m_pageCtrl->setCurrentPage(n - 1);
    } else if (k > n) {
        m_bannerCollectionView->setContentOffset(QPointF(page, 0));
        m_pageCtrl->setCurrentPage(0);
    } else {
        m_pageCtrl->setCurrentPage(k - 1);
    }
}

int RecommendBannerView::numberOfItemsInSection(CollectionView *, int)
{
    // Counts the copies too, so with n ≥ 2 banners there are n + 2 items.
    return int(m_circlepicArray.size());
}

CollectionViewCell *RecommendBannerView::cellForItemAtIndexPath(CollectionView *collectionView,
                                                                const IndexPath &indexPath)
{
    CollectionViewCell *cell = collectionView->dequeueReusableCellWithReuseIdentifier(cellIdentifier, indexPath);
    // A cell without the named picture is returned as it is.
    auto *picture = cell ? cell->contentView()->findChild<ImageView *>(pictureName) : nullptr;
    if (!picture)
        return cell;
    picture->setGeometry(pixelRect(QRectF(QPointF(0, 0), sizeForItemAtIndexPath(collectionView, nullptr, indexPath))));
    // An out-of-range index gives a null banner, and then only the placeholder shows.
    const CirclepicModelPtr banner = m_circlepicArray.value(indexPath.item());
    RecommendBaseCell::showPicture(picture, banner ? banner->pic() : QString(), placeholder);
    return cell;
}

QSizeF RecommendBannerView::sizeForItemAtIndexPath(CollectionView *collectionView, CollectionViewFlowLayout *,
                                                   const IndexPath &)
{
    return saneSize(QSizeF(collectionView->size()));
}

void RecommendBannerView::didSelectItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath)
{
    collectionView->deselectItemAtIndexPath(indexPath, false);
    // Indexes the padded list, so tapping a copy reports the same banner as the one it copies.
    const CirclepicModelPtr banner = m_circlepicArray.value(indexPath.item());
    if (RecommendBannerViewDelegate *d = m_delegate.get(); d && banner)
        d->selectedBannerModel(banner);
}

void RecommendBannerView::scrollViewWillBeginDragging(ScrollView *)
{
    // No advance fights the finger during a drag.
    m_timer.stop();
}

void RecommendBannerView::scrollViewDidEndDragging(ScrollView *, bool)
{
    setupTimer();
}

void RecommendBannerView::scrollViewDidEndDecelerating(ScrollView *)
{
    // Both a drag's deceleration and the animated scrolls from timer and dot end in settle, so
    // every stop wraps off a copy.
    settle();
}

void RecommendBannerView::scrollViewDidEndScrollingAnimation(ScrollView *)
{
    settle();
}

void RecommendBannerView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // During a drag, scrollViewDidEndDragging restarts the timer instead.
    if (!m_bannerCollectionView->isDragging())
        setupTimer();
}

void RecommendBannerView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}
