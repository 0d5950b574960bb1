/*
 * Shows a goods' name and description in two labels whose heights come from QFontMetricsF
 * word-wrapping. Both the measuring and the layout use the trimmed texts, the same two fonts and
 * the same screen-wide text width. heightsForModel measures once, and setModel places the labels
 * from those heights. Without a description, both keep the name's row at least 50 high.
 */
#include "goods/DetailDescriptionCell.h"

#include "core/MyControl.h"
#include "core/FittedText.h"
#include "core/Palette.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>

namespace {
constexpr int namePixelSize = Palette::titleFontSize;
constexpr int descriptionPixelSize = Palette::smallFontSize;
constexpr qreal sideMargin = 17.5;
constexpr qreal plainRowHeight = 50;

// Both texts are shown as measured: blank lines around them would add height that shows nothing.
QString shownText(const QString &text)
{
    return text.trimmed();
}

qreal textWidth()
{
    // A 375-wide screen gives 340. The value is never negative on very narrow screens.
    return qMax<qreal>(0, Screen::width() - 2 * sideMargin);
}

qreal wrappedHeight(const QString &text, int pixelSize)
{
    if (text.isEmpty())
        return 0;
    const QFontMetricsF metrics(Palette::systemFont(pixelSize));
    // The box is made 1e6 high so the height is never cut; only the width limits the wrapping.
    return metrics.boundingRect(QRectF(0, 0, textWidth(), 1e6), Qt::TextWordWrap, text).height();
}
} // namespace

DetailDescriptionCell::Heights DetailDescriptionCell::heightsForModel(const GoodsDetailModel &model)
{
    const qreal name = wrappedHeight(shownText(model.name()), namePixelSize);
    const qreal des = wrappedHeight(shownText(model.des()), descriptionPixelSize);
    Heights heights;
    if (des <= 0) {
        // A name of several lines keeps its size rather than shrinking into a 50-point row.
        heights.titleHeight = qMax(plainRowHeight, name + 20);
        heights.desHeight = 0;
    } else {
        // No minimum applies here. A 20-high name and a 15-high description give 40 + 25 = 65.
        heights.titleHeight = name + 20;
        heights.desHeight = des + 10;
    }
    return heights;
}

DetailDescriptionCell::DetailDescriptionCell(QWidget *parent)
    : TableViewCell(Style::Default, identifier(), parent)
{
    setSelectionStyle(SelectionStyle::None);
    resize(Screen::width(), int(plainRowHeight));
    m_nameLabel = MyControl::createLabelWithFrame(QRect(), namePixelSize, QString(), Qt::black, contentView());
    m_nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_descriptionLabel = MyControl::createLabelWithFrame(QRect(), descriptionPixelSize, QString(),
                                                         Palette::secondaryText, contentView());
    m_descriptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_descriptionLabel->hide();
    // An empty model gives the plain 50-high row with the description hidden.
    setModel(GoodsDetailModel(), plainRowHeight, 0);
}

void DetailDescriptionCell::setModel(const GoodsDetailModel &model, qreal titleHeight, qreal desHeight)
{
    titleHeight = saneLength(titleHeight);
    desHeight = saneLength(desHeight);
    const QString des = shownText(model.des());
    // A description shows only when the page passed a positive height and the trimmed text is
    // non-empty, so a height without text shows no empty block.
    const bool hasDescription = desHeight > 0 && !des.isEmpty();
    if (!hasDescription)
        titleHeight = qMax(titleHeight, plainRowHeight);

    const qreal width = textWidth();
    // The label fills the whole title height and centres its text vertically, so the 20 added in
    // measuring leaves 10 above and 10 below.
    m_nameLabel->setGeometry(pixelRect(QRectF(sideMargin, 0, width, titleHeight)));
    m_nameLabel->setText(shownText(model.name()));
    FittedText::shrink(m_nameLabel, namePixelSize);

    // It starts over the name's bottom margin and ends at the row's bottom, so the text sits
    // centred between 10-point margins.
    m_descriptionLabel->setGeometry(pixelRect(QRectF(sideMargin, titleHeight - 10, width, desHeight + 10)));
    m_descriptionLabel->setText(hasDescription ? des : QString());
    FittedText::shrink(m_descriptionLabel, descriptionPixelSize);
    m_descriptionLabel->setVisible(hasDescription);
}

void DetailDescriptionCell::paintEvent(QPaintEvent *event)
{
    TableViewCell::paintEvent(event);
    // The same 0.5-high top separator as the other detail rows.
    QPainter(this).fillRect(QRectF(0, 0, width(), 0.5), Palette::separator);
}
