#pragma once

#include <QtGlobal>

#include <functional>

// What a pull-to-refresh header does, without any widget: it turns the scroll position, the
// drag and the wheel into a state, a pulling percent and the top inset the list should hold.
// The header control feeds it and applies what it reports; tests drive it with numbers.
//
// The pull distance is how far the content is pulled below its resting place:
// -offsetY - originalTopInset. The percent is that distance over the header's height (0 when
// the header is hidden, 1 when it is fully out, more when pulled further; never negative).
class RefreshStateMachine
{
public:
    enum class State {
        Idle,       // resting, or pulled less than the header's height
        Pulling,    // pulled far enough: letting go now refreshes
        Refreshing, // the refresh runs; the header is held out
    };

    // Each is told only of real changes.
    std::function<void(State)> stateChanged;
    std::function<void(qreal)> percentChanged;
    std::function<void(qreal)> topInsetChanged;

    State state() const { return m_state; }
    qreal percent() const { return m_percent; }
    // The top inset the list should have now: the header's height more than the list's own
    // inset while refreshing (or while a wheel pull holds the header partly out).
    qreal topInset() const;
    qreal headerHeight() const { return m_height; }
    qreal originalTopInset() const { return m_originalTop; }
    bool isDragging() const { return m_dragging; }
    qreal wheelPull() const { return m_wheelPull; }

    void setHeaderHeight(qreal height);
    // The list's own top inset, kept while not refreshing.
    void setOriginalTopInset(qreal top);

    void dragStarted();
    void offsetChanged(qreal offsetY);
    // Letting go while Pulling starts the refresh.
    void dragEnded();

    // A wheel turned towards the top while the list is at its top pulls the header out by
    // `distance` points (negative pushes it back). Reaching the full height counts as letting
    // go: the refresh starts. One turn of the wheel (a burst of notches) refreshes at most once:
    // after that its further notches towards the top are taken and do nothing, also once the
    // refresh has ended. Returns whether the wheel was used.
    bool wheelPulled(qreal distance);
    // The wheel rested before the header was fully out: the header goes back.
    void wheelRested();
    // The turn of the wheel is over: the header goes back if partly out, and the next turn may
    // refresh again.
    void wheelEnded();

    // Both return whether anything changed (a second begin while refreshing does nothing).
    bool beginRefreshing();
    bool endRefreshing();

private:
    void setState(State state);
    void setPercent(qreal percent);
    void setPullDistance(qreal distance);
    void emitInsetIfChanged(qreal before);

    State m_state = State::Idle;
    qreal m_percent = 0;
    qreal m_height = 0;
    qreal m_originalTop = 0;
    qreal m_wheelPull = 0;
    bool m_wheelSpent = false;
    bool m_dragging = false;
};
