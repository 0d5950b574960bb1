#include "platform/ui/ScrollView.h"

#include "platform/ui/Screen.h"
#include "platform/ui/WheelTurn.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
// A move shorter than this is still a tap.
constexpr qreal kDragThreshold = 5;
// Fraction of the speed kept per millisecond of momentum.
constexpr qreal kDecelerationRate = 0.998;
// Past an edge the content follows the finger at this fraction of its movement.
constexpr qreal kRubberBandFactor = 0.5;
// A release faster than this (points per second) moves on to the next page.
constexpr qreal kPageFlickSpeed = 300;
constexpr int kIndicatorHideMs = 600;

qreal finiteOrZero(qreal v)
{
    return std::isfinite(v) ? v : 0;
}

// Paints the thin bars that show where the visible part lies in the content. Above the
// content and transparent for the mouse, so it never takes a touch.
class ScrollIndicatorLayer : public QWidget
{
public:
    explicit ScrollIndicatorLayer(ScrollView *scrollView)
        : QWidget(scrollView), m_scrollView(scrollView)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 90));
        const QSizeF content = m_scrollView->contentSize();
        const QPointF offset = m_scrollView->contentOffset();
        constexpr qreal thickness = 2.5, margin = 2.5, minLength = 20;
        if (m_scrollView->showsVerticalScrollIndicator() && content.height() > height()) {
            const qreal track = height() - 2 * margin;
            const qreal length = qMax(minLength, track * height() / content.height());
            const qreal pos = qBound<qreal>(0, offset.y() / (content.height() - height()), 1) * (track - length);
            p.drawRoundedRect(QRectF(width() - thickness - margin, margin + pos, thickness, length), 1.25, 1.25);
        }
        if (m_scrollView->showsHorizontalScrollIndicator() && content.width() > width()) {
            const qreal track = width() - 2 * margin;
            const qreal length = qMax(minLength, track * width() / content.width());
            const qreal pos = qBound<qreal>(0, offset.x() / (content.width() - width()), 1) * (track - length);
            p.drawRoundedRect(QRectF(margin + pos, height() - thickness - margin, length, thickness), 1.25, 1.25);
        }
    }

private:
    ScrollView *m_scrollView;
};
} // namespace

ScrollView::ScrollView(QWidget *parent)
    : QWidget(parent), m_contentView(new QWidget(this)), m_indicators(new ScrollIndicatorLayer(this))
{
    m_contentView->setObjectName(QStringLiteral("contentView"));
    m_indicators->raise();

    m_animation.setDuration(300);
    m_animation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (m_motion == Motion::Animation || m_motion == Motion::Spring)
            applyOffset(value.toPointF());
    });
    connect(&m_animation, &QVariantAnimation::finished, this, &ScrollView::finishMotion);

    m_momentumTimer.setInterval(16);
    connect(&m_momentumTimer, &QTimer::timeout, this, &ScrollView::momentumTick);

    m_indicatorTimer.setSingleShot(true);
    connect(&m_indicatorTimer, &QTimer::timeout, m_indicators, &QWidget::hide);
}

ScrollView::~ScrollView()
{
    m_animation.stop();
    m_momentumTimer.stop();
}

void ScrollView::setBackgroundColor(const QColor &color)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color);
    setPalette(palette);
    setAutoFillBackground(color.alpha() > 0);
}

void ScrollView::addSubview(QWidget *view)
{
    if (!view)
        return;
    view->setParent(m_contentView);
    view->show();
}

void ScrollView::addFloatingSubview(QWidget *view, const QRect &contentFrame)
{
    if (!view)
        return;
    view->setParent(this);
    m_floating.append({QPointer<QWidget>(view), contentFrame});
    positionFloatingSubviews();
    view->show();
    m_indicators->raise();
}

void ScrollView::setFloatingSubviewFrame(QWidget *view, const QRect &contentFrame)
{
    for (auto &entry : m_floating) {
        if (entry.first == view)
            entry.second = contentFrame;
    }
    positionFloatingSubviews();
}

void ScrollView::positionFloatingSubviews()
{
    const QPoint shift(qRound(m_offset.x()), qRound(m_offset.y()));
    for (int i = m_floating.size() - 1; i >= 0; --i) {
        QWidget *view = m_floating[i].first;
        if (!view || view->parentWidget() != this) {
            m_floating.removeAt(i); // deleted or moved elsewhere by its owner
            continue;
        }
        view->setGeometry(m_floating[i].second.translated(-shift));
    }
}

