#pragma once

#include "platform/ui/ViewController.h"

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QRectF>

class QPushButton;

// Crops a square out of a picture: the picture lies under a square frame as wide as the screen,
// the member moves it by dragging and zooms it with the wheel, and "确定" hands out what lies
// under the frame. The picture always covers the whole frame. Navigation containers that hide
// their bar for this screen find it by its class name.
class ImageCropperViewController : public ViewController
{
    Q_OBJECT
public:
    explicit ImageCropperViewController(const QImage &image, QObject *parent = nullptr);

    // A crop larger than this on a side is handed out scaled down to it.
    static constexpr int maxOutputSide = 640;
    // How far the member may zoom in, as a multiple of the smallest scale.
    static constexpr qreal maxZoom = 5.0;
    static constexpr int barHeight = 60;

    QImage originalImage() const { return m_image; }
    // The frame, in the view's coordinates.
    QRectF cropFrame() const { return m_frame; }
    // The square of the picture under the frame, in the picture's pixels; empty for no picture.
    QRect cropRect() const;
    // That square, at most maxOutputSide on a side.
    QImage croppedImage() const;

    // View points per picture pixel; the smallest lets the picture just cover the frame.
    qreal scale() const { return m_scale; }
    qreal minimumScale() const;
    // Zooms about anchor (view coordinates), kept within the smallest scale and maxZoom times it.
    void setScale(qreal scale, const QPointF &anchor);
    // Moves the picture by delta, as far as it still covers the frame.
    void moveImage(const QPointF &delta);

    // A white title button of the black bar below the picture (also the camera's).
    static QPushButton *barButton(const QString &title, QWidget *parent);

    QPushButton *cancelButton() const { return m_cancelButton; }
    QPushButton *confirmButton() const { return m_confirmButton; }

signals:
    void didFinish(const QImage &croppedImage);
    void didCancel();

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Canvas;
    void layout();
    void clamp();
    void confirm();

    QImage m_image;
    QRectF m_frame;
    qreal m_scale = 1.0;
    QPointF m_offset; // the picture's top left corner in view coordinates
    QPointer<Canvas> m_canvas;
    QPointer<QPushButton> m_cancelButton;
    QPointer<QPushButton> m_confirmButton;
};
