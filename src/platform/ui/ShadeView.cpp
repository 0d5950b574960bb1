#include "platform/ui/ShadeView.h"

#include "platform/ui/TapGuard.h"

#include <QHideEvent>
#include <QShowEvent>
#include <QMouseEvent>
#include <QPainter>

ShadeView::ShadeView(const QColor &colour, qreal alpha, QWidget *parent)
    : QWidget(parent), m_colour(colour), m_alpha(qBound(0.0, alpha, 1.0))
{
}

ShadeView::~ShadeView()
{
    // A sheet taken away with its shade still showing reveals the screen under it.
    if (isVisible())
        TapGuard::screenRevealed(this);
}

void ShadeView::setAlpha(qreal alpha)
{
    m_alpha = qBound(0.0, alpha, 1.0);
    update();
}

void ShadeView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor fill = m_colour;
    fill.setAlphaF(float(m_alpha));
    painter.fillRect(rect(), fill);
}

void ShadeView::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ShadeView::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tapped = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    // The action may delete the shade: nothing of it is used afterwards.
    if (tapped && m_tapAction) {
        const auto action = m_tapAction;
        action();
    }
}

void ShadeView::setVisible(bool visible)
{
    // Hidden itself, the overlay closes: the focus goes back before anything of it hides. Hidden
    // while its screen is away, what it noted is no longer where the member is.
    if (!visible && !isHidden()) {
        if (isVisible())
            m_focus.giveBack(this);
        else
            m_focus.forget();
    }
    QWidget::setVisible(visible);
}

void ShadeView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        m_focus.remember();
        TapGuard::screenRevealed(this);
    }
}

void ShadeView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Hidden with its sheet while the window stays: the screen under it is revealed.
    if (!event->spontaneous() && window()->isVisible())
        TapGuard::screenRevealed(this);
}
