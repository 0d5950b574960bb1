/*
 * Runs the notices strip: an icon and two accent-coloured labels stacked one strip height apart,
 * with the row's own timer calling swapNotices on each tick. m_count counts the swaps, and its
 * parity picks the label in the strip (tips2 when odd). placeForCount snaps both labels to their
 * resting places for a count, and swapNotices animates between them. m_paused keeps setInterval
 * from restarting a paused timer.
 */
#include "goods/DetailTipsCell.h"

#include "core/FittedText.h"
#include "core/Palette.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

namespace {
constexpr int noticePixelSize = Palette::smallFontSize;
constexpr qreal stripHeight = DetailTipsCell::cellHeight;
} // namespace

DetailTipsCell::DetailTipsCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    const qreal W = Screen::width();

    auto *icon = new ImageView(contentView());
    icon->setObjectName(QStringLiteral("tipsImage"));
    icon->setImageNamed(QStringLiteral("tips"));
    icon->setGeometry(QRectF(30, 7.5, 18, 15).toRect());

    // Text starts 5 px past the 18 px icon placed at 30, so x is 53; on a 375 px wide screen the
    // label is 304.5 wide before toRect rounds it.
    const qreal x = 30 + 18 + 5;
    const QRect frame = QRectF(x, 0, W - 17.5 - x, stripHeight).toRect();
    auto makeNotice = [&](const QString &text, int y) {
        auto *label = new QLabel(text, contentView());
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Palette::accent);
        label->setPalette(palette);
        label->setGeometry(frame.translated(0, y));
        FittedText::shrink(label, noticePixelSize);
        return label;
    };
    m_tips1 = makeNotice(firstNotice(), 0);
    // tips2 waits one strip height below, at y 30, so at count 0 tips1 fills the strip.
    m_tips2 = makeNotice(secondNotice(), int(stripHeight));

    m_timer = new QTimer(this);
    m_timer->setInterval(defaultInterval);
    connect(m_timer, &QTimer::timeout, this, &DetailTipsCell::swapNotices);
    m_timer->start();
}

QString DetailTipsCell::visibleNotice() const
{
    // The parity advances as soon as a swap starts, so this already names the arriving notice
    // while it is still scrolling in.
    return m_count % 2 == 1 ? m_tips2->text() : m_tips1->text();
}

void DetailTipsCell::setInterval(int milliseconds)
{
    m_timer->setInterval(qMax(1, milliseconds));
    // start() on a running timer restarts it, so the new interval counts from now.
    if (!m_paused)
        m_timer->start();
}

void DetailTipsCell::pause()
{
    m_paused = true;
    m_timer->stop();
}

void DetailTipsCell::resume()
{
    if (!m_paused)
        return;
    m_paused = false;
    // Notices that have begun turning bring the next one at once; a row that has not turned yet
    // (made while its sheet was hidden) waits a full interval first.
    if (m_count > 0)
        swapNotices();
    m_timer->start();
}

// The notice of an odd count is tips2; the one that left waits below the strip.
void DetailTipsCell::placeForCount(bool parkLeaving)
{
    // With parkLeaving false the leaving label stays above the strip at -30, where a swap leaves
    // it; with true it goes back below to 30, ready to rise next time.
    QLabel *arriving = m_count % 2 == 1 ? m_tips2 : m_tips1;
    QLabel *leaving = arriving == m_tips1 ? m_tips2 : m_tips1;
    arriving->move(arriving->x(), 0);
    leaving->move(leaving->x(), parkLeaving ? int(stripHeight) : -int(stripHeight));
}

void DetailTipsCell::swapNotices()
{
    // A tick during a swap first ends that swap where it was going.
    if (m_swap) {
        // stop() does not emit finished, so the labels are placed here instead. With
        // DeleteWhenStopped the stop also deletes the animation and clears m_swap.
        m_swap->stop();
        placeForCount(true);
    }
    ++m_count;
    if (!Animations::enabled()) {
        placeForCount(true);
        return;
    }
    QLabel *arriving = m_count % 2 == 1 ? m_tips2 : m_tips1;
    QLabel *leaving = arriving == m_tips1 ? m_tips2 : m_tips1;
    auto *swap = new QVariantAnimation(this);
    swap->setDuration(swapDuration);
    swap->setStartValue(0.0);
    swap->setEndValue(1.0);
    // After placeForCount(true) the arriving label rests at 30, so it moves from 30 to 0 while the
    // leaving one goes from 0 to -30; at t 0.5 they sit at 15 and -15.
    const int from = arriving->y();
    connect(swap, &QVariantAnimation::valueChanged, this, [=](const QVariant &value) {
        const qreal t = value.toReal();
        arriving->move(arriving->x(), qRound(from * (1 - t)));
        leaving->move(leaving->x(), qRound(-stripHeight * t));
    });
    connect(swap, &QVariantAnimation::finished, this, [this] { placeForCount(true); });
    m_swap = swap;
    swap->start(QAbstractAnimation::DeleteWhenStopped);
}

void DetailTipsCell::paintEvent(QPaintEvent *event)
{
    TableViewCell::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(QRectF(0, 0, width(), 0.5), Palette::separator);
}
