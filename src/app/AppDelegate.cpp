/*
 * Drives the application's lifetime. At launch it restores the session, builds the window around
 * the tab controller, and holds back the network monitor and the database setup until after the
 * first painted frame. The network's first answer starts the version check and the first automatic
 * login, and an activation that comes earlier waits for it through m_activationAwaitsNetwork. URLs
 * handed back by WeChat, QQ, Weibo and Alipay are sent to the right service by their source
 * application, and the results become notifications. A push that arrives while the application is
 * inactive goes to its screen; while it is active, the push is shown as a notification or as text.
 */
#include "app/AppDelegate.h"

#include "BuildConfig.h"
#include "app/HandBackSource.h"
#include "app/MainViewController.h"
#include "app/PushPayload.h"
#include "app/ScreenTable.h"
#include "app/VersionOffer.h"
#include "core/AppConfig.h"
#include "core/BaseViewController.h"
#include "core/Config.h"
#include "core/DAO.h"
#include "core/MemberSession.h"
#include "core/NetWorking.h"
#include "core/NotificationNames.h"
#include "core/ServerConfig.h"
#include "core/StringExtension.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/ImageLoader.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SystemLog.h"
#include "platform/services/AlipayClient.h"
#include "platform/services/PushService.h"
#include "platform/services/QQClient.h"
#include "platform/services/SecondStatisticsClient.h"
#include "platform/services/Services.h"
#include "platform/services/ShareService.h"
#include "platform/services/StatisticsClient.h"
#include "platform/services/WeChatClient.h"
#include "platform/services/WeiboClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SingleInstance.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QFont>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <utility>

namespace {
// Holds the one delegate pointer for the process, set by the constructor. As a QPointer it reads
// null once that delegate is destroyed, so current() never hands out a dangling pointer.
QPointer<AppDelegate> &currentDelegate()
{
    static QPointer<AppDelegate> d;
    return d;
}

QString runningVersion()
{
    return QString::fromLatin1(BuildConfig::appVersion);
}

void post(const char *name)
{
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(name));
}

// A payment reported made, naming its service: the cashier counts it only for a payment that
// service holds.
void postPayResult(const char *payType)
{
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(NotificationName::PayResult), nullptr,
                                                             {{QString::fromLatin1(PayType::key), QString::fromLatin1(payType)}});
}

// Runs a function once after the first frame of a window is painted: queued behind the first
// paint event of any of its widgets, so the frame is flushed first, and once more, so what the
// frame's own paint events queued (the benchmarks' quit at the first frame) runs before it. A
// window that is never painted (never exposed) does not hold it back for longer than fallbackMs.
class AfterFirstFrame : public QObject
{
public:
    static constexpr int fallbackMs = 2000;

    // Parented to the window, so it is deleted with the window even if run never fires. The filter
    // sees events of every object in the application, and the single shot timer makes run happen
    // within fallbackMs at the latest.
    AfterFirstFrame(QWidget *window, std::function<void()> then)
        : QObject(window), m_window(window), m_then(std::move(then))
    {
        QCoreApplication::instance()->installEventFilter(this);
        QTimer::singleShot(fallbackMs, this, &AfterFirstFrame::run);
    }

    // Only a paint of a widget inside m_window counts. The filter is removed at that first paint
    // so later paints queue nothing more. The outer queued call runs after the paint pass, and the
    // inner one then runs behind whatever that pass queued. Returning false lets every event
    // through unchanged.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == m_window) {
            QCoreApplication::instance()->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this, [this] { QMetaObject::invokeMethod(this, &AfterFirstFrame::run, Qt::QueuedConnection); },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    void run()
    {
        // run can be reached twice, from the paint path and from the fallback timer; the emptied
        // m_then makes the second call do nothing.
        if (!m_then)
            return;
        QCoreApplication::instance()->removeEventFilter(this);
        // m_then is emptied before the call, so a nested run from inside then() finds nothing to
        // do. deleteLater rather than delete keeps this object alive while then() runs.
        const std::function<void()> then = std::exchange(m_then, {});
        deleteLater();
        then();
    }

