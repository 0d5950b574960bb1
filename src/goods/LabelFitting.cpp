/*
 * Shrinks a label's font one pixel at a time, from a requested size, until font metrics show its
 * text fits the label's contents rectangle.
 */
#include "goods/LabelFitting.h"

#include <QFontMetricsF>
#include <QLabel>

namespace {
bool fits(const QLabel *label, const QFont &font)
{
    const QRect box = label->contentsRect();
    const QFontMetricsF metrics(font);
    // Half a pixel of slack: frames are whole pixels, measurements are not.
    constexpr qreal slack = 0.5;
    if (label->wordWrap()) {
        // Wrapped text is laid out at the box width with nearly unbounded height, so the height it
        // needs can be compared with the box.
        const QRectF needed =
            metrics.boundingRect(QRectF(0, 0, box.width(), 1e6), Qt::TextWordWrap, label->text());
        return needed.width() <= box.width() + slack && needed.height() <= box.height() + slack;
    }
    const QRectF needed = metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), 0, label->text());
    // On one line, the height needed is the metrics' line height.
    return needed.width() <= box.width() + slack && metrics.height() <= box.height() + slack;
}
} // namespace

void LabelFitting::shrinkToFit(QLabel *label, int pixelSize)
{
    if (!label)
        return;
    QFont font = label->font();
    // Sizes below 1 become 1. The loop stops at minimumPixelSize even when the text still does not
    // fit, and empty text keeps the requested size.
    font.setPixelSize(qMax(1, pixelSize));
    while (font.pixelSize() > minimumPixelSize && !label->text().isEmpty() && !fits(label, font))
        font.setPixelSize(font.pixelSize() - 1);
    label->setFont(font);
}
