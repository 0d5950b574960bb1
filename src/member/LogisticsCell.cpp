/*
 * Builds the time-line row once in the constructor. setIndex then places the dot and the two line
 * pieces for the row's position, and setModel fills the event text and time through
 * layoutSubviews.
 */
#include "member/LogisticsCell.h"

#include "core/MyControl.h"
#include "core/Palette.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

namespace {
// The line runs at x = 25, dots start 15 points down, and the texts start 60 points from the left.
constexpr qreal kLineX = 25;
constexpr qreal kDotTop = 15;
constexpr qreal kTextLeft = 60;
} // namespace

LogisticsCell::LogisticsCell(QWidget *parent) : TableViewCell(Style::Default, QString::fromLatin1(reuseIdentifier), parent)
{
    setSelectionStyle(SelectionStyle::None);
    QWidget *content = contentView();
    const qreal W = Screen::width();

    m_upLine = new QWidget(content);
    m_upLine->setGeometry(pixelRect({kLineX, 0, 1, kDotTop}));
    Background::fill(m_upLine, Palette::hintText);
    m_downLine = new QWidget(content);
    Background::fill(m_downLine, Palette::hintText);
    m_dot = new ImageView(content);

    m_text = MyControl::createLabelWithFrame(pixelRect({kTextLeft, 0, W - 77.5, 55}), Palette::bodyFontSize, QString(),
                                             Palette::secondaryText, content);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_time = MyControl::createLabelWithFrame(pixelRect({kTextLeft, 55, W - 77.5, 15}), 11, QString(),
                                             Palette::secondaryText, content);
    m_time->setWordWrap(false);

    // Hairlines are one pixel: a half-point line would round to nothing.
    auto *separator = new QWidget(content);
    separator->setGeometry(QRect(37, 74, qRound(W - 47), 1));
    Background::fill(separator, Palette::separator);
    // Lays out the dot and the lower line for the default Middle position, which the constructor
    // left unplaced.
    setIndex(m_index);
}

void LogisticsCell::setIndex(int index)
{
    m_index = index;
    const bool first = index == First;
    m_upLine->setVisible(!first);
    // The last event has no line below its dot.
    m_downLine->setVisible(index != Last);
    // Both dots are centred near the line at x = 25: the first at 17 + 8.25 = 25.25, the others at
    // 20.5 + 5 = 25.5.
    const QRectF dot = first ? QRectF(17, kDotTop, 16.5, 16.5) : QRectF(20.5, kDotTop, 10, 10);
    m_dot->setImageNamed(first ? QStringLiteral("logistics_1") : QStringLiteral("logistics_2"));
    m_dot->setGeometry(pixelRect(dot));
    // The lower line runs from the dot's bottom to the row's bottom: for the first row from 31.5,
    // 43.5 points long, and for the others from 25, 50 points long.
    m_downLine->setGeometry(pixelRect({kLineX, dot.bottom(), 1, rowHeight - dot.bottom()}));
}

void LogisticsCell::setModel(const ExpressDetailModel &model)
{
    m_model = model;
    // layoutSubviews is called directly so the labels change at once.
    layoutSubviews();
}

void LogisticsCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    m_text->setText(m_model.sot_description());
    m_time->setText(m_model.sot_add_time());
}
