/*
 * Draws one brand row. The constructor puts an image view across the top 175/320 of the width,
 * leaving a grey strip down to the 180/320 row height. setModel redraws through layoutSubviews,
 * which shows the brand's picture or a placeholder.
 */
#include "home/RecommendHotCell.h"

#include "core/Palette.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

RecommendHotCell::RecommendHotCell(const QString &reuseIdentifier, QWidget *parent)
    : RecommendBaseCell(reuseIdentifier, parent)
{
    setBackgroundColor(Palette::background);
    const QRectF frame = pictureFrame(Screen::width());
    m_imageView = new ImageView(contentView());
    m_imageView->setGeometry(pixelRect(frame));
    setOutlines({frame});
}

void RecommendHotCell::setModel(const BandRedModelPtr &model)
{
    // The same pointer means this brand is already drawn, so a reused row handed the same brand
    // skips the redraw.
    if (model == m_model)
        return;
    m_model = model;
    layoutSubviews();
}

void RecommendHotCell::layoutSubviews()
{
    RecommendBaseCell::layoutSubviews();
    showPicture(m_imageView, m_model ? m_model->pic() : QString(), QStringLiteral("empty640-350"));
}
