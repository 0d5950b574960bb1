/*
 * Lays out the summary row once in the constructor and fills it in setModel. The 60-point square
 * picture sits at (17.5, 7.5), and the discount band covers its bottom 15 points. The bold price
 * and the one-line values label start 15 points right of the picture. setModel keeps the model,
 * loads the picture or the placeholder, shows the band for a discount SKU only, and shrinks a long
 * price to fit its 75-point label.
 */
#include "goods/DetailModelDesCell.h"

#include "core/MyControl.h"
#include "core/NetWorking.h"
#include "core/FittedText.h"
#include "core/Palette.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

#include <QLabel>

namespace {
constexpr int pricePixelSize = 18;
constexpr int attrbutePixelSize = Palette::bodyFontSize;
constexpr qreal picX = 17.5;
constexpr qreal picY = 7.5;
constexpr qreal picSide = 60;
constexpr qreal discountBand = 15;
} // namespace

DetailModelDesCell::DetailModelDesCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    const qreal W = Screen::width();

    m_imgView = new ImageView(contentView());
    m_imgView->setObjectName(QStringLiteral("imgView"));
    m_imgView->setGeometry(QRectF(picX, picY, picSide, picSide).toRect());
    // The placeholder is there from the start, so a row shown before setModel is not blank.
    m_imgView->setImageNamed(placeholderName());

    m_isDiscountImageView = new ImageView(contentView());
    m_isDiscountImageView->setObjectName(QStringLiteral("isDiscountImageView"));
    m_isDiscountImageView->setImageNamed(QStringLiteral("cart_isdiscount"));
    // The band's top is 7.5 + 60 - 15 = 52.5, which covers the picture's lower quarter.
    m_isDiscountImageView->setGeometry(QRectF(picX, picY + picSide - discountBand, picSide, discountBand).toRect());
    // Stays hidden until a model with a discount SKU arrives.
    m_isDiscountImageView->hide();

    const qreal textX = picX + picSide + 15;
    m_priceLabel = MyControl::createLabelWithFrame(QRectF(textX, picY, 75, 35).toRect(), pricePixelSize, QString(),
                                                   Palette::accent, contentView());
    m_priceLabel->setObjectName(QStringLiteral("priceLabel"));
    QFont bold = m_priceLabel->font();
    bold.setBold(true);
    m_priceLabel->setFont(bold);
    m_priceLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Starts 5 points under the 35-point price label and reaches to 17.5 points from the right
    // edge. On a 375-point screen textX is 92.5, so the width is 265.
    m_attrbuteLabel = MyControl::createLabelWithFrame(QRectF(textX, picY + 35 + 5, W - 17.5 - textX, 20).toRect(),
                                                      attrbutePixelSize, QString(), Palette::secondaryText,
                                                      contentView());
    m_attrbuteLabel->setObjectName(QStringLiteral("attrbuteLabel"));
    // One line only, since the row is a fixed 75 points tall.
    m_attrbuteLabel->setWordWrap(false);
}

void DetailModelDesCell::setModel(const DetailModelDesCellModel &model)
{
    m_model = model;
    // An empty path has no address: the placeholder stays.
    if (model.pic.isEmpty())
        m_imgView->setImageNamed(placeholderName());
    else
        m_imgView->setImageWithURL(NetWorking::defaultNetWorking().imageAddress(model.pic, QStringLiteral("1")),
                                   placeholderName());
    // Visibility is reset on every model, so a model without a SKU hides a band an earlier model
    // had shown; isdiscount counts only alongside a SKU.
    m_isDiscountImageView->setVisible(model.sku && model.isdiscount == 1);
    m_priceLabel->setText(model.priceText());
    // Shrunk after the text is set, starting from the price size, so each new price is fitted on
    // its own.
    FittedText::shrink(m_priceLabel, pricePixelSize);
    m_attrbuteLabel->setText(model.attrbute);
}
