#pragma once

#include <QElapsedTimer>
#include <QPointF>
#include <QtGlobal>

class QWheelEvent;

// Tells one turn of a wheel from the next. A turn is a burst of notches, however many; it ends
// where the wheel rests a while: by the notches' own times where they carry them (a slow answer
// to what the turn started does not cut it in two), by the clock where they do not, or where a
// touchpad says a new scroll begins. A list asks for a refresh or the next page at most once per
// turn, as it does at most once per drag.
class WheelTurn
{
public:
    static constexpr int kQuietMs = 350;
    // One notch of a wheel scrolls this many points.
    static constexpr qreal kNotchPoints = 48;

    // How far the notch scrolls, in points (positive: towards the content's start): a touchpad's
    // own pixels, or the wheel's angle in notches.
    static QPointF scrollDistance(const QWheelEvent *event);

    // Whether this notch begins a turn of its own (the first notch ever does).
    bool begins(const QWheelEvent *event);
    // The time the last notch carried, 0 when it carried none.
    quint64 lastTime() const { return m_lastTime; }

private:
    bool m_seen = false;
    quint64 m_lastTime = 0;
    QElapsedTimer m_sinceUntimed; // since the last notch that carried no time
};
