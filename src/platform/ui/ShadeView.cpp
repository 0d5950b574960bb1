#include "platform/ui/ShadeView.h"

#include <QMouseEvent>
#include <QPainter>

ShadeView::ShadeView(const QColor &colour, qreal alpha, QWidget *parent)
    : QWidget(parent), m_colour(colour), m_alpha(qBound(0.0, alpha, 1.0))
{
}

void ShadeView::setAlpha(qreal alpha)
{
    m_alpha = qBound(0.0, alpha, 1.0);
    update();
}

void ShadeView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor fill = m_colour;
    fill.setAlphaF(float(m_alpha));
    painter.fillRect(rect(), fill);
}

void ShadeView::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ShadeView::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tapped = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    // The action may delete the shade: nothing of it is used afterwards.
    if (tapped && m_tapAction) {
        const auto action = m_tapAction;
        action();
    }
}
