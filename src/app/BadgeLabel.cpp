/*
 * Paints the cart count itself, as centred white text on a filled accent shape whose corner radius
 * is half the label's width.
 */
#include "app/BadgeLabel.h"

#include "core/Palette.h"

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
    p.setBrush(Palette::accent);
    // With the 14 by 14 size MainViewController gives the badge, the radius is 7 and the shape is
    // a circle.
    const qreal radius = width() / 2.0;
    p.drawRoundedRect(QRectF(rect()), radius, radius);
    p.setPen(Qt::white);
    p.drawText(rect(), Qt::AlignCenter, text());
}
