/*
 * Builds a full-width strip of equal checkable title buttons with a 2-point indicator under the
 * selected one, and keeps a 1-based selected index that it reports to a delegate. Each button
 * carries a tag of its 0-based position plus 11, and selectAction turns that tag back into the
 * 1-based index, so the tag offset and the subtraction there must change together. A tap goes
 * through the button's clicked handler to selectAction, which moves the checked state, slides the
 * indicator with a property animation and then notifies the delegate if it is still alive.
 */
#include "member/XTSegmentedControl.h"

#include "core/FittedText.h"
#include "core/Palette.h"
#include "platform/ui/Background.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

#include <QPropertyAnimation>
#include <QtMath>
#include <QPushButton>

namespace {
constexpr int kFirstTag = 11;
constexpr int kButtonHeight = 42;
constexpr int kIndicatorHeight = 2;
// Room kept on each side of a title inside its button.
constexpr int kTitleMargin = 2;
const char *const kTagProperty = "tag";
} // namespace

XTSegmentedControl::XTSegmentedControl(const QStringList &titles, int defaultIndex,
                                       XTSegmentedControlDelegate *delegate, QWidget *parent)
    : QWidget(parent), m_titles(titles), m_selectedIndex(defaultIndex), m_delegate(delegate)
{
    const int W = Screen::width();
    setGeometry(0, 0, W, height);
    const qreal width = segmentWidth();
    const QString style = QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }"
                                         "QPushButton:checked { color: %2; }")
                              .arg(Palette::styleSheetColor(Palette::secondaryText),
                                   Palette::styleSheetColor(Palette::accent));
    for (int i = 0; i < m_titles.size(); ++i) {
        auto *button = new QPushButton(m_titles.at(i), this);
        button->setCheckable(true);
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        // Five titles share 320 points on the smallest window: a title wider than its button
        // takes a smaller font rather than losing its ends.
        QFont font = Palette::boldSystemFont(17);
        // Example: on a 375-wide screen with five titles each segment is 75 wide, so a title must
        // fit a box 71 by 42 (75 minus two margins of 2).
        font.setPixelSize(FittedText::pixelSize(font, 17, m_titles.at(i), QSize(qFloor(width) - 2 * kTitleMargin, kButtonHeight), false));
        button->setFont(font);
        button->setStyleSheet(style);
        button->setGeometry(pixelRect({i * width, 0, width, kButtonHeight}));
        button->setProperty(kTagProperty, i + kFirstTag);
        // The strip decides the checked look, not the button's own toggling.
        connect(button, &QPushButton::clicked, this, [this, button] {
            // The click has already toggled the checkable button; this undoes that toggle so only
            // selectAction changes which button looks checked, and a tap on the selected button
            // leaves it checked.
            button->setChecked(button == m_selectedButton);
            selectAction(button);
        });
        // defaultIndex is 1-based while i is 0-based; an index outside 1 to the count checks no
        // button and leaves m_selectedButton null.
        if (i + 1 == m_selectedIndex) {
            button->setChecked(true);
            m_selectedButton = button;
        }
        m_buttons.append(button);
    }
    auto *bottomLine = new QWidget(this);
    // A half-point separator in the strip's last half point; the indicator, created after it, is
    // stacked above it where the two overlap.
    bottomLine->setGeometry(pixelRect({0, 43.5, qreal(W), 0.5}));
    Background::fill(bottomLine, Palette::separator);

    m_indicator = new QWidget(this);
    // Example: the third of five 75-wide segments puts the indicator at x 150.
    m_indicator->setGeometry(pixelRect({width * (m_selectedIndex - 1), kButtonHeight, width, kIndicatorHeight}));
    Background::fill(m_indicator, Palette::accent);
    m_slide = new QPropertyAnimation(m_indicator, "pos", this);
    m_slide->setDuration(slideMs);
}

qreal XTSegmentedControl::segmentWidth() const
{
    // The guard keeps a strip with no titles from dividing by zero; its width is then 0.
    return m_titles.isEmpty() ? 0 : qreal(Screen::width()) / m_titles.size();
}

QAbstractButton *XTSegmentedControl::button(int i) const
{
    return i >= 0 && i < m_buttons.size() ? m_buttons.at(i) : nullptr;
}

void XTSegmentedControl::selectAction(QAbstractButton *button)
{
    if (!button || button == m_selectedButton || !m_buttons.contains(button))
        return;
    // Tags start at 11, so the first button gives index 1.
    m_selectedIndex = button->property(kTagProperty).toInt() - 10;
    if (m_selectedButton)
        m_selectedButton->setChecked(false);
    button->setChecked(true);
    m_selectedButton = button;

    // Stopping first lets a tap during a slide start the new slide from where the indicator is
    // now, instead of jumping.
    m_slide->stop();
    m_slide->setStartValue(m_indicator->pos());
    m_slide->setEndValue(QPoint(qRound(segmentWidth() * (m_selectedIndex - 1)), m_indicator->y()));
    m_slide->start();

    // Reported only after the state and the animation are set, so a delegate reading selectedIndex
    // sees the new value; a delegate already destroyed gets nothing.
    if (XTSegmentedControlDelegate *delegate = m_delegate.get())
        delegate->didSelectSegmentAtIndex(m_selectedIndex);
}
