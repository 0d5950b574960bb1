#include "app/BadgeLabel.h"

#include <QPainter>

BadgeLabel::BadgeLabel(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    QFont f = font();
    f.setPixelSize(10);
    setFont(f);
}

void BadgeLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 51, 102));
    const qreal radius = width() / 2.0;
    p.drawRoundedRect(QRectF(rect()), radius, radius);
    p.setPen(Qt::white);
    p.drawText(rect(), Qt::AlignCenter, text());
}
