#pragma once

#include <QPointF>
#include <QStringList>
#include <QWidget>

class BrowseCollectionView;
class ImageView;
class QLabel;

// The full-screen photo browser the goods page opens over everything (navigation bar included)
// when a header photo is tapped: black, one photo per page, a round counter "3/5" near the
// bottom. A single tap on a photo at 1x ("kImgClickNotification") closes it and deletes it.
class BrowsePicturesView : public QWidget
{
    Q_OBJECT
public:
    // frame: the bounds of the view it covers. center is where it was opened from; unused, kept
    // for an opening animation.
    BrowsePicturesView(const QRect &frame, const QPointF &center, QWidget *parent = nullptr);

    QStringList images() const { return m_images; }
    void setImages(const QStringList &images);

    int selectIndex() const { return m_selectIndex; }
    // Shows that photo (kept within the photos there are) without animation, and its counter.
    void setSelectIndex(int index);

    QLabel *counts() const { return m_counts; }
    BrowseCollectionView *collectionView() const { return m_collectionView; }
    // Shown in place of the strip while there are no photos.
    ImageView *emptyImageView() const { return m_emptyImageView; }

    // Closes the browser: takes it off the screen and deletes it.
    void imgClickAction();

signals:
    void closed();

private:
    void setCounter(int index);
    void showPhotosOrPlaceholder();

    QStringList m_images;
    int m_selectIndex = 0;
    int m_requestedIndex = 0;
    QLabel *m_counts = nullptr;
    BrowseCollectionView *m_collectionView = nullptr;
    ImageView *m_emptyImageView = nullptr;
};
