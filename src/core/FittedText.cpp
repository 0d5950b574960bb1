#include "core/FittedText.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>

namespace {
bool fits(const QFont &font, const QString &text, const QSize &box, bool wrap)
{
    const QFontMetricsF metrics(font);
    // Half a pixel of slack: frames are whole pixels, measurements are not.
    constexpr qreal slack = 0.5;
    if (wrap) {
        const QRectF needed = metrics.boundingRect(QRectF(0, 0, box.width(), 1e6), Qt::TextWordWrap, text);
        return needed.width() <= box.width() + slack && needed.height() <= box.height() + slack;
    }
    return metrics.horizontalAdvance(text) <= box.width() + slack && metrics.height() <= box.height() + slack;
}
} // namespace

int FittedText::pixelSize(QFont font, int pixelSize, const QString &text, const QSize &box, bool wrap)
{
    int size = qMax(1, pixelSize);
    font.setPixelSize(size);
    while (size > minimumPixelSize && !text.isEmpty() && !fits(font, text, box, wrap))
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
    const QString shown = QFontMetrics(label->font()).elidedText(text, Qt::ElideRight, label->contentsRect().width());
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : text);
}
