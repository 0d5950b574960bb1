/*
 * Records the focused widget once per opening. On closing, it puts the focus back on that widget
 * if it is still visible, enabled and in the overlay's window; otherwise it clears whatever that
 * window has focused.
 */
#include "platform/ui/OverlayFocus.h"

#include <QApplication>

void OverlayFocus::remember()
{
    if (m_remembered)
        return;
    m_remembered = true;
    m_before = QApplication::focusWidget();
}

void OverlayFocus::giveBack(const QWidget *overlay)
{
    if (!m_remembered)
        return;
    m_remembered = false;
    QWidget *before = m_before.data();
    m_before.clear();
    const QWidget *window = overlay ? overlay->window() : nullptr;
    if (before && before->window() == window && before->isVisible() && before->isEnabled()) {
        // Not a Tab: a field given the focus back this way keeps its text unselected.
        if (QApplication::focusWidget() != before)
            before->setFocus(Qt::OtherFocusReason);
        return;
    }
    QWidget *now = QApplication::focusWidget();
    if (now && now->window() == window)
        now->clearFocus();
}
