/*
 * One session slot of a time axis. It is a coloured slot with a time label over a title label, and
 * a pointer image hangs below it. updateButtonStatus picks the slot colour and shows the pointer
 * when the slot is selected. A press and release both inside the slot report the slot's index
 * through m_clickIndex.
 */
#include "home/TimerShaftButton.h"

#include "core/FittedText.h"
#include "core/MyControl.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SaneGeometry.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kFontSize = 14;

QLabel *slotLabel(const QRectF &frame, QWidget *parent)
{
    QLabel *label = MyControl::createLabelWithFrame(pixelRect(frame), kFontSize, QString(), Qt::white, parent);
    label->setWordWrap(false);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

void setFittedText(QLabel *label, const QString &text)
{
    label->setText(text);
    // The font starts at kFontSize and FittedText shrinks it until the text fits on its single
    // line.
    FittedText::shrink(label, kFontSize);
}

} // namespace

TimerShaftButton::TimerShaftButton(const QRectF &frame, QWidget *parent)
    : QWidget(parent), m_slotHeight(qRound(saneLength(frame.height())))
{
    const qreal w = saneLength(frame.width());
    const qreal h = m_slotHeight;
    // The widget is pointerHeight taller than the frame, so the pointer strip sits under the slot.
    setGeometry(pixelRect(QRectF(frame.left(), frame.top(), w, h + pointerHeight)));
    m_timeLabel = slotLabel(QRectF(0, 6, w, 16), this);
    m_titleLabel = slotLabel(QRectF(0, 22, w, 17), this);
    m_imageView = new ImageView(this);
    m_imageView->setGeometry(pixelRect(QRectF((w - pointerWidth) / 2, h, pointerWidth, pointerHeight)));
    m_imageView->setImageNamed(QStringLiteral("nonius"));
    m_imageView->hide();
}

void TimerShaftButton::clickButton()
{
    // With no callback set, a tap does nothing. The index is m_tag less 10, so tag 12 reports 2.
    if (m_clickIndex)
        m_clickIndex(m_tag - 10);
}

void TimerShaftButton::updateButtonStatus(bool selected)
{
    m_selected = selected;
    m_background = selected ? selectedColor : idleColor;
    m_imageView->setVisible(selected);
    update();
}

void TimerShaftButton::showSession(const QString &time, const QString &name)
{
    setFittedText(m_timeLabel, time);
    m_timeLabel->show();
    // The title goes one pixel below the time label, because the time label may have moved since
    // construction.
    m_titleLabel->setGeometry(0, m_timeLabel->geometry().bottom() + 1, width(), 17);
    setFittedText(m_titleLabel, name);
}

void TimerShaftButton::showNoSession()
{
    m_timeLabel->hide();
    // With the time hidden, the title fills the whole slot and is centred in it.
    m_titleLabel->setGeometry(slotRect());
    setFittedText(m_titleLabel, QStringLiteral("暂无活动"));
}

void TimerShaftButton::paintEvent(QPaintEvent *)
{
    // Before the first updateButtonStatus the colour is invalid, so nothing is painted.
    if (!m_background.isValid())
        return;
    QPainter painter(this);
    painter.fillRect(slotRect(), m_background);
}

void TimerShaftButton::mousePressEvent(QMouseEvent *event)
{
    // A press on the pointer strip does not arm the tap.
    m_pressed = slotRect().contains(event->position().toPoint());
}

void TimerShaftButton::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the slot cancels the tap.
    const bool tapped = m_pressed && slotRect().contains(event->position().toPoint());
    m_pressed = false;
    if (tapped)
        clickButton();
}