    QWidget *m_window;
    std::function<void()> m_then;
};
} // namespace

// Registers itself as current() and follows the application's lifecycle signals; a later delegate
// would replace this one in current().
AppDelegate::AppDelegate(QObject *parent) : QObject(parent)
{
    currentDelegate() = this;
    Application &app = Application::shared();
    connect(&app, &Application::willResignActive, this, &AppDelegate::applicationWillResignActive);
    connect(&app, &Application::didEnterBackground, this, &AppDelegate::applicationDidEnterBackground);
    connect(&app, &Application::willEnterForeground, this, &AppDelegate::applicationWillEnterForeground);
    connect(&app, &Application::didBecomeActive, this, &AppDelegate::applicationDidBecomeActive);
    connect(&app, &Application::didReceiveMemoryWarning, this, &AppDelegate::applicationDidReceiveMemoryWarning);
}

AppDelegate::~AppDelegate() = default;

AppDelegate *AppDelegate::current()
{
    return currentDelegate();
}

bool AppDelegate::applicationDidFinishLaunchingWithOptions(const LaunchOptions &options)
{
    // The look of every navigation bar; set before the first bar is drawn.
    NavigationBar::Appearance &look = NavigationBar::appearance();
    look.titleColor = Qt::white;
    look.titleFont = QFont();
    look.titleFont.setPixelSize(18); // points of the phone are pixels here
    look.titleFont.setBold(true);
    look.tintColor = Qt::white;

    // A stored session rides on its cookie from the first request on.
    MemberSession::restoreAtLaunch();
    ScreenTable::defineAll();

    m_window = std::make_unique<Window>();
    m_window->setGeometry(Screen::mainBounds().translated(m_window->pos()));
    m_window->setWindowTitle(QStringLiteral("悦选坊"));
    m_tabBarController = new MainViewController;
    m_window->setRootViewController(m_tabBarController);
    m_window->makeKeyAndVisible();

    // The tab bar shows the stored cart count at once, without waiting for any request.
    m_tabBarController->showBadgeValue(Config::currentConfig().cartGoodsCount());

    ImageLoader &images = ImageLoader::shared();
    images.setMaxMemoryCost(52428800);
    images.setMaxCacheAge(4320000);

    // The version check waits for the network's first answer, which comes after the first frame.
    monitoringNetwork();
    registerOutsideServices(options);
    return true;
}

