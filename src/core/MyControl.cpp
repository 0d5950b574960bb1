#include "core/MyControl.h"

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
    QFont font = QApplication::font();
    if (std::isfinite(fontSize) && fontSize > 0)
        font.setPixelSize(qMax(1, qRound(fontSize))); // the phone's points are pixels here
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setText(title);
    if (parent)
        label->show();
    return label;
}
