#pragma once

#include "app/ServiceKeys.h"
#include "platform/foundation/Reachability.h"
#include "platform/services/WeChatClient.h"
#include "platform/services/WeiboClient.h"
#include "platform/ui/AlertView.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <memory>

#include "app/MainViewController.h"
class SingleInstance;
class Window;

// What a launch was started with.
struct LaunchOptions {
    QVariantMap remoteNotification; // payload of a push that started the application
    QVariantMap localNotification;  // user info of a local notification that started it
};

// Builds the window and the root tab bar controller, configures the platform services and the
// outside clients once at launch, watches the network, checks for a newer version and reacts to
// the application's life cycle.
class AppDelegate : public QObject,
                    public AlertViewDelegate,
                    public WeChatResponseDelegate,
                    public WeiboDelegate
{
    Q_OBJECT
public:
    explicit AppDelegate(QObject *parent = nullptr);
    ~AppDelegate() override;

    // The delegate of the running application, or null.
    static AppDelegate *current();

    bool applicationDidFinishLaunchingWithOptions(const LaunchOptions &options = {});
    // Follows the network; its backend is loaded after the window's first frame, and its first
    // answer sends the version check and lets a waiting activation re-login.
    void monitoringNetwork();
    // Runs then once the window's first frame is out (at once, queued, without a window).
    void afterFirstFrame(std::function<void()> then);
    void versionCheck();
    void alertViewClickedButtonAtIndex(AlertView *alertView, int buttonIndex) override;

    void applicationWillResignActive();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationDidBecomeActive();
    void applicationDidReceiveMemoryWarning();

    // URLs handed back by the outside applications (payment and sign-in results).
    bool applicationHandleOpenURL(const QUrl &url);
    bool judgeOpenURL(const QUrl &url, const QString &sourceApplication);
    // A URL from outside on the desktop (an argument, or one handed over by a second start):
    // its sender is read from the URL itself.
    bool openURLFromOutside(const QUrl &url);
    // Takes the URLs and pushes a later start of the application hands over, and brings the
    // window forward.
    void receiveHandOffs(SingleInstance &instance);
    void onResponse(const WeChatResponse &response) override;
    void didReceiveWeiboResponse(const WeiboResponse &response) override;

    // Pushes.
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &deviceToken);
    void applicationDidFailToRegisterForRemoteNotificationsWithError(const QString &error);
    void applicationDidReceiveRemoteNotification(const QVariantMap &payload);
    void applicationDidReceiveLocalNotification(const QVariantMap &userInfo);
    // A push's JSON text from outside on the desktop (handed over by a later start): received as
    // the phone receives a push; a text that is no payload is dropped with a log line.
    bool receivePushFromOutside(const QByteArray &json);

    // The keys the outside services are registered with at launch (the build's unless set).
    void setServiceKeys(const ServiceKeys &keys) { m_keys = keys; }

    // The automatic re-login of the member session; a test may put its own handler in its place.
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
    void networkAnswered();
    void followNetworkAtActivation();
    void registerOutsideServices(const LaunchOptions &options);
    void routePush(const QVariantMap &payload);
    // A toast on the screen the member sees.
    void showInWindow(const QString &text);
    void postWithUserInfo(const char *name, const QVariantMap &userInfo);

    std::unique_ptr<Window> m_window;
    QPointer<MainViewController> m_tabBarController;
    bool m_comeAppIsNet = false;
    bool m_networkAnswered = false;
    bool m_activationAwaitsNetwork = false;
    std::function<void()> m_loginHandler;
    ServiceKeys m_keys = ServiceKeys::fromBuild();
};
