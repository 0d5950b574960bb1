/*
 * Draws a grey spinner of 12 spokes that stays hidden until startAnimating. A QBasicTimer advances
 * m_step every 80 ms, and each step repaints, so the darkest spoke moves round the circle. The
 * widget ignores the mouse, so clicks reach the widgets under it.
 */
#include "platform/ui/ActivityIndicatorView.h"

#include <QPainter>
#include <QTimerEvent>

namespace {
constexpr int spokes = 12;
constexpr int stepMs = 80;
} // namespace

ActivityIndicatorView::ActivityIndicatorView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void ActivityIndicatorView::startAnimating()
{
    if (!m_timer.isActive())
        m_timer.start(stepMs, this);
    show();
    raise();
}

void ActivityIndicatorView::stopAnimating()
{
    m_timer.stop();
    hide();
}

void ActivityIndicatorView::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer.timerId())
        return QWidget::timerEvent(event);
    m_step = (m_step + 1) % spokes;
    update();
}

void ActivityIndicatorView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    QPen pen;
    pen.setWidthF(side / 12.0);
    pen.setCapStyle(Qt::RoundCap);
    for (int i = 0; i < spokes; ++i) {
        // The newest spoke darkest, fading behind it.
        const int age = (m_step - i + spokes) % spokes;
        // Example: with m_step 3, spoke 3 has age 0 and alpha 255, while spoke 4 has age 11 and
        // alpha 255 - 2200/12 = 72.
        pen.setColor(QColor(128, 128, 128, 255 - age * 200 / spokes));
        painter.setPen(pen);
        painter.save();
        painter.rotate(i * 360.0 / spokes);
        painter.drawLine(QPointF(0, -side * 0.25), QPointF(0, -side * 0.45));
        painter.restore();
    }
}
