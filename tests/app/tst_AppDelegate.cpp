/*
 * Drives the application delegate through launches against a fake shop server and fake outside
 * clients, and checks what each launch leaves behind: the window and tab bar, the registered
 * services, screens opened from a push, life-cycle notifications, version-check alerts and when
 * the re-login runs. The shop server and the URL opener are set up once in initTestCase and serve
 * every test. init resets the shared Config, the server's replies and the fakes before each test,
 * and cleanup closes alerts before destroying the delegate. launch() builds a fresh delegate each
 * time. launchBeforeTheNetworkAnswers() holds back the reachability answer so the tests can check
 * what the launch does before and after the network is known.
 */
#include "support/FakeShopServer.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "BuildConfig.h"
#include "app/AppDelegate.h"
#include "app/LaunchArguments.h"
#include "app/MainViewController.h"
#include "app/VersionOffer.h"
#include "core/Config.h"
#include "core/MemberSession.h"
#include "core/NetWorking.h"
#include "core/ServerConfig.h"
#include "platform/foundation/InMemoryKeychain.h"
#include "core/NotificationNames.h"
#include "goods/NewGoodsDetailViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NetworkModule.h"
#include "platform/network/CookieStore.h"
#include "platform/foundation/ImageLoader.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Reachability.h"
#include "platform/services/FakePushService.h"
#include "platform/services/FakeSecondStatisticsClient.h"
#include "platform/services/FakeServices.h"
#include "platform/services/FakeShareService.h"
#include "platform/services/FakeStatisticsClient.h"
#include "platform/services/FakeWeChatClient.h"
#include "platform/services/FakeWeiboClient.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>

#include <memory>

