#include "platform/ui/RefreshHeader.h"

#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

#include <QEvent>
#include <QWheelEvent>

#include <cmath>

namespace {
// Pulling with the wheel resists as the rubber band does when dragging, so one stray notch at
// the top does not refresh.
constexpr qreal kWheelResistance = 0.5;
constexpr int kInsetAnimationMs = 250;
} // namespace

RefreshHeader::RefreshHeader(QWidget *parent) : QWidget(parent)
{
    m_machine.stateChanged = [this](State state) {
        setState(state);
        if (state == State::Refreshing)
            m_blockPending = true;
    };
    m_machine.percentChanged = [this](qreal percent) { setPullingPercent(percent); };
    m_machine.topInsetChanged = [this](qreal top) { applyTopInset(top); };

    m_wheelQuiet.setSingleShot(true);
    m_wheelQuiet.setInterval(WheelTurn::kQuietMs);
    // Notches that carry their time tell where a turn of the wheel ends (see handleWheel); the
    // rest are taken to end with the quiet.
    connect(&m_wheelQuiet, &QTimer::timeout, this, [this] {
        if (m_wheelTurn.lastTime() != 0)
            m_machine.wheelRested();
        else
            m_machine.wheelEnded();
    });

    // A child by name, so whoever waits for the header to rest can find it.
    m_insetAnimation.setParent(this);
    m_insetAnimation.setObjectName(QStringLiteral("insetEasing"));
    m_insetAnimation.setDuration(kInsetAnimationMs);
    m_insetAnimation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_insetAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (!m_scrollView || m_insetAnimation.state() != QAbstractAnimation::Running)
            return;
        setTopInset(value.toReal());
    });
}

RefreshHeader::~RefreshHeader()
{
    m_insetAnimation.stop();
    m_machine.stateChanged = nullptr;
    m_machine.percentChanged = nullptr;
    m_machine.topInsetChanged = nullptr;
}

void RefreshHeader::initialize()
{
    prepare();
    m_machine.setHeaderHeight(m_headerHeight);
    // The first state is entered, not assumed, so the look shows its idle text.
    setState(State::Idle);
    placeSubviews();
}

void RefreshHeader::prepare()
{
    setAttribute(Qt::WA_NoSystemBackground);
    resize(width(), m_headerHeight);
}

void RefreshHeader::placeSubviews() {}

void RefreshHeader::setState(State state)
{
    m_state = state;
    m_hasState = true;
}

void RefreshHeader::setPullingPercent(qreal percent)
{
    m_percent = percent;
}

void RefreshHeader::setHeaderHeight(int height)
{
    height = qMax(0, height);
    if (height == m_headerHeight)
        return;
    m_headerHeight = height;
    m_machine.setHeaderHeight(height);
    updateFrame();
}

void RefreshHeader::updateFrame()
{
    if (m_scrollView)
        m_scrollView->setFloatingSubviewFrame(this, QRect(0, -m_headerHeight, m_scrollView->width(), m_headerHeight));
    else
        resize(width(), m_headerHeight);
}

void RefreshHeader::attachTo(ScrollView *scrollView)
{
    if (scrollView == m_scrollView)
        return;
    detach();
    if (!scrollView)
        return;
    m_scrollView = scrollView;
    m_watched = scrollView;
    // A short or empty list must still be pullable.
    scrollView->setAlwaysBounceVertical(true);
    m_appliedTop = scrollView->contentInset().top;
    m_machine.setOriginalTopInset(m_appliedTop);
    scrollView->addFloatingSubview(this, QRect(0, -m_headerHeight, scrollView->width(), m_headerHeight));
    scrollView->installEventFilter(this);

    connect(scrollView, &ScrollView::contentOffsetChanged, this, [this](const QPointF &offset) {
        m_machine.offsetChanged(offset.y());
        runPendingBlock();
    });
    connect(scrollView, &ScrollView::draggingStarted, this, [this] {
        m_wheelQuiet.stop();
        m_insetAnimation.stop();
        m_machine.dragStarted();
    });
    // The scroll view works out where to come to rest after this signal, so an inset set here
    // (the header held out) is where it settles.
    connect(scrollView, &ScrollView::draggingEnded, this, [this](bool) {
        m_machine.dragEnded();
        runPendingBlock();
    });
    connect(scrollView, &ScrollView::contentInsetChanged, this, [this] {
        if (m_applyingInset || !m_scrollView)
            return;
        // Another edge changed (a load-more footer) and the top carried through is the one the
        // header gave: the list's own top is still what it was. Taking it as the list's own
        // would count the held-out header into the resting place, lower at each refresh.
        const qreal top = m_scrollView->contentInset().top;
        if (top == m_appliedTop)
            return;
        // The screen set its own top: that is the one to rest at, and while refreshing the
        // header stays held out below it.
        m_insetAnimation.stop();
        m_appliedTop = top;
        m_machine.setOriginalTopInset(top);
    });
    m_machine.offsetChanged(scrollView->contentOffset().y());
}

