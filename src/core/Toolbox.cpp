/*
 * Makes a one-pixel ARGB image of the colour, or a transparent pixel when the colour is invalid.
 */
#include "core/Toolbox.h"

QImage Toolbox::imageWithColor(const QColor &color)
{
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(color.isValid() ? color : QColor(Qt::transparent));
    return image;
}