namespace {
// Counts the posts of the life-cycle notifications while it lives.
struct Posts {
    // The observers are registered against this object, so their lifetime follows the Posts value
    // that owns it.
    QObject owner;
    // Keyed by notification name; only the three names registered in the constructor are ever
    // counted.
    QMap<QString, int> count;
    Posts()
    {
        // Other notifications posted meanwhile are not counted, so a test reads only these three.
        for (const char *name : {NotificationName::BecomeActive, NotificationName::RefreshCarzyEndTime,
                                 NotificationName::StopCarzyCountDown})
            NotificationCenter::defaultCenter().addObserver(&owner, name,
                                                            [this](const Notification &n) { ++count[n.name]; });
    }
    // A name that was never posted reads 0, because QMap::value returns a default int for a
    // missing key.
    int operator[](const char *name) const { return count.value(QString::fromLatin1(name)); }
};

// Presses button 0 of every visible alert without animation, then runs the pending deferred
// deletions, so alerts queued with deleteLater are destroyed before the next check or test.
void closeAlerts()
{
    for (AlertView *alert : AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndex(0, false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Builds only the msg part of a version-check reply; the status envelope comes from setJson on the
// server or from the ok helper in versionOfferReading_data.
QJsonObject versionReply(const QJsonValue &version, const QJsonValue &upgrade)
{
    return QJsonObject{{"version", version}, {"upgrade", upgrade}};
}

// Keys of the outside services, each its own text, so that a key handed to the wrong call shows.
const ServiceKeys kKeys{"wechat-id", "wechat-secret", "weibo-key", "weibo-secret", "qq-id",
                       "qq-key",    "push-key",      "stats-id",  "share-key"};
} // namespace

// Shares one fake shop server across all tests, while the delegate, the fakes and the counters are
// renewed for each test by init, launch and cleanup.
class TestAppDelegate : public QObject
{
    Q_OBJECT

    FakeShopServer m_server;
    // Recreated in init and released in cleanup, so the calls each fake client records start empty
    // in every test.
    std::unique_ptr<FakeServices> m_fakes;
    // Released in cleanup only after the alerts are closed; launch() replaces it on every call.
    std::unique_ptr<AppDelegate> m_delegate;
    // Counts the calls of the login handler that launch() installs with countedLogins; reset to 0
    // in init.
    int m_logins = 0;
    // Collects the URLs handed to the opener installed in initTestCase; cleared in init.
    QList<QUrl> m_opened;
    bool m_stackLoadedBeforeFirstPaint = false; // as launchBeforeTheNetworkAnswers() saw it

    // With countedLogins the re-login is counted in m_logins; without, the session's own one runs.
    AppDelegate *launch(const LaunchOptions &options = {}, bool countedLogins = true)
    {
        // The new delegate is constructed before the assignment destroys the one from an earlier
        // launch in the same test.
        m_delegate = std::make_unique<AppDelegate>();
        // The keys must be set before the launch, because the launch registers the outside
        // services with them, as launchSequence checks.
        m_delegate->setServiceKeys(kKeys);
        // Installed before the launch, so a re-login started at launch or at activation is counted
        // here and never reaches the server.
        if (countedLogins)
            m_delegate->setLoginHandler([this] { ++m_logins; });
        // The returned pointer is owned by m_delegate and stays valid until the next launch() or
        // cleanup().
        m_delegate->applicationDidFinishLaunchingWithOptions(options);
        return m_delegate.get();
    }

    // Changes the shared reachability status; several tests check the delegate's reaction right
    // after this call, with no event processing between.
    void setNetwork(Reachability::Status status) { Reachability::shared().setStatusForTesting(status); }

    // Every request the application started before this call has reached the server once this
    // returns.
    bool drainRequests() { return TestSupport::roundTrip(m_server); }

    // Launches with the network not answered yet and activates, as the desktop start does; returns
    // once the window has been painted and the network asked. Fails the test when the network was
    // asked before the first frame.
    // justBefore runs once the earlier requests are over, right before the launch.
    AppDelegate *launchBeforeTheNetworkAnswers(bool countedLogins = true, const std::function<void()> &justBefore = {})
    {
        // Requests of earlier launches arrive first, and are forgotten.
        if (!drainRequests())
            return nullptr;
        // Forgotten here so that requestCount afterwards counts only this launch's requests.
        m_server.clearRequests();
        if (justBefore)
            justBefore();
        // From here the launch gets no network answer until a test calls setNetwork, which lets
        // the tests check that nothing is sent before the answer.
        Reachability &reachability = Reachability::shared();
        reachability.awaitAnswerForTesting();
        // Watches every object's events and records the state at the first Paint only: whether
        // reachability monitoring had already started and whether the network module was loaded.
        struct FirstPaint : QObject {
            bool painted = false;
            bool askedBeforeIt = false;
            bool stackLoadedBeforeIt = false;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Paint && !painted) {
                    painted = true;
                    askedBeforeIt = Reachability::shared().isMonitoring();
                    stackLoadedBeforeIt = NetworkModule::isLoaded();
                }
                // Returning false lets the paint go on to its widget, so the watched window still
                // draws.
                return false;
            }
        } firstPaint;
        // Installed before the launch so the window's first frame cannot slip past it.
        QCoreApplication::instance()->installEventFilter(&firstPaint);
        AppDelegate *d = launch({}, countedLogins);
        // Monitoring started synchronously inside the launch counts as a failure below, since it
        // would come before any frame.
        const bool askedInLaunch = reachability.isMonitoring();
        // Activating is what the launch is expected to follow by starting the monitoring, after
        // the first paint.
        Application::shared().setState(Application::State::Active);
        // Polls for at most TestSupport::waitMs for the monitoring to start.
        const bool monitoring = QTest::qWaitFor([&] { return reachability.isMonitoring(); }, TestSupport::waitMs);
        // Removed before returning, because firstPaint lives on this stack frame.
        QCoreApplication::instance()->removeEventFilter(&firstPaint);
        // Kept even when the checks below fail, for theNetworkModuleLoadsAfterTheFirstFrame to
        // read.
        m_stackLoadedBeforeFirstPaint = firstPaint.stackLoadedBeforeIt;
        // Any one of the four conditions fails the launch: the warning prints all four and the
        // nullptr makes the caller's QVERIFY fail.
        if (askedInLaunch || !monitoring || !firstPaint.painted || firstPaint.askedBeforeIt) {
            qWarning("network asked in the launch: %d, asked at all: %d, painted: %d, asked before the paint: %d",
                     askedInLaunch, monitoring, firstPaint.painted, firstPaint.askedBeforeIt);
            return nullptr;
        }
        return d;
    }

    // A member whose stored session runs out within two hours: the session's own re-login renews it.
    void storeSessionDueForRenewal(FakeClock &clock)
    {
        // The cookie domain is set to the fake server's host, so the stored token goes out as a
        // cookie on its requests.
        qputenv("ZOV_COOKIE_DOMAIN", "127.0.0.1");
        // An in-memory keychain holds the stored credentials; each test using this helper puts
        // back nullptr at its end.
        Keychain::setShared(std::make_unique<InMemoryKeychain>());
        Config &config = Config::currentConfig();
        config.setToken("stored-token");
        config.setLoginType(0);
        // Valid until 100 s from now, well inside the two-hour window, so the session counts as
        // due for renewal.
        config.setTokenValidity(clock.now() + 100);
        MemberSession::storeCredentials({"13800138000", "secret-1"});
        // The login reply carries the token renewed, which the callers wait to see in Config.
        m_server.setJson("/user/login", QJsonObject{{"token", "renewed"}, {"nickname", "n"}, {"expire", 86400}});
    }

private slots:
    void initTestCase()
    {
        // Starts the fake shop server once for the whole test case; every test talks to it.
        QVERIFY(TestSupport::serveShop(m_server));
        // The default store page for every test; versionAlertAnswers changes it per row and sets
        // it back at its end.
        qputenv("ZOV_APP_STORE_URL", "http://127.0.0.1:9/store");
        // Records each URL and reports it opened, so a pressed update button opens nothing outside
        // the test.
        Application::shared().setUrlOpener([this](const QUrl &url) {
            m_opened << url;
            return true;
        });
    }

    void init()
    {
        // Starting Inactive makes every test's later setState(Active) a real change of state that
        // the delegate reacts to.
        Application::shared().setState(Application::State::Inactive);
        // Every test starts online over Wi-Fi unless it changes the network itself.
        setNetwork(Reachability::ReachableViaWiFi);
        Config &config = Config::currentConfig();
        config.setToken("token-1");
        // The stored app version matches the build's, so no version change is seen at launch.
        config.setAppVersion(QString::fromLatin1(BuildConfig::appVersion));
        // 0 stands for never having gone to the background, as the never-resigned row of
        // activationAfterTimeAway_data uses it.
        config.setEnterBackgroundTime(0);
        // Keeps the cart badge of launchSequence from leaking into later tests.
        config.setCartGoodsCount(0);
        m_server.clearRequests();
        // A null version offers no update, so by default a launch shows no version alert.
        m_server.setJson("/version/check", versionReply(QJsonValue::Null, false));
        m_fakes = std::make_unique<FakeServices>();
        m_logins = 0;
        m_opened.clear();
    }

    void cleanup()
    {
        // Alerts are closed while the delegate that showed them still exists.
        closeAlerts();
        m_delegate.reset();
        m_fakes.reset();
        // Runs deletions queued while the delegate and the fakes were destroyed, before the next
        // test's init.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void launchSequence()
    {
        // Read by the launch as the tab bar's badge, checked below as the text 5.
        Config::currentConfig().setCartGoodsCount(5);
        LaunchOptions options;
        // The goods id is given as the number 42; the opened page below reports it as the text 42.
        options.remoteNotification = {{"type", "goods"}, {"params_value", 42}};
        AppDelegate *d = launch(options);

        // The window shows the tab bar controller, with the badge from the settings.
        QVERIFY(d->window()->isVisible());
        // The window fills the main screen's bounds.
        QCOMPARE(d->window()->size(), Screen::mainBounds().size());
        QCOMPARE(d->window()->rootViewController(), d->tabBarController());
        QCOMPARE(d->tabBarController()->badgeValue()->text(), QString("5"));
        QVERIFY(!d->tabBarController()->badgeValue()->isHidden()); // the pushed goods page hides the bar itself
        QCOMPARE(NavigationBar::appearance().titleColor, QColor(Qt::white));
        QVERIFY(NavigationBar::appearance().titleFont.bold());
        QCOMPARE(NavigationBar::appearance().titleFont.pixelSize(), 18);

        // Both values are compared as literal numbers the launch sets on the shared image loader.
        QCOMPARE(ImageLoader::shared().maxMemoryCost(), qint64(52428800));
        QCOMPARE(ImageLoader::shared().maxCacheAge(), qint64(4320000));

        // The version check goes out at launch and carries the running build's version in its
        // query.
        QVERIFY(m_server.waitForRequest("/version/check"));
        QCOMPARE(m_server.lastRequest("/version/check").query.value("version"), QString(BuildConfig::appVersion));

        // Each service is registered with its own key.
        FakeServices &f = *m_fakes;
        // WeChat is registered with its app id and the display name given as the second argument.
        QCOMPARE(f.weChat().lastArguments("registerApp"), QVariantList({QString("wechat-id"), QString("云港悦选坊")}));
        QCOMPARE(f.weibo().lastArguments("registerApp"), QVariantList({QString("weibo-key")}));
        // The push service gets its key first and the launch options second, with the notification
        // under remoteNotification.
        const QVariantList pushStart = f.push().lastArguments("startWithAppkey");
        QCOMPARE(pushStart.value(0).toString(), QString("push-key"));
        QCOMPARE(pushStart.value(1).toMap().value("remoteNotification").toMap().value("type").toString(),
                 QString("goods"));
        // Compared as the literal argument list the launch passes.
        QCOMPARE(f.push().lastArguments("registerUserNotificationSettings"), QVariantList{7});
        // The first statistics client is started with push-key, not stats-id; the distinct keys in
        // kKeys make such a choice visible.
        QCOMPARE(f.statistics().lastArguments("startWithAppkey"), QVariantList({QString("push-key"), 1, QString()}));
        QCOMPARE(f.statistics().lastArguments("setAppVersion"), QVariantList({QString(BuildConfig::appVersion)}));
        // The second statistics client gets stats-id and the channel text appstore.
        QCOMPARE(f.secondStatistics().lastArguments("startWithAppId"),
                 QVariantList({QString("stats-id"), QString("appstore")}));
        QCOMPARE(f.secondStatistics().lastArguments("setLogEnabled"), QVariantList{false});

        // The share service's registration records its key, its platform list and one
        // configuration per platform family.
        const ShareRegistration &share = f.share().registration();
        QCOMPARE(share.appKey, QString("share-key"));
        // Exactly these four platforms, in this order.
        QCOMPARE(share.platforms, QList<SharePlatform>({SharePlatform::WeChatSession, SharePlatform::WeChatTimeline,
                                                        SharePlatform::SinaWeibo, SharePlatform::QZone}));
        // Reduces a family's configuration to key, secret and redirect URI, so one comparison
        // checks all three.
        const auto configured = [&share](SharePlatform family) {
            const ShareAppInfo info = share.configurations.value(family);
            return QStringList{info.appKey, info.appSecret, info.redirectUri};
        };
        // QQ and WeChat have no redirect URI, while Sina Weibo's is the shop's web site URL.
        QCOMPARE(configured(SharePlatform::QQ), QStringList({"qq-id", "qq-key", ""}));
        QCOMPARE(configured(SharePlatform::WeChat), QStringList({"wechat-id", "wechat-secret", ""}));
        QCOMPARE(configured(SharePlatform::SinaWeibo),
                 QStringList({"weibo-key", "weibo-secret", ServerConfig::webSiteUrl().toString()}));
        // QQ and Sina Weibo allow both auth types; WeChat keeps the default.
        QCOMPARE(share.configurations.value(SharePlatform::QQ).authType, ShareAuthType::Both);
        QCOMPARE(share.configurations.value(SharePlatform::WeChat).authType, ShareAuthType::Default);
        QCOMPARE(share.configurations.value(SharePlatform::SinaWeibo).authType, ShareAuthType::Both);

        // The outside clients are started in the launch order.
        const quint64 order[] = {
            f.weChat().callsNamed("registerApp").value(0).sequence,
            f.weibo().callsNamed("registerApp").value(0).sequence,
            f.push().callsNamed("startWithAppkey").value(0).sequence,
            f.push().callsNamed("registerUserNotificationSettings").value(0).sequence,
            f.statistics().callsNamed("startWithAppkey").value(0).sequence,
            f.statistics().callsNamed("setAppVersion").value(0).sequence,
            f.secondStatistics().callsNamed("startWithAppId").value(0).sequence,
            f.secondStatistics().callsNamed("setLogEnabled").value(0).sequence,
            f.share().callsNamed("registerApp").value(0).sequence,
        };
        // Each recorded sequence must be above 0 and below the next one; for example, sequences 3,
        // 5, 9 pass, while a swap between two clients fails with the message naming the step i.
        for (size_t i = 1; i < std::size(order); ++i)
            QVERIFY2(order[i - 1] > 0 && order[i - 1] < order[i], qPrintable(QString("step %1").arg(i)));

        // The push that started the application opened its screen.
        auto *home = qobject_cast<NavigationController *>(d->tabBarController()->viewControllers().value(0));
        // The goods page sits on top of the home tab's navigation stack, above its root.
        auto *goods = qobject_cast<NewGoodsDetailViewController *>(home->topViewController());
        QVERIFY(goods);
        QCOMPARE(goods->goodsID(), QString("42"));
    }

    // A start given a push (`--push '<json>'`) launches as the phone launches from a notification.
    void launchByPushArgument_data()
    {
        // Full command lines, starting with the program name.
        QTest::addColumn<QStringList>("arguments");
        // The arguments LaunchArguments::read keeps as URLs.
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<QString>("goodsId"); // the goods page the launch opens; empty: none
        QTest::addColumn<QString>("logged");  // the log line of what was dropped; empty: none
        // The goods id is given here as text and in goods7 as a number; both open the page with
        // the id as text.
        const QString goods42 = R"({"type":"goods","params_value":"42","aps":{"alert":"新品"}})";
        const QString goods7 = R"({"type":"goods","params_value":7})";
        const QString dropped = "push argument dropped: ";
        QTest::newRow("--push json") << QStringList{"zovmarket", "--push", goods42} << QStringList() << "42" << "";
        QTest::newRow("--push=json after a URL") << QStringList{"zovmarket", "zovmarket://x", "--push=" + goods42}
                                                 << QStringList{"zovmarket://x"} << "42" << "";
        // The first push, an open brace, is not JSON and is dropped with a warning; the next
        // readable one, goods7, decides the launch and goods42 is not used.
        QTest::newRow("the first readable push launches")
            << QStringList{"zovmarket", "--push", "{", "--push", goods7, "--push", goods42} << QStringList() << "7"
            << dropped + "not JSON";
        QTest::newRow("not JSON") << QStringList{"zovmarket", "--push", "goods 42"} << QStringList() << ""
                                  << dropped + "not JSON";
        QTest::newRow("an array") << QStringList{"zovmarket", "--push", "[" + goods42 + "]"} << QStringList() << ""
                                  << dropped + "not a JSON object";
        // The size in the warning is that of the whole argument: 43 characters of template around
        // 5000 x characters make 5043 bytes.
        QTest::newRow("huge") << QStringList{"zovmarket", "--push",
                                             QString(R"({"type":"goods","params_value":"42","x":"%1"})")
                                                 .arg(QString(5000, 'x'))}
                              << QStringList() << "" << dropped + "5043 bytes";
        // A trailing --push is a parser error, yet the URL before it is still kept.
        QTest::newRow("--push without its text") << QStringList{"zovmarket", "zovmarket://x", "--push"}
                                                 << QStringList{"zovmarket://x"} << "" << "arguments: Missing value";
        // The misspelt option is rejected, and the text after it is then taken as a URL instead of
        // a push.
        QTest::newRow("an unknown option") << QStringList{"zovmarket", "--pusj", goods42} << QStringList{goods42} << ""
                                           << "arguments: Unknown option";
    }
    void launchByPushArgument()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, urls);
        QFETCH(QString, goodsId);
        QFETCH(QString, logged);
        // The expected warning must start with the logged text, matched literally; Qt fails the
        // test if an ignored message never arrives.
        if (!logged.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^" + QRegularExpression::escape(logged)));
        // The read arguments give both the URLs and the launch options that stand for a push.
        const LaunchArguments given = LaunchArguments::read(arguments);
        QCOMPARE(given.urls, urls);
        AppDelegate *d = launch(given.launch().options);

        // The push service is started with the notification, and the launch routes it.
        const QVariantMap started = m_fakes->push().lastArguments("startWithAppkey").value(1).toMap();
        auto *home = qobject_cast<NavigationController *>(d->tabBarController()->viewControllers().value(0));
        QVERIFY(home);
        auto *goods = qobject_cast<NewGoodsDetailViewController *>(home->topViewController());
        // Without a readable push the push service gets no notification and the home stack keeps
        // only its root.
        if (goodsId.isEmpty()) {
            QVERIFY(started.isEmpty());
            QVERIFY(!goods);
            QCOMPARE(home->viewControllers().size(), 1);
            return;
        }
        QCOMPARE(started.value("remoteNotification").toMap().value("type").toString(), QString("goods"));
        QVERIFY(goods);
        QCOMPARE(goods->goodsID(), goodsId);
        // Two controllers: the home root and the goods page pushed over it.
        QCOMPARE(home->viewControllers().size(), 2);
    }

    // A signed-out launch opens no page from the push; the tab bar controller keeps its type and
    // parameter instead.
    void launchBySignedOutPushWaitsForTheGuide()
    {
        Config::currentConfig().setToken(QString());
        LaunchOptions options;
        options.localNotification = {{"type", "cate"}, {"params_value", "9"}};
        AppDelegate *d = launch(options);
        // No tab beyond the first is set up while signed out.
        QCOMPARE(d->tabBarController()->viewControllers().size(), 1);
        QCOMPARE(d->tabBarController()->pushType(), QString("cate"));
        QCOMPARE(d->tabBarController()->pushParameter(), QString("9"));
    }

    void activationAfterTimeAway_data()
    {
        QTest::addColumn<double>("storedOffset"); // resignation time relative to now, 0 = never stored
        QTest::addColumn<int>("becomeActive");
        // 600 s away posts no BecomeActive, but 601 s does, so the limit is more than 600 s.
        QTest::newRow("600 s away") << -600.0 << 0;
        QTest::newRow("601 s away") << -601.0 << 1;
        QTest::newRow("a few seconds away") << -5.0 << 0;
        QTest::newRow("a day away") << -86400.0 << 1;
        QTest::newRow("never resigned") << 0.0 << 0;
    }
    void activationAfterTimeAway()
    {
        QFETCH(double, storedOffset);
        QFETCH(int, becomeActive);
        FakeClock clock(1800000000.0);
        // A row offset of 0 stores 0 (never); otherwise the time is now plus the offset, e.g.
        // 1800000000 - 601 = 1799999399.
        Config::currentConfig().setEnterBackgroundTime(storedOffset == 0 ? 0 : clock.now() + storedOffset);
        launch();
        // Created after the launch, so only the posts of the coming activation are counted.
        Posts posts;
        Application::shared().setState(Application::State::Active);
        QCOMPARE(posts[NotificationName::BecomeActive], becomeActive);
        // Every activation posts RefreshCarzyEndTime once, whatever the time away.
        QCOMPARE(posts[NotificationName::RefreshCarzyEndTime], 1);
    }

    void lifeCycleAcrossABackgroundStay()
    {
        // Fixes the time the delegate reads, so the stored background time can be compared
        // exactly.
        FakeClock clock(1800000000.0);
        launch();
        Posts posts;
        Application &app = Application::shared();
        app.setState(Application::State::Active);
        QCOMPARE(posts[NotificationName::RefreshCarzyEndTime], 1);

        // Set before the background stay, so the check after activation shows that activation
        // clears it.
        app.setApplicationIconBadgeNumber(3);
        // Entering the background posts StopCarzyCountDown and stores the current time as the
        // background time.
        app.setState(Application::State::Background);
        QCOMPARE(posts[NotificationName::StopCarzyCountDown], 1);
        QCOMPARE(Config::currentConfig().enterBackgroundTime(), clock.now());

        // 700 s away is over the 600 s limit, so this activation posts BecomeActive.
        clock.advance(700);
        app.setState(Application::State::Active);
        QCOMPARE(app.applicationIconBadgeNumber(), 0);
        QCOMPARE(posts[NotificationName::BecomeActive], 1);
        QCOMPARE(posts[NotificationName::RefreshCarzyEndTime], 2);

        // A short stay: the countdowns refresh, the home page does not reload.
        app.setState(Application::State::Inactive);
        // Only 30 s pass, under the limit.
        clock.advance(30);
        app.setState(Application::State::Active);
        QCOMPARE(posts[NotificationName::BecomeActive], 1);
        QCOMPARE(posts[NotificationName::RefreshCarzyEndTime], 3);
        // The Inactive stay alone, with no Background, also brought a second StopCarzyCountDown.
        QCOMPARE(posts[NotificationName::StopCarzyCountDown], 2);
    }

    void versionAlerts_data()
    {
        // The msg part of the reply; status goes with it to setJson.
        QTest::addColumn<QJsonObject>("msg");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("buttons");
        // Tag 100 marks the forced alert, 200 the optional one; 0 stands for no alert.
        QTest::addColumn<int>("tag");
        const QString running = BuildConfig::appVersion;
        // A null version offers nothing, even with upgrade true.
        QTest::newRow("no newer version") << versionReply(QJsonValue::Null, true) << "ok" << QStringList() << 0;
        QTest::newRow("same version") << versionReply(QJsonObject{{"version", running}, {"info", "x"}}, true)
                                      << "ok" << QStringList() << 0;
        // A forced update gives a single button, so the alert cannot be declined.
        QTest::newRow("forced") << versionReply(QJsonObject{{"version", "9.0.0"}, {"info", "新功能"}}, true) << "ok"
                                << QStringList({"去更新"}) << 100;
        // The text 1 for upgrade counts as forced, like true.
        QTest::newRow("forced as text") << versionReply(QJsonObject{{"version", "9.0.0"}, {"info", "x"}}, "1")
                                        << "ok" << QStringList({"去更新"}) << 100;
        // An optional update adds a cancel button before the update button.
        QTest::newRow("optional") << versionReply(QJsonObject{{"version", "9.0.0"}, {"info", "x"}}, false) << "ok"
                                  << QStringList({"取消", "去更新"}) << 200;
        // A status of fail shows nothing even though msg carries a newer version.
        QTest::newRow("refused") << versionReply(QJsonObject{{"version", "9.0.0"}}, true) << "fail" << QStringList()
                                 << 0;
        // A version given as text instead of an object offers nothing.
        QTest::newRow("version of the wrong type") << versionReply("9.0.0", true) << "ok" << QStringList() << 0;
    }
    void versionAlerts()
    {
        QFETCH(QJsonObject, msg);
        QFETCH(QString, status);
        QFETCH(QStringList, buttons);
        QFETCH(int, tag);
        // setJson wraps msg with the status of this row.
        m_server.setJson("/version/check", msg, status);
        launch();
        QVERIFY(m_server.waitForRequest("/version/check"));
        // Without an expected alert, the test waits for every sent check to be answered and for a
        // round trip, so a late alert would still be seen.
        if (buttons.isEmpty()) {
            QVERIFY(m_server.waitForAnswer("/version/check", m_server.requestCount("/version/check")));
            QVERIFY(TestSupport::roundTrip(m_server));
            QVERIFY(AlertView::visibleAlerts().isEmpty());
            return;
        }
        // Polls until exactly one alert shows.
        ZOV_TRY_COMPARE(AlertView::visibleAlerts().size(), 1);
        AlertView *alert = AlertView::visibleAlerts().first();
        QCOMPARE(alert->title(), QString("版本更新"));
        QCOMPARE(alert->tag(), tag);
        QStringList seen;
        // Reads every button title in order, so both their order and their count are compared.
        for (int i = 0; i < alert->numberOfButtons(); ++i)
            seen << alert->buttonTitleAtIndex(i);
        QCOMPARE(seen, buttons);
    }

    // The reply's reading alone, for replies the alerts above cannot tell apart.
    void versionOfferReading_data()
    {
        // The whole reply, status envelope included.
        QTest::addColumn<QJsonValue>("reply");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QString>("info");
        QTest::addColumn<bool>("forced");
        const auto ok = [](const QJsonValue &msg) { return QJsonValue(QJsonObject{{"status", "ok"}, {"msg", msg}}); };
        const QJsonObject newer{{"version", "9.0.0"}, {"info", "新功能"}};
        // The text 0 for upgrade means optional.
        QTest::newRow("optional") << ok(versionReply(newer, "0")) << true << "新功能" << false;
        // The word true counts as forced, like the text 1.
        QTest::newRow("forced as a word") << ok(versionReply(newer, "true")) << true << "新功能" << true;
        QTest::newRow("upgrade null") << ok(versionReply(newer, QJsonValue::Null)) << true << "新功能" << false;
        // A null info reads as empty text, and the version may be a short text such as 9.
        QTest::newRow("info null") << ok(versionReply(QJsonObject{{"version", "9"}, {"info", QJsonValue::Null}}, 1))
                                   << true << "" << true;
        // A numeric info is read as its text and a numeric version still offers; upgrade 0 means
        // optional.
        QTest::newRow("info a number") << ok(versionReply(QJsonObject{{"version", 9}, {"info", 42}}, 0)) << true
                                       << "42" << false;
        // The running build's own version is not offered even with upgrade 1.
        QTest::newRow("same version") << ok(versionReply(QJsonObject{{"version", BuildConfig::appVersion}}, 1))
                                      << false << "" << false;
        QTest::newRow("msg not an object") << ok("9.0.0") << false << "" << false;
        // A reply that is an array, not an object, offers nothing.
        QTest::newRow("reply an array") << QJsonValue(QJsonArray{ok(versionReply(newer, 1))}) << false << "" << false;
        QTest::newRow("no reply") << QJsonValue() << false << "" << false;
    }
    void versionOfferReading()
    {
        QFETCH(QJsonValue, reply);
        QFETCH(bool, offered);
        QFETCH(QString, info);
        QFETCH(bool, forced);
        // Reads the reply against the running build's version; no value means no offer.
        const std::optional<VersionOffer> offer = VersionOffer::read(reply, BuildConfig::appVersion);
        QCOMPARE(offer.has_value(), offered);
        if (!offer)
            return;
        QCOMPARE(offer->info, info);
        QCOMPARE(offer->forced, forced);
    }

    void versionAlertAnswers_data()
    {
        QTest::addColumn<bool>("forced");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("storeUrl");
        QTest::addColumn<QString>("opened");
        // The store URL each row sets, or an empty one.
        const QByteArray store = "http://127.0.0.1:9/store";
        QTest::newRow("forced update") << true << "去更新" << store << QString(store);
        QTest::newRow("optional, update") << false << "去更新" << store << QString(store);
        QTest::newRow("optional, cancel") << false << "取消" << store << "";
        // A build without a store page still leads somewhere: the shop's web site.
        QTest::newRow("forced, no store page") << true << "去更新" << QByteArray() << "http://127.0.0.1:9/site";
        QTest::newRow("optional, no store page") << false << "去更新" << QByteArray() << "http://127.0.0.1:9/site";
        // Cancel opens nothing, store page or not.
        QTest::newRow("optional, no store page, cancel") << false << "取消" << QByteArray() << "";
    }
    void versionAlertAnswers()
    {
        QFETCH(bool, forced);
        QFETCH(QString, button);
        QFETCH(QByteArray, storeUrl);
        QFETCH(QString, opened);
        // The build's own store setting is empty (the default), as the empty variable leaves it.
        QCOMPARE(QByteArray(BuildConfig::appStoreUrl), QByteArray());
        // An empty QByteArray leaves the variable empty, which the rows read as no store page.
        qputenv("ZOV_APP_STORE_URL", storeUrl);
        // Set with a trailing slash; the expected URL ends in site with no slash, so the slash is
        // dropped on the way.
        qputenv("ZOV_WEB_SITE_URL", "http://127.0.0.1:9/site/");
        m_server.setJson("/version/check", versionReply(QJsonObject{{"version", "9.0.0"}, {"info", "x"}}, forced));
        launch();
        ZOV_TRY_COMPARE(AlertView::visibleAlerts().size(), 1);
        AlertView *alert = AlertView::visibleAlerts().first();
        QPushButton *pressed = nullptr;
        // Picks the button whose title matches the row; the titles of one alert are distinct.
        for (int i = 0; i < alert->numberOfButtons(); ++i)
            if (alert->buttonTitleAtIndex(i) == button)
                pressed = alert->buttonAtIndex(i);
        QVERIFY(pressed);
        QTest::mouseClick(pressed, Qt::LeftButton);
        // Only the pressed update opens a URL, exactly one; a cancel opens none.
        QCOMPARE(m_opened, opened.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(opened)});
        // Puts back the store page of initTestCase and removes the site, for the tests that
        // follow.
        qputenv("ZOV_APP_STORE_URL", "http://127.0.0.1:9/store");
        qunsetenv("ZOV_WEB_SITE_URL");
    }

