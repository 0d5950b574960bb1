#include "road/RoadApp.h"
#include "support/JsonFixture.h"
#include "support/TestMain.h"

#include "account/FirstComeAPPViewController.h"
#include "account/LoginViewController.h"
#include "core/AppConfig.h"
#include "goods/ImageButton.h"
#include "member/MyViewController.h"
#include "platform/ui/ActionSheet.h"
#include "member/SettingViewController.h"
#include "member/UserInfoView.h"
#include "platform/foundation/ImageLoader.h"
#include "platform/foundation/InMemoryKeychain.h"
#include "platform/foundation/Keychain.h"
#include "platform/services/FakeServices.h"
#include "platform/ui/ImageView.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
using TestSupport::json;

bool writeCacheFile(const QString &name, qint64 bytes)
{
    const QString folder = ImageLoader::shared().diskCachePath();
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name);
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray(bytes, 'x')) == bytes;
}

// The text of a settings row's value.
QString settingValue(SettingViewController *settings, int row)
{
    TableViewCell *cell = Road::rowCell(settings->tableView(), {1, row});
    auto *label = cell ? cell->findChild<QLabel *>(QStringLiteral("valueLabel")) : nullptr;
    return label ? label->text() : QString();
}

QString badgeOf(MyViewController *my, int shortcut)
{
    auto *button = my->tableView()->findChild<QAbstractButton *>(QStringLiteral("orderShortcut%1").arg(shortcut));
    auto *badge = button ? button->findChild<QLabel *>(QStringLiteral("badge")) : nullptr;
    return badge && badge->isVisible() ? badge->text() : QString();
}
} // namespace

// The member's account from the member tab as a member uses it, against the fake shop: signed
// out, signed in through the header, the header with the nickname and the order badges, the
// profile, the settings with the cache cleared, and signing out offline.
class TestMemberRoad : public QObject
{
    Q_OBJECT

    FakeShopServer m_server;

private slots:
    void initTestCase()
    {
        QVERIFY(TestSupport::serveShop(m_server));
        Keychain::setShared(std::make_unique<InMemoryKeychain>());
    }
    void init()
    {
        QVERIFY(Road::begin(m_server, false));
        m_server.setJson("/user/login", json("{'token':'tok-1','nickname':'小明','expire':86400}"));
        m_server.setJson("/member/user", json("{'id':'20091','level':'1','userprofile':{'nickname':'小明','sex':'男'}}"));
        m_server.setJson("/member/invoice/status", json("{'unpaid':2,'paid':'1'}"));
        m_server.setJson("/user/logout", QJsonValue("ok"));
    }
    void cleanup() { Road::end(); }

    void signInThroughTheHeaderAndOutOffline()
    {
        FakeServices services;
        Road::App app;
        // Signed out, the application starts on its guide; "逛一逛" leads into the tabs.
        auto *guide = app.topAs<FirstComeAPPViewController>();
        QVERIFY(guide);
        QTest::mouseClick(guide->strollButton(), Qt::LeftButton);
        TestSupport::settle();
        QTRY_VERIFY(app.main()->buttonWithTag(Road::MemberTab));
        app.tapTab(Road::MemberTab);
        auto *my = app.waitFor<MyViewController>();
        QVERIFY(my);

        // Signed out: the header offers sign-in; no badges, nothing of the member asked for.
        QTRY_VERIFY(my->headView()->loginButton()->isVisible());
        QCOMPARE(badgeOf(my, 1), QString());
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/member/user") + m_server.requestCount("/member/invoice/status"), 0);

        // Sign-in from the header; the member comes back to the member centre, signed in.
        QTest::mouseClick(my->headView()->loginButton(), Qt::LeftButton);
        auto *login = app.waitFor<LoginViewController>();
        QVERIFY(login);
        QCOMPARE(login->LoginType(), 0);
        login->userField()->setText(QStringLiteral("13800138000"));
        login->passwordField()->setText(QStringLiteral("secret-pw1"));
        QVERIFY(login->loginButton());
        QTest::mouseClick(login->loginButton(), Qt::LeftButton);
        QVERIFY(m_server.waitForAnswer("/user/login"));
        QCOMPARE(m_server.lastRequest("/user/login").query.value("username"), QStringLiteral("13800138000"));
        QCOMPARE(app.waitFor<MyViewController>(), my);
        QVERIFY(AppConfig::isLogin());

        // The header with the nickname, and the badges of the unpaid and the paid orders.
        QTRY_COMPARE(my->headView()->userLabel()->text(), QStringLiteral("小明"));
        QVERIFY(!my->headView()->loginButton()->isVisible());
        QTRY_COMPARE(badgeOf(my, 1), QStringLiteral("2"));
        QCOMPARE(badgeOf(my, 2), QStringLiteral("1"));

        // The head portrait offers a new picture on the spot; the header's background opens the profile.
        QVERIFY(my->headView()->headPortrait()->isUserInteractionEnabled());
        emit my->headView()->headPortrait()->clicked();
        QTRY_COMPARE(ActionSheet::visibleSheets().size(), 1);
        ActionSheet::visibleSheets().first()->cancelButton()->click();
        QTRY_VERIFY(ActionSheet::visibleSheets().isEmpty());
        emit my->headView()->background()->clicked();
        QTRY_COMPARE(app.topName(), QStringLiteral("UserInfoViewController"));
        app.nav(3)->popViewControllerAnimated(false);
        QCOMPARE(app.waitFor<MyViewController>(), my);

        // The settings: the cache's true size, cleared after the question.
        QVERIFY(writeCacheFile("road", 3 * 1024 * 1024));
        auto *bottom = Road::rowCell(my->tableView(), {3, 0});
        QVERIFY(bottom);
        auto *settingsButton = bottom->findChild<QPushButton *>(QStringLiteral("button102"));
        QVERIFY(settingsButton);
        QTest::mouseClick(settingsButton, Qt::LeftButton);
        auto *settings = app.waitFor<SettingViewController>();
        QVERIFY(settings);
        QCOMPARE(settingValue(settings, 2), QStringLiteral("3.0M"));
        QVERIFY(Road::tapRow(settings->tableView(), {1, 2}));
        QVERIFY(Road::lastAlert());
        QCOMPARE(Road::lastAlert()->message(), QStringLiteral("确定要清理3.0M缓存吗？"));
        Road::lastAlert()->buttonAtIndex(1)->click();
        QCOMPARE(TestSupport::toastText(settings), QStringLiteral("缓存已清除3.0M"));
        QCOMPARE(settingValue(settings, 2), QStringLiteral("0.0M"));
        QCOMPARE(ImageLoader::shared().diskCacheSize(), qint64(0));

        // Signing out offline still ends the session here: the member centre shows signed out.
        Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        QVERIFY(TestSupport::freshRecord(m_server));
        QTest::mouseClick(settings->logoutButton(), Qt::LeftButton);
        QVERIFY(Road::lastAlert());
        QCOMPARE(Road::lastAlert()->message(), QStringLiteral("确定退出吗？"));
        Road::lastAlert()->buttonAtIndex(1)->click();
        QCOMPARE(app.waitFor<MyViewController>(), my);
        QVERIFY(!AppConfig::isLogin());
        QTRY_VERIFY(my->headView()->loginButton()->isVisible());
        QCOMPARE(badgeOf(my, 1), QString());
        QVERIFY(!app.main()->badgeValue()->isVisible());
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/user/logout"), 0);
    }
};

ZOV_TEST_MAIN(TestMemberRoad)
#include "tst_MemberRoad.moc"
