/*
 * Draws a checkable button as a named picture, switching to the selected picture while checked,
 * with an optional title centred over it. The setters store a value and call update(), and
 * paintEvent picks the picture through shownImageName on every paint.
 */
#include "goods/ImageButton.h"

#include "platform/ui/ImageView.h"

#include <QPainter>

ImageButton::ImageButton(const QString &imageName, const QString &selectedImageName, QWidget *parent)
    : QAbstractButton(parent), m_imageName(imageName), m_selectedImageName(selectedImageName)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
}

void ImageButton::setImageName(const QString &imageName)
{
    m_imageName = imageName;
    update();
}

void ImageButton::setImageRect(const QRectF &rect)
{
    m_imageRect = rect;
    update();
}

QString ImageButton::shownImageName() const
{
    // Checked but with no selected picture name, it keeps the normal picture.
    return isChecked() && !m_selectedImageName.isEmpty() ? m_selectedImageName : m_imageName;
}

void ImageButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The opacity is set before both drawings, so a disabled button's title fades with its
    // picture.
    if (!isEnabled())
        painter.setOpacity(0.35);
    const QImage image = ImageView::imageNamed(shownImageName(), devicePixelRatioF());
    if (!image.isNull())
        painter.drawImage(m_imageRect.isNull() ? QRectF(rect()) : m_imageRect, image);
    // A title over the picture: the pictures carry no words of their own.
    if (!text().isEmpty()) {
        painter.setPen(m_titleColour);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
}

void ImageButton::setTitle(const QString &title, const QColor &colour)
{
    m_titleColour = colour;
    setText(title);
    update();
}
