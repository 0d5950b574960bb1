#pragma once

#include <QList>

class LoginViewController;
class ViewController;

// The sign-in screens the member can meet: one at a time. Pages, buttons and pushes all reach the
// sign-in through its route, whose maker is make(): a sign-in asked for while one is shown keeps
// that one in front and pushes nothing; one left on a stack the member is not looking at (a page
// of another tab asked for it) gives way to the new one; a sign-in closes all the others.
// Telephone binding is a screen of its own and is left out of this.
class LoginScreens
{
public:
    // The screen for the sign-in route in `mode` (LoginViewController's modes): a new one (owned by
    // the caller), or the sign-in screen already shown, which stays on its stack. A sign-in screen
    // out of sight is closed first.
    static ViewController *make(int mode);

    // After a sign-in on `signedIn` (null when that screen has gone already): every other sign-in
    // screen leaves its stack as Back would take it.
    static void closeOthers(const LoginViewController *signedIn);

    // The sign-in screens on a navigation stack now, oldest first.
    static QList<LoginViewController *> onStacks();
    // Whether screen's stack is the one the member looks at: in each tab bar above it, its tab is
    // the selected one.
    static bool isShown(const ViewController *screen);

private:
    // Takes screen off its stack with whatever was pushed over it, back to the screen under it;
    // only screen itself when `keep` lies over it.
    static void close(LoginViewController *screen, const ViewController *keep);
};
