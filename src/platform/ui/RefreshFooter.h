#pragma once

#include "platform/ui/ScrollView.h"
#include "platform/ui/WheelTurn.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QWheelEvent;

// The load-more control: a 44-point line below the content of a list that starts its block by
// itself when the person scrolls to the end (or, with content shorter than the list, drags it
// up), or turns the wheel on towards the end while there; it shows "正在加载更多..." until the
// screen calls endRefreshing(), and then waits for the next time. One gesture asks once: a drag
// (with the glide and the spring back that follow it) or a turn of the wheel starts at most one
// load (or is served by the one on its way), however long it goes on past the end after that load
// has failed. The next drag or turn may ask again; so may, outside a drag, a scroll that left the
// end and came back, or new content (the page came: the end moved). While shown it adds its
// height to the list's bottom inset so it can be scrolled into view; hidden, it takes its height
// back and never starts.
class RefreshFooter : public QWidget
{
    Q_OBJECT
public:
    using Block = std::function<void()>;

    static constexpr int kHeight = 44;

    explicit RefreshFooter(Block block = {}, QWidget *parent = nullptr);
    ~RefreshFooter() override;

    // Puts the footer below the content of `scrollView` and follows its scrolling and its content
    // size; the footer belongs to the scroll view from then on. Keeps its hidden state.
    void attachTo(ScrollView *scrollView);
    ScrollView *scrollView() const { return m_scrollView; }

    void setRefreshingBlock(Block block) { m_block = std::move(block); }

    // Starts a load as if scrolled to the end and runs the block once; nothing while refreshing
    // or hidden.
    void beginRefreshing();
    // The load is over; the footer waits for the next scroll to the end.
    void endRefreshing();
    bool isRefreshing() const { return m_refreshing; }

    // Hiding also ends a load in progress (without running anything) and gives back the inset.
    void setVisible(bool visible) override;

    QLabel *label() const { return m_label; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void detach();
    void updateFrame();
    void syncInset();
    void offsetChanged(const QPointF &offset);
    void draggingEnded();
    void wheelTurned(const QWheelEvent *event);
    // A load this gesture asks for: at most one per gesture.
    void loadForGesture();
    // Within a drag: from the press that moved the list until it comes to rest again.
    bool inDrag() const;
    // The footer's whole height is inside the visible area.
    bool fullyInView() const;
    bool contentFillsView() const;

    QPointer<ScrollView> m_scrollView;
    // The watched list as a plain object: the filter compares with it while the list is being
    // destroyed, when a ScrollView pointer to it would be a downcast of a half-destroyed object.
    QPointer<QObject> m_watched;
    Block m_block;
    QLabel *m_label;
    bool m_refreshing = false;
    bool m_gestureAsked = false; // the gesture going on has started a load
    WheelTurn m_wheelTurn;
    qreal m_lastOffsetY = 0;
    qreal m_addedInset = 0; // what this footer added to the bottom inset
};
