#pragma once

#include "core/BaseViewController.h"

#include <QImage>
#include <QList>

class QScrollArea;

// The review's photos full-screen, one page per photo on black, opened at one of them; the bar's
// delete button removes the photo shown. Back tells whoever opened it which photos remain
// (imagesChanged), only when something was deleted.
class BrowsePhotoViewController : public BaseViewController
{
    Q_OBJECT
public:
    BrowsePhotoViewController(const QList<QImage> &images, int selectImage, QObject *parent = nullptr);

    QList<QImage> images() const { return m_images; }
    int selectImage() const { return m_selectImage; }
    // Shows that page (kept within the photos there are).
    void setSelectImage(int index);
    bool needUpdate() const { return m_needUpdate; }

    void viewDidLoad() override;
    void deleteClick();
    void backClick();

    QScrollArea *collectionView() const { return m_collectionView; }

signals:
    // kept: where each remaining photo stood in the list the browser was opened with.
    void imagesChanged(const QList<int> &kept);

private:
    void reloadPages();

    QList<QImage> m_images;
    QList<int> m_kept;
    int m_selectImage = 0;
    bool m_needUpdate = false;
    QScrollArea *m_collectionView = nullptr;
    bool m_reloading = false;
};
