/*
 * Builds a product tile with a fixed layout and refills it from a goods model. The constructor
 * places every child once, using the frame's width and the screen width, and leaves the discount
 * mark, market price, unit-price badge and sold-out mark hidden. setModel stores the model and
 * calls fill, which sets the content and the visibility of every child, so nothing of a previous
 * item survives when the tile is reused. fill hands the badge price to fillSingletonPrice, which
 * keeps a plain-text copy in m_singletonPriceText and writes sized rich text into the badge label.
 */
#include "catalogue/SearchCell.h"

#include "core/FittedText.h"

#include "core/MyControl.h"
#include "core/NetWorking.h"
#include "core/Palette.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>

namespace {

const QString placeholderName = QStringLiteral("empty290-290");
const QColor badgeColour(255, 56, 102);
// Passed to FittedText::shrink for the struck market price; it is the same small size the badge
// labels use.
constexpr int marketPricePixelSize = Palette::smallFontSize;

// The round unit-price badge: a filled circle under its labels.
class RoundBadge : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // An antialiased ellipse with no outline fills the whole rect, so a square geometry gives a
    // circle; the labels over it are the badge's children and are painted after it.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(badgeColour);
        painter.drawEllipse(QRectF(rect()));
    }
};


} // namespace

QRectF SearchCell::defaultFrame()
{
    // Sizes scale with the screen width against a 320-wide reference: a 320-wide screen gives 150
    // by 219, and a 375-wide one about 175.8 by 256.6.
    const qreal S = Screen::width();
    return QRectF(0, 0, S * 150 / 320, S * 219 / 320);
}

SearchCell::SearchCell(QWidget *parent) : SearchCell(defaultFrame(), parent) {}

SearchCell::SearchCell(const QRectF &frame, QWidget *parent) : CollectionViewCell(parent)
{
    setGeometry(pixelRect(frame));
    setBackgroundColor(Qt::white);
    QWidget *content = contentView();
    content->setGeometry(rect());

    const qreal W = saneLength(frame.width());
    const qreal S = Screen::width();

    // A square inset 7.5 on each side, clamped at zero so a frame narrower than 15 gives an empty
    // picture instead of a negative size; a 150-wide tile gets a 135 by 135 picture at (7.5, 7.5).
    const QRectF picture(7.5, 7.5, qMax<qreal>(0, W - 15), qMax<qreal>(0, W - 15));
    m_imgView = new ImageView(content);
    m_imgView->setGeometry(pixelRect(picture));
    m_imgView->setImageNamed(placeholderName);

    m_discountImageView = new ImageView(content);
    // A 32-square mark pinned to the picture's top-right corner; fill shows it only for a
    // discounted item.
    m_discountImageView->setGeometry(pixelRect(QRectF(picture.right() - 32, picture.top(), 32, 32)));
    m_discountImageView->setImageNamed(QStringLiteral("discount_goods"));
    m_discountImageView->hide();

    // Sits 5 below the picture and is 40/320 of the screen width tall, which is 40 on a 320-wide
    // screen.
    const QRectF name(picture.left(), picture.bottom() + 5, picture.width(), S * 40 / 320);
    m_mgsLabel = MyControl::createLabelWithFrame(pixelRect(name), Palette::bodyFontSize, QString(), Qt::black, content);
    m_mgsLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    const QRectF price(picture.left(), name.bottom() + 5, 75, S * 20 / 320);
    m_priceLabel = MyControl::createLabelWithFrame(pixelRect(price), Palette::titleFontSize, QString(), Palette::accent,
                                                   content);
    m_priceLabel->setWordWrap(false);
    m_priceLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // The price is 75 wide from the left and the market price 60 wide against the name's right
    // edge; on a 135-wide row they meet exactly at x 82.5 (7.5 + 75 = 142.5 - 60).
    const QRectF marketPrice(name.right() - 60, price.top(), 60, price.height());
    m_priceLabel2 = MyControl::createLabelWithFrame(pixelRect(marketPrice), 11, QString(), Palette::secondaryText,
                                                    content);
    m_priceLabel2->setWordWrap(false);
    m_priceLabel2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_priceLabel2->hide();

    // The badge diameter is 42.5 on a 320-wide screen, and the badge sits in the picture's
    // bottom-right corner; its children below are placed in the badge's own coordinates.
    const qreal D = S * 42.5 / 320;
    m_singletonView = new RoundBadge(content);
    m_singletonView->setGeometry(pixelRect(QRectF(picture.right() - D, picture.bottom() - D, D, D)));
    // The opacity covers the whole badge, so its labels are drawn at 75% along with the circle.
    auto *alpha = new QGraphicsOpacityEffect(m_singletonView);
    alpha->setOpacity(0.75);
    m_singletonView->setGraphicsEffect(alpha);
    // Caption in the upper half and price in the lower half, each D/2 - 5 tall and inset 2 at the
    // sides; with D = 42.5 the caption starts at y 5, is 16.25 tall, and the price starts at y
    // 21.25.
    const QRectF caption(2, 5, D - 4, D / 2 - 5);
    QLabel *captionLabel = MyControl::createLabelWithFrame(pixelRect(caption), Palette::smallFontSize,
                                                           QStringLiteral("单价"), Qt::white, m_singletonView);
    captionLabel->setAlignment(Qt::AlignCenter);
    const QRectF badgePrice(caption.left(), caption.bottom(), caption.width(), caption.height());
    m_singletonPriceLabel = MyControl::createLabelWithFrame(pixelRect(badgePrice), Palette::smallFontSize, QString(),
                                                            Qt::white, m_singletonView);
    m_singletonPriceLabel->setWordWrap(false);
    m_singletonPriceLabel->setAlignment(Qt::AlignCenter);
    // Only text of our own making (a sign, digits, a character) goes in, so markup is safe here.
    m_singletonPriceLabel->setTextFormat(Qt::RichText);
    auto *rule = new QWidget(m_singletonView);
    Background::fill(rule, Qt::white);
    // A 1-pixel white rule centred on the boundary between the caption and the price line.
    rule->setGeometry(pixelRect(QRectF(2, caption.bottom() - 0.5, D - 4, 1)));
    m_singletonView->hide();

    m_soldout = new ImageView(content);
    // A 65-square mark centred on the picture.
    m_soldout->setGeometry(pixelRect(QRectF(picture.center().x() - 32.5, picture.center().y() - 32.5, 65, 65)));
    m_soldout->setImageNamed(QStringLiteral("soldout"));
    m_soldout->hide();
}

