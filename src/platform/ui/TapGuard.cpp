#include "platform/ui/TapGuard.h"

#include "platform/ui/TapRecognizer.h"

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>

#include <algorithm>

TapGuard::TapGuard(QObject *parent) : QObject(parent) {}

TapGuard *TapGuard::shared()
{
    // Belongs to the application object, so it goes with it.
    static QPointer<TapGuard> guard;
    if (!guard && QCoreApplication::instance()) {
        guard = new TapGuard(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(guard);
    }
    return guard;
}

void TapGuard::install()
{
    shared();
}

void TapGuard::screenRevealed(QWidget *widget, QAbstractAnimation *slide)
{
    if (!widget)
        return;
    if (TapGuard *guard = shared())
        guard->reveal(widget->window(), slide);
}

void TapGuard::reveal(QWidget *window, QAbstractAnimation *slide)
{
    m_revealedWindow = window;
    m_pressBefore = m_lastPress;
    if (!slide)
        return;
    m_slides.erase(std::remove_if(m_slides.begin(), m_slides.end(),
                                  [](const Slide &s) {
                                      return !s.animation || !s.window
                                             || s.animation->state() == QAbstractAnimation::Stopped;
                                  }),
                   m_slides.end());
    m_slides.append({slide, window});
}

bool TapGuard::sliding(const QWidget *window) const
{
    for (const Slide &slide : m_slides) {
        if (slide.window == window && slide.animation && slide.animation->state() == QAbstractAnimation::Running)
            return true;
    }
    return false;
}

bool TapGuard::holdsPress(const QWidget *window, const QMouseEvent *event) const
{
    if (sliding(window))
        return true;
    if (m_revealedWindow != window || !m_pressBefore)
        return false;
    // An event without a time (made by hand) cannot be the tail of a double click; nor can one
    // from a clock that went back.
    const quint64 at = event->timestamp();
    if (at == 0 || at < m_pressBefore->at)
        return false;
    const QStyleHints *hints = QGuiApplication::styleHints();
    if (at - m_pressBefore->at >= quint64(qMax(0, hints->mouseDoubleClickInterval())))
        return false;
    // Farther on either axis, Qt makes no double click of the two presses either.
    const QPointF moved = event->globalPosition() - m_pressBefore->position;
    const qreal distance = qMax(0, hints->mouseDoubleClickDistance());
    return qAbs(moved.x()) <= distance && qAbs(moved.y()) <= distance;
}

bool TapGuard::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Polish) {
        // Every label is polished before it first shows; one given a tap before then keeps it.
        if (auto *label = qobject_cast<QLabel *>(watched); label && !label->isWindow() && !TapRecognizer::isGivenTo(label))
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        return false;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick
        && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
        return false;
    if (!event->spontaneous() || !watched->isWidgetType())
        return false;
    const auto *mouse = static_cast<const QMouseEvent *>(event);
    const QWidget *window = static_cast<const QWidget *>(watched)->window();
    const int button = int(mouse->button());

    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (m_heldButtons & button) {
            if (type == QEvent::MouseButtonDblClick)
                return true; // the double-click event of a press held back
            m_heldButtons &= ~button; // its release never came (the window went): judge anew
        }
        const bool hold = holdsPress(window, mouse);
        if (type == QEvent::MouseButtonPress && mouse->timestamp() != 0)
            m_lastPress = Press{mouse->timestamp(), mouse->globalPosition()};
        if (hold) {
            m_heldButtons |= button;
            return true;
        }
        // A press the revealed screen took: its later presses are its own.
        if (window == m_revealedWindow)
            m_revealedWindow = nullptr;
        return false;
    }
    case QEvent::MouseButtonRelease:
        if (!(m_heldButtons & button))
            return false;
        m_heldButtons &= ~button;
        return true;
    default: // a move, held back while a held button is down
        return (int(mouse->buttons()) & m_heldButtons) != 0;
    }
}