void AppDelegate::monitoringNetwork()
{
    Reachability &reachability = Reachability::shared();
    connect(&reachability, &Reachability::statusChanged, this, &AppDelegate::reachabilityStatusChanged,
            Qt::UniqueConnection);
    // The first status is taken once the launch is over, after the first activation, as on the phone.
    connect(&reachability, &Reachability::answered, this, &AppDelegate::networkAnswered,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    // An answer that came before the connection was made would otherwise be missed, so
    // networkAnswered is queued by hand. Its own flag stops a second call, from the signal, from
    // repeating the work.
    if (reachability.hasAnswer())
        QMetaObject::invokeMethod(this, &AppDelegate::networkAnswered, Qt::QueuedConnection);
    // Loading the network stack and its backend costs as much as the rest of the start: not before
    // the first frame. What is asked of the stack before then (the stored session's cookie) waits.
    afterFirstFrame([] { Reachability::shared().startMonitoring(); });
}

void AppDelegate::afterFirstFrame(std::function<void()> then)
{
    // Without a window there is no frame to wait for, so the function runs on the next pass of the
    // event loop. AfterFirstFrame deletes itself after running.
    if (m_window)
        new AfterFirstFrame(m_window.get(), std::move(then));
    else
        QMetaObject::invokeMethod(this, std::move(then), Qt::QueuedConnection);
}

void AppDelegate::networkAnswered()
{
    // Acts on the first answer only: the version check, a held-back activation and the first
    // status run once per process, and later changes arrive through reachabilityStatusChanged
    // alone.
    if (m_networkAnswered)
        return;
    m_networkAnswered = true;
    versionCheck();
    // std::exchange reads and clears the flag in one step, so a held-back activation is followed
    // exactly once.
    if (std::exchange(m_activationAwaitsNetwork, false))
        followNetworkAtActivation();
    // Passing the current status through the change handler makes the first answer act like a
    // change: an alert when there is no network, otherwise the first login.
    reachabilityStatusChanged(Reachability::shared().status());
}

void AppDelegate::reachabilityStatusChanged(Reachability::Status status)
{
    // An unreachable status only alerts and leaves m_comeAppIsNet unchanged.
    if (status == Reachability::NotReachable) {
        auto *alert = new AlertView(QStringLiteral("您的网络没有连接，请检查网络连接"), QString(), this,
                                    QStringLiteral("确定"), {});
        alert->show();
        return;
    }
    // m_comeAppIsNet makes this login happen once while the network stays up.
    // followNetworkAtActivation sets or clears it on each activation, so an activation that
    // already handled the login keeps this branch from logging in again.
    if (!m_comeAppIsNet) {
        m_comeAppIsNet = true;
        login();
    }
}

void AppDelegate::versionCheck()
{
    // Without a network nothing is sent, and networkAnswered, the caller here, does not call
    // again.
    if (!AppConfig::connectedToNetwork())
        return;
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(QStringLiteral("/version/check")), {{QStringLiteral("version"), runningVersion()}},
        this,
        [this](const QJsonValue &reply) {
            // When VersionOffer::read finds no offer in the reply for the running version, the
            // reply is ignored. The failure callback is empty, so a check that gets no answer
            // shows nothing.
            const std::optional<VersionOffer> offer = VersionOffer::read(reply, runningVersion());
            if (!offer)
                return;
            const QString &info = offer->info;
            const bool forced = offer->forced;
            // A forced update gets no cancel title. The tag records which kind of alert this was
            // for alertViewClickedButtonAtIndex.
            AlertView *alert = forced
                                   ? new AlertView(QStringLiteral("版本更新"), info, this, QString(),
                                                   {QStringLiteral("去更新")})
                                   : new AlertView(QStringLiteral("版本更新"), info, this, QStringLiteral("取消"),
                                                   {QStringLiteral("去更新")});
            alert->setTag(forced ? forcedUpdateTag : optionalUpdateTag);
            alert->show();
        },
        [] {});
}

void AppDelegate::alertViewClickedButtonAtIndex(AlertView *alertView, int buttonIndex)
{
    if (!alertView)
        return;
    const int tag = alertView->tag();
    // For the forced update, every button index opens the store; for the optional one, only index
    // 1 does.
    if (tag == forcedUpdateTag || (tag == optionalUpdateTag && buttonIndex == 1)) {
        // A build without a store page sends the member to the shop's web site for the new version.
        const QUrl store = ServerConfig::appStoreUrl();
        Application::shared().openURL(store.isEmpty() ? ServerConfig::webSiteUrl() : store);
    }
}

void AppDelegate::applicationWillResignActive()
{
    // Records when the application left the foreground; applicationDidBecomeActive measures the
    // time away from this.
    Config::currentConfig().setEnterBackgroundTime(Clock::now());
    post(NotificationName::StopCarzyCountDown);
}

void AppDelegate::applicationDidEnterBackground() {}

void AppDelegate::applicationWillEnterForeground()
{
    Application::shared().setApplicationIconBadgeNumber(0);
}

void AppDelegate::applicationDidBecomeActive()
{
    const double left = Config::currentConfig().enterBackgroundTime();
    // A stored time of zero or less means none was recorded, so nothing is posted. The comparison
    // is strict: leaving at 1000 and returning at 1000 + reloadAfterSeconds posts nothing, one
    // second later posts BecomeActive.
    if (left > 0 && Clock::now() - left > reloadAfterSeconds)
        post(NotificationName::BecomeActive);
    post(NotificationName::RefreshCarzyEndTime);
    // Before the network's first answer the re-login waits for it.
    m_activationAwaitsNetwork = !m_networkAnswered && !Reachability::shared().hasAnswer();
    if (!m_activationAwaitsNetwork)
        followNetworkAtActivation();
}

