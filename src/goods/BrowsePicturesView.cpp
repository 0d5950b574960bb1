/*
 * Builds the full-screen browser: a black backdrop, a screen-sized pager centred in it, a
 * placeholder image for when there are no photos, and a round counter near the bottom. The pager
 * reports the page it rests on to setCounter. A photo tapped at 1x posts a notification, which
 * this view observes and answers by closing itself. setImages swaps the list and reapplies the
 * last requested index, so setSelectIndex may come before or after the photos.
 */
#include "goods/BrowsePicturesView.h"

#include "core/MyControl.h"
#include "core/NotificationNames.h"
#include "core/Palette.h"
#include "goods/BrowseCollectionView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

#include <QLabel>

namespace {
void setBackground(QWidget *view, const QColor &colour)
{
    // A colour with zero alpha turns the fill off altogether, so the view becomes see-through
    // instead of painting a transparent window colour.
    view->setAutoFillBackground(colour.alpha() > 0);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, colour);
    view->setPalette(palette);
}
} // namespace

BrowsePicturesView::BrowsePicturesView(const QRect &frame, const QPointF &center, QWidget *parent) : QWidget(parent)
{
    Q_UNUSED(center)
    setGeometry(frame);
    setBackground(this, Qt::black);
    const int S = Screen::width(), H = Screen::height();

    QRect strip(0, 0, S, H);
    // The strip is centred in the frame, so a frame larger than the screen leaves equal black
    // borders around it.
    strip.moveCenter(rect().center());
    m_emptyImageView = new ImageView(this);
    m_emptyImageView->setGeometry(strip);
    m_emptyImageView->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_emptyImageView->setImageNamed(QStringLiteral("empty640-640"));
    m_collectionView = new BrowseCollectionView(strip, this);
    connect(m_collectionView, &BrowseCollectionView::pageChanged, this, &BrowsePicturesView::setCounter);

    NotificationCenter::defaultCenter().addObserver(this, QLatin1String(NotificationName::ImgClickNotification),
                                                    [this](const Notification &) { imgClickAction(); });

    // The counter is 35 points square and centred horizontally, with its top 40 points above the
    // screen's bottom edge; the 17px radius makes it almost a circle.
    m_counts = MyControl::createLabelWithFrame(pixelRect(QRectF((S - 35) / 2.0, H - 40, 35, 35)), Palette::bodyFontSize,
                                               QString(), Qt::white, this);
    m_counts->setObjectName(QStringLiteral("counts"));
    m_counts->setWordWrap(false);
    m_counts->setAlignment(Qt::AlignCenter);
    m_counts->setStyleSheet(QStringLiteral("#counts { background-color: grey; border-radius: 17px; }"));
    setCounter(0);
    showPhotosOrPlaceholder();
}

void BrowsePicturesView::showPhotosOrPlaceholder()
{
    const bool any = !m_images.isEmpty();
    m_collectionView->setVisible(any);
    m_counts->setVisible(any);
    m_emptyImageView->setVisible(!any);
}

void BrowsePicturesView::setImages(const QStringList &images)
{
    // For the same list there is nothing to reload, and the current page is left as it is.
    if (images == m_images)
        return;
    m_images = images;
    m_collectionView->setImages(images);
    showPhotosOrPlaceholder();
    setSelectIndex(m_requestedIndex);
}

void BrowsePicturesView::setSelectIndex(int index)
{
    // An index from outside the list would open on no photo and count past the end. The index
    // asked for is kept, so photos given after it still open there.
    m_requestedIndex = index;
    // With 5 photos, index 7 shows photo 5 and the counter reads "5/5", while m_requestedIndex
    // keeps 7 for a later list.
    m_selectIndex = m_images.isEmpty() ? 0 : qBound(0, index, int(m_images.size()) - 1);
    setCounter(m_selectIndex);
    if (!m_images.isEmpty())
        m_collectionView->scrollToItemAtIndexPath(IndexPath(0, m_selectIndex),
                                                  CollectionView::ScrollPosition::CenteredHorizontally, false);
}

void BrowsePicturesView::setCounter(int index)
{
    // index is zero-based, so page 2 of 5 reads "3/5".
    m_counts->setText(QStringLiteral("%1/%2").arg(index + 1).arg(m_images.size()));
}

void BrowsePicturesView::imgClickAction()
{
    // The view is hidden and detached before deleteLater, so the browser leaves the screen at once
    // even though deletion waits for the event loop. The observer is removed so that a later tap
    // notification cannot call imgClickAction again on a view already waiting to be deleted.
    setBackground(this, Qt::transparent);
    hide();
    setParent(nullptr);
    NotificationCenter::defaultCenter().removeObserver(this);
    emit closed();
    deleteLater();
}
