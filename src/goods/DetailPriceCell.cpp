/*
 * Builds the price row and fills it from an optional SKU. setSkuModel chooses which labels show
 * and what they say, then layoutPrices sizes the price to its text and gives the market price the
 * rest of the line. The tax button toggles through setTaxShown, which recolours the button, swaps
 * the arrow image and shows or hides the note. While the note is open, placeTaxNote moves it onto
 * the row's parent at the row's offset and moveEvent keeps it there. Closing, reuse, hiding and
 * destruction each bring the note back or delete it.
 */
#include "goods/DetailPriceCell.h"

#include "core/MyControl.h"
#include "core/FittedText.h"
#include "core/Palette.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {
// This is the same colour as the note's style sheet, so the open button and the note read as one
// shape.
const QColor noteBackground(246, 244, 243);
constexpr int pricePixelSize = 22;
constexpr int marketPixelSize = Palette::bodyFontSize;
constexpr qreal priceLeft = 67.5;
constexpr int priceDecimals = 2;

// The button, its arrow and the note hang from the row's right edge.
QRectF buttonFrame(qreal rowWidth)
{
    // For a row 375 wide, the button spans x 300 to 365 and y 17 to 47, ending 10 in from the
    // right edge.
    return QRectF(rowWidth - 10 - 65, 17, 65, 30);
}

QRectF noteFrame(qreal rowWidth)
{
    const QRectF button = buttonFrame(rowWidth);
    // The note is right-aligned under the button and overlaps it by 3. For 375 it spans x 200 to
    // 365 and y 44 to 89, which runs past the 50-high row.
    return QRectF(button.right() - 165, button.bottom() - 3, 165, 45);
}

void setButtonBackground(QPushButton *button, const QColor &colour)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, colour);
    button->setPalette(palette);
}
} // namespace

DetailPriceCell::DetailPriceCell(QWidget *parent) : TableViewCell(Style::Default, identifier(), parent)
{
    setSelectionStyle(SelectionStyle::None);
    const qreal W = Screen::width();
    resize(int(W), int(cellHeight));
    QWidget *content = contentView();

    // The discount badge below takes the same place as this label, and setSkuModel shows at most
    // one of the two.
    m_priceTypeLabel = MyControl::createLabelWithFrame(pixelRect(QRectF(17.5, 0, 50, 50)), Palette::bodyFontSize,
                                                       QStringLiteral("零售价:"), Palette::accent, content);
    m_priceTypeLabel->setWordWrap(false);
    m_priceTypeLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_discountPriceLabel = MyControl::createLabelWithFrame(pixelRect(QRectF(17.5, 15, 50, 20)), Palette::bodyFontSize,
                                                           QStringLiteral("折扣价:"), Qt::white, content);
    m_discountPriceLabel->setObjectName(QStringLiteral("discountPriceLabel"));
    m_discountPriceLabel->setWordWrap(false);
    m_discountPriceLabel->setAlignment(Qt::AlignCenter);
    m_discountPriceLabel->setStyleSheet(
        QStringLiteral("#discountPriceLabel { background-color: %1; border-radius: 3px; }")
            .arg(Palette::styleSheetColor(Palette::accent)));
    m_discountPriceLabel->hide();

    // The price and the market price get their frames in layoutPrices, which runs at the end of
    // construction through setSkuModel.
    m_goodsPrice = MyControl::createLabelWithFrame(QRect(), pricePixelSize, QString(), Palette::accent, content);
    QFont bold = m_goodsPrice->font();
    bold.setBold(true);
    m_goodsPrice->setFont(bold);
    m_goodsPrice->setWordWrap(false);
    m_goodsPrice->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_marketPrice = MyControl::createLabelWithFrame(QRect(), marketPixelSize, QString(), Palette::secondaryText,
                                                    content);
    QFont struck = m_marketPrice->font();
    struck.setStrikeOut(true);
    m_marketPrice->setFont(struck);
    m_marketPrice->setWordWrap(false);
    m_marketPrice->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    const QRectF button = buttonFrame(W);
    m_taxMsgBtn = new QPushButton(QStringLiteral("税费信息"), content);
    m_taxMsgBtn->setGeometry(pixelRect(button));
    m_taxMsgBtn->setFlat(true);
    m_taxMsgBtn->setAutoFillBackground(true);
    m_taxMsgBtn->setFocusPolicy(Qt::NoFocus);
    m_taxMsgBtn->setFont(Palette::systemFont(Palette::smallFontSize));
    QPalette buttonPalette = m_taxMsgBtn->palette();
    buttonPalette.setColor(QPalette::ButtonText, QColor(69, 161, 216));
    m_taxMsgBtn->setPalette(buttonPalette);
    connect(m_taxMsgBtn, &QPushButton::clicked, this, &DetailPriceCell::showTaxDetailMessage);

    m_taxMsgImage = new ImageView(content);
    // A 6 by 4 arrow sits 2 in from the button's right edge, centred on the button vertically.
    m_taxMsgImage->setGeometry(pixelRect(QRectF(button.right() - 8, button.center().y() - 2, 6, 4)));

    m_taxMsgView = new QWidget(content);
    m_taxMsgView->setObjectName(QStringLiteral("taxMsgView"));
    m_taxMsgView->setAttribute(Qt::WA_StyledBackground);
    m_taxMsgView->setStyleSheet(
        QStringLiteral("#taxMsgView { background-color: rgb(246, 244, 243); border-radius: 3px; }"));
    const QRectF note = noteFrame(W);
    // The note starts as a child of the row's content at its local frame; the setSkuModel call
    // below hides it.
    m_taxMsgView->setGeometry(pixelRect(note));
    m_taxMsgLabel = MyControl::createLabelWithFrame(pixelRect(QRectF(5, 5, note.width() - 10, note.height() - 10)),
                                                    Palette::bodyFontSize,
                                                    QStringLiteral("悦选坊 售价由商品价、消费税、增值税、国内费用组成"),
                                                    QColor(156, 156, 156), m_taxMsgView);
    FittedText::shrink(m_taxMsgLabel, Palette::bodyFontSize);

    // The row starts empty, with no price, no badge and the note closed.
    setSkuModel(std::nullopt);
}

