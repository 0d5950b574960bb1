#pragma once

#include <QPointer>
#include <QPushButton>
#include <QString>

#include <functional>

class ViewController;

// A title button at the right of a screen's navigation bar that stands there only while what it
// acts on is shown, so that no tap reaches content the member cannot see. Out of the bar it is
// gone, not hidden: the bar deletes the item it lets go, and the button is made anew when it
// comes back.
//
// A member of its screen: made with it, gone with it.
class RightBarTitle
{
public:
    RightBarTitle(ViewController *screen, const QString &text, std::function<void()> pressed);
    RightBarTitle(const RightBarTitle &) = delete;
    RightBarTitle &operator=(const RightBarTitle &) = delete;

    // Puts the button into the bar, or takes it out.
    void setShown(bool shown);
    // The button while it is in the bar, else null.
    QPushButton *button() const { return m_button; }

private:
    ViewController *m_screen;
    QString m_text;
    std::function<void()> m_pressed;
    QPointer<QPushButton> m_button;
};
