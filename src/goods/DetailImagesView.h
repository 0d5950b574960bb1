#pragma once

#include "goods/DetailImagesViewDelegate.h"
#include "platform/foundation/DelegateRef.h"
#include "platform/ui/CollectionView.h"

#include <QStringList>
#include <QWidget>

class ImageView;
class PageControl;

// The square photo header of the goods page: the goods photos side by side in a paging strip,
// with a page indicator under them. A tap on a photo tells the delegate its index (the page
// opens the photo browser). Photos are the 640 x 640 thumbnails of the image host; until one
// arrives, or when it cannot be loaded, its tile shows the placeholder "empty640-640", as does
// a header with no photos at all.
class DetailImagesView : public QWidget, public CollectionViewDataSource, public CollectionViewDelegateFlowLayout
{
    Q_OBJECT
public:
    static constexpr char placeholderName[] = "empty640-640";
    static constexpr char photoSize[] = "2"; // the 640 x 640 thumbnail

    // The page makes it S x S.
    explicit DetailImagesView(const QRect &frame, QWidget *parent = nullptr);

    QStringList images() const { return m_images; }
    // A list other than the one held goes back to its first photo, with the indicator on page 0
    // of as many pages as photos; the same list again changes nothing.
    void setImages(const QStringList &images);

    DetailImagesViewDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(DetailImagesViewDelegate *delegate) { m_delegate = DelegateRef<DetailImagesViewDelegate>(delegate); }

    PageControl *pageCtrl() const { return m_pageCtrl; }
    CollectionView *imagesCollectionView() const { return m_imagesCollectionView; }
    // Shown in place of the strip while there are no photos.
    ImageView *emptyImageView() const { return m_emptyImageView; }

    // The image view of a tile on screen (null for one that is not).
    static ImageView *tileImageView(CollectionViewCell *tile);

    // CollectionViewDataSource
    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override;
    // CollectionViewDelegateFlowLayout
    QSizeF sizeForItemAtIndexPath(CollectionView *collectionView, CollectionViewFlowLayout *layout,
                                  const IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override;
    void scrollViewDidEndDecelerating(ScrollView *scrollView) override;

private:
    void initUI();

    QStringList m_images;
    DelegateRef<DetailImagesViewDelegate> m_delegate;
    CollectionView *m_imagesCollectionView = nullptr;
    PageControl *m_pageCtrl = nullptr;
    ImageView *m_emptyImageView = nullptr;
};