    void versionCheckNeedsTheNetwork()
    {
        // Offline before the launch, so the launch sees no network.
        setNetwork(Reachability::NotReachable);
        launch();
        // Offline, the only alert is the network one, with one button.
        ZOV_TRY_COMPARE(AlertView::visibleAlerts().size(), 1); // the network alert
        QCOMPARE(AlertView::visibleAlerts().first()->title(), QString("您的网络没有连接，请检查网络连接"));
        QCOMPARE(AlertView::visibleAlerts().first()->buttonTitleAtIndex(0), QString("确定"));
        // The round trip makes sure any request the launch had started would have arrived before
        // the count.
        QVERIFY(TestSupport::roundTrip(m_server));
        // No version check is sent while offline.
        QCOMPARE(m_server.requestCount("/version/check"), 0);
    }

    void failedVersionCheckIsSilent_data()
    {
        QTest::addColumn<int>("httpStatus");
        // An HTTP error code with a body whose status is ok still shows no alert.
        QTest::newRow("server error") << 500;
        QTest::newRow("not found") << 404;
    }
    void failedVersionCheckIsSilent()
    {
        QFETCH(int, httpStatus);
        m_server.setReply("/version/check", FakeReply::json(QJsonObject{{"status", "ok"}}, httpStatus));
        launch();
        QVERIFY(m_server.waitForRequest("/version/check"));
        // Waits until every sent check has been answered, so a late alert would be caught by the
        // checks below.
        QVERIFY(m_server.waitForAnswer("/version/check", m_server.requestCount("/version/check")));
        QVERIFY(TestSupport::roundTrip(m_server));
        QVERIFY(AlertView::visibleAlerts().isEmpty());
    }

