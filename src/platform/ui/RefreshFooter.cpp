#include "platform/ui/RefreshFooter.h"

#include <QEvent>
#include <QLabel>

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
    connect(scrollView, &ScrollView::contentSizeChanged, this, &RefreshFooter::updateFrame);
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

void RefreshFooter::offsetChanged(const QPointF &offset)
{
    const qreal last = m_lastOffsetY;
    m_lastOffsetY = offset.y();
    if (!m_scrollView || m_refreshing || isHidden())
        return;
    // Only a move towards the end starts a load: springing back from past the end does not.
    if (offset.y() > last && contentFillsView() && fullyInView())
        beginRefreshing();
}

void RefreshFooter::draggingEnded()
{
    if (!m_scrollView || m_refreshing || isHidden() || contentFillsView())
        return;
    // A list shorter than its view has no end to scroll to: dragging it up asks for more.
    if (m_scrollView->contentOffset().y() > -m_scrollView->contentInset().top + kTolerance)
        beginRefreshing();
}

void RefreshFooter::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_label->setGeometry(rect());
}

bool RefreshFooter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watched && event->type() == QEvent::Resize)
        updateFrame();
    return QWidget::eventFilter(watched, event);
}
