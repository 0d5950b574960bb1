/*
 * Runs a stored action when its widget gets a left press and then a release inside its rect; the
 * recognizer is the widget's direct child, which is how isGivenTo finds it.
 */
#include "platform/ui/TapRecognizer.h"

#include <QMouseEvent>
#include <QWidget>

TapRecognizer::TapRecognizer(QWidget *widget, std::function<void()> action)
    : QObject(widget), m_action(std::move(action))
{
    widget->installEventFilter(this);
    widget->setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

bool TapRecognizer::isGivenTo(const QWidget *widget)
{
    return widget && widget->findChild<TapRecognizer *>(QString(), Qt::FindDirectChildrenOnly);
}

bool TapRecognizer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        m_pressed = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const auto *widget = static_cast<QWidget *>(parent());
        const bool tapped = m_pressed && widget && widget->rect().contains(mouse->position().toPoint());
        m_pressed = false;
        if (tapped && m_action) {
            // Copied first, because the action may delete the widget and with it this recognizer
            // and m_action.
            const auto action = m_action;
            action();
        }
    }
    // Events are never consumed here, so the widget still handles each press and release itself.
    return QObject::eventFilter(watched, event);
}
