#pragma once

// What the screen tests share: a window whose root is a navigation controller over a plain screen
// (as a tab holds its screens), the reading of what a person sees (toasts, placeholders), the tap
// on a placeholder's retry button, and the proof that a screen sent nothing.

#include "core/BaseNavController.h"
#include "core/BaseViewController.h"
#include "platform/ui/Window.h"
#include "support/Waits.h"

#include <QPointer>
#include <QString>

#include <memory>

class FakeShopServer;
class NetWorking;

namespace TestSupport {

// Deletes what deleteLater() left behind (screens taken off a stack, closed sheets).
void settle();

// The text of the toast the screen shows now; empty when none shows.
QString toastText(const BaseViewController *screen);

// Whether a placeholder (no network, no data, request failed) is on its screen.
bool shown(const QWidget *placeholder);

// Taps the retry button of a placeholder; false when there is no placeholder or no button.
bool clickRetry(QWidget *placeholder);

// Starts server and points the API server, and with pictures the image host too, at it; false
// when it could not start.
bool serveShop(FakeShopServer &server, bool pictures = false);

// Waits until every request sent so far down the application's network road (road, the shared
// NetWorking when null) is over: it has reached the server or failed. A test calls it before
// clearing the server's record, so that a request of the test before cannot arrive into it.
bool networkQuiet(NetWorking *road = nullptr, int timeoutMs = TestSupport::waitMs);

// The server's record cleared once the network is quiet: what it holds afterwards is this test's.
bool freshRecord(FakeShopServer &server);

// Waits until every request sent so far down the application's network road (road, the shared
// NetWorking when null) is over, then sends one to server's markerPath and waits for its block.
// Whatever a screen sent before has reached the server by then, so counting its requests
// afterwards shows what was sent, without waiting a fixed time. False when either wait ran out.
inline const char *const markerPath = "/test/marker";
bool roundTrip(const FakeShopServer &server, NetWorking *road = nullptr, int timeoutMs = TestSupport::waitMs);

// Waits until a load of url through the shared image loader is over. Loads of one address are
// answered in the order they were asked, so a view that asked for url earlier has had its answer
// by then. False when it did not end in time.
bool waitForImage(const QUrl &url, int timeoutMs = TestSupport::waitMs);

class ScreenFixture
{
public:
    ScreenFixture() = default;
    ~ScreenFixture();
    ScreenFixture(const ScreenFixture &) = delete;
    ScreenFixture &operator=(const ScreenFixture &) = delete;

    // A new window, shown, with a navigation controller over root (a plain screen when null).
    BaseNavController *open(ViewController *root = nullptr);
    // Opens a window when none is open, then pushes screen and finishes the transition.
    template <typename Screen>
    Screen *push(Screen *screen, bool animated = false)
    {
        pushScreen(screen, animated);
        return screen;
    }
    // Pops the top screen, finishes the transition and deletes what went.
    void pop();
    // The top screen goes under another one and comes back.
    void coverAndUncover();
    // Closes the window and deletes everything in it.
    void close();

    Window *window() const { return m_window.get(); }
    BaseNavController *nav() const { return m_nav; }
    BaseViewController *root() const { return m_root; }

private:
    void pushScreen(ViewController *screen, bool animated);

    std::unique_ptr<Window> m_window;
    QPointer<BaseNavController> m_nav;
    QPointer<BaseViewController> m_root;
};

} // namespace TestSupport
