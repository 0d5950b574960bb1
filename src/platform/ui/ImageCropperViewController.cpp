/*
 * Lets the user pan and zoom a picture behind a fixed square frame, then returns the part of the
 * image under that frame. Canvas draws the picture at m_offset scaled by m_scale and dims
 * everything outside m_frame. It turns drags into moveImage() and wheel steps into setScale().
 * layout() puts the canvas above a bar holding two buttons, centres the largest square that fits,
 * and resets the zoom to the smallest scale that covers the frame. clamp() runs after every
 * change. confirm() copies the frame's area out of the image, with its size capped, and emits
 * didFinish, or emits didCancel when nothing can be cropped.
 */
#include "platform/ui/ImageCropperViewController.h"

#include "platform/ui/Background.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

// Reads and changes its owner's fields directly; the only state it keeps is the pointer position
// of the current drag.
class ImageCropperViewController::Canvas : public QWidget
{
public:
    Canvas(ImageCropperViewController *owner, QWidget *parent) : QWidget(parent), m_owner(owner)
    {
        setCursor(Qt::OpenHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        const QImage &image = m_owner->m_image;
        if (!image.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(m_owner->m_offset, QSizeF(image.size()) * m_owner->m_scale), image);
        }
        // Built from two rectangles, so the default odd-even fill covers only what lies outside
        // the frame and leaves the frame clear.
        QPainterPath outside;
        outside.addRect(QRectF(rect()));
        outside.addRect(m_owner->m_frame);
        painter.fillPath(outside, QColor(0, 0, 0, 150));
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(m_owner->m_frame);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        m_last = event->position();
        setCursor(Qt::ClosedHandCursor);
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!(event->buttons() & Qt::LeftButton))
            return;
        // Passes only the movement since the previous event, so a drag of 30 px moves the picture
        // 30 px unless clamp() stops it at the frame's edge.
        m_owner->moveImage(event->position() - m_last);
        m_last = event->position();
    }

    void mouseReleaseEvent(QMouseEvent *) override { setCursor(Qt::OpenHandCursor); }

    void wheelEvent(QWheelEvent *event) override
    {
        // A standard wheel notch is 120 units, so each notch multiplies the scale by 1.1, and two
        // notches back multiply it by 1.1^-2, about 0.83.
        const qreal steps = event->angleDelta().y() / 120.0;
        m_owner->setScale(m_owner->m_scale * std::pow(1.1, steps), event->position());
    }

private:
    ImageCropperViewController *m_owner;
    QPointF m_last;
};

QPushButton *ImageCropperViewController::barButton(const QString &title, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: white; font-size: 17px; }"));
    return button;
}

ImageCropperViewController::ImageCropperViewController(const QImage &image, QObject *parent)
    : ViewController(parent), m_image(image)
{
    setHidesBottomBarWhenPushed(true);
}

void ImageCropperViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    QWidget *root = view();
    Background::fill(root, Qt::black);
    m_canvas = new Canvas(this, root);
    m_cancelButton = barButton(QStringLiteral("取消"), root);
    connect(m_cancelButton, &QPushButton::clicked, this, &ImageCropperViewController::didCancel);
    m_confirmButton = barButton(QStringLiteral("确定"), root);
    connect(m_confirmButton, &QPushButton::clicked, this, &ImageCropperViewController::confirm);
    // Every resize of the root view then reruns layout() through eventFilter().
    root->installEventFilter(this);
    layout();
}

bool ImageCropperViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (isViewLoaded() && watched == view() && event->type() == QEvent::Resize)
        layout();
    return ViewController::eventFilter(watched, event);
}