void AppDelegate::followNetworkAtActivation()
{
    // Only a member already signed in is logged in again here. Setting m_comeAppIsNet keeps
    // reachabilityStatusChanged from starting another login while the network stays up.
    if (AppConfig::connectedToNetwork()) {
        m_comeAppIsNet = true;
        if (AppConfig::isLogin())
            login();
    } else {
        m_comeAppIsNet = false;
    }
}

void AppDelegate::applicationDidReceiveMemoryWarning() {}

void AppDelegate::login()
{
    // A handler stored in m_loginHandler takes the place of MemberSession::autoLogin.
    if (m_loginHandler)
        m_loginHandler();
    else
        MemberSession::autoLogin(this);
}

void AppDelegate::registerOutsideServices(const LaunchOptions &options)
{
    const ServiceKeys &keys = m_keys;
    Services::weChat().registerApp(keys.weChatAppId, QStringLiteral("云港悦选坊"));
    Services::weibo().registerApp(keys.weiboAppKey);
    // The search history's table; a database that cannot be opened is logged and launch goes on.
    // Opening it waits for the database's thread, and nothing on the first frame reads it (the
    // history's first reader makes the table itself if it comes earlier).
    afterFirstFrame([] { DAO::createTablesNeeded(); });

    // Only the notification kinds present at launch go into the map handed to the push service.
    QVariantMap launch;
    if (!options.remoteNotification.isEmpty())
        launch.insert(QStringLiteral("remoteNotification"), options.remoteNotification);
    if (!options.localNotification.isEmpty())
        launch.insert(QStringLiteral("localNotification"), options.localNotification);
    PushService &push = Services::push();
    connect(&push, &PushService::didRegisterForRemoteNotifications, this,
            &AppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken, Qt::UniqueConnection);
    connect(&push, &PushService::didFailToRegisterForRemoteNotifications, this,
            &AppDelegate::applicationDidFailToRegisterForRemoteNotificationsWithError, Qt::UniqueConnection);
    connect(&push, &PushService::remoteNotificationReceived, this,
            &AppDelegate::applicationDidReceiveRemoteNotification, Qt::UniqueConnection);
    // A desktop notification clicked is a push opened from outside: it routes like one.
    connect(&push, &PushService::notificationClicked, this, &AppDelegate::routePush, Qt::UniqueConnection);
    push.startWithAppkey(keys.pushAppKey, launch);
    // Badge, sound and alert.
    push.registerUserNotificationSettings(PushService::Badge | PushService::Sound | PushService::Alert);

    StatisticsClient &statistics = Services::statistics();
    statistics.startWithAppkey(keys.pushAppKey, 1, QString());
    statistics.setAppVersion(runningVersion());
    SecondStatisticsClient &second = Services::secondStatistics();
    second.startWithAppId(keys.statisticsAppId, QString::fromLatin1(BuildConfig::channel));
    second.setLogEnabled(false);

    // A launch from a notification routes it at once, a remote one before a local one. This runs
    // after the tab controller exists, which routePush needs.
    const QVariantMap payload =
        !options.remoteNotification.isEmpty() ? options.remoteNotification : options.localNotification;
    if (!payload.isEmpty())
        routePush(payload);

    // The first callback gives the share service the client object for each platform family, with
    // monostate for any other. The second gives the keys, and Weibo's also carries the web site
    // address.
    Services::share().registerApp(
        keys.shareAppKey,
        {SharePlatform::WeChatSession, SharePlatform::WeChatTimeline, SharePlatform::SinaWeibo, SharePlatform::QZone},
        [](SharePlatform family) -> ShareConnector {
            switch (family) {
            case SharePlatform::SinaWeibo:
                return &Services::weibo();
            case SharePlatform::WeChat:
                return &Services::weChat();
            case SharePlatform::QQ:
                return &Services::qq();
            default:
                return std::monostate();
            }
        },
        [keys](SharePlatform family) -> ShareAppInfo {
            switch (family) {
            case SharePlatform::QQ:
                return {keys.qqAppId, keys.qqAppKey, QString(), ShareAuthType::Both};
            case SharePlatform::WeChat:
                return {keys.weChatAppId, keys.weChatAppSecret, QString(), ShareAuthType::Default};
            case SharePlatform::SinaWeibo:
                return {keys.weiboAppKey, keys.weiboAppSecret, ServerConfig::webSiteUrl().toString(),
                        ShareAuthType::Both};
            default:
                return {};
            }
        });
}

