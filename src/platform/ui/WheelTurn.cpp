/*
 * Tells the notches of one wheel turn from the next, by the notches' own times or by a clock, and
 * turns a notch into points.
 */
#include "platform/ui/WheelTurn.h"

#include <QWheelEvent>

bool WheelTurn::begins(const QWheelEvent *event)
{
    const quint64 time = event->timestamp();
    bool begins = !m_seen || event->phase() == Qt::ScrollBegin;
    // Notches at 1000 and 1400 ms lie 400 apart, more than kQuietMs, so the second begins a turn.
    if (time != 0 && m_lastTime != 0)
        begins = begins || time < m_lastTime || time - m_lastTime > quint64(kQuietMs);
    else if (time == 0)
        begins = begins || !m_sinceUntimed.isValid() || m_sinceUntimed.elapsed() > kQuietMs;
    m_seen = true;
    m_lastTime = time;
    if (time == 0)
        m_sinceUntimed.start();
    return begins;
}

QPointF WheelTurn::scrollDistance(const QWheelEvent *event)
{
    return event->pixelDelta().isNull() ? QPointF(event->angleDelta()) / 120.0 * kNotchPoints
                                        : QPointF(event->pixelDelta());
}
