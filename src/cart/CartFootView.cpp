/*
 * Draws the cart's bottom bar: a select-all box on the left, the selected total in the middle and
 * the settle button on the right. Taps go to the delegate, while the total is set from outside
 * through setPrice. The total's font size is refitted to the label's width each time the price or
 * the bar's size changes, and the layout is done by hand in resizeEvent.
 */
#include "cart/CartFootView.h"

#include "core/FittedText.h"
#include "core/Palette.h"
#include "goods/ImageButton.h"
#include "platform/ui/Background.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace {
constexpr int kBoxWidth = 44;
constexpr int kSettleWidth = 75;
constexpr int kLabelPixelSize = 14;
constexpr int kAmountPixelSize = 18;
} // namespace

CartFootView::CartFootView(QWidget *parent) : QWidget(parent)
{
    Background::fill(this, Qt::white);
    m_checkallBtn = new ImageButton(QStringLiteral("selectbox_no"), QStringLiteral("selectbox_yes"), this);
    m_checkallBtn->setImageRect(QRectF(12, 14.5, 20, 20));
    connect(m_checkallBtn, &QAbstractButton::clicked, this, [this] {
        // The box flips itself and is set before the delegate hears the new state; with no
        // delegate it only flips.
        const bool selected = !m_checkallBtn->isChecked();
        m_checkallBtn->setChecked(selected);
        if (CartFootViewDelegate *delegate = m_delegate.get())
            delegate->checkAllGoods(selected);
    });

    m_settleButton = new ImageButton(QStringLiteral("settlement"), QString(), this);
    m_settleButton->setFont(Palette::systemFont(15));
    m_settleButton->setTitle(QStringLiteral("去结算"), Qt::white);
    connect(m_settleButton, &QAbstractButton::clicked, this, [this] {
        if (CartFootViewDelegate *delegate = m_delegate.get())
            delegate->settleAccounts();
    });

    m_priceLabel = new QLabel(this);
    m_priceLabel->setTextFormat(Qt::RichText);
    // Shows a zero total at once; while the label still has width 0 it is drawn at the default
    // size.
    setPrice(Money::zero());
}

void CartFootView::setPrice(Money price)
{
    m_price = price;
    showPrice();
}

void CartFootView::showPrice()
{
    const QString label = QStringLiteral("总计: ");
    const QString amount = m_price.yuan(1);
    // A long total shrinks rather than being cut off at the settle button.
    const qreal labelWidth = QFontMetricsF(Palette::systemFont(kLabelPixelSize)).horizontalAdvance(label);
    // The amount gets the label's content width minus the caption's width: a 241-pixel label and a
    // 40-pixel caption leave 201.
    const QSize room(qMax(0, m_priceLabel->contentsRect().width() - qCeil(labelWidth)), barHeight);
    // An unlaid label gets the default 18 px; resizeEvent draws again once widths are known.
    const int amountSize = m_priceLabel->width() > 0
                               ? FittedText::pixelSize(Palette::systemFont(kAmountPixelSize), kAmountPixelSize, amount, room, false)
                               : kAmountPixelSize;
    m_priceLabel->setText(QStringLiteral("<span style=\"font-size:%1px\">%2</span>"
                                         "<span style=\"font-size:%3px; color:%4\">%5</span>")
                              .arg(kLabelPixelSize)
                              .arg(label.toHtmlEscaped())
                              .arg(amountSize)
                              .arg(Palette::styleSheetColor(QColor(226, 0, 0)), amount.toHtmlEscaped()));
}

void CartFootView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int W = width();
    m_checkallBtn->setGeometry(0, 0, kBoxWidth, barHeight);
    // At a width of 375, the box spans 0 to 44, the label 44 to 285 and the button 290 to 365,
    // leaving 10 pixels at the right edge.
    m_settleButton->setGeometry(W - 85, 0, kSettleWidth, barHeight);
    m_priceLabel->setGeometry(kBoxWidth, 0, qMax(0, W - 85 - 5 - kBoxWidth), barHeight);
    // Refitted here because the fitted size depends on the label's new width.
    showPrice();
}

void CartFootView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    // Half-pixel separator lines along the top and bottom edges.
    painter.fillRect(QRectF(0, 0, width(), 0.5), Palette::separator);
    painter.fillRect(QRectF(0, height() - 0.5, width(), 0.5), Palette::separator);
}
