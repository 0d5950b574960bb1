#pragma once

#include "platform/foundation/Reachability.h"
#include "platform/ui/AlertView.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <memory>

#include "app/MainViewController.h"
class Window;

// What a launch was started with.
struct LaunchOptions {
    QVariantMap remoteNotification; // payload of a push that started the application
    QVariantMap localNotification;  // user info of a local notification that started it
};

// Builds the window and the root tab bar controller, configures the platform services and the
// outside clients once at launch, watches the network, checks for a newer version and reacts to
// the application's life cycle.
class AppDelegate : public QObject, public AlertViewDelegate
{
    Q_OBJECT
public:
    explicit AppDelegate(QObject *parent = nullptr);
    ~AppDelegate() override;

    // The delegate of the running application, or null.
    static AppDelegate *current();

    bool applicationDidFinishLaunchingWithOptions(const LaunchOptions &options = {});
    void monitoringNetwork();
    void versionCheck();
    void alertViewClickedButtonAtIndex(AlertView *alertView, int buttonIndex) override;

    void applicationWillResignActive();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationDidBecomeActive();
    void applicationDidReceiveMemoryWarning();

    // The automatic re-login; the member session installs what it does.
    void login();
    void setLoginHandler(std::function<void()> handler) { m_loginHandler = std::move(handler); }

    Window *window() const { return m_window.get(); }
    MainViewController *tabBarController() const { return m_tabBarController; }
    bool comeAppIsNet() const { return m_comeAppIsNet; }

    // Version alerts carry these tags.
    static constexpr int forcedUpdateTag = 100;
    static constexpr int optionalUpdateTag = 200;
    // Seconds away after which an activation asks the home page to reload.
    static constexpr double reloadAfterSeconds = 600;

private:
    void reachabilityStatusChanged(Reachability::Status status);
    void registerOutsideServices(const LaunchOptions &options);

    std::unique_ptr<Window> m_window;
    QPointer<MainViewController> m_tabBarController;
    bool m_comeAppIsNet = false;
    std::function<void()> m_loginHandler;
};
