#pragma once

#include "platform/ui/ScrollView.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;

// The load-more control: a 44-point line below the content of a list that starts its block by
// itself when the person scrolls to the end (or, with content shorter than the list, drags it
// up), shows "正在加载更多..." until the screen calls endRefreshing(), and then waits for the next
// time. While shown it adds its height to the list's bottom inset so it can be scrolled into
// view; hidden, it takes its height back and never starts.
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
    qreal m_lastOffsetY = 0;
    qreal m_addedInset = 0; // what this footer added to the bottom inset
};