    void reloginFollowsTheNetwork()
    {
        AppDelegate *d = launch();
        Application::shared().setState(Application::State::Active);
        // Online at activation, so the delegate records the network as present.
        QVERIFY(d->comeAppIsNet());
        QCOMPARE(m_logins, 1); // signed in, network up at activation
        // The first reachability report arrives queued; it must not start a second login.
        QCoreApplication::processEvents(); // the first reachability report
        QCOMPARE(m_logins, 1);

        // A change of medium from Wi-Fi to the mobile network keeps the network present.
        setNetwork(Reachability::ReachableViaWWAN);
        QCOMPARE(m_logins, 1); // Wi-Fi to mobile network changes nothing

        // A loss and return while active: the alert at the loss, no re-login.
        setNetwork(Reachability::NotReachable);
        // The loss shows the network alert at once.
        QCOMPARE(AlertView::visibleAlerts().size(), 1);
        // The return while active brings no re-login; the count stays 1.
        setNetwork(Reachability::ReachableViaWiFi);
        QCOMPARE(m_logins, 1);
        QVERIFY(d->comeAppIsNet());
    }

    void activationWithoutNetworkReloginsOnceWhenItReturns()
    {
        Config::currentConfig().setToken(QString()); // the re-login decides for itself
        // Launch while still online; the loss comes only after.
        AppDelegate *d = launch();
        setNetwork(Reachability::NotReachable);
        // Closes the alert from the loss so the checks below start with no alert.
        closeAlerts();
        Application::shared().setState(Application::State::Active);
        // Activated while offline: the network is recorded as absent and no login runs.
        QVERIFY(!d->comeAppIsNet());
        QCOMPARE(m_logins, 0);

        // The return after an offline activation runs the login exactly once.
        setNetwork(Reachability::ReachableViaWWAN);
        QVERIFY(d->comeAppIsNet());
        QCOMPARE(m_logins, 1);
        // A later change of medium adds no login.
        setNetwork(Reachability::ReachableViaWiFi);
        QCOMPARE(m_logins, 1);
    }

