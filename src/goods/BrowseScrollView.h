#pragma once

#include "platform/ui/ScrollView.h"

#include <QString>
#include <QTimer>
#include <QVariantAnimation>

class ImageView;

// One zoomable photo of the photo browser, between 1x and 3x. A double tap zooms in to 3x (at
// the tapped point) or back to 1x; a single tap on a zoomed photo returns it to 1x, and on a
// photo at 1x posts "kImgClickNotification", which closes the browser. The single tap waits until
// a second tap can no longer come. The wheel with Ctrl held, or a pinch, zooms; the plain wheel
// pans a zoomed photo. At 1x the photo leaves presses and the wheel to the pager around it,
// which hands its taps back through tapped().
class BrowseScrollView : public ScrollView
{
    Q_OBJECT
public:
    static constexpr qreal minimumZoomScale = 1.0;
    static constexpr qreal maximumZoomScale = 3.0;

    explicit BrowseScrollView(QWidget *parent = nullptr);

    QString imageUrl() const { return m_imageUrl; }
    // Loads the photo's 640 x 640 thumbnail over the placeholder "empty640-640".
    void setImageUrl(const QString &imageUrl);

    ImageView *imgView() const { return m_imgView; }

    qreal zoomScale() const { return m_zoomScale; }
    // Clamped to 1..3. The point (in this view's coordinates) stays where it is; by default the
    // centre of the view.
    void setZoomScale(qreal scale, bool animated = false);
    void setZoomScale(qreal scale, bool animated, const QPointF &anchor);
    bool isZooming() const { return m_zoomAnimation.state() == QAbstractAnimation::Running; }

    // A tap at a point of this view, whoever saw it: counts toward a double tap.
    void tapped(const QPointF &point);

signals:
    void zoomScaleChanged(qreal scale);

protected:
    bool event(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void tapAt(const QPointF &contentPoint) override;
    void boundsSizeChanged() override;

private:
    void tap1();
    void tap2(const QPointF &point);
    void applyZoom(qreal scale, const QPointF &anchor);
    void forwardWheelToPager(QWheelEvent *event);

    ImageView *m_imgView = nullptr;
    QString m_imageUrl;
    qreal m_zoomScale = 1.0;
    QTimer m_singleTap;
    QPointF m_zoomAnchor;
    QVariantAnimation m_zoomAnimation;
};
