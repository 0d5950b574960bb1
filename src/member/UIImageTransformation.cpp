/*
 * Scales an image to cover a target size, centres it, and cuts off the overflow by drawing it onto
 * a transparent canvas of exactly that size.
 */
#include "member/UIImageTransformation.h"

#include <QPainter>

#include <algorithm>

namespace UIImageTransformation {

QImage imageByScalingAndCroppingForSize(const QSize &size, const QImage &image)
{
    const qreal w = image.width();
    const qreal h = image.height();
    if (w == 0 || h == 0 || size.isEmpty())
        return image;
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (image.size() == size) {
        painter.drawImage(QPointF(0, 0), image);
        return canvas;
    }
    const qreal widthFactor = size.width() / w;
    const qreal heightFactor = size.height() / h;
    // The larger factor makes the image cover both sides. For example, a 200×100 image into
    // 100×100 gives factors 0.5 and 1. With factor 1, the image is drawn 200×100 at x = −50, so 50
    // pixels are cut from each side.
    const qreal factor = std::max(widthFactor, heightFactor);
    const QSizeF scaled(w * factor, h * factor);
    QPointF origin(0, 0);
    if (widthFactor > heightFactor)
        origin.setY((size.height() - scaled.height()) / 2);
    else if (heightFactor > widthFactor)
        origin.setX((size.width() - scaled.width()) / 2);
    painter.drawImage(QRectF(origin, scaled), image);
    return canvas;
}

} // namespace UIImageTransformation