    void storedSessionReachesTheServerAndRenewsItself()
    {
        FakeClock clock(1800000000.0);
        // Stores a token that runs out soon, with the credentials needed to renew it.
        storeSessionDueForRenewal(clock);
        Config &config = Config::currentConfig();

        // No setServiceKeys and no test handler here, so the session's own re-login sends a real
        // request to the server.
        m_delegate = std::make_unique<AppDelegate>(); // the session's own re-login, no test handler
        m_delegate->applicationDidFinishLaunchingWithOptions();
        // Earlier launches' version checks may still arrive: look for this launch's, with the cookie.
        const auto carriesSession = [this] {
            for (const RecordedRequest &r : m_server.requests("/version/check"))
                if (r.cookies.value("token") == "stored-token")
                    return true;
            return false;
        };
        ZOV_TRY_VERIFY(carriesSession());

        // Activation starts the session's re-login, which logs in with the stored username.
        Application::shared().setState(Application::State::Active);
        QVERIFY(m_server.waitForRequest("/user/login"));
        QCOMPARE(m_server.lastRequest("/user/login").query.value("username"), QString("13800138000"));
        // The renewed token from the login reply replaces the stored one in Config.
        ZOV_TRY_COMPARE(config.token(), QString("renewed"));

        // The cookies and the keychain are cleared so later tests start without the stored
        // session.
        CookieStore::shared().deleteAllCookies();
        Keychain::setShared(nullptr);
    }