void SearchCell::setModel(NewGoodsDetailModelPtr model)
{
    // The comparison is by pointer, so setting the same model object again does not refill the
    // tile.
    if (model == m_model)
        return;
    m_model = std::move(model);
    fill();
}

void SearchCell::fill()
{
    // With no model, a default-constructed one is read, so the same code below empties and hides
    // everything.
    const NewGoodsDetailModel none;
    const NewGoodsDetailModel &item = m_model ? *m_model : none;

    // An empty path would ask the image host for its root; show the placeholder instead.
    if (item.pic().trimmed().isEmpty())
        m_imgView->setImageNamed(placeholderName);
    else
        m_imgView->setImageWithURL(NetWorking::defaultNetWorking().imageAddress(item.pic(), QStringLiteral("1")),
                                   placeholderName);

    m_mgsLabel->setText(item.name());

    // A price that did not come is not shown as a price of nothing.
    const std::optional<Money> price = item.price();
    // An absent price leaves the label empty and hidden; shrink runs either way.
    m_priceLabel->setText(price ? price->yuan(1) : QString());
    FittedText::shrink(m_priceLabel, 17);
    m_priceLabel->setVisible(price.has_value());

    // Only a value of exactly 1 counts as a discount.
    const bool discount = item.isdiscount() == 1;
    const std::optional<Money> marketPrice = item.marketprice();
    m_discountImageView->setVisible(discount);
    m_priceLabel2->setText(discount && marketPrice ? marketPrice->yuan(1) : QString());
    QFont struck = m_priceLabel2->font();
    struck.setStrikeOut(true);
    m_priceLabel2->setFont(struck);
    FittedText::shrink(m_priceLabel2, marketPricePixelSize);
    // The market price shows only when the item is discounted and also has a market price.
    m_priceLabel2->setVisible(discount && marketPrice);

    const std::optional<Money> premoney = item.premoney();
    // The badge needs at least two variants and a premoney. Otherwise both the stored text and the
    // label are cleared, so singletonPriceText() does not report the previous item.
    const bool showBadge = item.skunum() >= 2 && premoney;
    if (showBadge) {
        fillSingletonPrice(*premoney);
    } else {
        m_singletonPriceText.clear();
        m_singletonPriceLabel->clear();
    }
    m_singletonView->setVisible(showBadge);

    // A negative stock is an oversold item: no more to sell either.
    m_soldout->setVisible(item.stocknum() <= 0);
}

void SearchCell::fillSingletonPrice(const Money &premoney)
{
    const QString sign = QStringLiteral("\uFFE5");
    const QString amount = QString::number(premoney.wholeYuan());
    const QString from = QStringLiteral("起");
    // This plain copy is what singletonPriceText() returns; the label gets the marked-up form
    // below.
    m_singletonPriceText = sign + amount + from;

    // Sign and "起" small, the amount large; all three shrink together when the amount is long.
    qreal small = 9, large = 14;
    QFont font = m_singletonPriceLabel->font();
    auto advance = [&font](const QString &text, qreal size) {
        // The floor of 1 keeps a scaled size from rounding to zero or less.
        font.setPixelSize(qMax(1, qRound(size)));
        return QFontMetricsF(font).horizontalAdvance(text);
    };
    // Example: if the three runs need 60 pixels and the label is 40 wide, the small size becomes 9
    // * 40 / 60 = 6 and the large 14 * 40 / 60 ≈ 9.33, which rounds to 9.
    const qreal needed = advance(sign, small) + advance(amount, large) + advance(from, small);
    const qreal room = m_singletonPriceLabel->width();
    if (needed > room && needed > 0) {
        small = qMax<qreal>(1, small * room / needed);
        large = qMax<qreal>(1, large * room / needed);
    }
    const auto run = [](const QString &text, qreal size) {
        // Each run becomes a span such as font-size:14px around its text, and the outer span makes
        // all three white.
        return QStringLiteral("<span style=\"font-size:%1px\">%2</span>").arg(qMax(1, qRound(size))).arg(text);
    };
    m_singletonPriceLabel->setText(QStringLiteral("<span style=\"color:#ffffff\">") + run(sign, small)
                                   + run(amount, large) + run(from, small) + QStringLiteral("</span>"));
}