void ScrollView::setContentSize(const QSizeF &size)
{
    const QSizeF sane(qMax<qreal>(0, finiteOrZero(size.width())), qMax<qreal>(0, finiteOrZero(size.height())));
    if (sane == m_contentSize)
        return;
    m_contentSize = sane;
    updateContentGeometry();
    // Content that shrank under the visible area would leave it blank.
    keepWithinBounds();
    if (m_keepIndicators && m_indicators->isVisible())
        showIndicators();
    emit contentSizeChanged(m_contentSize);
}

void ScrollView::setContentInset(const EdgeInsets &inset)
{
    EdgeInsets sane = inset;
    for (qreal *v : {&sane.top, &sane.left, &sane.bottom, &sane.right})
        *v = finiteOrZero(*v);
    if (sane == m_inset)
        return;
    m_inset = sane;
    keepWithinBounds();
    emit contentInsetChanged();
}

void ScrollView::keepWithinBounds()
{
    // A drag settles when it ends, and momentum clamps as it goes. A bounce back or an animated
    // move aims at a place within the bounds it started with: when they change under it (a
    // refresh header's inset going back while the list springs home, or while it is still being
    // brought into view), it aims again, or it would come to rest outside them and stay there.
    if (m_dragging)
        return;
    if (m_motion == Motion::None) {
        applyOffset(clamped(m_offset));
    } else if (m_motion == Motion::Spring || m_motion == Motion::Animation) {
        const QPointF target = clamped(m_animation.endValue().toPointF());
        if (target != m_animation.endValue().toPointF())
            startMotion(m_motion, target);
    }
}

QPointF ScrollView::minimumContentOffset() const
{
    return QPointF(-m_inset.left, -m_inset.top);
}

QPointF ScrollView::maximumContentOffset() const
{
    const QPointF min = minimumContentOffset();
    return QPointF(qMax(min.x(), m_contentSize.width() + m_inset.right - width()),
                   qMax(min.y(), m_contentSize.height() + m_inset.bottom - height()));
}

QPointF ScrollView::clamped(const QPointF &offset) const
{
    const QPointF min = minimumContentOffset(), max = maximumContentOffset();
    return QPointF(qBound(min.x(), finiteOrZero(offset.x()), max.x()),
                   qBound(min.y(), finiteOrZero(offset.y()), max.y()));
}

bool ScrollView::canScrollVertically() const
{
    return maximumContentOffset().y() > minimumContentOffset().y();
}

bool ScrollView::canScrollHorizontally() const
{
    return maximumContentOffset().x() > minimumContentOffset().x();
}

// Whether pos lies on a scroll view inside this one that moves up and down only: a list, a short
// or empty one that can be pulled included. Whatever lies over the list there (a toast, the
// failure view) counts as the list: a wheel on it was meant for the list, not for the pages
// around it. A photo at its natural size scrolls neither way, so the wheel over it still turns
// the pages.
bool ScrollView::isOverList(const QPointF &pos) const
{
    const QPoint at = pos.toPoint();
    const QList<ScrollView *> inner = findChildren<ScrollView *>();
    return std::any_of(inner.cbegin(), inner.cend(), [this, at](const ScrollView *list) {
        return list->dragsVertically() && !list->dragsHorizontally() && list->isVisibleTo(this)
               && QRect(list->mapTo(this, QPoint(0, 0)), list->size()).contains(at);
    });
}

bool ScrollView::dragsVertically() const
{
    return m_scrollEnabled && (canScrollVertically() || (m_bounces && m_alwaysBounceVertical));
}

bool ScrollView::dragsHorizontally() const
{
    return m_scrollEnabled && canScrollHorizontally();
}

ScrollView *ScrollView::enclosingScrollView(bool vertical) const
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *outer = qobject_cast<ScrollView *>(w); outer && (vertical ? outer->dragsVertically()
                                                                             : outer->dragsHorizontally()))
            return outer;
    return nullptr;
}

QRectF ScrollView::visibleContentRect() const
{
    return QRectF(m_offset, QSizeF(width(), height()));
}

void ScrollView::setContentOffset(const QPointF &offset, bool animated)
{
    stopMotion();
    const QPointF target = clamped(offset);
    if (!animated) {
        applyOffset(target);
        return;
    }
    if (target == m_offset)
        return;
    if (!Animations::enabled()) {
        applyOffset(target);
        // Callers continue after the call before they hear of the end, as with a real animation.
        QMetaObject::invokeMethod(this, [this] {
            if (ScrollViewDelegate *d = scrollDelegate())
                d->scrollViewDidEndScrollingAnimation(this);
            emit scrollingAnimationEnded();
        }, Qt::QueuedConnection);
        return;
    }
    startMotion(Motion::Animation, target);
}