void RefreshHeader::detach()
{
    if (!m_scrollView)
        return;
    m_wheelQuiet.stop();
    m_insetAnimation.stop();
    m_scrollView->removeEventFilter(this);
    disconnect(m_scrollView, nullptr, this, nullptr);
    m_scrollView = nullptr;
    m_watched = nullptr;
}

void RefreshHeader::beginRefreshing()
{
    m_wheelQuiet.stop();
    if (!m_machine.beginRefreshing())
        return;
    if (m_scrollView) {
        // Bring the held-out header into view, as a pull would have.
        const QPointF offset = m_scrollView->contentOffset();
        m_scrollView->setContentOffset(QPointF(offset.x(), -m_machine.topInset()), Animations::enabled());
    }
    runPendingBlock();
}

void RefreshHeader::endRefreshing()
{
    if (m_machine.endRefreshing())
        runPendingBlock();
}

void RefreshHeader::runPendingBlock()
{
    // Not from inside our own inset change: the caller finishes first and runs it.
    if (!m_blockPending || m_applyingInset)
        return;
    m_blockPending = false;
    // A copy: the block may replace itself or end the refresh at once.
    const Block block = m_block;
    if (block)
        block();
}

void RefreshHeader::applyTopInset(qreal top)
{
    if (!m_scrollView)
        return;
    m_insetAnimation.stop();
    const qreal before = m_scrollView->contentInset().top;
    // The header going back is eased when animations are on and nothing holds it; holding it
    // out is immediate so the list comes to rest under it.
    if (top < before && Animations::enabled() && !m_scrollView->isDragging() && m_machine.wheelPull() <= 0) {
        m_insetAnimation.setStartValue(before);
        m_insetAnimation.setEndValue(top);
        m_insetAnimation.start();
        return;
    }
    setTopInset(top);
    // A wheel pull has no finger to move the content: follow the growing inset so the header
    // comes out (a shrinking inset pulls the offset back by itself).
    if (m_machine.wheelPull() > 0 && top > before) {
        const QPointF offset = m_scrollView->contentOffset();
        m_scrollView->setContentOffset(QPointF(offset.x(), -top));
    }
}

void RefreshHeader::setTopInset(qreal top)
{
    EdgeInsets inset = m_scrollView->contentInset();
    inset.top = top;
    m_applyingInset = true;
    m_scrollView->setContentInset(inset);
    m_applyingInset = false;
    // As the list keeps it (it makes a value that is not a number 0).
    m_appliedTop = m_scrollView->contentInset().top;
}

void RefreshHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeSubviews();
}

bool RefreshHeader::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watched) {
        if (event->type() == QEvent::Resize)
            updateFrame();
        else if (event->type() == QEvent::Wheel)
            return handleWheel(static_cast<QWheelEvent *>(event));
    }
    return QWidget::eventFilter(watched, event);
}

bool RefreshHeader::handleWheel(QWheelEvent *event)
{
    if (!m_scrollView || !m_scrollView->isScrollEnabled() || isHidden())
        return false;
    const QPointF delta = WheelTurn::scrollDistance(event);
    if (std::abs(delta.y()) < std::abs(delta.x()) || delta.y() == 0)
        return false;
    // One turn of the wheel is one pull, however many notches it has and however soon the
    // refresh it started is over.
    if (m_wheelTurn.begins(event))
        m_machine.wheelEnded();
    // Only at the top: elsewhere the wheel scrolls the list.
    const bool atTop = m_scrollView->contentOffset().y() <= -m_machine.topInset() + 0.5;
    if (!atTop)
        return false;
    if (!m_machine.wheelPulled(delta.y() * kWheelResistance)) {
        runPendingBlock();
        return false;
    }
    event->accept();
    m_wheelQuiet.start();
    runPendingBlock();
    return true;
}
