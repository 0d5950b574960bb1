#pragma once

#include "platform/ui/RefreshStateMachine.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WheelTurn.h"

#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <QWidget>

#include <functional>

// The pull-to-refresh control: a view above the top of a list that the person pulls out (by
// dragging the list down past its top, or turning the wheel up while at the top) and lets go to
// refresh. While refreshing it holds itself out (the list's top inset grows by its height)
// until the screen calls endRefreshing(). Subclasses give the look through the hooks:
// prepare() once, placeSubviews() at each layout pass, setState() and setPullingPercent().
class RefreshHeader : public QWidget
{
    Q_OBJECT
public:
    using State = RefreshStateMachine::State;
    using Block = std::function<void()>;

    // Makes a header of type T (a RefreshHeader with a constructor taking a parent), prepared and
    // in the idle state, that runs `block` each time a refresh starts.
    template <typename T>
    static T *create(Block block)
    {
        T *header = new T();
        header->setRefreshingBlock(std::move(block));
        header->initialize();
        return header;
    }

    ~RefreshHeader() override;

    // Puts the header above the content of `scrollView` at (0, -height, width, height) and
    // follows its scrolling; the header belongs to the scroll view from then on.
    void attachTo(ScrollView *scrollView);
    ScrollView *scrollView() const { return m_scrollView; }

    int headerHeight() const { return m_headerHeight; }
    void setHeaderHeight(int height);

    void setRefreshingBlock(Block block) { m_block = std::move(block); }

    // Shows the header and refreshes as if pulled; runs the block once. Nothing while refreshing.
    void beginRefreshing();
    // The refresh is over: the header goes back and the list's inset returns.
    void endRefreshing();
    bool isRefreshing() const { return m_machine.state() == State::Refreshing; }

    // The state the look was last given.
    State state() const { return m_state; }
    qreal pullingPercent() const { return m_percent; }

    // Hooks. Overrides call the base first. setState and setPullingPercent change the look (and
    // the recorded state and percent) only: the control itself is driven by pulls and by
    // begin/endRefreshing.
    virtual void prepare();
    virtual void placeSubviews();
    virtual void setState(State state);
    virtual void setPullingPercent(qreal percent);

protected:
    explicit RefreshHeader(QWidget *parent = nullptr);

    // True when `state` is the state the look already has (false before the first one).
    bool isCurrentState(State state) const { return m_hasState && m_state == state; }

    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void initialize();
    void detach();
    void runPendingBlock();
    void applyTopInset(qreal top);
    void setTopInset(qreal top);
    void updateFrame();
    bool handleWheel(QWheelEvent *event);

    RefreshStateMachine m_machine;
    QPointer<ScrollView> m_scrollView;
    // The watched list as a plain object: the filter compares with it while the list is being
    // destroyed, when a ScrollView pointer to it would be a downcast of a half-destroyed object.
    QPointer<QObject> m_watched;
    Block m_block;
    State m_state = State::Idle;
    bool m_hasState = false;
    qreal m_percent = 0;
    int m_headerHeight = 54;
    bool m_blockPending = false;
    bool m_applyingInset = false; // our own inset changes are not the screen's
    qreal m_appliedTop = 0;       // the list's top inset as the header last left it
    QTimer m_wheelQuiet;          // an unfinished wheel pull goes back when the wheel rests
    WheelTurn m_wheelTurn;
    QVariantAnimation m_insetAnimation;
};
