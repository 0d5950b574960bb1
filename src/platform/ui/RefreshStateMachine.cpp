#include "platform/ui/RefreshStateMachine.h"

#include <cmath>

namespace {
qreal sane(qreal v)
{
    return std::isfinite(v) ? v : 0;
}
} // namespace

qreal RefreshStateMachine::topInset() const
{
    if (m_state == State::Refreshing)
        return m_originalTop + m_height;
    return m_originalTop + m_wheelPull;
}

void RefreshStateMachine::setHeaderHeight(qreal height)
{
    const qreal before = topInset();
    m_height = qMax<qreal>(0, sane(height));
    m_wheelPull = qMin(m_wheelPull, m_height);
    emitInsetIfChanged(before);
}

void RefreshStateMachine::setOriginalTopInset(qreal top)
{
    const qreal before = topInset();
    m_originalTop = sane(top);
    emitInsetIfChanged(before);
}

void RefreshStateMachine::dragStarted()
{
    m_dragging = true;
    // A hand on the list begins a gesture of its own.
    m_wheelSpent = false;
    // A drag takes over from a wheel pull where it stands; the offset carries the pull on.
    if (m_wheelPull > 0 && m_state != State::Refreshing) {
        const qreal before = topInset();
        m_wheelPull = 0;
        emitInsetIfChanged(before);
    }
}

void RefreshStateMachine::offsetChanged(qreal offsetY)
{
    setPullDistance(-sane(offsetY) - m_originalTop);
}

void RefreshStateMachine::dragEnded()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    if (m_state == State::Pulling)
        beginRefreshing();
    else if (m_state != State::Refreshing)
        setState(State::Idle);
}

bool RefreshStateMachine::wheelPulled(qreal distance)
{
    distance = sane(distance);
    // The rest of a turn that has refreshed pulls nothing; turning away scrolls the list.
    if (m_wheelSpent)
        return distance > 0;
    if (m_state == State::Refreshing || m_dragging || m_height <= 0)
        return false;
    // Pushing back is only ours while the header is partly out; otherwise the list scrolls.
    if (distance <= 0 && m_wheelPull <= 0)
        return false;
    const qreal before = topInset();
    m_wheelPull = qBound<qreal>(0, m_wheelPull + distance, m_height);
    emitInsetIfChanged(before);
    setPullDistance(m_wheelPull);
    if (m_wheelPull >= m_height) {
        beginRefreshing();
        m_wheelSpent = true;
    }
    return true;
}

void RefreshStateMachine::wheelEnded()
{
    m_wheelSpent = false;
    wheelRested();
}

void RefreshStateMachine::wheelRested()
{
    if (m_state == State::Refreshing || m_wheelPull <= 0)
        return;
    const qreal before = topInset();
    m_wheelPull = 0;
    emitInsetIfChanged(before);
    setPullDistance(0);
}

bool RefreshStateMachine::beginRefreshing()
{
    if (m_state == State::Refreshing)
        return false;
    const qreal before = topInset();
    m_wheelPull = 0;
    setState(State::Refreshing);
    emitInsetIfChanged(before);
    return true;
}

bool RefreshStateMachine::endRefreshing()
{
    if (m_state != State::Refreshing)
        return false;
    const qreal before = topInset();
    setState(State::Idle);
    emitInsetIfChanged(before);
    return true;
}

void RefreshStateMachine::setPullDistance(qreal distance)
{
    const qreal percent = m_height > 0 ? qMax<qreal>(0, distance) / m_height : 0;
    setPercent(percent);
    // While refreshing the header stays as it is whatever the scrolling; otherwise only a
    // hand on the list (or the wheel) arms it, so the spring back after a release never does.
    if (m_state == State::Refreshing)
        return;
    if (m_dragging || m_wheelPull > 0)
        setState(percent >= 1 ? State::Pulling : State::Idle);
    else
        setState(State::Idle);
}

void RefreshStateMachine::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    if (stateChanged)
        stateChanged(state);
}

void RefreshStateMachine::setPercent(qreal percent)
{
    if (qFuzzyCompare(1 + percent, 1 + m_percent))
        return;
    m_percent = percent;
    if (percentChanged)
        percentChanged(percent);
}

void RefreshStateMachine::emitInsetIfChanged(qreal before)
{
    const qreal now = topInset();
    if (!qFuzzyCompare(1 + now, 1 + before) && topInsetChanged)
        topInsetChanged(now);
}
