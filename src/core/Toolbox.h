#pragma once

#include <QColor>
#include <QImage>

// Small drawing helpers.
class Toolbox
{
public:
    // A 1 x 1 image filled with the colour, alpha included (for stretched backgrounds).
    // An invalid colour gives a transparent pixel.
    static QImage imageWithColor(const QColor &color);
};
