/*
 * Builds a two-tab header whose buttons only report taps. Each tap emits tabTapped with the tab's
 * tag. The selection changes only when the page calls setSelectedIndex, which checks one button,
 * unchecks the other and moves the accent indicator under the chosen tab, sliding it through
 * m_slide when the tab changes.
 */
#include "goods/DetailTabHeader.h"

#include "core/Palette.h"
#include "goods/GoodsPageSections.h"
#include "platform/ui/Background.h"
#include "platform/ui/Screen.h"

#include <QPushButton>

namespace {
constexpr int kHeight = 44;
constexpr int kIndicatorTop = 42;
constexpr int kIndicatorHeight = 2;

QWidget *hairline(QWidget *parent, const QRect &frame)
{
    auto *line = new QWidget(parent);
    Background::fill(line, Palette::separator);
    line->setGeometry(frame);
    return line;
}
} // namespace

DetailTabHeader::DetailTabHeader()
    : TableViewHeaderFooterView(QLatin1String(GoodsPageSections::tabHeaderType))
{
    const int W = Screen::width();
    QWidget *content = contentView();
    Background::fill(content, Qt::white);
    const QString titles[2] = {QStringLiteral("商品详情"), QStringLiteral("购买咨询")};
    for (int i = 0; i < 2; ++i) {
        auto *button = new QPushButton(titles[i], content);
        // For a 375 screen, the tabs start at x 0 and 187 and are each 187 wide.
        button->setGeometry(i * W / 2, 0, (W - 1) / 2, kHeight);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFont(Palette::systemFont(Palette::bodyFontSize));
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: black; }"
                                             "QPushButton:checked { color: %1; }")
                                  .arg(Palette::styleSheetColor(Palette::accent)));
        const int tag = i == 0 ? detailTag : consultTag;
        button->setProperty("tag", tag);
        // The page decides; a tap alone does not change the selection.
        connect(button, &QPushButton::clicked, this, [this, button, tag] {
            // A checkable button has already toggled itself when clicked fires; toggling it back
            // leaves the checked state to setSelectedIndex.
            button->setChecked(!button->isChecked());
            emit tabTapped(tag);
        });
        m_buttons[i] = button;
    }
    // The first tab starts selected, with the indicator under the left half.
    m_buttons[0]->setChecked(true);
    // A one-point divider between the tabs, plus hairlines along the top and bottom edges.
    hairline(content, QRect((W - 1) / 2, 0, 1, kHeight));
    hairline(content, QRect(0, 0, W, 1));
    hairline(content, QRect(0, kHeight - 1, W, 1));

    m_indicator = new QWidget(content);
    Background::fill(m_indicator, Palette::accent);
    m_indicator->setProperty("tag", indicatorTag);
    m_indicator->setGeometry(0, kIndicatorTop, W / 2, kIndicatorHeight);
    m_slide.setTargetObject(m_indicator);
    m_slide.setPropertyName("pos");
    m_slide.setDuration(indicatorMs);
}

QPushButton *DetailTabHeader::button(int index) const
{
    // Any index other than 0 or 1 answers null.
    return index == 0 || index == 1 ? m_buttons[index] : nullptr;
}

void DetailTabHeader::setSelectedIndex(int index)
{
    if (index != 0 && index != 1)
        return;
    m_buttons[index]->setChecked(true);
    m_buttons[1 - index]->setChecked(false);
    const QPoint target(m_buttons[index]->x(), kIndicatorTop);
    const bool moves = index != m_selectedIndex;
    m_selectedIndex = index;
    // Stopping first keeps an earlier slide from carrying the indicator past the new target.
    m_slide.stop();
    // When the tab is already selected, animations are off or the header is not visible, the
    // indicator jumps straight to its place.
    if (moves && Animations::enabled() && isVisible()) {
        m_slide.setStartValue(m_indicator->pos());
        m_slide.setEndValue(target);
        m_slide.start();
    } else {
        m_indicator->move(target);
    }
}