void ScrollView::scrollRectToVisible(const QRectF &rect, bool animated)
{
    QPointF target = m_offset;
    const QRectF visible = visibleContentRect();
    if (rect.bottom() > visible.bottom())
        target.ry() += rect.bottom() - visible.bottom();
    if (rect.top() < target.y())
        target.ry() = rect.top();
    if (rect.right() > visible.right())
        target.rx() += rect.right() - visible.right();
    if (rect.left() < target.x())
        target.rx() = rect.left();
    setContentOffset(target, animated);
}

void ScrollView::setScrollEnabled(bool on)
{
    m_scrollEnabled = on;
    if (!on && m_dragging)
        endDragging();
}

void ScrollView::setShowsVerticalScrollIndicator(bool on)
{
    m_showsVertical = on;
    m_indicators->update();
}

void ScrollView::setShowsHorizontalScrollIndicator(bool on)
{
    m_showsHorizontal = on;
    m_indicators->update();
}

void ScrollView::flashScrollIndicators()
{
    showIndicators();
}

bool ScrollView::areScrollIndicatorsVisible() const
{
    return m_indicators->isVisible();
}

void ScrollView::setKeepsScrollIndicatorsVisible(bool on)
{
    m_keepIndicators = on;
    if (!on && m_indicators->isVisible())
        m_indicatorTimer.start(kIndicatorHideMs);
}

void ScrollView::showIndicators()
{
    const bool any = (m_showsVertical && m_contentSize.height() > height())
        || (m_showsHorizontal && m_contentSize.width() > width());
    if (!any) {
        // Kept indicators go once everything fits.
        if (m_keepIndicators)
            m_indicators->hide();
        return;
    }
    m_indicators->setGeometry(rect());
    m_indicators->raise();
    m_indicators->show();
    m_indicators->update();
    if (m_keepIndicators)
        m_indicatorTimer.stop();
    else
        m_indicatorTimer.start(kIndicatorHideMs);
}

ScrollViewDelegate *ScrollView::scrollDelegate() const
{
    return m_delegate.get();
}

void ScrollView::setScrollDelegate(ScrollViewDelegate *delegate)
{
    m_delegate = DelegateRef<ScrollViewDelegate>(delegate);
}

void ScrollView::applyOffset(const QPointF &offset)
{
    const QPointF sane(finiteOrZero(offset.x()), finiteOrZero(offset.y()));
    if (sane == m_offset)
        return;
    m_offset = sane;
    updateContentGeometry();
    positionFloatingSubviews();
    layoutVisibleContent();
    showIndicators();
    QPointer<ScrollView> alive(this);
    if (ScrollViewDelegate *d = scrollDelegate())
        d->scrollViewDidScroll(this);
    if (alive)
        emit contentOffsetChanged(m_offset);
}

void ScrollView::updateContentGeometry()
{
    const int w = int(qMin<qreal>(QWIDGETSIZE_MAX, qMax<qreal>(std::ceil(m_contentSize.width()), width())));
    const int h = int(qMin<qreal>(QWIDGETSIZE_MAX, qMax<qreal>(std::ceil(m_contentSize.height()), height())));
    m_contentView->setGeometry(-qRound(m_offset.x()), -qRound(m_offset.y()), w, h);
}

void ScrollView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateContentGeometry();
    m_indicators->setGeometry(rect());
    boundsSizeChanged();
    keepWithinBounds();
    layoutVisibleContent();
    if (m_keepIndicators && m_indicators->isVisible())
        showIndicators();
}

