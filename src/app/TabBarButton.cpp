#include "app/TabBarButton.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// Lines are 2.4 wide in the 49-unit square; joins and ends as the shop's tab pictures have them.
QPen line(const QColor &color, Qt::PenCapStyle cap = Qt::FlatCap, Qt::PenJoinStyle join = Qt::MiterJoin)
{
    QPen pen(color, 2.4, Qt::SolidLine, cap, join);
    pen.setMiterLimit(4);
    return pen;
}

void drawGlyph(QPainter &p, TabBarButton::Glyph glyph, const QColor &color)
{
    switch (glyph) {
    case TabBarButton::Glyph::Home: {
        p.setPen(line(color, Qt::FlatCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(QPolygonF({{12, 22}, {24.5, 11}, {37, 22}, {37, 33}, {12, 33}}));
        p.fillRect(QRectF(21, 24, 7, 9), color); // the door
        break;
    }
    case TabBarButton::Glyph::Categories:
        p.setPen(line(color));
        p.setBrush(Qt::NoBrush);
        for (const QPointF &corner : {QPointF(13, 10), QPointF(26, 10), QPointF(13, 23)})
            p.drawRoundedRect(QRectF(corner, QSizeF(10, 10)), 2, 2);
        p.drawEllipse(QPointF(31, 28), 5.2, 5.2);
        break;
    case TabBarButton::Glyph::Cart: {
        p.setPen(line(color, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({{10, 11}, {15, 11}, {19, 28}, {35, 28}, {38, 16}, {16.5, 16}}));
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QPointF(21, 32.5), 2.3, 2.3); // the wheels
        p.drawEllipse(QPointF(33, 32.5), 2.3, 2.3);
        break;
    }
    case TabBarButton::Glyph::Member: {
        p.setPen(line(color, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(24.5, 17), 6, 6);
        QPainterPath shoulders(QPointF(13, 34));
        shoulders.cubicTo(13, 26, 18, 24, 24.5, 24);
        shoulders.cubicTo(31, 24, 36, 26, 36, 34);
        p.drawPath(shoulders);
        break;
    }
    }
}
} // namespace

TabBarButton::TabBarButton(Glyph glyph, const QString &title, int tag, QWidget *parent)
    : QAbstractButton(parent), m_glyph(glyph), m_tag(tag)
{
    setText(title);
    setCursor(Qt::PointingHandCursor);
}

void TabBarButton::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void TabBarButton::paintEvent(QPaintEvent *)
{
    const QColor color = m_selected ? selectedColor() : normalColor();
    const int side = qMin(width(), height());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate((width() - side) / 2, (height() - side) / 2);
    p.scale(qreal(side) / artSide, qreal(side) / artSide);
    drawGlyph(p, m_glyph, color);

    // The title: 10 units high, centred on x 24.5 with its baseline at y 45. It is the button's
    // own font (the application's) scaled down by the painter, not a 10-pixel font: a size of its
    // own would make the tab bar look up and size a font face for itself on the first frame, the
    // dearest part of drawing the bar.
    const QFont font = this->font();
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    const qreal scale = pixels > 0 ? titlePixels / pixels : 1;
    const qreal advance = QFontMetricsF(font).horizontalAdvance(text()) * scale;
    p.scale(scale, scale);
    p.setFont(font);
    p.setPen(color);
    p.drawText(QPointF(24.5 - advance / 2, 45) / scale, text());
}
