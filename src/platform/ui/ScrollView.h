#pragma once

#include "platform/foundation/DelegateRef.h"
#include "platform/ui/EdgeInsets.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

class ScrollView;

// Told about scrolling; every operation is optional.
class ScrollViewDelegate
{
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView *scrollView) { Q_UNUSED(scrollView) }
    virtual void scrollViewWillBeginDragging(ScrollView *scrollView) { Q_UNUSED(scrollView) }
    virtual void scrollViewDidEndDragging(ScrollView *scrollView, bool willDecelerate)
    {
        Q_UNUSED(scrollView) Q_UNUSED(willDecelerate)
    }
    virtual void scrollViewWillBeginDecelerating(ScrollView *scrollView) { Q_UNUSED(scrollView) }
    virtual void scrollViewDidEndDecelerating(ScrollView *scrollView) { Q_UNUSED(scrollView) }
    virtual void scrollViewDidEndScrollingAnimation(ScrollView *scrollView) { Q_UNUSED(scrollView) }
};

// A clipped window onto a larger content area. The content is contentView(): its children are
// placed in content coordinates and move with contentOffset. Scrolls by wheel and by dragging
// with the mouse (as a finger would); a drag past an edge rubber-bands when bounces is on and
// springs back to the inset on release, which is what a pull-to-refresh header watches for.
class ScrollView : public QWidget
{
    Q_OBJECT
public:
    explicit ScrollView(QWidget *parent = nullptr);
    ~ScrollView() override;

    // The widget that holds the content; its origin is the content's (0, 0). It is at least
    // as large as the visible area, so content smaller than the view still shows.
    QWidget *contentView() const { return m_contentView; }
    // Fills the area behind the content.
    void setBackgroundColor(const QColor &color);
    // Puts a view into the content at its current geometry (content coordinates).
    void addSubview(QWidget *view);
    // A view kept at a content-coordinate frame that may lie outside the content, e.g. a
    // refresh header above the top (y < 0). It is a direct child of the scroll view, moved on
    // every scroll, and stays above the content.
    void addFloatingSubview(QWidget *view, const QRect &contentFrame);
    void setFloatingSubviewFrame(QWidget *view, const QRect &contentFrame);

    QSizeF contentSize() const { return m_contentSize; }
    void setContentSize(const QSizeF &size);

    QPointF contentOffset() const { return m_offset; }
    // Moves to the offset, clamped to the scrollable range. Animated moves end with
    // scrollViewDidEndScrollingAnimation (queued, also when animations are off).
    void setContentOffset(const QPointF &offset, bool animated = false);
    void scrollRectToVisible(const QRectF &rect, bool animated);

    EdgeInsets contentInset() const { return m_inset; }
    void setContentInset(const EdgeInsets &inset);

    // The visible part of the content, in content coordinates.
    QRectF visibleContentRect() const;
    QPointF minimumContentOffset() const;
    QPointF maximumContentOffset() const;

    bool isPagingEnabled() const { return m_paging; }
    void setPagingEnabled(bool on) { m_paging = on; }
    bool bounces() const { return m_bounces; }
    void setBounces(bool on) { m_bounces = on; }
    void setAlwaysBounceVertical(bool on) { m_alwaysBounceVertical = on; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool on);

    bool showsVerticalScrollIndicator() const { return m_showsVertical; }
    void setShowsVerticalScrollIndicator(bool on);
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontal; }
    void setShowsHorizontalScrollIndicator(bool on);
    void flashScrollIndicators();
    bool areScrollIndicatorsVisible() const;
    // Once shown, the indicators stay while the content does not fit (off by default: they fade).
    void setKeepsScrollIndicatorsVisible(bool on);

    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_decelerating; }
    // Whether the content still moves by itself (momentum, a bounce back or an animated move).
    bool isMoving() const { return m_motion != Motion::None; }

    ScrollViewDelegate *scrollDelegate() const;
    void setScrollDelegate(ScrollViewDelegate *delegate);

signals:
    void contentOffsetChanged(const QPointF &offset);
    void contentSizeChanged(const QSizeF &size);
    void contentInsetChanged();
    void draggingStarted();
    void draggingEnded(bool willDecelerate);
    void deceleratingEnded();
    void scrollingAnimationEnded();

protected:
    // Subclasses lay out what the new offset or size shows; called before scrollViewDidScroll.
    virtual void layoutVisibleContent() {}
    // A press and release without a drag, at a point of the content.
    virtual void tapAt(const QPointF &contentPoint) { Q_UNUSED(contentPoint) }
    // The view's size changed (lists lay themselves out again).
    virtual void boundsSizeChanged() {}

    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    enum class Motion { None, Animation, Momentum, Spring };

    void applyOffset(const QPointF &offset);
    void updateContentGeometry();
    QPointF clamped(const QPointF &offset) const;
    bool canScrollVertically() const;
    bool canScrollHorizontally() const;
    bool isOverList(const QPointF &pos) const;
    // Whether a drag (or a wheel) in that direction moves this view.
    bool dragsVertically() const;
    bool dragsHorizontally() const;
    // The nearest scroll view around this one that a drag in that direction moves.
    ScrollView *enclosingScrollView(bool vertical) const;
    // A press begins at pos (this view's coordinates), whether it came here or was handed over.
    void beginPress(const QPointF &pos, quint64 timestamp);
    QPointF pageTarget(const QPointF &velocity) const;
    void stopMotion();
    void startMotion(Motion motion, const QPointF &target);
    void momentumTick();
    void finishMotion();
    void finishPress(quint64 timestamp);
    void endDragging();
    void keepWithinBounds();
    void settle(const QPointF &target);
    void positionFloatingSubviews();
    void showIndicators();

    QWidget *m_contentView;
    QWidget *m_indicators;
    QSizeF m_contentSize;
    QPointF m_offset;
    EdgeInsets m_inset;
    bool m_paging = false;
    bool m_bounces = true;
    bool m_alwaysBounceVertical = false;
    bool m_scrollEnabled = true;
    bool m_showsVertical = true;
    bool m_showsHorizontal = true;
    bool m_keepIndicators = false;

    // Touch tracking.
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_decelerating = false;
    bool m_pressStoppedMotion = false;
    QPointF m_pressPos;
    QPointF m_lastPos;
    QPointF m_velocity; // points per second
    quint64 m_lastMoveTime = 0;

    Motion m_motion = Motion::None;
    QVariantAnimation m_animation;
    QTimer m_momentumTimer;
    QElapsedTimer m_momentumClock;
    QTimer m_indicatorTimer;

    QList<QPair<QPointer<QWidget>, QRect>> m_floating;

    DelegateRef<ScrollViewDelegate> m_delegate;
};
