/*
 * Draws one red packet as a card. The constructor places every label and image at a fixed position
 * on a background widget inside the content view, and layoutSubviews recolours them for the
 * current status and then fills in the model's text. setRedStatus and setModel each store their
 * value and run layoutSubviews again, so they may be called in either order. The amount is rich
 * text whose font size is chosen to leave room for the condition label, which is then placed right
 * after it.
 */
#include "cart/RedPacketCell.h"

#include "core/FittedText.h"
#include "core/MyControl.h"
#include "core/Palette.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QtMath>
#include <QLabel>

namespace {
// Card background for status 1; every other status gets white.
constexpr QColor kUsedCard{220, 220, 220};
constexpr int kAmountFontSize = 38;
constexpr int kYuanFontSize = 20;

// Every text on the card is one accent-coloured line; layoutSubviews recolours them all later.
QLabel *label(QWidget *parent, const QRect &frame, int fontSize)
{
    QLabel *made = MyControl::createLabelWithFrame(frame, fontSize, QString(), Palette::accent, parent);
    made->setWordWrap(false);
    return made;
}
} // namespace

RedPacketCell::RedPacketCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::transparent);
    const int W = Screen::width();
    m_bgView = new QWidget(contentView());
    // Starts 5 pixels down and is 115 high, so within the 120-pixel rowHeight a 5-pixel gap
    // separates the cards.
    m_bgView->setGeometry(0, 5, W, 115);
    m_moneyLabel = label(m_bgView, QRect(23, 10, 90, 48), kAmountFontSize);
    m_moneyLabel->setTextFormat(Qt::RichText);
    m_isUsedLabel = label(m_bgView, QRect(113, 25, 170, 33), 16);
    m_unusedLabel = label(m_bgView, QRect(W - 18 - 150, 0, 150, 35), 11);
    m_unusedLabel->setText(QStringLiteral("本红包仅用于线上购物"));
    m_unusedLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_xuxian = new ImageView(m_bgView);
    m_xuxian->setGeometry(18, 57, W - 35, 1);
    // Starts just below the dashed line, which sits at 57 and is 1 high, plus a 10-pixel gap.
    m_timeLabel = label(m_bgView, QRect(25, 58 + 10, 270, 18), 13);
    m_catenameLabel = label(m_bgView, QRect(25, 58 + 10 + 18, W - 18 - 25, 18), 13);
    m_isUsedImageView = new ImageView(m_bgView);
    m_isUsedImageView->setGeometry(W - 76, 33, 58, 58);
    m_isUsedImageView->setImageNamed(QStringLiteral("used"));
    // Shown only while the status is 1 (layoutSubviews).
    m_isUsedImageView->hide();
}

void RedPacketCell::setRedStatus(int redStatus)
{
    // An unchanged status skips the relayout; setModel below always relayouts.
    if (m_redStatus == redStatus)
        return;
    m_redStatus = redStatus;
    layoutSubviews();
}

void RedPacketCell::setModel(const BonusModel &model)
{
    m_model = model;
    layoutSubviews();
}

QString RedPacketCell::conditionText(const BonusModel &model)
{
    // When minimum() tests false, the text says the packet applies to any purchase; otherwise the
    // minimum is shown as the server's text, not reformatted.
    if (!model.minimum())
        return QStringLiteral("(购买立减)");
    return QStringLiteral("(满%1元可用)").arg(model.minamountText());
}

void RedPacketCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // Status 2 greys the text; 0 and 1 both keep the accent colour, and status 1 differs by its
    // grey card and stamp.
    const QColor textColor = m_redStatus == 2 ? Palette::hintText : Palette::accent;
    Background::fill(m_bgView, m_redStatus == 1 ? kUsedCard : QColor(Qt::white));
    m_xuxian->setImageNamed(m_redStatus == 0 ? QStringLiteral("xuxian_red") : QStringLiteral("xuxian2"));
    m_isUsedImageView->setVisible(m_redStatus == 1);
    // The money label's rich text also carries its own colour spans, built from the same textColor
    // further down.
    for (QLabel *text : {m_moneyLabel, m_isUsedLabel, m_unusedLabel, m_timeLabel, m_catenameLabel}) {
        QPalette palette = text->palette();
        palette.setColor(QPalette::WindowText, textColor);
        text->setPalette(palette);
    }
    // Without a model only the colours change, and the labels keep whatever text they already had.
    if (!m_model)
        return;

    // The yuan sign small, the amount large and bold; the condition follows right after it. The
    // label is as wide as the two fonts draw them; an amount too long for the card, with its
    // condition after it, takes a smaller font rather than losing its last digits.
    const QString amount = m_model->amountText();
    const QString condition = conditionText(*m_model);
    const qreal right = Screen::width() - 17.5;
    // Capped at 170, the most width the condition label is ever given.
    const int conditionWidth = qMin(QFontMetrics(m_isUsedLabel->font()).horizontalAdvance(condition) + 1, 170);
    const QFontMetricsF yuanMetrics(Palette::systemFont(kYuanFontSize));
    const qreal yuanWidth = yuanMetrics.horizontalAdvance(QStringLiteral("￥"));
    // Room left for the amount digits. With a screen width of 375: right = 357.5; with the money
    // label at x 23, a condition 100 wide and a yuan sign 20 wide, floor(357.5 − 23 − 100 − 20) =
    // 214.
    const int amountRoom = qMax(0, qFloor(right - m_moneyLabel->x() - conditionWidth - yuanWidth));
    QFont amountFont = Palette::boldSystemFont(kAmountFontSize);
    const int amountSize = FittedText::pixelSize(amountFont, kAmountFontSize, amount,
                                                 QSize(amountRoom, m_moneyLabel->height()), false);
    // The same size goes into the span and into amountFont, so the width measured below matches
    // what is drawn.
    amountFont.setPixelSize(amountSize);
    m_moneyLabel->setText(QStringLiteral("<span style=\"color:%1;font-size:%2px\">￥</span>"
                                         "<span style=\"color:%1;font-size:%3px;font-weight:bold\">%4</span>")
                              .arg(textColor.name())
                              .arg(kYuanFontSize)
                              .arg(amountSize)
                              .arg(amount.toHtmlEscaped()));
    // The larger of the two-font measurement and the label's own size hint, so neither of them
    // clips the text.
    const int width = qMax(qCeil(yuanWidth + QFontMetricsF(amountFont).horizontalAdvance(amount)) + 1,
                           m_moneyLabel->sizeHint().width());
    m_moneyLabel->resize(width, m_moneyLabel->height());
    // QRect::right() is x + width − 1, so adding 1 puts the condition directly against the amount.
    const int conditionLeft = m_moneyLabel->geometry().right() + 1;
    // Up to 170 wide but no further than the right margin, and never negative.
    m_isUsedLabel->setGeometry(conditionLeft, m_isUsedLabel->y(), qMax(0, qMin(170, qFloor(right) - conditionLeft)),
                               m_isUsedLabel->height());
    // Set only after the width is final, since that width is what the text must fit.
    FittedText::elide(m_isUsedLabel, condition);
    m_timeLabel->setText(QStringLiteral("有效期：%1 —— %2").arg(m_model->starttime(), m_model->endtime()));
    m_catenameLabel->setText(QStringLiteral("使用范围：%1").arg(m_model->catename()));
}