    // The start paints its first frame without loading the network module; the stored session's
    // cookie waits for the stack and goes out with the first request.
    void theNetworkModuleLoadsAfterTheFirstFrame()
    {
        // Holds the stack that was linked before the switch; the guard puts it back even when a
        // check fails early.
        NetworkStack *linked = nullptr;
        const auto restore = qScopeGuard([&linked] {
            if (linked)
                NetworkModule::useLinked(linked);
        });
        // The switch to the loadable module happens only after the earlier requests are drained,
        // right before this launch.
        QVERIFY(launchBeforeTheNetworkAnswers(true, [&linked] { linked = NetworkModule::useModuleForTesting(NetworkModule::path()); }));
        // The first frame was painted before the network module was loaded.
        QVERIFY(!m_stackLoadedBeforeFirstPaint);
        // Only this answer lets the version check go.
        setNetwork(Reachability::ReachableViaWiFi); // the answer lets the version check go
        QVERIFY(m_server.waitForRequest("/version/check"));
        // The first request has loaded the module.
        QVERIFY(NetworkModule::isLoaded());
        // The token set in init goes out as a cookie on the first request.
        QCOMPARE(m_server.lastRequest("/version/check").cookies.value("token"), QString("token-1"));
        // Cleared through the loaded stack so its cookies do not reach later tests.
        NetworkModule::stack()->deleteAllCookies();
    }

