#pragma once

#include "platform/ui/CollectionView.h"

#include <QStringList>

class BrowseCollectionCell;

// The paging strip of the photo browser: one screen-sized page per photo, its own data source and
// delegate. A page that leaves the screen goes back to 1x; each swipe that comes to rest reports
// the page it rests on (pageChanged), from which the browser sets its counter.
class BrowseCollectionView : public CollectionView, public CollectionViewDataSource, public CollectionViewDelegateFlowLayout
{
    Q_OBJECT
public:
    explicit BrowseCollectionView(const QRect &frame, QWidget *parent = nullptr);

    QStringList images() const { return m_images; }
    void setImages(const QStringList &images);

    // The page the strip rests on: the whole part of the offset over the page width.
    int currentPage() const;
    // The shown page of that index (null for one that is not on screen).
    BrowseCollectionCell *pageAt(int index);

    // CollectionViewDataSource
    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override;
    // CollectionViewDelegateFlowLayout
    QSizeF sizeForItemAtIndexPath(CollectionView *collectionView, CollectionViewFlowLayout *layout,
                                  const IndexPath &indexPath) override;
    void didEndDisplayingCell(CollectionView *collectionView, CollectionViewCell *cell, const IndexPath &indexPath) override;
    void scrollViewDidEndDecelerating(ScrollView *scrollView) override;

signals:
    void pageChanged(int index);

protected:
    // Taps on a page at 1x reach the strip; the page's photo decides what they do.
    void tapAt(const QPointF &contentPoint) override;

private:
    QStringList m_images;
};
