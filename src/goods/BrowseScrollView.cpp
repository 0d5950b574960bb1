/*
 * Implements one zoomable photo page. The image view is the scroll content, resized to the view's
 * size times the zoom scale, and the offset is moved so that an anchor point stays where it is.
 * Zoom from callers, double taps, Ctrl-wheel and pinch all go through setZoomScale, which clamps
 * the scale and then either animates it or applies it at once. Taps are held on a single-shot
 * timer for the system double-click interval to tell single taps from double ones. At 1x, presses
 * and the plain wheel are passed to the enclosing pager.
 */
#include "goods/BrowseScrollView.h"

#include "core/NetWorking.h"
#include "core/NotificationNames.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QNativeGestureEvent>
#include <QStyleHints>
#include <QWheelEvent>

#include <cmath>

namespace {
const QString placeholderName = QStringLiteral("empty640-640");
// Each wheel notch (120 eighths of a degree) zooms by this factor.
constexpr qreal wheelZoomStep = 1.25;
constexpr int zoomDurationMs = 250;
} // namespace

BrowseScrollView::BrowseScrollView(QWidget *parent) : ScrollView(parent)
{
    setBackgroundColor(Qt::transparent);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    m_imgView = new ImageView;
    m_imgView->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_imgView->setGeometry(rect());
    addSubview(m_imgView);

    m_singleTap.setSingleShot(true);
    connect(&m_singleTap, &QTimer::timeout, this, &BrowseScrollView::tap1);

    m_zoomAnimation.setDuration(zoomDurationMs);
    m_zoomAnimation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_zoomAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { applyZoom(value.toReal(), m_zoomAnchor); });
}

void BrowseScrollView::setImageUrl(const QString &imageUrl)
{
    m_imageUrl = imageUrl;
    const QString path = imageUrl.trimmed();
    // An empty path would ask the image host for its root.
    if (path.isEmpty())
        m_imgView->setImageNamed(placeholderName);
    else
        m_imgView->setImageWithURL(NetWorking::defaultNetWorking().imageAddress(path, QStringLiteral("2")),
                                   placeholderName);
}

void BrowseScrollView::setZoomScale(qreal scale, bool animated)
{
    setZoomScale(scale, animated, QPointF(width() / 2.0, height() / 2.0));
}

void BrowseScrollView::setZoomScale(qreal scale, bool animated, const QPointF &anchor)
{
    // NaN or infinity is dropped before qBound, which cannot clamp such a value into 1..3.
    if (!std::isfinite(scale))
        return;
    scale = qBound(minimumZoomScale, scale, maximumZoomScale);
    // Any running animation stops first, so the newest request wins over an unfinished one, and
    // its anchor replaces the old one.
    m_zoomAnimation.stop();
    m_zoomAnchor = anchor;
    // The animation only starts if the scale actually changes. Otherwise the zoom is applied
    // directly, which still lays the content out again.
    if (animated && Animations::enabled() && scale != m_zoomScale) {
        m_zoomAnimation.setStartValue(m_zoomScale);
        m_zoomAnimation.setEndValue(scale);
        m_zoomAnimation.start();
        return;
    }
    applyZoom(scale, anchor);
}

// The content is the photo at the zoom scale; the content point under the anchor stays under it.
void BrowseScrollView::applyZoom(qreal scale, const QPointF &anchor)
{
    const qreal previous = m_zoomScale;
    // m_zoomScale stays within 1..3, so dividing by the previous scale is always defined. For
    // example, at 1x with offset (0,0) and anchor (100,200), the content point is (100,200). At 3x
    // the offset becomes (300,600) minus (100,200), that is (200,400), which keeps that photo
    // point under the anchor.
    const QPointF contentPoint = (contentOffset() + anchor) / previous;
    m_zoomScale = scale;
    const QSizeF zoomed = QSizeF(size()) * scale;
    m_imgView->setGeometry(pixelRect(QRectF(QPointF(0, 0), zoomed)));
    setContentSize(zoomed);
    setContentOffset(contentPoint * scale - anchor);
    // The signal fires only on a real change, so reapplying the same scale after a resize stays
    // quiet.
    if (previous != scale)
        emit zoomScaleChanged(scale);
}

