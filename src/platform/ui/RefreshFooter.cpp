#include "platform/ui/RefreshFooter.h"

#include <QEvent>
#include <QLabel>
#include <QWheelEvent>

#include <cmath>

namespace {
// Offsets within this of the end count as at the end (offsets are rounded to whole points).
constexpr qreal kTolerance = 0.5;
} // namespace

RefreshFooter::RefreshFooter(Block block, QWidget *parent)
    : QWidget(parent), m_block(std::move(block)), m_label(new QLabel(this))
{
    setAttribute(Qt::WA_NoSystemBackground);
    resize(width(), kHeight);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, QColor(89, 89, 89));
    m_label->setPalette(palette);
    QFont font = m_label->font();
    font.setPixelSize(14);
    m_label->setFont(font);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setGeometry(rect());
}

// The scroll view is not touched here: when it is the one being destroyed (and with it this
// footer) it is no longer whole.
RefreshFooter::~RefreshFooter() = default;

void RefreshFooter::attachTo(ScrollView *scrollView)
{
    if (scrollView == m_scrollView)
        return;
    detach();
    if (!scrollView)
        return;
    // A new widget counts as hidden until shown: only a footer the screen hid stays hidden.
    const bool hidden = testAttribute(Qt::WA_WState_ExplicitShowHide) && isHidden();
    m_scrollView = scrollView;
    m_watched = scrollView;
    m_lastOffsetY = scrollView->contentOffset().y();
    scrollView->addFloatingSubview(this, QRect(0, qRound(scrollView->contentSize().height()), scrollView->width(), kHeight));
    // Adding shows the view; the footer stays as the screen left it.
    if (hidden)
        QWidget::setVisible(false);
    scrollView->installEventFilter(this);
    connect(scrollView, &ScrollView::contentOffsetChanged, this, &RefreshFooter::offsetChanged);
    connect(scrollView, &ScrollView::contentSizeChanged, this, [this] {
        updateFrame();
        // New content moved the end: arriving there is a new request. Not within a drag, which
        // asks once whatever came meanwhile.
        if (m_scrollView && !inDrag())
            m_gestureAsked = false;
    });
    connect(scrollView, &ScrollView::draggingStarted, this, [this] { m_gestureAsked = false; });
    connect(scrollView, &ScrollView::draggingEnded, this, &RefreshFooter::draggingEnded);
    syncInset();
}

void RefreshFooter::detach()
{
    if (!m_scrollView)
        return;
    m_scrollView->removeEventFilter(this);
    disconnect(m_scrollView, nullptr, this, nullptr);
    if (m_addedInset != 0) {
        EdgeInsets inset = m_scrollView->contentInset();
        inset.bottom -= m_addedInset;
        m_addedInset = 0;
        m_scrollView->setContentInset(inset);
    }
    m_scrollView = nullptr;
    m_watched = nullptr;
}

void RefreshFooter::beginRefreshing()
{
    if (m_refreshing || isHidden())
        return;
    m_refreshing = true;
    m_label->setText(QStringLiteral("正在加载更多..."));
    // A copy: the block may replace itself or end the load at once.
    const Block block = m_block;
    if (block)
        block();
}

void RefreshFooter::endRefreshing()
{
    if (!m_refreshing)
        return;
    m_refreshing = false;
    m_label->clear();
}

void RefreshFooter::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    if (!visible)
        endRefreshing();
    syncInset();
}

void RefreshFooter::syncInset()
{
    if (!m_scrollView)
        return;
    const qreal wanted = isHidden() ? 0 : kHeight;
    if (wanted == m_addedInset)
        return;
    EdgeInsets inset = m_scrollView->contentInset();
    inset.bottom += wanted - m_addedInset;
    m_addedInset = wanted;
    m_scrollView->setContentInset(inset);
}

void RefreshFooter::updateFrame()
{
    if (!m_scrollView)
        return;
    m_scrollView->setFloatingSubviewFrame(
        this, QRect(0, qRound(m_scrollView->contentSize().height()), m_scrollView->width(), kHeight));
}

bool RefreshFooter::fullyInView() const
{
    const qreal bottom = m_scrollView->contentOffset().y() + m_scrollView->height();
    return bottom + kTolerance >= m_scrollView->contentSize().height() + kHeight;
}

bool RefreshFooter::contentFillsView() const
{
    return m_scrollView->contentInset().top + m_scrollView->contentSize().height() > m_scrollView->height();
}

bool RefreshFooter::inDrag() const
{
    return m_scrollView->isDragging() || m_scrollView->isDecelerating();
}

void RefreshFooter::loadForGesture()
{
    if (m_gestureAsked || isHidden())
        return;
    // A load already on its way serves this gesture too: when it fails, the gesture asks no more.
    m_gestureAsked = true;
    beginRefreshing();
}

void RefreshFooter::offsetChanged(const QPointF &offset)
{
    const qreal last = m_lastOffsetY;
    m_lastOffsetY = offset.y();
    if (!m_scrollView)
        return;
    // Scrolled away from the end (by the wheel, or by code: a new list shown from its top while
    // the footer was hidden too) the next arrival there asks again. A drag that wavers at the end
    // is still the one gesture.
    if (!fullyInView() && !inDrag())
        m_gestureAsked = false;
    if (isHidden())
        return;
    // Only a move towards the end starts a load: springing back from past the end does not.
    if (offset.y() > last && contentFillsView() && fullyInView())
        loadForGesture();
}

void RefreshFooter::draggingEnded()
{
    if (!m_scrollView || contentFillsView())
        return;
    // A list shorter than its view has no end to scroll to: dragging it up asks for more.
    if (m_scrollView->contentOffset().y() > -m_scrollView->contentInset().top + kTolerance)
        loadForGesture();
}

void RefreshFooter::wheelTurned(const QWheelEvent *event)
{
    if (m_wheelTurn.begins(event) && !inDrag())
        m_gestureAsked = false;
    if (!m_scrollView || !m_scrollView->isScrollEnabled() || inDrag())
        return;
    const QPointF delta = WheelTurn::scrollDistance(event);
    // Towards the end, while at it (or on a list shorter than its view, which is always there),
    // as a drag up past the end asks. Short of the end the list scrolls, and arriving asks.
    if (std::abs(delta.y()) < std::abs(delta.x()) || delta.y() >= 0)
        return;
    if (!contentFillsView() || fullyInView())
        loadForGesture();
}

void RefreshFooter::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_label->setGeometry(rect());
}

bool RefreshFooter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watched) {
        if (event->type() == QEvent::Resize)
            updateFrame();
        else if (event->type() == QEvent::Wheel)
            wheelTurned(static_cast<QWheelEvent *>(event)); // seen only: the list still scrolls
    }
    return QWidget::eventFilter(watched, event);
}
