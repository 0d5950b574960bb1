#pragma once

#include <QPointer>
#include <QWidget>

// The keyboard focus an overlay (a shade with its panel, a sheet, an alert) found when it opened,
// handed back when it closes. A focused widget that hides passes the focus on down the focus
// chain as a Tab would, and a text field reached that way selects its text, which the member's
// next key then replaces: so the focus goes back before the overlay's widgets hide, to the widget
// that had it (its text as it was), or to nothing when nothing had it.
class OverlayFocus
{
public:
    // Notes where the focus is as the overlay opens; an overlay shown again before it closed (its
    // screen came back) keeps what it noted first.
    void remember();
    // Hands the focus back, taking it from wherever the overlay's window has it now when the
    // widget that had it is gone, hidden or in another window.
    void giveBack(const QWidget *overlay);
    // Drops what was noted: the overlay closed where the member does not see it.
    void forget()
    {
        m_remembered = false;
        m_before.clear();
    }

private:
    QPointer<QWidget> m_before;
    bool m_remembered = false;
};