    void firstNetworkAnswerDecidesVersionCheckAndRelogin_data()
    {
        using R = Reachability;
        // The reachability answers given in turn after the launch.
        QTest::addColumn<QList<Reachability::Status>>("answers");
        QTest::addColumn<int>("versionChecks");
        QTest::addColumn<int>("logins");
        QTest::addColumn<bool>("networkAlert");
        QTest::newRow("online") << QList<R::Status>{R::ReachableViaWiFi} << 1 << 1 << false;
        QTest::newRow("mobile network") << QList<R::Status>{R::ReachableViaWWAN} << 1 << 1 << false;
        // An unknown status counts as online: the version check and the re-login both go.
        QTest::newRow("unknown: try anyway") << QList<R::Status>{R::Unknown} << 1 << 1 << false;
        QTest::newRow("offline") << QList<R::Status>{R::NotReachable} << 0 << 0 << true;
        // A second, equal answer sends neither again.
        QTest::newRow("answered twice alike") << QList<R::Status>{R::ReachableViaWiFi, R::ReachableViaWiFi} << 1 << 1
                                              << false;
        QTest::newRow("answered twice, medium changed")
            << QList<R::Status>{R::ReachableViaWiFi, R::ReachableViaWWAN} << 1 << 1 << false;
        // As today: the network's return re-logins, and the version check is not sent late.
        QTest::newRow("offline, then back") << QList<R::Status>{R::NotReachable, R::ReachableViaWiFi} << 0 << 1
                                            << true;
    }
    void firstNetworkAnswerDecidesVersionCheckAndRelogin()
    {
        QFETCH(QList<Reachability::Status>, answers);
        QFETCH(int, versionChecks);
        QFETCH(int, logins);
        QFETCH(bool, networkAlert);
        // Launched and activated with no reachability answer yet.
        AppDelegate *d = launchBeforeTheNetworkAnswers();
        QVERIFY(d);

        // Painted and activated, no answer yet: nothing of the version check or the re-login.
        QVERIFY(drainRequests());
        QCOMPARE(m_server.requestCount("/version/check"), 0);
        QCOMPARE(m_logins, 0);
        // Before any answer the delegate does not count the network as present.
        QVERIFY(!d->comeAppIsNet());
        QVERIFY(AlertView::visibleAlerts().isEmpty());

        for (Reachability::Status status : std::as_const(answers)) {
            setNetwork(status);
            // Each answer is processed before the next one is given.
            QCoreApplication::processEvents(); // the answer is taken queued, as today's first report
        }
        // Only waits when a check is expected; otherwise the drain below is enough to catch a
        // stray one.
        if (versionChecks > 0)
            QVERIFY(m_server.waitForRequest("/version/check"));
        QVERIFY(drainRequests());
        QCOMPARE(m_server.requestCount("/version/check"), versionChecks);
        QCOMPARE(m_logins, logins);
        // The network's presence follows the last answer alone.
        QCOMPARE(d->comeAppIsNet(), answers.last() != Reachability::NotReachable);
        const QList<AlertView *> alerts = AlertView::visibleAlerts();
        // Exactly one alert when offline was answered, and it is the network alert.
        QCOMPARE(alerts.size(), networkAlert ? 1 : 0);
        if (networkAlert)
            QCOMPARE(alerts.first()->title(), QString("您的网络没有连接，请检查网络连接"));
    }