void ScrollView::wheelEvent(QWheelEvent *event)
{
    if (!m_scrollEnabled || m_dragging) {
        event->ignore();
        return;
    }
    const QPointF delta = WheelTurn::scrollDistance(event);
    const bool mostlyVertical = std::abs(delta.y()) >= std::abs(delta.x());
    const qreal amount = mostlyVertical ? delta.y() : delta.x();
    // A vertical wheel drives a horizontal-only view (pagers, strips); otherwise the wheel
    // goes to the enclosing view. One that comes up from a list inside (at its end) was meant for
    // that list: it does not turn the pages around it. Nor does one over a strip that sits in a
    // list (a banner): that wheel moves the list.
    bool vertical;
    if (mostlyVertical && canScrollVertically())
        vertical = true;
    else if (canScrollHorizontally()
             && !(mostlyVertical && (isOverList(event->position()) || enclosingScrollView(true))))
        vertical = false;
    else if (canScrollVertically())
        vertical = true;
    else {
        event->ignore();
        return;
    }

    QPointF target = m_offset;
    if (m_paging) {
        const qreal page = vertical ? height() : width();
        if (page <= 0) {
            event->ignore();
            return;
        }
        const qreal current = std::round((vertical ? m_offset.y() : m_offset.x()) / page);
        const qreal next = (current + (amount < 0 ? 1 : -1)) * page;
        (vertical ? target.ry() : target.rx()) = next;
    } else {
        (vertical ? target.ry() : target.rx()) -= amount;
    }
    target = clamped(target);
    if (target == m_offset) {
        event->ignore();
        return;
    }
    event->accept();
    stopMotion();
    QPointer<ScrollView> alive(this);
    applyOffset(target);
    // Pagers settle on a page when a scroll comes to rest; a wheel step is such a rest.
    if (alive && m_paging) {
        if (ScrollViewDelegate *d = scrollDelegate())
            d->scrollViewDidEndDecelerating(this);
        if (alive)
            emit deceleratingEnded();
    }
}

void ScrollView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    beginPress(event->position(), event->timestamp());
}

void ScrollView::beginPress(const QPointF &pos, quint64 timestamp)
{
    // The release of the last press never came (it went to another widget, or the grab was
    // lost): that drag ends here, or the content would stay where it was pulled to.
    if (m_pressed)
        finishPress(timestamp);
    m_pressStoppedMotion = m_motion == Motion::Momentum || m_motion == Motion::Spring;
    if (m_pressStoppedMotion)
        stopMotion();
    m_pressed = true;
    m_dragging = false;
    m_pressPos = m_lastPos = pos;
    m_velocity = {};
    m_lastMoveTime = timestamp;
}

void ScrollView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed) {
        event->ignore();
        return;
    }
    event->accept();
    // The button went up where this view did not hear it: that was the release.
    if (!(event->buttons() & Qt::LeftButton)) {
        finishPress(event->timestamp());
        return;
    }
    const QPointF pos = event->position();
    const bool dragV = dragsVertically();
    const bool dragH = dragsHorizontally();
    if (!m_dragging) {
        const QPointF moved = pos - m_pressPos;
        if (moved.manhattanLength() < kDragThreshold)
            return;
        // A drag this view cannot follow (up and down over a banner, across over a list in a
        // pager) belongs to the view around it that can: it takes the press over from here and
        // this move and the rest of the gesture go on up to it.
        const bool mostlyVertical = std::abs(moved.y()) >= std::abs(moved.x());
        if (mostlyVertical ? !dragV : !dragH) {
            if (ScrollView *outer = enclosingScrollView(mostlyVertical)) {
                m_pressed = false;
                outer->beginPress(mapTo(outer, m_pressPos), m_lastMoveTime);
                event->ignore();
                return;
            }
        }
        if (!dragV && !dragH)
            return;
        // The content then follows the finger from where it went down, slop included.
        m_dragging = true;
        QPointer<ScrollView> alive(this);
        if (ScrollViewDelegate *d = scrollDelegate())
            d->scrollViewWillBeginDragging(this);
        if (!alive)
            return;
        emit draggingStarted();
        if (!alive || !m_dragging)
            return;
    }

    const QPointF delta = pos - m_lastPos;
    m_lastPos = pos;
    // Event times, not the wall clock, so a replayed drag has the speed it was given.
    const qreal ms = qMax<qreal>(1, qreal(event->timestamp()) - qreal(m_lastMoveTime));
    m_lastMoveTime = event->timestamp();
    m_velocity = 0.8 * (-delta * 1000.0 / ms) + 0.2 * m_velocity;

    const QPointF min = minimumContentOffset(), max = maximumContentOffset();
    auto follow = [&](qreal current, qreal d, qreal lo, qreal hi) {
        qreal next = current - d;
        if (next < lo || next > hi) {
            if (!m_bounces)
                return qBound(lo, next, hi);
            // Beyond an edge the content resists: it moves at a fraction of the finger.
            const bool alreadyOutside = current < lo || current > hi;
            next = alreadyOutside ? current - d * kRubberBandFactor
                                  : (next < lo ? lo - (lo - next) * kRubberBandFactor
                                               : hi + (next - hi) * kRubberBandFactor);
        }
        return next;
    };
    QPointF target = m_offset;
    if (dragV)
        target.ry() = follow(m_offset.y(), delta.y(), min.y(), max.y());
    if (dragH)
        target.rx() = follow(m_offset.x(), delta.x(), min.x(), max.x());
    applyOffset(target);
}

