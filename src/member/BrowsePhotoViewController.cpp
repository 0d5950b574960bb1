/*
 * Shows the photos as a horizontal strip of screen-wide pages inside a scroll area, and tracks the
 * selected page from the scroll bar. Deleting removes the current photo from both m_images and
 * m_kept, which holds each remaining photo's original index, then rebuilds the strip. Back emits
 * those indices only after a deletion, then pops the screen.
 */
#include "member/BrowsePhotoViewController.h"

#include "core/BarButtonItem.h"
#include "core/Palette.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {
constexpr int kNavigationBarHeight = 64;
}

BrowsePhotoViewController::BrowsePhotoViewController(const QList<QImage> &images, int selectImage, QObject *parent)
    : BaseViewController(parent), m_images(images)
{
    setHidesBottomBarWhenPushed(true);
    // Every photo starts kept under its own index: three photos give 0, 1, 2.
    for (int k = 0; k < int(m_images.size()); ++k)
        m_kept << k;
    setSelectImage(selectImage);
}

void BrowsePhotoViewController::setSelectImage(int index)
{
    // With no photos the upper bound is 0, so the index stays 0. With 5 photos, index 9 becomes 4.
    m_selectImage = qBound(0, index, qMax(0, int(m_images.size()) - 1));
    // Before viewDidLoad there is no scroll area; reloadPages applies the page once it exists.
    if (m_collectionView)
        m_collectionView->horizontalScrollBar()->setValue(m_selectImage * Screen::width());
}

void BrowsePhotoViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    Background::fill(view(), Palette::background);
    QPushButton *back = BarButtonItem::back();
    connect(back, &QPushButton::clicked, this, &BrowsePhotoViewController::backClick);
    setLeftBarButtonItem(back);
    QPushButton *remove = BarButtonItem::image(QStringLiteral("tb_icon_navigation_delete"), {22, 22});
    connect(remove, &QPushButton::clicked, this, &BrowsePhotoViewController::deleteClick);
    setRightBarButtonItem(remove);

    m_collectionView = new QScrollArea(view());
    m_collectionView->setGeometry(0, 0, Screen::width(), Screen::height() - kNavigationBarHeight);
    m_collectionView->setFrameShape(QFrame::NoFrame);
    m_collectionView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_collectionView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page shown is the one the strip has come to rest on.
    connect(m_collectionView->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // Integer division picks the page whose left edge has been reached. The flag stops the
        // scroll-bar change caused by replacing the strip from overwriting the selected page.
        if (!m_reloading)
            m_selectImage = value / qMax(1, Screen::width());
    });
    reloadPages();
}

void BrowsePhotoViewController::reloadPages()
{
    if (!m_collectionView)
        return;
    m_reloading = true;
    const QSize page = m_collectionView->size();
    auto *strip = new QWidget;
    // The strip is as wide as all pages together. Once set as the scroll area's widget, it is
    // owned by the scroll area, which replaces the previous strip.
    strip->resize(page.width() * int(m_images.size()), page.height());
    for (int k = 0; k < int(m_images.size()); ++k) {
        auto *photo = new ImageView(strip);
        Background::fill(photo, Qt::black);
        photo->setContentMode(ImageView::ContentMode::ScaleAspectFit);
        photo->setImage(m_images.at(k));
        photo->setGeometry(page.width() * k, 0, page.width(), page.height());
    }
    m_collectionView->setWidget(strip);
    m_reloading = false;
    // Called after the flag is cleared, so the scroll bar is moved back to the kept page.
    setSelectImage(m_selectImage);
}

void BrowsePhotoViewController::deleteClick()
{
    if (m_images.isEmpty())
        return;
    m_needUpdate = true;
    // Deleting the only photo leaves at once and reports an empty list.
    if (m_images.size() == 1) {
        m_images.clear();
        m_kept.clear();
        backClick();
        return;
    }
    m_images.removeAt(m_selectImage);
    // Removing the same index from both lists keeps m_kept aligned with m_images: deleting page 1
    // of 0, 1, 2 leaves 0, 2.
    m_kept.removeAt(m_selectImage);
    // The last photo gone, the one before it is shown.
    if (m_selectImage >= int(m_images.size()))
        m_selectImage = int(m_images.size()) - 1;
    reloadPages();
}

void BrowsePhotoViewController::backClick()
{
    if (m_needUpdate)
        emit imagesChanged(m_kept);
    // Cleared so that a second back does not report the same change again.
    m_needUpdate = false;
    if (NavigationController *nav = navigationController())
        nav->popViewControllerAnimated(true);
}
