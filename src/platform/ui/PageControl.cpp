#include "platform/ui/PageControl.h"

#include <QPainter>

PageControl::PageControl(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PageControl::setNumberOfPages(int count)
{
    m_numberOfPages = qMax(0, count);
    setCurrentPage(m_currentPage);
    update();
}

void PageControl::setCurrentPage(int page)
{
    const int clamped = m_numberOfPages > 0 ? qBound(0, page, m_numberOfPages - 1) : 0;
    if (clamped == m_currentPage)
        return;
    m_currentPage = clamped;
    update();
}

void PageControl::setHidesForSinglePage(bool hides)
{
    m_hidesForSinglePage = hides;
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
    if (m_numberOfPages == 1 && m_hidesForSinglePage)
        return 0;
    return m_numberOfPages;
}

QRectF PageControl::dotRect(int index) const
{
    const int count = visibleDotCount();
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