void ScrollView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    const bool tap = !m_dragging && !m_pressStoppedMotion;
    QPointer<ScrollView> alive(this);
    finishPress(event->timestamp());
    if (tap && alive)
        tapAt(m_contentView->mapFrom(this, event->position()));
}

void ScrollView::finishPress(quint64 timestamp)
{
    if (!m_dragging) {
        // A press without a drag: content pulled out of bounds before it (a bounce the press
        // stopped) goes back, as it would after a drag.
        m_pressed = false;
        const QPointF rest = clamped(m_offset);
        if (rest != m_offset && m_motion == Motion::None)
            settle(rest);
        return;
    }
    // A finger that stopped before lifting throws nothing.
    if (qreal(timestamp) - qreal(m_lastMoveTime) > 100)
        m_velocity = {};
    endDragging();
}

QPointF ScrollView::pageTarget(const QPointF &velocity) const
{
    auto axis = [](qreal offset, qreal page, qreal speed) {
        if (page <= 0)
            return offset;
        qreal index = std::round(offset / page);
        if (speed > kPageFlickSpeed)
            index = std::floor(offset / page) + 1;
        else if (speed < -kPageFlickSpeed)
            index = std::ceil(offset / page) - 1;
        return index * page;
    };
    return clamped(QPointF(axis(m_offset.x(), width(), velocity.x()), axis(m_offset.y(), height(), velocity.y())));
}

void ScrollView::endDragging()
{
    m_dragging = false;
    m_pressed = false;
    // Without animations there is no momentum, so tests see exactly where a drag ends.
    const bool momentum = !m_paging && Animations::enabled()
        && std::hypot(m_velocity.x(), m_velocity.y()) > 50 && clamped(m_offset) == m_offset;
    const bool willDecelerate = momentum || (m_paging ? pageTarget(m_velocity) : clamped(m_offset)) != m_offset;

    QPointer<ScrollView> alive(this);
    if (ScrollViewDelegate *d = scrollDelegate())
        d->scrollViewDidEndDragging(this, willDecelerate);
    if (!alive)
        return;
    emit draggingEnded(willDecelerate);
    if (!alive || !willDecelerate)
        return;

    m_decelerating = true;
    if (ScrollViewDelegate *d = scrollDelegate())
        d->scrollViewWillBeginDecelerating(this);
    if (!alive)
        return;
    // The delegate may have changed the inset (a refresh header holding itself open), so the
    // resting place is worked out now.
    if (momentum) {
        m_motion = Motion::Momentum;
        m_momentumClock.start();
        m_momentumTimer.start();
        return;
    }
    settle(m_paging ? pageTarget(m_velocity) : clamped(m_offset));
}

void ScrollView::settle(const QPointF &target)
{
    if (!Animations::enabled() || target == m_offset) {
        applyOffset(target);
        finishMotion();
        return;
    }
    startMotion(Motion::Spring, target);
}

void ScrollView::startMotion(Motion motion, const QPointF &target)
{
    m_animation.stop();
    m_momentumTimer.stop();
    m_motion = motion;
    m_animation.setStartValue(m_offset);
    m_animation.setEndValue(target);
    m_animation.start();
}

void ScrollView::momentumTick()
{
    const qreal ms = qMax<qint64>(1, m_momentumClock.restart());
    m_velocity *= std::pow(kDecelerationRate, ms);
    const QPointF next = m_offset + m_velocity * ms / 1000.0;
    const QPointF bounded = clamped(next);
    applyOffset(bounded);
    if (bounded != next || std::hypot(m_velocity.x(), m_velocity.y()) < 20)
        finishMotion();
}

void ScrollView::stopMotion()
{
    m_motion = Motion::None;
    m_animation.stop();
    m_momentumTimer.stop();
    m_decelerating = false;
}

void ScrollView::finishMotion()
{
    const bool wasAnimation = m_motion == Motion::Animation;
    m_motion = Motion::None;
    m_animation.stop();
    m_momentumTimer.stop();
    m_decelerating = false;
    QPointer<ScrollView> alive(this);
    ScrollViewDelegate *d = scrollDelegate();
    if (wasAnimation) {
        if (d)
            d->scrollViewDidEndScrollingAnimation(this);
        if (alive)
            emit scrollingAnimationEnded();
    } else {
        if (d)
            d->scrollViewDidEndDecelerating(this);
        if (alive)
            emit deceleratingEnded();
    }
}
