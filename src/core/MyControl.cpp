/*
 * Builds a word-wrapping, plain-text label with the given frame, text colour and font size
 * (rounded to whole points), and shows it at once when it is given a parent.
 */
#include "core/MyControl.h"

#include "core/Palette.h"

#include <QApplication>
#include <QPalette>

#include <cmath>

QLabel *MyControl::createLabelWithFrame(const QRect &frame, qreal fontSize, const QString &title,
                                        const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setGeometry(frame);
    label->setFont(std::isfinite(fontSize) && fontSize > 0 ? Palette::systemFont(qRound(fontSize))
                                                           : QApplication::font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setText(title);
    // Without a parent, the label is returned hidden.
    if (parent)
        label->show();
    return label;
}
