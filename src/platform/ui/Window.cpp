/*
 * Keeps a root screen filling the window and sends it appearance transitions when it is shown, or
 * replaced while visible. The key window is remembered in a static QPointer, which empties once
 * that window is destroyed.
 */
#include "platform/ui/Window.h"

#include "platform/ui/Screen.h"

#include <QResizeEvent>

namespace {
QPointer<Window> &key()
{
    static QPointer<Window> w;
    return w;
}
} // namespace

Window::Window(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setFixedSize(Screen::mainBounds().size());
}

Window::~Window()
{
    if (m_root) {
        m_root->beginAppearanceTransition(false, false);
        m_root->endAppearanceTransition();
    }
    delete m_root.data();
}

Window *Window::keyWindow()
{
    return key();
}

void Window::setRootViewController(ViewController *vc)
{
    if (m_root == vc)
        return;
    // Transitions go out only while the window shows; a hidden window sends them from
    // makeKeyAndVisible instead.
    const bool shown = isVisible();
    if (m_root) {
        if (shown) {
            m_root->beginAppearanceTransition(false, false);
            m_root->endAppearanceTransition();
        }
        delete m_root.data();
    }
    m_root = vc;
    if (!vc)
        return;
    vc->setParent(this);
    QWidget *v = vc->view();
    v->setParent(this);
    v->setGeometry(rect());
    v->show();
    if (shown) {
        vc->beginAppearanceTransition(true, false);
        vc->endAppearanceTransition();
    }
}

void Window::makeKeyAndVisible()
{
    key() = this;
    if (isVisible())
        return;
    // The transition begins before show() and ends after it, bracketing the actual showing.
    if (m_root)
        m_root->beginAppearanceTransition(true, false);
    show();
    if (m_root)
        m_root->endAppearanceTransition();
}

void Window::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Before the root's view is loaded there is nothing to resize.
    if (m_root && m_root->isViewLoaded())
        m_root->view()->setGeometry(rect());
}
