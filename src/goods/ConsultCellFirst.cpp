/*
 * Builds the consultations tab's first row, one accent-coloured rounded button that re-emits its
 * clicked signal as consultTapped, with a star picture and a bold white caption over it. Both
 * ignore mouse events, so a tap anywhere on them reaches the button.
 */
#include "goods/ConsultCellFirst.h"

#include "core/MyControl.h"
#include "core/Palette.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

#include <QPushButton>

ConsultCellFirst::ConsultCellFirst(QWidget *parent)
    : TableViewCell(Style::Default, QString::fromLatin1(reuseIdentifier), parent)
{
    const int W = Screen::width();
    setSelectionStyle(SelectionStyle::None);
    Background::fill(contentView(), Palette::background);

    m_button = new QPushButton(contentView());
    // The button spans x 17 to W - 18; on a 375-wide screen it is 340 wide, and its centre sits at
    // y 22.
    m_button->setGeometry(17, 7, W - 35, 30);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 5px; background: %1; }")
                                .arg(Palette::styleSheetColor(Palette::accent)));
    connect(m_button, &QPushButton::clicked, this, &ConsultCellFirst::consultTapped);

    // Picture and caption lie over the button and let its taps through.
    auto *image = new ImageView(contentView());
    image->setImageNamed(QStringLiteral("starConsult"));
    // On a 375-wide screen the star sits at x 147 (centre y 22) and the caption starts at 147 + 16
    // + 10 = 173. The caption's 44-high frame from y 0 centres its text on y 22, in line with the
    // button.
    image->setGeometry(W / 2 - 40, 14, 16, 16);
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    QLabel *label = MyControl::createLabelWithFrame(QRect(image->geometry().right() + 1 + 10, 0, 60, 44), 14,
                                                    QStringLiteral("发起咨询"), Qt::white, contentView());
    label->setFont(Palette::boldSystemFont(14));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
}
