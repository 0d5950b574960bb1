#pragma once

// Whether a member reads a text whole: it fits the label's or button's frame on its line (or in
// its wrapped lines), or ends in "…" where it was cut on purpose, and the frame itself lies
// inside the view that holds it (a child drawn past its parent's edge is cut there).

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QLabel>
#include <QString>

namespace TestSupport {

// Empty when the text is whole; else what is cut, for a failure message.
inline QString textCut(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("no view");
    const QWidget *parent = widget->parentWidget();
    if (parent && !parent->rect().contains(widget->geometry()))
        return QStringLiteral("frame leaves its parent's");
    constexpr qreal slack = 0.5;
    if (auto *label = qobject_cast<const QLabel *>(widget)) {
        const QRect box = label->contentsRect();
        if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
            return label->sizeHint().width() <= label->width() ? QString() : QStringLiteral("rich text wider than its label");
        const QFontMetricsF metrics(label->font());
        if (label->wordWrap()) {
            const QRectF needed = metrics.boundingRect(QRectF(0, 0, box.width(), 1e6), Qt::TextWordWrap, label->text());
            return needed.height() <= box.height() + slack ? QString() : QStringLiteral("wrapped text taller than its label");
        }
        return metrics.horizontalAdvance(label->text()) <= box.width() + slack
                   ? QString()
                   : QStringLiteral("\"%1\" wider than its label").arg(label->text().left(20));
    }
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return QFontMetricsF(button->font()).horizontalAdvance(button->text()) <= button->width() + slack
                   ? QString()
                   : QStringLiteral("\"%1\" wider than its button").arg(button->text());
    return {};
}

} // namespace TestSupport
