/*
 * Draws one dot per page, centred as a row in the widget, and turns a left-button press and
 * release on the same dot into a page change. Drawing, hit testing and the input mask all derive
 * from the one layout in dotRect, so they stay in step after every resize or change in page count.
 */
#include "platform/ui/PageControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <cmath>

PageControl::PageControl(QWidget *parent) : QWidget(parent)
{
    updateHitArea();
}

void PageControl::setNumberOfPages(int count)
{
    // A negative count becomes 0, and the current page is clamped again to the new range.
    m_numberOfPages = qMax(0, count);
    setCurrentPage(m_currentPage);
    updateHitArea();
    update();
}

void PageControl::setCurrentPage(int page)
{
    // With 3 pages, a page of 5 becomes 2 and -1 becomes 0. An unchanged value returns without a
    // repaint.
    const int clamped = m_numberOfPages > 0 ? qBound(0, page, m_numberOfPages - 1) : 0;
    if (clamped == m_currentPage)
        return;
    m_currentPage = clamped;
    update();
}

void PageControl::setPageIndicatorTintColor(const QColor &color)
{
    m_tint = color;
    update();
}

void PageControl::setCurrentPageIndicatorTintColor(const QColor &color)
{
    m_currentTint = color;
    update();
}

int PageControl::visibleDotCount() const
{
    return m_numberOfPages;
}

QRectF PageControl::dotRect(int index) const
{
    const int count = visibleDotCount();
    // With 3 dots the row is 3 × 7 + 2 × 9 = 39 wide; in a 100-wide view it starts at 30.5, and
    // dot 1 starts at 30.5 + 16 = 46.5.
    const qreal total = count * dotDiameter + qMax(0, count - 1) * dotSpacing;
    const qreal left = (width() - total) / 2;
    return QRectF(left + index * (dotDiameter + dotSpacing), (height() - dotDiameter) / 2, dotDiameter, dotDiameter);
}

void PageControl::paintEvent(QPaintEvent *)
{
    const int count = visibleDotCount();
    if (count == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        painter.setBrush(i == m_currentPage ? m_currentTint : m_tint);
        painter.drawEllipse(dotRect(i));
    }
}

QRectF PageControl::dotHitRect(int index) const
{
    const QRectF dot = dotRect(index);
    // Each hit area reaches half a spacing beyond its dot on either side (16 wide) and spans the
    // full height, so neighbouring areas meet without gaps.
    return QRectF(dot.left() - dotSpacing / 2, 0, dotDiameter + dotSpacing, height());
}

int PageControl::dotAt(const QPointF &pos) const
{
    const int count = visibleDotCount();
    if (count == 0 || !rect().contains(pos.toPoint()))
        return -1;
    const qreal left = dotHitRect(0).left();
    // Continuing the example, the first hit area starts at 26. A tap at x = 45 gives floor(19 /
    // 16) = 1, which is dot 1.
    const qreal index = std::floor((pos.x() - left) / (dotDiameter + dotSpacing));
    return index >= 0 && index < count ? int(index) : -1;
}

void PageControl::updateHitArea()
{
    const int count = visibleDotCount();
    // With fewer than two dots, every mouse event passes through the widget.
    setAttribute(Qt::WA_TransparentForMouseEvents, count < 2);
    if (count < 2) {
        clearMask();
        return;
    }
    // Beside the dots the pager underneath keeps its taps and drags.
    const QRectF first = dotHitRect(0), last = dotHitRect(count - 1);
    // The mask runs from the left edge of the first dot's hit area to the right edge of the last
    // one's.
    setMask(QRegion(QRectF(first.topLeft(), last.bottomRight()).toAlignedRect()));
}

void PageControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateHitArea();
}

void PageControl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressedDot = dotAt(event->position());
    // A press off the dots is left unaccepted, so it passes to the widget underneath.
    event->setAccepted(m_pressedDot >= 0);
}

void PageControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    const int pressed = m_pressedDot;
    m_pressedDot = -1;
    // A tap is let go over the dot it went down on.
    if (pressed < 0 || dotAt(event->position()) != pressed || pressed == m_currentPage)
        return;
    // The signal is emitted only after the page has changed, so currentPage already holds the new
    // page.
    setCurrentPage(pressed);
    emit valueChanged(m_currentPage);
}
