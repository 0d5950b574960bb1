#include "account/LoginScreens.h"

#include "account/LoginViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"

#include <QPointer>

namespace {
// Every sign-in screen the route made; those popped or destroyed since are skipped when read.
QList<QPointer<LoginViewController>> &made()
{
    static QList<QPointer<LoginViewController>> screens;
    return screens;
}

bool onStack(const LoginViewController *screen)
{
    const NavigationController *nav = screen ? screen->navigationController() : nullptr;
    return nav && nav->viewControllers().contains(const_cast<LoginViewController *>(screen));
}
} // namespace

ViewController *LoginScreens::make(int mode)
{
    const bool binding = mode == LoginViewController::BindTelephone;
    for (LoginViewController *open : binding ? QList<LoginViewController *>() : onStacks()) {
        // The member has a sign-in in front already (perhaps behind its password reset).
        if (isShown(open))
            return open;
        // Left on a tab the member is not looking at: the member never saw it, and the sign-in
        // belongs on the stack that asks now, so that it goes back there when done.
        close(open, nullptr);
    }
    auto *screen = new LoginViewController;
    screen->setLoginType(mode);
    if (!binding)
        made().append(screen);
    return screen;
}

void LoginScreens::closeOthers(const LoginViewController *signedIn)
{
    for (LoginViewController *open : onStacks())
        if (open != signedIn)
            close(open, signedIn);
}

QList<LoginViewController *> LoginScreens::onStacks()
{
    QList<LoginViewController *> screens;
    QList<QPointer<LoginViewController>> &all = made();
    all.removeAll(nullptr);
    for (const QPointer<LoginViewController> &screen : all)
        if (onStack(screen))
            screens.append(screen);
    return screens;
}

bool LoginScreens::isShown(const ViewController *screen)
{
    const ViewController *child = screen;
    for (const ViewController *parent = child ? child->parentViewController() : nullptr; parent;
         child = parent, parent = parent->parentViewController()) {
        if (auto *tabs = qobject_cast<const TabBarController *>(parent); tabs && tabs->selectedViewController() != child)
            return false;
    }
    return true;
}

void LoginScreens::close(LoginViewController *screen, const ViewController *keep)
{
    NavigationController *nav = screen->navigationController();
    QList<ViewController *> stack = nav->viewControllers();
    const int index = stack.indexOf(screen);
    // A sign-in screen at the root of its stack has nothing under it to go back to.
    if (index <= 0)
        return;
    if (keep && stack.indexOf(const_cast<ViewController *>(keep)) > index) {
        stack.removeAt(index);
        nav->setViewControllers(stack, false);
        return;
    }
    nav->popToViewController(stack.at(index - 1), true);
}
