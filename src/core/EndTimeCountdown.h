#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// Counts down to an end time on the application's clock, by one rule for every screen that shows
// a deadline: the time left is the whole seconds still to go, rounded up, read from the clock at
// each tick. So a time given as 900 seconds reads 15:00 at once and 14:59 a second later, the
// last second reads 0:00:01, and "0" means the end has been reached, never that a fraction of a
// second is still left. The same end time reads the same on every screen at every moment.
//
// Ticks are timed to the moments the seconds left change, so a late or early timer neither skips
// nor repeats a second. A clock set back is a change of the clock, not time given back: the count
// reads the clock with every setback it saw taken out, for as long as it lives. A clock set forward cannot be told from time that
// passed while nothing ticked (the application away, the machine asleep), and counts as passed.
class EndTimeCountdown : public QObject
{
    Q_OBJECT
public:
    // A time left longer than this (about 31,700 years) is held to it.
    static constexpr double maxSeconds = 1e12;

    explicit EndTimeCountdown(QObject *parent = nullptr);

    // Counts to `endTime`, in seconds since 1970; an end that is not a number counts nothing.
    void start(double endTime);
    // Counts the `seconds` left from now (a time left the server gave).
    void startSeconds(double seconds);
    // The count has ended once the seconds left are at most `seconds` (0 unless set: the end
    // itself). A screen that ends a second early or late says so here, not in its own count.
    void setEndsAt(qint64 seconds) { m_endsAt = seconds; }
    qint64 endsAt() const { return m_endsAt; }

    // No ticks (the application is away); the end stays, and time goes on passing.
    void pause();
    // Ticks again from the clock; says at once what the time left is, or that it has ended.
    void resume();
    // Forgets the end: nothing is counted any more.
    void stop();

    // Whether an end time is held (whether it has passed or not).
    bool hasEndTime() const { return m_hasEnd; }
    // The end given (held to maxSeconds).
    double endTime() const { return m_end; }
    // Whether the ticks run, and in how many milliseconds the next one comes (-1 for none).
    bool isTicking() const { return m_timer.isActive(); }
    int tickIntervalMs() const { return m_timer.isActive() ? m_timer.interval() : -1; }
    // Whole seconds to the end, rounded up; 0 or less once it is reached; 0 without an end.
    qint64 secondsLeft();
    bool hasEnded() { return m_hasEnd && secondsLeft() <= m_endsAt; }
    // The clock as this count reads it: the application's clock with its setbacks taken out,
    // so that whatever else the screen decides by the time agrees with the count.
    double now();

    // The seconds left of an end at `endTime` seen at `now`: rounded up, held to maxSeconds,
    // 0 for an end that is not a number.
    static qint64 secondsLeft(double endTime, double now);
    // "1天 1:01:01" from one day up, else "1:01:01"; the hours unpadded; less than 0 reads 0.
    static QString dayClockText(qint64 seconds);
    // "15:00": whole minutes (two digits at least, more when there are more) and seconds.
    static QString minuteClockText(qint64 seconds);

    // One tick, as the timer runs it; tests call it after moving the clock.
    void tick();

signals:
    // At start, at resume and whenever the seconds left change, while they are above endsAt().
    void ticked(qint64 secondsLeft);
    // Once per end time, when the seconds left reach endsAt(); the ticks then stop.
    void ended();

private:
    void schedule(double now);

    QTimer m_timer;
    bool m_hasEnd = false;
    bool m_endedSent = false;
    double m_end = 0;
    // The clock's last reading and the time it has been set back by since the first.
    bool m_readClock = false;
    double m_lastClock = 0;
    double m_setBack = 0;
    qint64 m_lastShown = 0;
    qint64 m_endsAt = 0;
};
