/*
 * Paints the background colour over the whole rect, and skips painting entirely when that colour
 * is fully transparent.
 */
#include "platform/ui/CollectionReusableView.h"

#include <QPainter>

CollectionReusableView::CollectionReusableView(QWidget *parent) : QWidget(parent) {}

void CollectionReusableView::setBackgroundColor(const QColor &color)
{
    m_background = color;
    update();
}

void CollectionReusableView::paintEvent(QPaintEvent *)
{
    if (m_background.alpha() == 0)
        return;
    QPainter p(this);
    p.fillRect(rect(), m_background);
}
