#include "core/WebProgressView.h"

#include "core/Palette.h"

#include <QPainter>

WebProgressView::WebProgressView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WebProgressView::setProgress(qreal progress)
{
    m_progress = qBound<qreal>(0, progress, 1);
    // Shown while a load runs; a full bar has done its work.
    setVisible(m_progress > 0 && m_progress < 1);
    update();
}

void WebProgressView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(QRectF(0, 0, width() * m_progress, height()), Palette::accent);
}
