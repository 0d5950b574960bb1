/*
 * Builds the goods page's chosen-variant row: a left-aligned label in a 50-point row, an arrow as
 * the accessory, and a half-point separator along the top edge. setChosenText puts the text in the
 * label, then calls FittedText::shrink with the same title size the label was made with, so a long
 * choice is shrunk to fit.
 */
#include "goods/DetailModelCell.h"

#include "core/MyControl.h"
#include "core/FittedText.h"
#include "core/Palette.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

#include <QLabel>
#include <QPainter>

namespace {
constexpr int textPixelSize = Palette::titleFontSize;
}

DetailModelCell::DetailModelCell(QWidget *parent) : TableViewCell(Style::Default, identifier(), parent)
{
    setSelectionStyle(SelectionStyle::None);
    resize(Screen::width(), int(cellHeight));
    m_attrbuteNumLabel = MyControl::createLabelWithFrame(pixelRect(QRectF(17.5, 0, 250, 50)), textPixelSize,
                                                         QString(), Qt::black, contentView());
    m_attrbuteNumLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto *arrow = new ImageView;
    arrow->resize(12, 13); // 11.5 x 12.5 points, on whole pixels
    arrow->setImageNamed(QStringLiteral("user_arrows"));
    setAccessoryView(arrow);
}

void DetailModelCell::setChosenText(const QString &text)
{
    m_attrbuteNumLabel->setText(text);
    FittedText::shrink(m_attrbuteNumLabel, textPixelSize);
}

void DetailModelCell::paintEvent(QPaintEvent *event)
{
    TableViewCell::paintEvent(event);
    // Painted after the base cell so the separator lies over the cell's own background: a
    // 0.5-point line at y 0, across the full width.
    QPainter(this).fillRect(QRectF(0, 0, width(), 0.5), Palette::separator);
}