// ---------------------------------------------------------------- URLs handed back

bool AppDelegate::applicationHandleOpenURL(const QUrl &url)
{
    // Tries WeChat, then QQ, then Weibo, stopping at the first that takes the URL; the URL is
    // reported handled whatever happens.
    if (!Services::weChat().handleOpenURL(url, this) && !Services::qq().handleOpenURL(url))
        Services::weibo().handleOpenURL(url, this);
    return true;
}

bool AppDelegate::openURLFromOutside(const QUrl &url)
{
    // The source application is worked out from the URL and the configured app ids, then judged by
    // it.
    return judgeOpenURL(url, HandBackSource::sourceApplication(url, m_keys.appIds()));
}

void AppDelegate::receiveHandOffs(SingleInstance &instance)
{
    connect(&instance, &SingleInstance::urlReceived, this, &AppDelegate::openURLFromOutside, Qt::UniqueConnection);
    connect(&instance, &SingleInstance::pushReceived, this, &AppDelegate::receivePushFromOutside, Qt::UniqueConnection);
    // An activation request from another instance raises and focuses this window, if there is one.
    connect(&instance, &SingleInstance::activationRequested, this, [this] {
        if (m_window) {
            m_window->raise();
            m_window->activateWindow();
        }
    });
}

bool AppDelegate::judgeOpenURL(const QUrl &url, const QString &sourceApplication)
{
    if (sourceApplication == QLatin1String(HandBackSource::weChat))
        return Services::weChat().handleOpenURL(url, this);
    if (sourceApplication == QLatin1String(HandBackSource::alipay)) {
        // Only the one result status compared here posts a payment result; any other status posts
        // nothing.
        const auto paymentResult = [](const QVariantMap &resultDic) {
            if (StringExtension::stringUtils(resultDic.value(QStringLiteral("resultStatus"))) == QLatin1String("9000"))
                postPayResult(PayType::alipay);
        };
        const QString host = url.host();
        // Both hosts report through paymentResult. Any other host is ignored, yet still returns
        // true.
        if (host == QLatin1String("safepay"))
            Services::alipay().processOrderWithPaymentResult(url, paymentResult);
        else if (host == QLatin1String("platformapi"))
            Services::alipay().processAuthResult(url, paymentResult);
        return true;
    }
    if (sourceApplication == QLatin1String(HandBackSource::qq) || sourceApplication == QLatin1String("com.tencent.mipadqq"))
        return Services::qq().handleOpenURL(url);
    if (sourceApplication == QLatin1String(HandBackSource::weibo))
        return Services::weibo().handleOpenURL(url, this);
    // An unrecognised source is reported handled, with nothing done.
    return true;
}

void AppDelegate::postWithUserInfo(const char *name, const QVariantMap &userInfo)
{
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(name), this, userInfo);
}

void AppDelegate::onResponse(const WeChatResponse &response)
{
    // Payments and authorisations are posted only with errCode 0. A WeChat share result is posted
    // whatever its errCode, which is sent as text.
    switch (response.kind) {
    case WeChatResponse::Kind::Payment:
        if (response.errCode == 0)
            postPayResult(PayType::weChat);
        break;
    case WeChatResponse::Kind::Authorisation:
        if (response.errCode == 0)
            postWithUserInfo(NotificationName::WeChatLogin,
                             {{QStringLiteral("code"), response.code}, {QStringLiteral("state"), response.state}});
        break;
    case WeChatResponse::Kind::SendMessage:
        postWithUserInfo(NotificationName::ShareToWeChat, {{QStringLiteral("code"), QString::number(response.errCode)}});
        break;
    case WeChatResponse::Kind::Other:
        break;
    }
}

