/*
 * Builds the read-only goods row. The constructor places the picture, discount badge, name,
 * variant, price and count once, at positions taken from the screen width, and fill() writes a
 * line's data into them. setModel, setPackageModel and layoutSubviews all end in fill(). fill()
 * prefers the package line when one is set and does nothing while neither is set. prepareForReuse
 * drops both lines and blanks the labels, so a recycled row shows nothing of its old goods.
 */
#include "cart/CartGoodsCell.h"

#include "core/FittedText.h"
#include "core/MyControl.h"
#include "core/NetWorking.h"
#include "core/Palette.h"
#include "core/Quantity.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

#include <QFontMetricsF>

namespace {
// Sizes are in points and go through pixelRect; the name column starts after the picture and a 15
// point gap, 17.5 + 70 + 15 = 102.5.
constexpr qreal kPictureLeft = 17.5;
constexpr qreal kPictureSide = 70;
constexpr qreal kNameLeft = 102.5;
constexpr qreal kTextTop = 10;
constexpr qreal kPriceWidth = 60;
constexpr qreal kPriceHeight = 18;
constexpr int kNameFontSize = 12;
constexpr int kVariantFontSize = 11;

qreal screenWidth() { return Screen::mainBounds().width(); }
} // namespace

CartGoodsCell::CartGoodsCell(QWidget *parent) : TableViewCell(Style::Default, QString::fromLatin1(reuseIdentifier), parent)
{
    setSelectionStyle(SelectionStyle::None);
    QWidget *content = contentView();
    // All right-hand positions are fixed here from the screen width, not from the cell's own
    // width.
    const qreal W = screenWidth();

    m_picture = new ImageView(content);
    m_picture->setGeometry(pixelRect({kPictureLeft, 5, kPictureSide, kPictureSide}));
    m_picture->setImageNamed(QStringLiteral("empty140-140"));

    m_discount = new ImageView(content);
    m_discount->setGeometry(pixelRect({kPictureLeft, 60, kPictureSide, 15}));
    m_discount->setImageNamed(QStringLiteral("cart_isdiscount"));
    m_discount->hide();

    // The name starts at the two-line height of 35; fill() resets only its height each time, from
    // nameHeight.
    m_name = MyControl::createLabelWithFrame(pixelRect({kNameLeft, kTextTop, W - 185, 35}), kNameFontSize, QString(),
                                             Palette::secondaryText, content);
    // The variant label gets no frame here, because fill() places it under the name once the
    // name's height is known.
    m_variantLabel = MyControl::createLabelWithFrame(QRect(), kVariantFontSize, QString(), Palette::hintText, content);
    m_variantLabel->setWordWrap(false);

    // Price and count share one right column 60 wide, ending 17.5 from the right edge (W − 77.5 +
    // 60), with the count one price-height below the price.
    m_price = MyControl::createLabelWithFrame(pixelRect({W - 77.5, kTextTop, kPriceWidth, kPriceHeight}), kNameFontSize,
                                              QString(), Palette::secondaryText, content);
    m_price->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_price->setWordWrap(false);
    m_num = MyControl::createLabelWithFrame(pixelRect({W - 77.5, kTextTop + kPriceHeight, kPriceWidth, kPriceHeight}),
                                            kNameFontSize, QString(), Palette::secondaryText, content);
    m_num->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_num->setWordWrap(false);

    // A one-pixel separator across the full width at the top of every row.
    auto *topLine = new QWidget(content);
    topLine->setGeometry(0, 0, qRound(W), 1);
    Background::fill(topLine, Palette::separator);
}

void CartGoodsCell::setModel(const ConfirmInvoiceDetailModel &line)
{
    m_model = line;
    fill();
}

void CartGoodsCell::setPackageModel(const ConfirmInvoiceDetailModel &line)
{
    // A package line wins over a plain line in fill() until prepareForReuse clears both.
    m_packageModel = line;
    fill();
}

void CartGoodsCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    // Both lines are cleared so that a later layout pass, which runs fill(), returns early instead
    // of showing the old goods.
    m_model.reset();
    m_packageModel.reset();
    m_picture->setImageNamed(QStringLiteral("empty140-140"));
    m_discount->hide();
    m_name->clear();
    m_variantLabel->clear();
    m_price->clear();
    m_num->clear();
}

void CartGoodsCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // Filling at every layout pass keeps the labels current even when the model was set before the
    // cell was sized.
    fill();
}

void CartGoodsCell::fill()
{
    const bool fromPackage = m_packageModel.has_value();
    const std::optional<ConfirmInvoiceDetailModel> &shown = fromPackage ? m_packageModel : m_model;
    if (!shown)
        return;
    const CartListModel &sku = shown->sku();
    m_picture->setImageWithURL(NetWorking::defaultNetWorking().imageAddress(sku.productInfo().pic(), QStringLiteral("1")),
                               QStringLiteral("empty140-140"));
    m_discount->setVisible(sku.isDiscounted());

    // Only the height changes; left, top and width stay as the constructor set them, so repeated
    // fills do not drift.
    QRect name = m_name->geometry();
    name.setHeight(nameHeight(sku.productInfo().name(), name.width()));
    m_name->setGeometry(name);
    m_name->setText(sku.productInfo().name());
    // QRect::bottom() is top + height − 1, so a one-line name at top 10 ends at 29 and the variant
    // starts at 30.
    m_variantLabel->setGeometry(name.left(), name.bottom() + 1, name.width(), 20);
    m_variantLabel->setText(sku.attributesText());

    m_price->setText(priceText(shown->price(), fromPackage));
    // The price is fitted to its 60-wide label, starting from the row's font size of 12.
    FittedText::shrink(m_price, kNameFontSize);
    // The count is read through Quantity, so "3" shows as "×3" and an unreadable num shows as
    // "×--".
    m_num->setText(QStringLiteral("×") + CartListModel::countText(Quantity::fromString(shown->num())));
    FittedText::shrink(m_num, kNameFontSize);
}

QString CartGoodsCell::priceText(const QString &price, bool fromPackage)
{
    // The price is read even when its raw text will be shown, so an unreadable price never passes
    // through as written.
    const std::optional<Money> amount = Money::fromString(price);
    // A short price is shown as the server wrote it; a long one would not fit and is rounded.
    if (amount && !fromPackage && price.size() < 8)
        return QStringLiteral("￥") + price.trimmed();
    // Package lines, unreadable prices and texts of 8 or more characters end here. For example,
    // "12.5" from setModel shows as "￥12.5", but from a package line it shows with two decimals.
    return CartListModel::priceText(amount, 2);
}

int CartGoodsCell::nameHeight(const QString &name, int width)
{
    // The name is measured in the same size-12 system font the name label uses.
    const qreal textWidth = QFontMetricsF(Palette::systemFont(kNameFontSize)).horizontalAdvance(name);
    if (textWidth < width)
        return 20;
    // At width 200, an advance of 150 gives 20, 300 gives 35 and 450 gives 50; exactly 200 or 400
    // gives 35.
    if (textWidth > 2.0 * width)
        return 50;
    return 35;
}
