/*
 * Keeps process-wide atomic counts of running pieces per kind, plus a counter of every start and
 * stop. Each Piece adds itself once on start and takes itself off once on stop or destruction, so
 * the counts match the pieces between those two calls.
 */
#include "platform/foundation/WorkInFlight.h"

#include <array>
#include <atomic>

namespace {
// The array size depends on Script being the last Kind.
constexpr int kinds = int(WorkInFlight::Kind::Script) + 1;

struct Counts
{
    std::array<std::atomic<int>, kinds> running{};
    std::atomic<quint64> changes{0};
};

Counts &counts()
{
    static Counts c;
    return c;
}
} // namespace

void WorkInFlight::Piece::start()
{
    if (m_running)
        return;
    m_running = true;
    ++counts().running[std::size_t(m_kind)];
    ++counts().changes;
}

void WorkInFlight::Piece::stop()
{
    if (!m_running)
        return;
    m_running = false;
    --counts().running[std::size_t(m_kind)];
    ++counts().changes;
}

int WorkInFlight::running(Kind kind)
{
    return counts().running[std::size_t(kind)];
}

int WorkInFlight::running()
{
    int all = 0;
    for (const std::atomic<int> &n : counts().running)
        all += n;
    return all;
}

quint64 WorkInFlight::changes()
{
    return counts().changes;
}