    void storedSessionReloginWaitsForTheNetwork()
    {
        FakeClock clock(1800000000.0);
        storeSessionDueForRenewal(clock);
        // With false no test handler is set, so the session's own re-login would reach the server.
        QVERIFY(launchBeforeTheNetworkAnswers(false)); // the session's own re-login, no test handler
        QVERIFY(drainRequests());
        // Before any answer, neither the login nor the version check has been sent.
        QCOMPARE(m_server.requestCount("/user/login"), 0);
        QCOMPARE(m_server.requestCount("/version/check"), 0);

        // The first answer sends both the login and the version check.
        setNetwork(Reachability::ReachableViaWiFi);
        QVERIFY(m_server.waitForRequest("/user/login"));
        QVERIFY(m_server.waitForRequest("/version/check"));
        QCOMPARE(m_server.lastRequest("/user/login").query.value("username"), QString("13800138000"));
        ZOV_TRY_COMPARE(Config::currentConfig().token(), QString("renewed"));

        setNetwork(Reachability::ReachableViaWiFi); // a second answer sends nothing again
        QCoreApplication::processEvents();
        QVERIFY(drainRequests());
        // Each was sent exactly once across both answers.
        QCOMPARE(m_server.requestCount("/user/login"), 1);
        QCOMPARE(m_server.requestCount("/version/check"), 1);

        // The cookies and the keychain are cleared so later tests start without the stored
        // session.
        CookieStore::shared().deleteAllCookies();
        Keychain::setShared(nullptr);
    }

    void signedOutActivationDoesNotRelogin()
    {
        // Signed out before the launch.
        Config::currentConfig().setToken(QString());
        AppDelegate *d = launch();
        Application::shared().setState(Application::State::Active);
        // Online at activation, and still no login, unlike the network's return after an offline
        // activation in activationWithoutNetworkReloginsOnceWhenItReturns.
        QVERIFY(d->comeAppIsNet());
        QCOMPARE(m_logins, 0);
    }
};

ZOV_TEST_MAIN(TestAppDelegate)
#include "tst_AppDelegate.moc"