void AppDelegate::didReceiveWeiboResponse(const WeiboResponse &response)
{
    switch (response.kind) {
    case WeiboResponse::Kind::SendMessage:
        // The Weibo share status goes out as it is, not turned into text.
        postWithUserInfo(NotificationName::ShareToWeibo, {{QStringLiteral("code"), response.statusCode}});
        break;
    case WeiboResponse::Kind::Authorize:
        if (response.statusCode == 0)
            postWithUserInfo(NotificationName::WeiBoLogin,
                             {{QStringLiteral("code"), StringExtension::stringUtils(response.accessToken)},
                              {QStringLiteral("uid"), StringExtension::stringUtils(response.userID)}});
        break;
    case WeiboResponse::Kind::Other:
        break;
    }
}

// ---------------------------------------------------------------- pushes

void AppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &deviceToken)
{
    // The phone's text form of the token without its brackets and blanks: lower-case hexadecimal.
    Config::currentConfig().setDeviceToken(QString::fromLatin1(deviceToken.toHex()));
    Services::push().registerDeviceToken(deviceToken);
}

void AppDelegate::applicationDidFailToRegisterForRemoteNotificationsWithError(const QString &error)
{
    Q_UNUSED(error)
}

void AppDelegate::applicationDidReceiveRemoteNotification(const QVariantMap &payload)
{
    PushService &push = Services::push();
    // Automatic alerts are turned off before the payload is handed over, so how the push is shown
    // is decided below.
    push.setAutoAlert(false);
    push.handleRemoteNotification(payload);
    // When the application is not active, the push goes straight to its screen, as if the member
    // had opened it.
    if (Application::shared().state() != Application::State::Active) {
        routePush(payload);
        return;
    }
    // While the member is using the application, the push waits as a notification; where the
    // desktop has nowhere to show one, the window shows its text rather than lose it.
    const QString alert = PushPayload::read(payload).alert;
    // If no local notification can be presented, the text goes to the visible screen; an empty
    // alert shows nothing, since showInWindow returns early.
    if (!push.presentLocalNotification(alert, payload))
        showInWindow(PushService::shownAlert(alert));
}

void AppDelegate::showInWindow(const QString &text)
{
    if (text.isEmpty() || !m_tabBarController)
        return;
    // The selected tab may be a navigation stack, in which case its top screen shows the text; a
    // screen that is not a BaseViewController shows nothing.
    ViewController *shown = m_tabBarController->selectedViewController();
    if (auto *nav = qobject_cast<NavigationController *>(shown))
        shown = nav->topViewController();
    if (auto *screen = qobject_cast<BaseViewController *>(shown))
        screen->showTool(text);
}

void AppDelegate::applicationDidReceiveLocalNotification(const QVariantMap &userInfo)
{
    // While the application is active a local notification is not routed here; a click on one
    // reaches routePush through notificationClicked.
    if (Application::shared().state() != Application::State::Active)
        routePush(userInfo);
}

bool AppDelegate::receivePushFromOutside(const QByteArray &json)
{
    QString whyNot;
    // A payload that fails to parse is logged with the reason and refused with false; a good one
    // takes the same path as a push from the service.
    const std::optional<QVariantMap> payload = PushPayload::fromJson(json, &whyNot);
    if (!payload) {
        SystemLog::warning(QStringLiteral("push from outside dropped: %1").arg(whyNot));
        return false;
    }
    applicationDidReceiveRemoteNotification(*payload);
    return true;
}

void AppDelegate::routePush(const QVariantMap &payload)
{
    // A push that comes before the tab controller exists is dropped.
    if (!m_tabBarController)
        return;
    const PushPayload push = PushPayload::read(payload);
    // PushPayload reads the type and its parameter, and the tab controller chooses and shows the
    // screen for them.
    m_tabBarController->APNSpushToViewControllerType(push.type, push.parameter);
}
