#include "core/EndTimeCountdown.h"

#include "platform/foundation/Clock.h"

#include <cmath>

namespace {
// How long after the seconds left change a tick comes: late enough that the new value is read,
// soon enough that no one sees the old one linger.
constexpr double tickMarginSeconds = 0.02;
} // namespace

EndTimeCountdown::EndTimeCountdown(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &EndTimeCountdown::tick);
}

qint64 EndTimeCountdown::secondsLeft(double endTime, double now)
{
    const double left = endTime - now;
    if (std::isnan(left))
        return 0;
    return qint64(std::ceil(qBound(-maxSeconds, left, maxSeconds)));
}

QString EndTimeCountdown::dayClockText(qint64 seconds)
{
    const qint64 s = qMax<qint64>(0, seconds);
    const QString clock = QStringLiteral("%1:%2:%3")
                              .arg((s % 86400) / 3600)
                              .arg((s % 3600) / 60, 2, 10, QLatin1Char('0'))
                              .arg(s % 60, 2, 10, QLatin1Char('0'));
    return s >= 86400 ? QStringLiteral("%1天 ").arg(s / 86400) + clock : clock;
}

QString EndTimeCountdown::minuteClockText(qint64 seconds)
{
    const qint64 s = qMax<qint64>(0, seconds);
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

void EndTimeCountdown::start(double endTime)
{
    m_timer.stop();
    m_hasEnd = !std::isnan(endTime);
    m_endedSent = false;
    m_end = m_hasEnd ? qBound(-maxSeconds, endTime, maxSeconds) : 0;
    if (m_hasEnd)
        resume();
}

void EndTimeCountdown::startSeconds(double seconds)
{
    start(now() + seconds);
}

double EndTimeCountdown::now()
{
    const double clock = Clock::now();
    // Set back: the time lost is taken out of every later reading, so nothing counted gets it back.
    if (m_readClock && clock < m_lastClock)
        m_setBack += m_lastClock - clock;
    m_readClock = true;
    m_lastClock = clock;
    return clock + m_setBack;
}

qint64 EndTimeCountdown::secondsLeft()
{
    return m_hasEnd ? secondsLeft(m_end, now()) : 0;
}

void EndTimeCountdown::pause()
{
    m_timer.stop();
}

void EndTimeCountdown::resume()
{
    if (!m_hasEnd)
        return;
    m_lastShown = secondsLeft();
    if (m_lastShown > m_endsAt)
        emit ticked(m_lastShown);
    tick();
}

void EndTimeCountdown::stop()
{
    m_timer.stop();
    m_hasEnd = false;
    m_endedSent = false;
    m_end = 0;
}

void EndTimeCountdown::tick()
{
    if (!m_hasEnd)
        return;
    const double at = now();
    const qint64 left = secondsLeft(m_end, at);
    if (left <= m_endsAt) {
        m_timer.stop();
        m_lastShown = left;
        if (!m_endedSent) {
            m_endedSent = true;
            emit ended();
        }
        return;
    }
    if (left != m_lastShown) {
        m_lastShown = left;
        emit ticked(left);
    }
    schedule(at);
}

void EndTimeCountdown::schedule(double now)
{
    // The seconds left, rounded up, go down by one when the time to the end reaches the next
    // whole second below it.
    const double left = m_end - now;
    const double untilChange = left - (std::ceil(left) - 1);
    const double delay = qBound(tickMarginSeconds, untilChange + tickMarginSeconds, 1.0 + tickMarginSeconds);
    m_timer.start(int(std::lround(delay * 1000)));
}
