#include "member/RightBarTitle.h"

#include "core/BarButtonItem.h"
#include "platform/ui/ViewController.h"

RightBarTitle::RightBarTitle(ViewController *screen, const QString &text, std::function<void()> pressed)
    : m_screen(screen), m_text(text), m_pressed(std::move(pressed))
{
}

void RightBarTitle::setShown(bool shown)
{
    if (shown == !m_button.isNull())
        return;
    if (!shown) {
        m_screen->setRightBarButtonItem(nullptr);
        return;
    }
    m_button = BarButtonItem::title(m_text);
    // The screen is the connection's context: a click after it is gone reaches nothing.
    QObject::connect(m_button, &QPushButton::clicked, m_screen, [pressed = m_pressed] { pressed(); });
    m_screen->setRightBarButtonItem(m_button);
}
