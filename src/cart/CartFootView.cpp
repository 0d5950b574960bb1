#include "cart/CartFootView.h"

#include "core/Palette.h"
#include "goods/ImageButton.h"
#include "platform/ui/Background.h"

#include <QPainter>

namespace {
constexpr int kBoxWidth = 44;
constexpr int kSettleWidth = 75;
} // namespace

CartFootView::CartFootView(QWidget *parent) : QWidget(parent)
{
    Background::fill(this, Qt::white);
    m_checkallBtn = new ImageButton(QStringLiteral("selectbox_no"), QStringLiteral("selectbox_yes"), this);
    m_checkallBtn->setImageRect(QRectF(12, 14.5, 20, 20));
    connect(m_checkallBtn, &QAbstractButton::clicked, this, [this] {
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
    setPrice(Money::zero());
}

void CartFootView::setPrice(Money price)
{
    m_priceLabel->setText(QStringLiteral("<span style=\"font-size:14px\">总计: </span>"
                                         "<span style=\"font-size:18px; color:%1\">%2</span>")
                              .arg(Palette::styleSheetColor(QColor(226, 0, 0)), price.yuan(1).toHtmlEscaped()));
}

void CartFootView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int W = width();
    m_checkallBtn->setGeometry(0, 0, kBoxWidth, barHeight);
    m_settleButton->setGeometry(W - 85, 0, kSettleWidth, barHeight);
    m_priceLabel->setGeometry(kBoxWidth, 0, qMax(0, W - 85 - 5 - kBoxWidth), barHeight);
}

void CartFootView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(QRectF(0, 0, width(), 0.5), Palette::separator);
    painter.fillRect(QRectF(0, height() - 0.5, width(), 0.5), Palette::separator);
}
