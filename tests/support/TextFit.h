#pragma once

// Whether a member reads a text whole: it fits the label's or button's frame across and down (on
// its line, or in its wrapped lines), or ends in "…" where it was cut on purpose, and the frame
// itself lies inside every view that holds it up to the window (a child drawn past an ancestor's
// edge is cut there). A scrolling view's content is not cut by the view: it scrolls into sight.

#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFontMetricsF>
#include <QLabel>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QtTest>

namespace TestSupport {

// The large and the small phone every cut text is checked on: rows "375x667" and "320x480" of a
// QSize column of that name.
inline void addPhoneRows(const char *column)
{
    QTest::addColumn<QSize>(column);
    for (const QSize size : {QSize(375, 667), QSize(320, 480)})
        QTest::addRow("%dx%d", size.width(), size.height()) << size;
}

// The window's size for the life of the object; then the usual phone again.
class PhoneScreen
{
public:
    explicit PhoneScreen(const QSize &size) { Screen::setMainSize(size); }
    ~PhoneScreen() { Screen::setMainSize(QSize(375, 667)); }
    PhoneScreen(const PhoneScreen &) = delete;
    PhoneScreen &operator=(const PhoneScreen &) = delete;
};

// Whether `ancestor` shows its child `child` moved by scrolling, not cut at its edges.
inline bool scrollsIntoSight(const QWidget *ancestor, const QWidget *child)
{
    if (auto *scroll = qobject_cast<const ScrollView *>(ancestor))
        return child == scroll->contentView();
    auto *area = qobject_cast<const QAbstractScrollArea *>(ancestor->parentWidget());
    return area && area->viewport() == ancestor;
}

// Empty when the frame lies inside each view that holds it; else which one cuts it.
inline QString frameCut(const QWidget *widget)
{
    const QWidget *child = widget;
    for (const QWidget *ancestor = widget->parentWidget(); ancestor && !child->isWindow();
         child = ancestor, ancestor = ancestor->parentWidget()) {
        if (scrollsIntoSight(ancestor, child))
            return {};
        const QRect frame(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
        if (!ancestor->rect().contains(frame)) {
            const QString which = ancestor == widget->parentWidget() ? QStringLiteral("its parent's")
                                                                     : QStringLiteral("an enclosing view's");
            return QStringLiteral("frame leaves %1 (%2 \"%3\")")
                .arg(which, QString::fromLatin1(ancestor->metaObject()->className()), ancestor->objectName());
        }
    }
    return {};
}

// Empty when the text is whole; else what is cut, for a failure message.
inline QString textCut(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("no view");
    const QString frame = frameCut(widget);
    if (!frame.isEmpty())
        return frame;
    constexpr qreal slack = 0.5;
    if (auto *label = qobject_cast<const QLabel *>(widget)) {
        if (label->text().isEmpty())
            return {};
        const QRect box = label->contentsRect();
        if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()))) {
            if (label->sizeHint().width() > label->width())
                return QStringLiteral("rich text wider than its label");
            const int height = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
            return height <= label->height() ? QString() : QStringLiteral("rich text taller than its label");
        }
        const QFontMetricsF metrics(label->font());
        const QString start = label->text().left(20);
        if (label->wordWrap()) {
            const QRectF needed = metrics.boundingRect(QRectF(0, 0, box.width(), 1e6), Qt::TextWordWrap, label->text());
            return needed.height() <= box.height() + slack ? QString() : QStringLiteral("wrapped text taller than its label");
        }
        // Where the label draws its lines (its own line breaks kept), and where their glyphs reach:
        // a frame lower than the line's height still shows glyphs that keep inside it.
        const QRectF laidOut = metrics.boundingRect(QRectF(box), int(label->alignment()), label->text());
        if (laidOut.width() > box.width() + slack)
            return QStringLiteral("\"%1\" wider than its label").arg(start);
        const QStringList lines = label->text().split(QLatin1Char('\n'));
        const qreal firstBaseline = laidOut.top() + metrics.ascent();
        const qreal lastBaseline = laidOut.bottom() - metrics.descent();
        const qreal inkTop = firstBaseline + metrics.tightBoundingRect(lines.first()).top();
        const qreal inkBottom = lastBaseline + metrics.tightBoundingRect(lines.last()).bottom();
        if (inkTop < box.top() - slack || inkBottom > box.bottom() + 1 + slack)
            return QStringLiteral("\"%1\" cut at the label's top or bottom").arg(start);
        return {};
    }
    if (auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        if (button->text().isEmpty())
            return {};
        // The button centres its text: its glyphs must fit its height.
        const QFontMetricsF metrics(button->font());
        if (metrics.horizontalAdvance(button->text()) > button->width() + slack)
            return QStringLiteral("\"%1\" wider than its button").arg(button->text());
        return metrics.tightBoundingRect(button->text()).height() <= button->height() + slack
                   ? QString()
                   : QStringLiteral("\"%1\" taller than its button").arg(button->text());
    }
    return {};
}

} // namespace TestSupport
