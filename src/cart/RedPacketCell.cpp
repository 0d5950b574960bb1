#include "cart/RedPacketCell.h"

#include "core/MyControl.h"
#include "core/Palette.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

#include <QFontMetrics>
#include <QLabel>

namespace {
constexpr QColor kUsedCard{220, 220, 220};
constexpr int kAmountFontSize = 38;
constexpr int kYuanFontSize = 20;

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
    m_bgView->setGeometry(0, 5, W, 115);
    m_moneyLabel = label(m_bgView, QRect(23, 10, 90, 48), kAmountFontSize);
    m_moneyLabel->setTextFormat(Qt::RichText);
    m_isUsedLabel = label(m_bgView, QRect(113, 25, 170, 33), 16);
    m_unusedLabel = label(m_bgView, QRect(W - 18 - 150, 0, 150, 35), 11);
    m_unusedLabel->setText(QStringLiteral("本红包仅用于线上购物"));
    m_unusedLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_xuxian = new ImageView(m_bgView);
    m_xuxian->setGeometry(18, 57, W - 35, 1);
    m_timeLabel = label(m_bgView, QRect(25, 58 + 10, 270, 18), 13);
    m_catenameLabel = label(m_bgView, QRect(25, 58 + 10 + 18, W - 18 - 25, 18), 13);
    m_isUsedImageView = new ImageView(m_bgView);
    m_isUsedImageView->setGeometry(W - 76, 33, 58, 58);
    m_isUsedImageView->setImageNamed(QStringLiteral("used"));
    m_isUsedImageView->hide();
}

void RedPacketCell::setRedStatus(int redStatus)
{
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
    if (!model.minimum())
        return QStringLiteral("(购买立减)");
    return QStringLiteral("(满%1元可用)").arg(model.minamountText());
}

void RedPacketCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const QColor textColor = m_redStatus == 2 ? Palette::hintText : Palette::accent;
    Background::fill(m_bgView, m_redStatus == 1 ? kUsedCard : QColor(Qt::white));
    m_xuxian->setImageNamed(m_redStatus == 0 ? QStringLiteral("xuxian_red") : QStringLiteral("xuxian2"));
    m_isUsedImageView->setVisible(m_redStatus == 1);
    for (QLabel *text : {m_moneyLabel, m_isUsedLabel, m_unusedLabel, m_timeLabel, m_catenameLabel}) {
        QPalette palette = text->palette();
        palette.setColor(QPalette::WindowText, textColor);
        text->setPalette(palette);
    }
    if (!m_model)
        return;

    // The yuan sign small, the amount large and bold; the condition follows right after it.
    const QString amount = m_model->amountText();
    m_moneyLabel->setText(QStringLiteral("<span style=\"color:%1;font-size:%2px\">￥</span>"
                                         "<span style=\"color:%1;font-size:%3px;font-weight:bold\">%4</span>")
                              .arg(textColor.name())
                              .arg(kYuanFontSize)
                              .arg(kAmountFontSize)
                              .arg(amount.toHtmlEscaped()));
    const QFontMetrics metrics(Palette::systemFont(kAmountFontSize));
    const int measured = metrics.boundingRect(QRect(0, 0, 300, 200), Qt::TextSingleLine, QStringLiteral("￥") + amount).width();
    const int width = qBound(0, measured - 5, 300);
    m_moneyLabel->resize(width, m_moneyLabel->height());
    m_isUsedLabel->move(m_moneyLabel->geometry().right() + 1, m_isUsedLabel->y());
    m_isUsedLabel->setText(conditionText(*m_model));
    m_timeLabel->setText(QStringLiteral("有效期：%1 —— %2").arg(m_model->starttime(), m_model->endtime()));
    m_catenameLabel->setText(QStringLiteral("使用范围：%1").arg(m_model->catename()));
}
