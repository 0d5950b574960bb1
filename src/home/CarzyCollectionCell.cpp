/*
 * Builds a home tile for one goods item: a picture with a discount badge, a hairline, the name
 * with an optional tag on its first line, the price, and a struck market price. The constructor
 * places every widget at scaled sizes. setModel and setLabelName both refill the labels through
 * fill, which reads either the model or an empty one.
 */
#include "home/CarzyCollectionCell.h"

#include "core/MyControl.h"
#include "core/Palette.h"
#include "home/RecommendBaseCell.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SaneGeometry.h"

#include <QFontMetricsF>
#include <QLabel>

namespace {
// Prefixes the full-width yuan sign to any readable amount.
QString yuan(const QString &display)
{
    // "--" is no amount, so it carries no yuan sign.
    return display == Money::unreadableText() ? display : QChar(0xFFE5) + display;
}
} // namespace

CarzyCollectionCell::CarzyCollectionCell(QWidget *parent)
    : CollectionViewCell(parent)
{
    const auto s = &RecommendBaseCell::scaled;
    QWidget *content = contentView();
    Background::fill(content, Qt::white);
    // The picture's width leaves s(5) free at the right, where the accent-colored gap strip
    // starts.
    const qreal picW = s(105) - s(5), picH = s(85);
    m_imgView = new ImageView(content);
    m_imgView->setGeometry(pixelRect(QRectF(0, 0, picW, picH)));
    m_imgView->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_discountImageView = new ImageView(content);
    // The badge is a 27.5 square, 5 in from the picture's right edge.
    m_discountImageView->setGeometry(pixelRect(QRectF(picW - 5 - 27.5, 0, 27.5, 27.5)));
    m_discountImageView->setImageNamed(QStringLiteral("discount_goods2"));
    m_discountImageView->hide();
    auto *line = new QWidget(content);
    line->setGeometry(pixelRect(QRectF(0, picH, picW, 0.5)));
    Background::fill(line, Palette::separator);
    const QRectF name(3, picH + 8, picW - 6, s(30));
    m_mgsLabel = MyControl::createLabelWithFrame(pixelRect(name), 10, QString(), Palette::secondaryText, content);
    m_mgsLabel->setWordWrap(true);
    m_activity = new QLabel(content);
    // Starts zero-wide and half the name's height, which is its first line. fill sets the width
    // from the tag's text.
    m_activity->setGeometry(pixelRect(QRectF(name.left(), name.top(), 0, name.height() / 2)));
    m_activity->setAlignment(Qt::AlignCenter);
    m_activity->setFont(Palette::systemFont(10));
    m_activity->setStyleSheet(QStringLiteral("color:%1;border:1px solid %1;border-radius:3px;")
                                  .arg(Palette::styleSheetColor(Palette::accent)));
    m_activity->hide();
    // The price takes the left half of the name's width, minus 3. The market price has the same
    // width and is right-aligned against the name's right edge.
    const QRectF price(name.left(), name.bottom() + 5, name.width() / 2 - 3, s(16));
    m_priceLabel = MyControl::createLabelWithFrame(pixelRect(price), 14, QString(), Palette::accent, content);
    m_marketplace = MyControl::createLabelWithFrame(
        pixelRect(QRectF(name.right() - price.width(), price.top(), price.width(), price.height())), 12, QString(),
        Palette::hintText, content);
    m_marketplace->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The label shows plain text: the strike is the font's, not markup.
    m_marketplace->setWordWrap(false);
    QFont struck = m_marketplace->font();
    struck.setStrikeOut(true);
    m_marketplace->setFont(struck);
    m_marketplace->hide();
    auto *gap = new QWidget(content);
    gap->setGeometry(pixelRect(QRectF(picW, 0, s(5), s(145))));
    Background::fill(gap, Palette::accent);
}

void CarzyCollectionCell::setModel(const std::shared_ptr<const NewGoodsDetailModel> &model)
{
    // Passing the same pointer again does not refill, so changes made through that pointer do not
    // show until a new one is set.
    if (model == m_model)
        return;
    m_model = model;
    fill();
}

void CarzyCollectionCell::setLabelName(const QString &labelName)
{
    m_labelName = labelName;
    // Refills even when the name is unchanged.
    fill();
}

void CarzyCollectionCell::fill()
{
    // With no model, a default-constructed one fills the tile, so no label keeps the previous
    // goods' text.
    const NewGoodsDetailModel empty;
    const NewGoodsDetailModel &goods = m_model ? *m_model : empty;
    // A tile is a third of the screen wide: the 378-point thumbnail is plenty.
    RecommendBaseCell::showPicture(m_imgView, goods.pic(), QStringLiteral("empty290-290"), QStringLiteral("1"));
    m_priceLabel->setText(yuan(goods.priceDisplay(1)));
    // Only an isdiscount of 1 shows the badge and the market price. Any other value hides both and
    // empties the market price.
    const bool discounted = goods.isdiscount() == 1;
    m_discountImageView->setVisible(discounted);
    m_marketplace->setVisible(discounted);
    m_marketplace->setText(discounted ? yuan(goods.marketpriceDisplay(1)) : QString());

    // The tag sits on the name's first line, which is indented by its width.
    qreal indent = 0;
    if (!m_labelName.isEmpty()) {
        // 4 is added to the text's advance for the tag's border, and the indent adds 2 more. A tag
        // text 20 wide gives a 24-wide tag and a 26 indent.
        const qreal width = QFontMetricsF(Palette::systemFont(10)).horizontalAdvance(m_labelName) + 4;
        m_activity->setText(m_labelName);
        m_activity->resize(qRound(width), m_activity->height());
        m_activity->show();
        indent = width + 2;
    } else {
        m_activity->hide();
    }
    // Rich text carries the indent. The name is escaped, so characters such as < or & in it show
    // as text.
    m_mgsLabel->setTextFormat(Qt::RichText);
    m_mgsLabel->setText(QStringLiteral("<p style='text-indent:%1px; margin:0'>%2</p>")
                            .arg(qRound(indent))
                            .arg(goods.name().toHtmlEscaped()));
}