// A note still under contentView is deleted along with the row. The QPointer turns null if the
// table has already deleted a lifted note, so it is never deleted twice.
DetailPriceCell::~DetailPriceCell()
{
    // While open the note lives on the table, which does not know it belongs to this row.
    if (m_taxMsgView && m_taxMsgView->parentWidget() != contentView())
        delete m_taxMsgView;
}

void DetailPriceCell::setSkuModel(const std::optional<SkuModel> &skuModel)
{
    // Every fill leaves the note closed; only the button opens it.
    setTaxShown(false);

    // Without a SKU, std::nullopt flows through, so every price label hides.
    const std::optional<Money> price = skuModel ? skuModel->priceAmount() : std::nullopt;
    // The market price stands beside the price and is written like it ("20" is "￥20.00").
    const std::optional<Money> market = skuModel ? skuModel->marketpriceAmount() : std::nullopt;
    // Only an isdiscount of 1 swaps "零售价:" for the badge; any other value keeps the plain label.
    const bool discount = skuModel && skuModel->isdiscount() == 1;

    // The trailing blank keeps the struck market price from touching the price.
    m_goodsPrice->setText(price ? price->yuan(priceDecimals) + QLatin1Char(' ') : QString());
    m_goodsPrice->setVisible(price.has_value());
    // A kind of price with no price after it would say nothing.
    m_priceTypeLabel->setVisible(price && !discount);
    m_discountPriceLabel->setVisible(price && discount);
    m_marketPrice->setText(market ? market->yuan(priceDecimals) : QString());
    m_marketPrice->setVisible(market.has_value());
    // This runs after the texts are set, because the price's width is measured from its text.
    layoutPrices();
}

