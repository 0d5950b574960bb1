/*
 * Lays five equal slots across the screen width, each a TimerShaftButton, with separators between
 * them. Each slot's tap goes through the axis's clickIndex and then highlights that slot. setData
 * fills the slots from sessions in order, and selectedIndex moves the highlight from the previous
 * button to the new one. The mask is recomputed after construction, after each resize and after
 * each selection.
 */
#include "home/TimerShaftView.h"

#include "home/TimerShaftButton.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

#include <QPainter>
#include <QRegion>

namespace {
const QColor kSeparator(89, 89, 89);
} // namespace

TimerShaftView::TimerShaftView(QWidget *parent) : QWidget(parent)
{
    const qreal W = Screen::width();
    // The extra pointerHeight below the 49-point bar leaves room for the pointer: 49 + 7.5 = 56.5,
    // which rounds to 57 pixels.
    resize(qRound(W), qRound(axisHeight + TimerShaftButton::pointerHeight));
    const qreal w = W / slotCount;
    QPointer<TimerShaftView> self(this);
    for (int i = 0; i < slotCount; ++i) {
        auto *button = new TimerShaftButton(QRectF(w * i, 0, w, axisHeight), this);
        button->setTag(i + 10);
        // The argument the button passes is ignored and the captured i is used instead. The
        // handler is copied before the call so it stays alive if the block calls setClickIndex.
        // self is checked again because the block may destroy the axis.
        button->setClickIndex([self, i](int) {
            if (!self || !self->m_clickIndex)
                return;
            // The block may replace the axis's data or selection; the slot is highlighted after it.
            const auto block = self->m_clickIndex;
            block(i);
            if (self)
                self->selectedIndex(i);
        });
        m_buttonArray.append(button);
        // Lines start at slot 1, so five slots get four separators. Each one sits on its slot's
        // left edge and is widened by one pixel after pixelRect.
        if (i > 0) {
            auto *line = new QWidget(this);
            line->setGeometry(pixelRect(QRectF(w * i, 0, 0.5, axisHeight)).adjusted(0, 0, 1, 0));
            Background::fill(line, kSeparator);
        }
    }
    updateMask();
}

void TimerShaftView::setData(const QList<CarzyRushModelPtr> &sessions)
{
    for (int i = 0; i < m_buttonArray.size(); ++i) {
        // Sessions past the fifth are ignored, and a null entry reads as no session.
        const CarzyRushModelPtr session = i < sessions.size() ? sessions.at(i) : nullptr;
        if (session)
            m_buttonArray.at(i)->showSession(session->actdate(), session->actname());
        else
            m_buttonArray.at(i)->showNoSession();
    }
}

void TimerShaftView::selectedIndex(int index)
{
    if (index < 0 || index >= m_buttonArray.size())
        return;
    if (m_selectedButton)
        m_selectedButton->updateButtonStatus(false);
    m_selectedButton = m_buttonArray.at(index);
    m_selectedButton->updateButtonStatus(true);
    updateMask();
}

void TimerShaftView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(QRectF(0, 0, width(), axisHeight), TimerShaftButton::idleColor);
}

void TimerShaftView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateMask();
}

void TimerShaftView::updateMask()
{
    QRegion region(0, 0, width(), qRound(axisHeight));
    if (m_selectedButton) {
        const ImageView *pointer = m_selectedButton->imageView();
        // The pointer's position is mapped from the button into the axis's coordinates, so the
        // added region lies under the pointer.
        region += QRect(m_selectedButton->mapTo(this, pointer->pos()), pointer->size());
    }
    setMask(region);
}
