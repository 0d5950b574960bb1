/*
 * Gives the application one replaceable clock: now() reads the installed source if there is one,
 * else the system time in seconds, and a FakeClock installs itself as that source for its lifetime
 * and removes it when destroyed.
 */
#include "platform/foundation/Clock.h"

namespace {
std::function<double()> &source()
{
    static std::function<double()> s;
    return s;
}
} // namespace

double Clock::now()
{
    if (source())
        return source()();
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

QDateTime Clock::currentDateTime()
{
    return QDateTime::fromMSecsSinceEpoch(qint64(now() * 1000.0));
}

void Clock::setSource(std::function<double()> s)
{
    source() = std::move(s);
}

void Clock::reset()
{
    source() = nullptr;
}

FakeClock::FakeClock(double start) : m_now(start)
{
    Clock::setSource([this] { return m_now; });
}

FakeClock::~FakeClock()
{
    Clock::reset();
}
