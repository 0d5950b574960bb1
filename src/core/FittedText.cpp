/*
 * Chooses font pixel sizes for labels whose text must fit a fixed frame. pixelSize steps down one
 * pixel at a time from the requested size until fits accepts the text or the floor is reached.
 * shrink and showCount apply that size to a label, and elide cuts what still overflows by the same
 * half-pixel measure.
 */
#include "core/FittedText.h"

#include "core/Palette.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>

namespace {
// Half a pixel of slack: frames are whole pixels, measurements are not.
constexpr qreal slack = 0.5;

bool fits(const QFont &font, const QString &text, const QSize &box, bool wrap)
{
    const QFontMetricsF metrics(font);
    if (wrap) {
        // A box 1e6 pixels tall lets the text wrap at the box's width unclipped, so the measured
        // height shows whether the lines fit.
        const QRectF needed = metrics.boundingRect(QRectF(0, 0, box.width(), 1e6), Qt::TextWordWrap, text);
        return needed.width() <= box.width() + slack && needed.height() <= box.height() + slack;
    }
    return metrics.horizontalAdvance(text) <= box.width() + slack && metrics.height() <= box.height() + slack;
}
} // namespace

int FittedText::pixelSize(QFont font, int pixelSize, const QString &text, const QSize &box, bool wrap, int minimum)
{
    int size = qMax(1, pixelSize);
    font.setPixelSize(size);
    // An empty text keeps the starting size; from 14 with minimum 6, at most eight smaller sizes
    // are tried.
    while (size > qMax(1, minimum) && !text.isEmpty() && !fits(font, text, box, wrap))
        font.setPixelSize(--size);
    return size;
}

void FittedText::shrink(QLabel *label, int size)
{
    if (!label)
        return;
    QFont font = label->font();
    font.setPixelSize(pixelSize(font, size, label->text(), label->contentsRect().size(), label->wordWrap()));
    label->setFont(font);
}

void FittedText::elide(QLabel *label, const QString &text)
{
    if (!label)
        return;
    const QFont font = label->font();
    const int width = label->contentsRect().width();
    // Measured as a shrunk font was chosen: a text that fits by that measure is not cut.
    const bool whole = QFontMetricsF(font).horizontalAdvance(text) <= width + slack;
    label->setText(whole ? text : QFontMetrics(font).elidedText(text, Qt::ElideRight, width));
}

void FittedText::showCount(QLabel *badge, int pixelSize, const QString &text)
{
    if (!badge)
        return;
    badge->setVisible(!text.isEmpty());
    QFont font = Palette::systemFont(pixelSize);
    font.setPixelSize(FittedText::pixelSize(font, pixelSize, text, badge->size(), false, 1));
    badge->setFont(font);
    elide(badge, text);
}
