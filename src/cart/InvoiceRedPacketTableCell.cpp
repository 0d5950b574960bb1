/*
 * Draws one row of the red-packet chooser: two single-line labels for amount and condition, with a
 * dashed line at the row's foot. Each setBonusModel call recolours and refills them. The static
 * text builders take an optional packet, so the "不使用红包" row, which has none, goes through the same
 * path as a real packet.
 */
#include "cart/InvoiceRedPacketTableCell.h"

#include "core/FittedText.h"
#include "core/MyControl.h"
#include "core/Palette.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

namespace {
constexpr QColor kMarkedBackground{255, 112, 147};
constexpr int kFontSize = 14;
// Both frames span the full row height, in points, and are turned into pixels by pixelRect when
// the cell is built.
const QRectF kMoneyFrame{30, 0, 50, InvoiceRedPacketTableCell::rowHeight};
const QRectF kConditionFrame{85, 0, 170, InvoiceRedPacketTableCell::rowHeight};

void paintText(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}
} // namespace

InvoiceRedPacketTableCell::InvoiceRedPacketTableCell(QWidget *parent)
    : TableViewCell(Style::Default, QString::fromLatin1(reuseIdentifier), parent)
{
    QWidget *content = contentView();
    const qreal W = Screen::width();
    m_moneyLabel = MyControl::createLabelWithFrame(pixelRect(kMoneyFrame), kFontSize, QString(), Palette::secondaryText, content);
    m_moneyLabel->setWordWrap(false);
    m_conditionLabel =
        MyControl::createLabelWithFrame(pixelRect(kConditionFrame), kFontSize, QString(), Palette::secondaryText, content);
    m_conditionLabel->setWordWrap(false);
    m_dashedLine = new ImageView(content);
    // A half-point line at the row's foot, inset 5 on each side, runs the width of the screen; it
    // is the only divider between rows.
    m_dashedLine->setGeometry(pixelRect({5, rowHeight - 0.5, W - 10, 0.5}));
    m_dashedLine->setImageNamed(QStringLiteral("xuxian2"));
    setBackgroundColor(Qt::white);
}

QString InvoiceRedPacketTableCell::moneyText(const std::optional<BonusModel> &bonus)
{
    return QStringLiteral("%1元").arg(bonus ? bonus->amountText() : QStringLiteral("0"));
}

QString InvoiceRedPacketTableCell::conditionText(const std::optional<BonusModel> &bonus)
{
    if (!bonus)
        return QStringLiteral("不使用红包");
    // A packet whose minimum() reads false gets the instant-cut wording, e.g. amount "5" gives
    // "购买立减5元"; any other gets "满…元减…元" from its minimum and amount texts.
    if (!bonus->minimum())
        return QStringLiteral("购买立减%1元").arg(bonus->amountText());
    return QStringLiteral("满%1元减%2元").arg(bonus->minamountText(), bonus->amountText());
}

void InvoiceRedPacketTableCell::setBonusModel(const std::optional<BonusModel> &bonus, bool isSelected)
{
    // Every colour and text is set on each call, because a reused cell may still carry the
    // previous row's marked pink background and white text.
    m_marked = isSelected;
    const QColor text = isSelected ? QColor(Qt::white) : Palette::secondaryText;
    Background::fill(contentView(), isSelected ? kMarkedBackground : QColor(Qt::white));
    paintText(m_moneyLabel, text);
    paintText(m_conditionLabel, text);
    // Amounts are the server's texts: a long one shrinks rather than being cut.
    m_moneyLabel->setText(moneyText(bonus));
    FittedText::shrink(m_moneyLabel, kFontSize);
    m_conditionLabel->setText(conditionText(bonus));
    FittedText::shrink(m_conditionLabel, kFontSize);
}
