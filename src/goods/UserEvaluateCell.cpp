/*
 * Lays out a fixed sample review row once, in the constructor, across the screen width. Every
 * position comes from the constants, so changing one moves the parts below or beside it.
 */
#include "goods/UserEvaluateCell.h"

#include "core/MyControl.h"
#include "core/Palette.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

#include <QLabel>

namespace {
constexpr int kLeft = 17; // 17.5 points, on whole pixels
constexpr int kNameTop = 10;
constexpr int kNameHeight = 20;
constexpr int kStarsTop = 34;
constexpr int kSourceHeight = 20;
constexpr int kTextTop = 55;
} // namespace

UserEvaluateCell::UserEvaluateCell(QWidget *parent)
    : TableViewCell(Style::Default, QString::fromLatin1(reuseIdentifier), parent)
{
    const int W = Screen::width();
    setSelectionStyle(SelectionStyle::None);
    Background::fill(contentView(), Qt::white);

    m_nameLabel = MyControl::createLabelWithFrame(QRect(kLeft, kNameTop, W - 2 * kLeft, kNameHeight), 14,
                                                  QStringLiteral("奶瓶"), Qt::black, contentView());

    // Stars are 12 wide and placed 17 apart, which leaves a 5 gap between them.
    for (int i = 0; i < starCount; ++i) {
        auto *star = new ImageView(contentView());
        star->setImageNamed(QStringLiteral("order_star_1"));
        star->setGeometry(kLeft + i * starSpacing, kStarsTop, starSide, starSide);
        m_stars.append(star);
    }
    // The source line follows the last star, vertically centred on the stars.
    const int sourceLeft = kLeft + (starCount - 1) * starSpacing + starSide + 8;
    m_sourceLabel = MyControl::createLabelWithFrame(
        QRect(sourceLeft, kStarsTop + starSide / 2 - kSourceHeight / 2, W - kLeft - sourceLeft, kSourceHeight), 11,
        QStringLiteral("来自：云港悦选坊"), Palette::hintText, contentView());

    m_evaluateLabel = MyControl::createLabelWithFrame(
        QRect(kLeft, kTextTop, W - 2 * kLeft, textHeight), 12,
        QStringLiteral("宝贝很好，质量不错，宝宝很喜欢，物流也快，非常满意！宝贝很好，质量不错，宝宝很喜欢，"
                       "物流也快，非常满意！"),
        Palette::secondaryText, contentView());
    m_evaluateLabel->setWordWrap(true);
    m_evaluateLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_line = new QWidget(contentView());
    Background::fill(m_line, Palette::separator);
    // At 55 + 50 + 5 = 110, the one-pixel line fills the last row of the 111-high cell.
    m_line->setGeometry(0, kTextTop + textHeight + 5, W, 1);
}
