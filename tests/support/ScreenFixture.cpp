/*
 * Test helpers that read what a screen shows, tap a placeholder's retry button, and wait until
 * requests or image loads are over before a test counts what reached the fake shop server.
 * ScreenFixture owns one window whose root is a navigation controller, opened by open() or by the
 * first push. Pushes and pops finish their transitions at once. pop() and close() then delete what
 * was left for deleteLater, so each call leaves a settled stack. m_nav and m_root are QPointers,
 * so they read null once their objects are gone.
 */
#include "support/ScreenFixture.h"

#include "support/FakeShopServer.h"

#include "core/BaseNavController.h"
#include "core/BaseViewController.h"
#include "core/NetWorking.h"
#include "platform/foundation/ImageLoader.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Window.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTest>

namespace TestSupport {

void settle()
{
    // Only deferred deletions are delivered here, not other posted events, so no timer or queued
    // call runs as a side effect.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString toastText(const BaseViewController *screen)
{
    const ProgressHUD *toast = screen ? screen->tool() : nullptr;
    // A null screen, or a toast that has been hidden, gives an empty string.
    return toast && toast->isShowing() ? toast->detailsLabelText() : QString();
}

bool shown(const QWidget *placeholder)
{
    // A placeholder counts as shown only while it has a parent widget.
    return placeholder && placeholder->parentWidget();
}

bool clickRetry(QWidget *placeholder)
{
    // Takes the first button found among the placeholder's descendants.
    auto *button = placeholder ? placeholder->findChild<QAbstractButton *>() : nullptr;
    if (!button)
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

bool waitForImage(const QUrl &url, int timeoutMs)
{
    bool done = false;
    QObject context;
    // Success and failure both end the wait: the bool result is ignored.
    ImageLoader::shared().load(url, &context, [&done](const QImage &, bool) { done = true; });
    if (QTest::qWaitFor([&done] { return done; }, timeoutMs))
        return true;
    qWarning("the load of %s was not over after %g s", qPrintable(url.toString()), timeoutMs / 1000.0);
    return false;
}

bool serveShop(FakeShopServer &server, bool pictures)
{
    if (!server.start())
        return false;
    const QByteArray base = server.baseUrl().toString().toUtf8();
    qputenv("ZOV_API_BASE_URL", base);
    if (pictures)
        qputenv("ZOV_IMAGE_BASE_URL", base);
    return true;
}

bool freshRecord(FakeShopServer &server)
{
    // Waiting first keeps a late request from an earlier test out of the record this test will
    // read.
    if (!networkQuiet())
        return false;
    server.clearRequests();
    return true;
}

bool networkQuiet(NetWorking *road, int timeoutMs)
{
    const NetWorking &net = road ? *road : NetWorking::defaultNetWorking();
    const quint64 sent = net.startedCount();
    // Request numbers rise, so the oldest one in flight passing the count sent means all are over.
    // For example, after 5 sent, the oldest becomes 6 once requests 1 to 5 have ended.
    if (QTest::qWaitFor([&] { return net.oldestInFlight() > sent; }, timeoutMs))
        return true;
    qWarning("request %llu of the %llu sent was not over after %g s", net.oldestInFlight(), sent, timeoutMs / 1000.0);
    return false;
}

bool roundTrip(const FakeShopServer &server, NetWorking *road, int timeoutMs)
{
    // A screen may send from a zero-time timer or a posted call: let those run first.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // Each request has a connection of its own, so a later one can overtake an earlier one on the
    // way to the server: first let everything sent so far be over.
    if (!networkQuiet(road, timeoutMs))
        return false;
    NetWorking &net = road ? *road : NetWorking::defaultNetWorking();
    bool done = false;
    QObject context;
    // The success and failure callbacks both set done: only the marker's arrival at the server
    // matters.
    net.requestAddress(
        server.url(QLatin1String(markerPath)).toString(), {}, &context, [&done](const QJsonValue &) { done = true; },
        [&done] { done = true; });
    if (QTest::qWaitFor([&done] { return done; }, timeoutMs))
        return true;
    qWarning("the marker request was not over after %g s", timeoutMs / 1000.0);
    return false;
}

ScreenFixture::~ScreenFixture()
{
    close();
}

BaseNavController *ScreenFixture::open(ViewController *root)
{
    // Any earlier window goes first, so the fixture holds at most one.
    close();
    m_window = std::make_unique<Window>();
    if (!root)
        root = new BaseViewController;
    // Stays null when root is not a BaseViewController.
    m_root = qobject_cast<BaseViewController *>(root);
    m_nav = new BaseNavController(root);
    m_window->setRootViewController(m_nav);
    m_window->makeKeyAndVisible();
    return m_nav;
}

void ScreenFixture::pushScreen(ViewController *screen, bool animated)
{
    if (!m_nav)
        open();
    m_nav->pushViewController(screen, animated);
    m_nav->finishTransition();
}

void ScreenFixture::pop()
{
    // Needs an open window, since m_nav is used without a check.
    m_nav->popViewControllerAnimated(false);
    m_nav->finishTransition();
    settle();
}

void ScreenFixture::coverAndUncover()
{
    m_nav->pushViewController(new BaseViewController, false);
    m_nav->popViewControllerAnimated(false);
    m_nav->finishTransition();
}

void ScreenFixture::close()
{
    m_window.reset();
    // Deletes what the window's teardown left for deleteLater, so no screen outlives close().
    settle();
}

} // namespace TestSupport
