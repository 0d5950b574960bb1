#pragma once

#include "home/CirclepicModel.h"
#include "platform/foundation/DelegateRef.h"
#include "platform/ui/CollectionView.h"

#include <QList>
#include <QTimer>
#include <QWidget>

class PageControl;

// Told which banner the member tapped.
class RecommendBannerViewDelegate
{
public:
    virtual ~RecommendBannerViewDelegate() = default;
    virtual void selectedBannerModel(const CirclepicModelPtr &model) = 0;
};

// The home's endless banner carousel: one banner per page, a copy of the last before the first
// and of the first after the last so it wraps both ways without a seam, a page control, and an
// advance every few seconds while it is on screen and the member is not dragging it. One banner
// (or none) stands still.
class RecommendBannerView : public QWidget, public CollectionViewDataSource, public CollectionViewDelegateFlowLayout
{
    Q_OBJECT
public:
    explicit RecommendBannerView(const QRect &frame, QWidget *parent = nullptr);

    // The carousel's height for a screen width (it is designed 160 high on a 320-wide screen).
    static qreal heightForWidth(qreal width) { return width * 160 / 320; }

    // The time between two advances: 3 s unless a test sets another; read at each start.
    static int advanceInterval();
    static void setAdvanceInterval(int milliseconds);

    // Builds the carousel and starts at the first banner; the same banners again change nothing.
    void setBannerArray(const QList<CirclepicModelPtr> &banners);
    // What the pages show: [last, b1 ... bn, first] for two banners or more, else the banners.
    QList<CirclepicModelPtr> circlepicArray() const { return m_circlepicArray; }

    RecommendBannerViewDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(RecommendBannerViewDelegate *delegate) { m_delegate = DelegateRef<RecommendBannerViewDelegate>(delegate); }

    CollectionView *bannerCollectionView() const { return m_bannerCollectionView; }
    PageControl *pageCtrl() const { return m_pageCtrl; }
    // Whether the advance timer runs (it is the carousel's own and goes with it).
    bool isTimerRunning() const { return m_timer.isActive(); }

    // One advance: an animated scroll to the next page.
    void dingshiqi();
    // The member tapped a dot: an animated scroll to its page, and the advance goes on from there.
    void pageAction();

    // Collection data source and delegate.
    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override;
    QSizeF sizeForItemAtIndexPath(CollectionView *collectionView, CollectionViewFlowLayout *layout,
                                  const IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override;
    void scrollViewWillBeginDragging(ScrollView *scrollView) override;
    void scrollViewDidEndDragging(ScrollView *scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ScrollView *scrollView) override;
    void scrollViewDidEndScrollingAnimation(ScrollView *scrollView) override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool rotates() const { return m_bannerArray.size() >= 2; }
    // (Re)starts the advance when the carousel rotates and shows; the next comes a full interval later.
    void setupTimer();
    // Moves off a copy onto the banner it copies and lights that banner's dot.
    void settle();

    QList<CirclepicModelPtr> m_bannerArray;
    QList<CirclepicModelPtr> m_circlepicArray;
    DelegateRef<RecommendBannerViewDelegate> m_delegate;
    CollectionView *m_bannerCollectionView;
    PageControl *m_pageCtrl;
    QTimer m_timer;
};
