#pragma once

#include <QDateTime>

#include <functional>

// The one source of "now" for the application's own rules (activation windows, session validity,
// countdowns), so tests can set the time instead of waiting for it.
class Clock
{
public:
    // Seconds since 1970 as a floating-point number.
    static double now();
    static QDateTime currentDateTime();

    static void setSource(std::function<double()> source);
    static void reset();
};

// Holds the clock at a settable time for the life of the object (tests).
class FakeClock
{
public:
    explicit FakeClock(double start = 1700000000.0);
    ~FakeClock();
    FakeClock(const FakeClock &) = delete;
    FakeClock &operator=(const FakeClock &) = delete;

    void set(double seconds) { m_now = seconds; }
    void advance(double seconds) { m_now += seconds; }
    double now() const { return m_now; }

private:
    double m_now;
};
