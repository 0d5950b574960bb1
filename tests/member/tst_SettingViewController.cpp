/*
 * Tests the settings screen against a fake shop server: where each row leads with and without a
 * session, the about and version pages, the version page's logo offset for each screen height, how
 * the cache size is shown and cleared behind a confirmation, and signing out, confirmed or
 * cancelled. The server and the tab bar are set up once; the tab bar's second callback appends
 * every value it gets to m_badges. Before each test, init puts the member back online and signed
 * in with token "T" and a cart count of 7, with an empty disk cache; cleanup dismisses any alert
 * left open. Each test pushes its own SettingViewController onto a fresh ScreenFixture.
 */
#include "support/FakeShopServer.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "BuildConfig.h"
#include "app/ScreenTable.h"
#include "core/AppConfig.h"
#include "core/Config.h"
#include "core/MainTabs.h"
#include "support/PendingScreen.h"
#include "core/ScreenRoutes.h"
#include "core/ServerConfig.h"
#include "core/WebViewController.h"
#include "member/SettingViewController.h"
#include "member/VersionViewController.h"
#include "platform/network/CookieStore.h"
#include "platform/foundation/ImageLoader.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QNetworkCookie>
#include <QPushButton>

// The settings driven as a member would, against the fake shop.
class TestSettingViewController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The server is started once for the whole class; if it cannot start, initTestCase fails
        // and QtTest runs no test functions.
        QVERIFY(TestSupport::serveShop(m_server));
        m_tabs = new TabBarController;
        // The first callback ignores its int; the second appends each value it receives to
        // m_badges, which the sign-out test compares with a single 0.
        MainTabs::install(m_tabs, {[](int) {}, [this](const QVariant &v) { m_badges << v; }});
    }
    void cleanupTestCase() { delete m_tabs; }
    void init()
    {
        // Every test starts from the same state: online, token "T", and a cart count of 7, so that
        // the sign-out reset to 0 can be seen.
        QVERIFY(TestSupport::freshRecord(m_server));
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        Config::currentConfig().setToken(QStringLiteral("T"));
        Config::currentConfig().setCartGoodsCount(7);
        m_badges.clear();
        // This is the default logout answer; the sign-out test replaces it with the reply from
        // each data row.
        m_server.setJson("/user/logout", QJsonValue("ok"));
        // The cache is emptied so that the cache test sees only the 10 MiB file it writes itself.
        ImageLoader::shared().clearDisk();
    }
    void cleanup()
    {
        // Any alert a test left open is dismissed with button 0 and false, so the next test's
        // count of visible alerts starts at zero.
        for (AlertView *alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        TestSupport::settle();
    }

    void rowsFollowTheSession_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QVariantMap>("inputs");
        // With a session, row 0 leads to UserInfo and row 1 to FindPassWord with passWordType 1.
        // Without one, both rows lead to Login with type 0.
        QTest::newRow("profile") << true << 0 << ScreenRoutes::UserInfo << QVariantMap{};
        QTest::newRow("password") << true << 1 << ScreenRoutes::FindPassWord << QVariantMap{{"passWordType", 1}};
        QTest::newRow("profile, signed out") << false << 0 << ScreenRoutes::Login << QVariantMap{{"type", 0}};
        QTest::newRow("password, signed out") << false << 1 << ScreenRoutes::Login << QVariantMap{{"type", 0}};
    }
    void rowsFollowTheSession()
    {
        QFETCH(bool, signedIn);
        QFETCH(int, row);
        QFETCH(QString, screen);
        QFETCH(QVariantMap, inputs);
        // init set the token, so a signed-out row has to clear it before the screen is built.
        if (!signedIn)
            Config::currentConfig().setToken(QString());
        TestSupport::ScreenFixture fixture;
        auto *settings = fixture.push(new SettingViewController);
        QCOMPARE(settings->title(), QStringLiteral("设置"));
        // The logout button is visible exactly when signed in, checked both ways by the data rows.
        QCOMPARE(settings->logoutButton()->isVisible(), signedIn);
        settings->didSelectRowAtIndexPath(settings->tableView(), {0, row});
        // The pushed screen is expected to be a PendingScreen that carries the route name and its
        // input map, and the test compares both with the row.
        auto *next = qobject_cast<PendingScreen *>(fixture.nav()->topViewController());
        QVERIFY(next);
        QCOMPARE(next->screenName(), screen);
        QCOMPARE(next->inputs(), inputs);
    }

    void aboutAndVersionPages()
    {
        Config::currentConfig().setToken(QString());
        TestSupport::ScreenFixture fixture;
        auto *settings = fixture.push(new SettingViewController);
        // The version text is "V" followed by the build's appVersion; for example, an appVersion
        // of "2.1" reads "V2.1".
        const QString version = QStringLiteral("V%1").arg(QString::fromLatin1(BuildConfig::appVersion));
        QCOMPARE(valueText(settings, 1), version);

        settings->didSelectRowAtIndexPath(settings->tableView(), {1, 0});
        auto *about = qobject_cast<WebViewController *>(fixture.nav()->topViewController());
        QVERIFY(about);
        // The about page loads the mobile web base URL with "/aboutus?APP=1" appended.
        QCOMPARE(about->urlstring(), ServerConfig::mobileWebBaseUrl().toString() + "/aboutus?APP=1");
        QCOMPARE(about->title(), QStringLiteral("关于悦选坊"));
        // Popping the about page puts settings back on top, so the next selection pushes from
        // there.
        fixture.pop();

        settings->didSelectRowAtIndexPath(settings->tableView(), {1, 1});
        auto *page = qobject_cast<VersionViewController *>(fixture.nav()->topViewController());
        QVERIFY(page);
        QCOMPARE(page->title(), QStringLiteral("版本更新"));
        // The version page's label repeats the same "V…" text after the name prefix.
        QCOMPARE(page->versionLabel()->text(), QStringLiteral("悦选坊") + version);
    }

    void logoSitesByScreenHeight_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("top");
        // logoTop maps each height to a fixed top offset; for example, 736 gives 160 and 480 gives
        // 60.
        QTest::newRow("736") << 736 << 160;
        QTest::newRow("667") << 667 << 130;
        QTest::newRow("568") << 568 << 70;
        QTest::newRow("480") << 480 << 60;
    }
    void logoSitesByScreenHeight()
    {
        QFETCH(int, height);
        QFETCH(int, top);
        QCOMPARE(VersionViewController::logoTop(height), top);
    }

    // The row shows the true size in MiB; "缓存已清除" comes after the member confirms, with the
    // size that was freed.
    void cacheIsShownAndClearedOnConfirmation()
    {
        // A 10 MiB file in the image loader's cache folder should read "10.0M" in section 1, row
        // 2.
        QVERIFY(writeCacheFile("a", 10 * 1024 * 1024));
        TestSupport::ScreenFixture fixture;
        auto *settings = fixture.push(new SettingViewController);
        QCOMPARE(valueText(settings, 2), QStringLiteral("10.0M"));

        settings->didSelectRowAtIndexPath(settings->tableView(), {1, 2});
        // Selecting the cache row opens exactly one alert, and its question includes the current
        // size.
        QCOMPARE(AlertView::visibleAlerts().size(), 1);
        QCOMPARE(AlertView::visibleAlerts().first()->message(), QStringLiteral("确定要清理10.0M缓存吗？"));
        // Button 0 declines: the file stays and no toast appears.
        AlertView::visibleAlerts().first()->buttonAtIndex(0)->click();
        QCOMPARE(ImageLoader::shared().diskCacheSize(), qint64(10 * 1024 * 1024));
        QCOMPARE(TestSupport::toastText(settings), QString());

        settings->didSelectRowAtIndexPath(settings->tableView(), {1, 2});
        // Button 1 confirms: the cache empties, the toast names the freed size, and the row
        // re-reads as "0.0M".
        AlertView::visibleAlerts().first()->buttonAtIndex(1)->click();
        QCOMPARE(ImageLoader::shared().diskCacheSize(), qint64(0));
        QCOMPARE(TestSupport::toastText(settings), QStringLiteral("缓存已清除10.0M"));
        QCOMPARE(valueText(settings, 2), QStringLiteral("0.0M"));
        // sizeText takes megabytes and prints one decimal, so 0.5 gives "0.5M".
        QCOMPARE(SettingViewController::sizeText(0.5 * 1.0), QStringLiteral("0.5M"));
    }

    // Signing out always ends the session here; the server is told when it can be.
    void signOutEndsTheSessionWhateverTheServerSays_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<FakeReply>("reply");
        // The rows are: accepted; refused with status "error"; connection dropped; and offline,
        // where the empty reply is never asked for.
        QTest::newRow("accepted") << true << FakeReply::envelope(QStringLiteral("ok"));
        QTest::newRow("refused") << true << FakeReply::envelope(QStringLiteral("退出失败"), "error");
        QTest::newRow("dropped") << true << FakeReply::dropped();
        QTest::newRow("offline") << false << FakeReply();
    }
    void signOutEndsTheSessionWhateverTheServerSays()
    {
        QFETCH(bool, online);
        QFETCH(FakeReply, reply);
        m_server.setReply("/user/logout", reply);
        // The token cookie lets the test check that the logout request carries it and that the
        // store is empty afterwards.
        CookieStore::shared().setCookiesFromUrl({QNetworkCookie("token", "T")}, m_server.baseUrl());
        QVERIFY(!CookieStore::shared().cookies().isEmpty());
        TestSupport::ScreenFixture fixture;
        fixture.open();
        // The fixture's root is remembered so the test can check that sign-out returns the
        // navigation to it.
        BaseViewController *root = fixture.root();
        auto *settings = fixture.push(new SettingViewController);
        QVERIFY(settings->logoutButton()->isVisible());
        // Going offline only after the screen is up means that no logout request is expected at
        // all.
        if (!online)
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);

        settings->logoutButton()->click();
        QCOMPARE(AlertView::visibleAlerts().size(), 1);
        QCOMPARE(AlertView::visibleAlerts().first()->message(), QStringLiteral("确定退出吗？"));
        // Button 1 of "确定退出吗？" confirms the sign-out.
        AlertView::visibleAlerts().first()->buttonAtIndex(1)->click();
        if (online) {
            QVERIFY(m_server.waitForAnswer("/user/logout"));
            QCOMPARE(m_server.lastRequest("/user/logout").cookies.value("token"), QStringLiteral("T"));
        }
        ZOV_TRY_COMPARE(fixture.nav()->topViewController(), root);
        // Whatever the server did, the session ends: not logged in, no cookies, a cart count of 0,
        // and exactly one badge update of 0.
        QVERIFY(!AppConfig::isLogin());
        QVERIFY(CookieStore::shared().cookies().isEmpty());
        QCOMPARE(Config::currentConfig().cartGoodsCount().toInt(), 0);
        QCOMPARE(m_badges, QList<QVariant>{0});
        // roundTrip comes before the count, so a request sent late would still be counted.
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/user/logout"), online ? 1 : 0);
    }

    void cancelledSignOutChangesNothing()
    {
        TestSupport::ScreenFixture fixture;
        auto *settings = fixture.push(new SettingViewController);
        settings->logoutButton()->click();
        // Button 0 cancels: nothing is sent, the session stays, and settings remains on top.
        AlertView::visibleAlerts().first()->buttonAtIndex(0)->click();
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/user/logout"), 0);
        QVERIFY(AppConfig::isLogin());
        QCOMPARE(fixture.nav()->topViewController(), settings);
    }

    void routeMakesTheSettings()
    {
        // The routes are defined here because ScreenRoutes::make builds from that table.
        ScreenTable::defineAll();
        std::unique_ptr<ViewController> screen(ScreenRoutes::make(ScreenRoutes::Setting, {}));
        QVERIFY(qobject_cast<SettingViewController *>(screen.get()));
        QVERIFY(screen->hidesBottomBarWhenPushed());
    }

private:
    static QString valueText(SettingViewController *settings, int row)
    {
        // Only section 1 is read; a missing cell or label yields an empty string.
        TableViewCell *cell = settings->tableView()->cellForRowAtIndexPath({1, row});
        auto *label = cell ? cell->findChild<QLabel *>(QStringLiteral("valueLabel")) : nullptr;
        return label ? label->text() : QString();
    }
    static bool writeCacheFile(const QString &name, qint64 bytes)
    {
        // The cache folder is created if it is absent. The result is true only when the file opens
        // and every byte is written.
        const QString folder = ImageLoader::shared().diskCachePath();
        QDir().mkpath(folder);
        QFile file(folder + QLatin1Char('/') + name);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // The whole size is built in memory as one QByteArray of 'x' before it is written.
        return file.write(QByteArray(bytes, 'x')) == bytes;
    }

    FakeShopServer m_server;
    // The tab bar is created in initTestCase and deleted in cleanupTestCase.
    TabBarController *m_tabs = nullptr;
    QList<QVariant> m_badges;
};

ZOV_TEST_MAIN(TestSettingViewController)
#include "tst_SettingViewController.moc"