void DetailPriceCell::layoutPrices()
{
    const qreal W = Screen::width();
    QFont font = m_goodsPrice->font();
    font.setPixelSize(pricePixelSize);
    const qreal measured = m_goodsPrice->text().isEmpty()
        ? 0
        : QFontMetricsF(font).boundingRect(QRectF(0, 0, 1e6, 20), 0, m_goodsPrice->text()).width();
    // An empty text measures 0. The price never takes more than the row width minus 137.5, so for
    // 375 it is at most 237.5 and leaves room on the right.
    const qreal priceWidth = qBound<qreal>(0, measured, qMax<qreal>(0, W - priceLeft - 70));
    const QRectF price(priceLeft, 0, priceWidth, 50);
    m_goodsPrice->setGeometry(pixelRect(price));
    FittedText::shrink(m_goodsPrice, pricePixelSize);

    // With a 100-wide price at 67.5 in a 375 row, the market price runs from 169.5 to 357.5. A
    // price too wide for that leaves it width 0 rather than a negative width.
    const qreal marketLeft = price.right() + 2;
    const qreal marketRight = W - 17.5;
    m_marketPrice->setGeometry(pixelRect(QRectF(marketLeft, 7, qMax<qreal>(0, marketRight - marketLeft), 43)));
    FittedText::shrink(m_marketPrice, marketPixelSize);
}

void DetailPriceCell::showTaxDetailMessage()
{
    setTaxShown(!m_taxShown);
}

void DetailPriceCell::setTaxShown(bool shown)
{
    m_taxShown = shown;
    // The button is transparent while the note is closed and takes the note's colour while it is
    // open.
    setButtonBackground(m_taxMsgBtn, shown ? noteBackground : QColor(Qt::transparent));
    m_taxMsgImage->setImageNamed(shown ? QStringLiteral("taxmsg2") : QStringLiteral("taxmsg1"));
    // The button and the arrow change even when the note is gone; only the note's own handling
    // stops here.
    if (!m_taxMsgView)
        return;
    if (!shown) {
        m_taxMsgView->hide();
        // The note goes back under contentView at its local frame, so the next opening and the
        // destructor find it where they expect it.
        if (m_taxMsgView->parentWidget() != contentView()) {
            m_taxMsgView->setParent(contentView());
            m_taxMsgView->setGeometry(pixelRect(noteFrame(Screen::width())));
        }
        return;
    }
    // The note is placed before it is shown, so it first appears at its final position.
    placeTaxNote();
    m_taxMsgView->show();
    m_taxMsgView->raise();
}

// The row is only 50 high and clips its children, so an open note moves onto the table that
// holds the row, above the rows that follow.
void DetailPriceCell::placeTaxNote()
{
    if (!m_taxMsgView)
        return;
    const QRect local = pixelRect(noteFrame(Screen::width()));
    // Without a parent widget there is nothing to lift the note onto, so it stays at its local
    // frame and is clipped by the row.
    QWidget *table = parentWidget();
    if (!table) {
        m_taxMsgView->setGeometry(local);
        return;
    }
    if (m_taxMsgView->parentWidget() != table)
        m_taxMsgView->setParent(table);
    // pos() is the row's place in its parent, so for a row at y 200 the note sits at y 244 to 289
    // on the table.
    m_taxMsgView->setGeometry(local.translated(pos()));
    m_taxMsgView->raise();
}

void DetailPriceCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    // A reused row starts with its note closed and back under its own content.
    if (m_taxShown)
        setTaxShown(false);
}

void DetailPriceCell::moveEvent(QMoveEvent *event)
{
    TableViewCell::moveEvent(event);
    // A lifted note no longer moves with the row, so each move of the row places it again.
    if (m_taxShown)
        placeTaxNote();
}

void DetailPriceCell::hideEvent(QHideEvent *event)
{
    // isHidden below is true only when the row itself was hidden, not when an ancestor such as the
    // page hides. Only the first case closes the note.
    TableViewCell::hideEvent(event);
    // A row scrolled out of the table leaves no note behind.
    if (m_taxShown && isHidden())
        setTaxShown(false);
}

void DetailPriceCell::paintEvent(QPaintEvent *event)
{
    TableViewCell::paintEvent(event);
    // Draws the row's top separator.
    QPainter(this).fillRect(QRectF(0, 0, width(), 0.5), Palette::separator);
}