void BrowseScrollView::boundsSizeChanged()
{
    // After a resize the content is rebuilt at the current scale around the view's centre.
    applyZoom(m_zoomScale, QPointF(width() / 2.0, height() / 2.0));
}

void BrowseScrollView::tapped(const QPointF &point)
{
    // A second tap while the timer is still running is a double tap, so the pending single tap is
    // cancelled.
    if (m_singleTap.isActive()) {
        m_singleTap.stop();
        tap2(point);
        return;
    }
    // The first tap waits one double-click interval; if no second tap comes, tap1 runs when the
    // timer times out.
    m_singleTap.start(QApplication::styleHints()->mouseDoubleClickInterval());
}

void BrowseScrollView::tap1()
{
    // A zoomed photo goes back to 1x on a single tap instead of closing the browser.
    if (m_zoomScale > minimumZoomScale) {
        setZoomScale(minimumZoomScale, true);
        return;
    }
    NotificationCenter::defaultCenter().postNotificationName(QLatin1String(NotificationName::ImgClickNotification));
}

void BrowseScrollView::tap2(const QPointF &point)
{
    if (m_zoomScale > minimumZoomScale)
        setZoomScale(minimumZoomScale, true, point);
    else
        setZoomScale(maximumZoomScale, true, point);
}

void BrowseScrollView::tapAt(const QPointF &contentPoint)
{
    // tapAt receives a content point; subtracting the offset turns it into this view's
    // coordinates, which tapped() expects.
    tapped(contentPoint - contentOffset());
}

void BrowseScrollView::mousePressEvent(QMouseEvent *event)
{
    // At 1x there is nothing to pan: the pager underneath swipes, and hands the taps back.
    if (m_zoomScale <= minimumZoomScale && !isZooming()) {
        event->ignore();
        return;
    }
    ScrollView::mousePressEvent(event);
}

void BrowseScrollView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is the double tap; its release is no further tap.
    event->accept();
    m_singleTap.stop();
    // position() is already in this view's coordinates, so it serves directly as the zoom anchor.
    tap2(event->position());
}

void BrowseScrollView::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // One notch up is 1.0, which multiplies the scale by 1.25, so 2x becomes 2.5x. A purely
        // horizontal wheel gives 0 and is left to other widgets.
        const qreal notches = event->angleDelta().y() / 120.0;
        if (notches == 0) {
            event->ignore();
            return;
        }
        event->accept();
        setZoomScale(m_zoomScale * std::pow(wheelZoomStep, notches), false, event->position());
        return;
    }
    if (m_zoomScale > minimumZoomScale) {
        ScrollView::wheelEvent(event);
        if (event->isAccepted())
            return;
    }
    // At 1x, or at the edge of a zoomed photo, the pager around the photo pages.
    forwardWheelToPager(event);
}

// Qt hands an ignored wheel event on to the parent only in some cases, so the pager is asked
// outright.
void BrowseScrollView::forwardWheelToPager(QWheelEvent *event)
{
    ScrollView *pager = nullptr;
    // Walks up to the nearest ancestor that is a ScrollView, which is the pager when the photo
    // sits in the browser strip.
    for (QWidget *w = parentWidget(); w && !pager; w = w->parentWidget())
        pager = qobject_cast<ScrollView *>(w);
    if (!pager) {
        event->ignore();
        return;
    }
    // Copies the event, changing only its position, which is mapped into the pager's coordinates.
    QWheelEvent forwarded(mapTo(pager, event->position()), event->globalPosition(), event->pixelDelta(),
                          event->angleDelta(), event->buttons(), event->modifiers(), event->phase(),
                          event->inverted(), event->source(), event->pointingDevice());
    QApplication::sendEvent(pager, &forwarded);
    // The pager's verdict is passed back, so Qt knows whether the wheel was used.
    event->setAccepted(forwarded.isAccepted());
}

bool BrowseScrollView::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // value() is the relative change of this gesture step: 0.1 grows the scale by 10%, for
            // example from 2x to 2.2x, around the pinch point.
            setZoomScale(m_zoomScale * (1.0 + gesture->value()), false, mapFromGlobal(gesture->globalPosition()));
            event->accept();
            return true;
        }
    }
    return ScrollView::event(event);
}