void ImageCropperViewController::layout()
{
    const QSize size = view()->size();
    const int w = size.width();
    // The bottom barHeight pixels hold the buttons and the canvas gets the rest, never a negative
    // height.
    const int h = std::max(0, size.height() - barHeight);
    m_canvas->setGeometry(0, 0, w, h);
    m_cancelButton->setGeometry(10, h, 70, barHeight);
    m_confirmButton->setGeometry(w - 80, h, 70, barHeight);
    const qreal side = std::min(w, h);
    // For example, w=400 and h=600 give side 400, so the frame is (0, 100, 400, 400).
    m_frame = QRectF((w - side) / 2, (h - side) / 2, side, side);
    // A new frame starts with the whole picture's middle under it.
    m_scale = minimumScale();
    // Puts the image's centre on the frame's centre.
    m_offset = m_frame.center() - QPointF(m_image.width(), m_image.height()) * m_scale / 2;
    clamp();
    m_canvas->update();
}

qreal ImageCropperViewController::minimumScale() const
{
    if (m_image.isNull() || m_frame.isEmpty())
        return 1.0;
    // The larger ratio makes both sides cover the frame: a 2000×1000 image in a 400 px frame gets
    // max(0.2, 0.4) = 0.4 and shows as 800×400.
    return std::max(m_frame.width() / m_image.width(), m_frame.height() / m_image.height());
}

void ImageCropperViewController::setScale(qreal scale, const QPointF &anchor)
{
    const qreal least = minimumScale();
    // Zoom runs from just covering the frame up to maxZoom times that; the check below drops a
    // non-finite or non-positive result.
    const qreal next = std::clamp(scale, least, least * maxZoom);
    if (!std::isfinite(next) || next <= 0)
        return;
    // The picture point under the anchor stays under it.
    m_offset = anchor - (anchor - m_offset) * (next / m_scale);
    m_scale = next;
    clamp();
    if (m_canvas)
        m_canvas->update();
}

void ImageCropperViewController::moveImage(const QPointF &delta)
{
    m_offset += delta;
    clamp();
    if (m_canvas)
        m_canvas->update();
}

void ImageCropperViewController::clamp()
{
    const QSizeF shown = QSizeF(m_image.size()) * m_scale;
    // The lower bound lines the picture's right or bottom edge up with the frame's, and the upper
    // bound does the same for the left or top edge. This keeps the frame covered as long as the
    // scale is at least minimumScale().
    m_offset.setX(std::clamp(m_offset.x(), m_frame.right() - shown.width(), m_frame.left()));
    m_offset.setY(std::clamp(m_offset.y(), m_frame.bottom() - shown.height(), m_frame.top()));
}

QRect ImageCropperViewController::cropRect() const
{
    if (m_image.isNull() || m_frame.isEmpty() || m_scale <= 0)
        return QRect();
    // The frame's side in image pixels: a 400 px frame at scale 0.4 is 1000 px. It is bounded by 1
    // and by the image's shorter side so the square fits inside the image.
    const int side = std::clamp(int(std::lround(m_frame.width() / m_scale)), 1,
                                std::min(m_image.width(), m_image.height()));
    // Maps the frame's top-left corner back into image pixels, then shifts it so the square stays
    // inside the image.
    const int x = std::clamp(int(std::lround((m_frame.left() - m_offset.x()) / m_scale)), 0, m_image.width() - side);
    const int y = std::clamp(int(std::lround((m_frame.top() - m_offset.y()) / m_scale)), 0, m_image.height() - side);
    return QRect(x, y, side, side);
}

QImage ImageCropperViewController::croppedImage() const
{
    const QRect area = cropRect();
    if (area.isEmpty())
        return QImage();
    QImage crop = m_image.copy(area);
    // The crop is square, so testing the width is enough; a larger crop shrinks to maxOutputSide
    // on each side.
    if (crop.width() > maxOutputSide)
        crop = crop.scaled(maxOutputSide, maxOutputSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return crop;
}

void ImageCropperViewController::confirm()
{
    const QImage crop = croppedImage();
    // An empty crop, from no image or an empty frame, is reported as a cancel rather than sent as
    // a null image.
    if (crop.isNull())
        emit didCancel();
    else
        emit didFinish(crop);
}
