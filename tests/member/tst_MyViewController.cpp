/*
 * Drives the member centre as a member would, against a fake shop server, and checks what the
 * screen shows and where each tap leads. Each test opens a new MyViewController in a
 * ScreenFixture, lets it ask the server for the profile and the invoice counts, and then checks
 * the header, the two order badges, any toast, and the screen that ends up on top of the fixture's
 * navigation stack. init resets the shared state before every test and installs default replies,
 * so a test only overrides the part it varies. A pushed route is checked as a PendingScreen with a
 * name and inputs, and a web page as a WebViewController with an address and a title. cleanup
 * closes any alert left open.
 */
#include "support/FakeShopServer.h"
#include "support/HandMouse.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"
#include "support/TextFit.h"

#include "core/AppConfig.h"
#include "core/Config.h"
#include "support/PendingScreen.h"
#include "core/ScreenRoutes.h"
#include "core/ServerConfig.h"
#include "core/UserCenter.h"
#include "core/WebViewController.h"
#include "core/XTRefreshGifHeader.h"
#include "goods/ImageButton.h"
#include "member/MyTableViewCell.h"
#include "member/MyViewController.h"
#include "member/UserInfoView.h"
#include "platform/ui/ActionSheet.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

namespace {
using TestSupport::json;

// Default profile, written as single-quoted JSON for json(). The header tests expect its level
// name, nickname and head path, and its birthday value is the one the header shows as 未设置.
const char *const kProfile = "{'id':'8','level':'2','levelname':'金卡会员','usertel':{'tel':'13800000000'},"
                             "'userprofile':{'nickname':'小明','head':'upload/2015/a.jpg','babybirthday':'0000-00-00'}}";
} // namespace

// The member centre driven as a member would, against the fake shop.
class TestMyViewController : public QObject
{
    Q_OBJECT
private slots:
    // Starts the fake shop once for the whole class; every test then talks to the same m_server.
    void initTestCase() { QVERIFY(TestSupport::serveShop(m_server, true)); }
    void init()
    {
        // Clears what the server has recorded, so request counts and waitForAnswer only see this
        // test's traffic.
        QVERIFY(TestSupport::freshRecord(m_server));
        // Every test starts online; the offline tests switch this afterwards.
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        // A non-empty token is what makes the screen treat the member as signed in; the signed-out
        // tests clear it again after init.
        Config::currentConfig().setToken(QStringLiteral("T"));
        // This name is what the header falls back to when the nickname is empty (see
        // birthdayAndNicknameFallBack).
        Config::currentConfig().setUserName(QStringLiteral("138****0000"));
        // Empties UserCenter so that a profile loaded by an earlier test cannot show before this
        // test's request is answered.
        UserCenter::defaultCenter().clearUserInfo();
        m_server.setJson("/member/user", json(kProfile));
        // Default counts give unpaid as a number and paid as text, so both forms must end up as
        // badges: "5" and "120".
        m_server.setJson("/member/invoice/status", json("{'unpaid':5,'paid':'120'}"));
    }
    void cleanup()
    {
        // Any alert still shown, such as the one from the service-number test, is dismissed with
        // its first button so it cannot cover the next test's screen.
        for (AlertView *alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        // Lets queued events and deferred deletions run before the next init.
        TestSupport::settle();
    }

    void signedInHeaderAndBadges()
    {
        TestSupport::ScreenFixture fixture;
        auto *my = open(fixture);
        // Both answers are awaited first, but the labels may fill in a little later, which is why
        // the first check retries.
        QVERIFY(m_server.waitForAnswer("/member/user"));
        QVERIFY(m_server.waitForAnswer("/member/invoice/status"));
        UserInfoView *head = my->headView();
        ZOV_TRY_COMPARE(head->userLabel()->text(), QStringLiteral("小明"));
        QVERIFY(head->userLabel()->isVisible());
        QCOMPARE(head->gradeLabel()->text(), QStringLiteral("金卡会员"));
        QCOMPARE(head->ageLabel()->text(), QStringLiteral("未设置"));
        QVERIFY(head->loginButton()->isHidden());
        // A relative head path resolves against the fake server, because that server also plays
        // the image host.
        QCOMPARE(head->headPortrait()->imageURL(), m_server.url("/upload/2015/a.jpg"));
        // badges() reads shortcut 1 then shortcut 2, so this is unpaid 5 and paid "120" from
        // init's counts.
        ZOV_TRY_COMPARE(badges(my), (QStringList{"5", "120"}));
        QCOMPARE(my->title(), QStringLiteral("我的悦选坊"));
    }

    void signedOutHeaderAsksNothing()
    {
        Config::currentConfig().setToken(QString());
        TestSupport::ScreenFixture fixture;
        auto *my = open(fixture);
        // The round trip is awaited first, so any request sent on opening would already be
        // recorded before the count below is taken.
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/member/user") + m_server.requestCount("/member/invoice/status"), 0);
        UserInfoView *head = my->headView();
        QVERIFY(head->loginButton()->isVisible());
        QVERIFY(head->registerButtonView()->isVisible());
        QVERIFY(head->userLabel()->isHidden());
        QCOMPARE(badges(my), (QStringList{"", ""}));

        // Tapping the background does nothing; the buttons open sign-in and registration.
        head->userInfomation();
        QCOMPARE(fixture.nav()->topViewController(), my);
        head->loginButton()->click();
        // Sign-in and registration share the Login route and differ only in "type": 0 for sign-in,
        // 1 for registration.
        expectPending(fixture, ScreenRoutes::Login, {{"type", 0}});
        // Pops back to the member centre so the registration button is tapped from the same
        // screen.
        fixture.pop();
        head->registerButtonView()->click();
        expectPending(fixture, ScreenRoutes::Login, {{"type", 1}});
    }

    void portraitOffersANewPicture()
    {
        TestSupport::ScreenFixture fixture;
        auto *my = open(fixture);
        ZOV_TRY_COMPARE(my->headView()->userLabel()->text(), QStringLiteral("小明"));
        QVERIFY(my->headView()->headPortrait()->isUserInteractionEnabled());
        // The signal is emitted directly rather than clicked, which tests the portrait's own
        // handler and not where it sits in the header.
        emit my->headView()->headPortrait()->clicked();
        // The sheet appears asynchronously, so the check retries; its first button must be the
        // camera choice.
        ZOV_TRY_COMPARE(ActionSheet::visibleSheets().size(), 1);
        QCOMPARE(ActionSheet::visibleSheets().first()->buttonAtIndex(0)->text(), QStringLiteral("拍照"));
        ActionSheet::visibleSheets().first()->cancelButton()->click();
        ZOV_TRY_VERIFY(ActionSheet::visibleSheets().isEmpty());
    }

    // A badge shows the count's own text, however large, its font shrunk until it fits the circle;
    // a text too long for the smallest font ends in "…". Whatever reads as no count hides it.
    void badgeShowsTheCountsOwnText_data()
    {
        // Single-quoted JSON for the invoice counts; only unpaid is ever set, so the paid badge
        // must stay empty in every row.
        QTest::addColumn<QString>("counts");
        QTest::addColumn<QString>("unpaid"); // empty: no badge
        QTest::addColumn<bool>("whole");     // false: the start of it, ending in "…"
        QTest::newRow("one") << "{'unpaid':1}" << "1" << true;
        QTest::newRow("99") << "{'unpaid':99}" << "99" << true;
        QTest::newRow("120") << "{'unpaid':120}" << "120" << true;
        QTest::newRow("120 as text") << "{'unpaid':'120'}" << "120" << true;
        // Text is trimmed: ' 12 ' shows as "12", but '12abc' (a later row) shows nothing.
        QTest::newRow("text with blanks") << "{'unpaid':' 12 '}" << "12" << true;
        QTest::newRow("1000") << "{'unpaid':1000}" << "1000" << true;
        QTest::newRow("123456") << "{'unpaid':123456}" << "123456" << true;
        // A huge number prints in full, not as an exponent: 1e20 must read as 1 followed by twenty
        // zeros.
        QTest::newRow("1e20") << "{'unpaid':1e20}" << "100000000000000000000" << true;
        // Forty nines cannot fit even at the smallest font, so only their start is kept, ending in
        // "…".
        QTest::newRow("40 digits as text") << "{'unpaid':'" + QString(40, '9') + "'}" << QString(40, '9') << false;
        QTest::newRow("1e300") << "{'unpaid':1e300}" << "1" + QString(300, '0') << false;
        QTest::newRow("negative") << "{'unpaid':-3}" << "-3" << true;
        QTest::newRow("fraction") << "{'unpaid':2.5}" << "2.5" << true;
        // Like zero, 0.5 hides the badge, while 2.5 is shown as "2.5".
        QTest::newRow("below one") << "{'unpaid':0.5}" << "" << true;
        QTest::newRow("zero") << "{'unpaid':0}" << "" << true;
        QTest::newRow("zero as text") << "{'unpaid':'0'}" << "" << true;
        QTest::newRow("missing") << "{}" << "" << true;
        QTest::newRow("null") << "{'unpaid':null}" << "" << true;
        QTest::newRow("empty text") << "{'unpaid':''}" << "" << true;
        QTest::newRow("not a number") << "{'unpaid':'abc'}" << "" << true;
        QTest::newRow("number then text") << "{'unpaid':'12abc'}" << "" << true;
        QTest::newRow("true") << "{'unpaid':true}" << "" << true;
        QTest::newRow("object") << "{'unpaid':{'n':1}}" << "" << true;
        QTest::newRow("list") << "{'unpaid':[5]}" << "" << true;
    }
    void badgeShowsTheCountsOwnText()
    {
        QFETCH(QString, counts);
        QFETCH(QString, unpaid);
        QFETCH(bool, whole);
        m_server.setJson("/member/invoice/status", json(counts));
        TestSupport::ScreenFixture fixture;
        auto *my = open(fixture);
        QVERIFY(m_server.waitForAnswer("/member/invoice/status"));
        // The controller keeps the counts exactly as parsed; deciding what each value shows
        // happens only when the badge is drawn.
        ZOV_TRY_COMPARE(my->orderNumDic(), json(counts).toObject());
        const QString shown = badges(my).first();
        QCOMPARE(badges(my).last(), QString());
        if (whole) {
            QCOMPARE(shown, unpaid);
        } else {
            // An elided count ends in U+2026 (…) and keeps at least one character of the real
            // count before it.
            QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
            // What comes before the ellipsis must be a prefix of the full count, e.g. "999…" for
            // forty nines.
            QVERIFY2(shown.size() > 1 && unpaid.startsWith(shown.chopped(1)), qPrintable(shown));
        }
        if (shown.isEmpty())
            return;
        const QLabel *badge = badgeLabel(my, 1);
        // textCut reports any text the label cannot draw inside its bounds; it must be empty for
        // every shown count.
        QVERIFY2(TestSupport::textCut(badge).isEmpty(), qPrintable(TestSupport::textCut(badge)));
        // The badge stays a 14 by 14 circle whatever the count's length; only the font shrinks.
        QCOMPARE(badge->size(), QSize(14, 14));
        // A short count keeps the badge's own font.
        if (unpaid.size() <= 2)
            QCOMPARE(badge->font().pixelSize(), 9);
    }

    // Badges that cannot be brought up to date keep their last state, and nothing is said: the
    // counts are a hint beside the profile, whose own load speaks for the screen.
    void refusedOrFailedCountsKeepTheBadges_data()
    {
        // The rows cover refusals with a text, null or number msg; accepted answers whose msg is
        // not an object; a numeric status; a non-JSON body; and a dropped connection. Each must
        // leave the badges as they were.
        QTest::addColumn<FakeReply>("reply");
        QTest::newRow("refused") << FakeReply::envelope(QStringLiteral("no"), "error");
        QTest::newRow("refused, null msg") << FakeReply::envelope(QJsonValue(), "error");
        QTest::newRow("refused, a number") << FakeReply::envelope(500, "error");
        QTest::newRow("not an object") << FakeReply::envelope(json("[1,2]"));
        QTest::newRow("a text") << FakeReply::envelope(QStringLiteral("5"));
        QTest::newRow("null msg") << FakeReply::envelope(QJsonValue());
        QTest::newRow("status a number") << FakeReply::json(json("{'status':1,'msg':{'unpaid':9}}"));
        QTest::newRow("not JSON") << FakeReply::text("<html>", "text/html");
        QTest::newRow("dropped") << FakeReply::dropped();
    }
    void refusedOrFailedCountsKeepTheBadges()
    {
        QFETCH(FakeReply, reply);
        TestSupport::ScreenFixture fixture;
        auto *my = open(fixture);
        // The default badges must show before the failing reply is installed, so there is a state
        // to keep.
        ZOV_TRY_COMPARE(badges(my), (QStringList{"5", "120"}));
        m_server.setReply("/member/invoice/status", reply);
        // Pull-to-refresh reloads both the profile and the counts; the 2 in the waits below means
        // the second answer, after the one given on opening.
        my->refreshHeader()->beginRefreshing();
        QVERIFY(m_server.waitForAnswer("/member/invoice/status", 2));
        QVERIFY(m_server.waitForAnswer("/member/user", 2));
        // Refreshing has to end even when the counts fail; otherwise the header would keep
        // spinning.
        ZOV_TRY_VERIFY(!my->refreshHeader()->isRefreshing());
        // The round trip gives any late badge update time to land before the badges are compared.
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(badges(my), (QStringList{"5", "120"}));
        // A count the member did not ask for fails untold.
        QVERIFY(TestSupport::toastText(my).isEmpty());
    }

    void refusedProfileSignsOut_data()
    {
        QTest::addColumn<QJsonValue>("msg");
        QTest::addColumn<QString>("toast");
        // A text msg becomes the toast; an empty or null msg falls back to the generic
        // load-failure text.
        QTest::newRow("with words") << QJsonValue("登录已失效") << "登录已失效";
        QTest::newRow("without") << QJsonValue("") << "数据加载失败";
        QTest::newRow("null") << QJsonValue() << "数据加载失败";
    }
    void refusedProfileSignsOut()
    {
        QFETCH(QJsonValue, msg);
        QFETCH(QString, toast);
        m_server.setReply("/member/user", FakeReply::envelope(msg, "error"));
        TestSupport::ScreenFixture fixture;
        auto *my = open(fixture);
        ZOV_TRY_COMPARE(TestSupport::toastText(my), toast);
        // A refused profile signs the member out of AppConfig itself, not just out of this screen.
        QVERIFY(!AppConfig::isLogin());
        ZOV_TRY_VERIFY(my->headView()->loginButton()->isVisible());
        // The counts request is still answered, but once signed out the badges must stay empty
        // whatever it says.
        QVERIFY(m_server.waitForAnswer("/member/invoice/status"));
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(badges(my), (QStringList{"", ""}));
    }

    // Only the server's refusal ends the session: a lost or garbled answer says so, and the
    // header keeps the profile it shows.
    void failedProfileKeepsTheSession_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("toast");
        // Every failed reply online gives this one toast, and a refusal is the only thing that
        // signs the member out.
        const QString failure = QStringLiteral("网络或数据错误！");
        QTest::newRow("dropped") << FakeReply::dropped() << true << failure;
        QTest::newRow("server error") << FakeReply::text("busy", "text/html", 503) << true << failure;
        QTest::newRow("not JSON") << FakeReply::text("<html>", "text/html") << true << failure;
        // Truncated JSON: the body stops in the middle of the msg object.
        QTest::newRow("cut") << FakeReply::text("{\"status\":\"ok\",\"msg\":{\"id\":", "application/json") << true
                             << failure;
        QTest::newRow("no envelope") << FakeReply::json(json("{'msg':'x'}")) << true << failure;
        QTest::newRow("msg null") << FakeReply::envelope(QJsonValue()) << true << failure;
        QTest::newRow("msg a text") << FakeReply::envelope(QStringLiteral("x")) << true << failure;
        QTest::newRow("msg a list") << FakeReply::envelope(json("[1]")) << true << failure;
        // With the network down, the dropped reply gives the offline message instead of the
        // generic failure.
        QTest::newRow("dropped, network down") << FakeReply::dropped() << false << "当前网络不可用，请检测网络设置";
    }
    void failedProfileKeepsTheSession()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, online);
        QFETCH(QString, toast);
        TestSupport::ScreenFixture fixture;
        auto *my = open(fixture);
        // The profile from init must have loaded, so there is something for the failure to keep.
        ZOV_TRY_COMPARE(my->headView()->userLabel()->text(), QStringLiteral("小明"));
        QVERIFY(m_server.waitForAnswer("/member/invoice/status"));
        m_server.setReply("/member/user", reply);
        my->refreshHeader()->beginRefreshing();
        if (!online)
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        QVERIFY(m_server.waitForAnswer("/member/user", 2));
        ZOV_TRY_VERIFY(!my->refreshHeader()->isRefreshing());
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(TestSupport::toastText(my), toast);
        QVERIFY(AppConfig::isLogin());
        QVERIFY(my->headView()->loginButton()->isHidden());
        // UserCenter still holds the earlier profile, and redrawing from it shows the same name
        // and level.
        QVERIFY(UserCenter::defaultCenter().userInfoDTO());
        my->headView()->refreshUI();
        QCoreApplication::processEvents();
        QCOMPARE(my->headView()->userLabel()->text(), QStringLiteral("小明"));
        QCOMPARE(my->headView()->gradeLabel()->text(), QStringLiteral("金卡会员"));
    }

    void offlineSaysSoAndAsksNothing()
    {
        Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        TestSupport::ScreenFixture fixture;
        auto *my = open(fixture);
        // Checked without retrying, so the offline toast must already be shown as soon as the
        // screen opens.
        QCOMPARE(TestSupport::toastText(my), QStringLiteral("当前网络不可用，请检测网络设置"));
        QVERIFY(TestSupport::roundTrip(m_server));
        // Nothing is asked of the shop's API (the stored head picture may still come from the
        // image host, which this server also plays).
        int asked = 0;
        // The round-trip marker and head-picture requests under /upload/ are left out; any other
        // request counts as asking the API.
        for (const RecordedRequest &request : m_server.requests())
            if (request.path != TestSupport::markerPath && !request.path.startsWith(QLatin1String("/upload/")))
                ++asked;
        QCOMPARE(asked, 0);
    }

    void signingOutElsewhereShowsTheSignedOutForm()
    {
        TestSupport::ScreenFixture fixture;
        auto *my = open(fixture);
        ZOV_TRY_COMPARE(badges(my), (QStringList{"5", "120"}));
        // Covering the member centre with another screen means the sign-out happens while it is
        // hidden.
        fixture.push(new BaseViewController);
        AppConfig::logout();
        // On reappearing, the header must switch to the signed-out form and clear the badges,
        // checked straight after the pop without retrying.
        fixture.pop();
        QVERIFY(my->headView()->loginButton()->isVisible());
        QCOMPARE(badges(my), (QStringList{"", ""}));
    }

    void rowsLeadWhereTheyShould_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QVariantMap>("inputs");
        const QVariantMap signIn{{"type", 0}};
        // Section 1, rows 0 to 3. History and favourites share the MyCollect route, with type 1
        // and 0.
        QTest::newRow("red packets") << true << 1 << 0 << ScreenRoutes::RedPacket << QVariantMap{};
        QTest::newRow("history") << true << 1 << 1 << ScreenRoutes::MyCollect << QVariantMap{{"type", 1}};
        QTest::newRow("favourites") << true << 1 << 2 << ScreenRoutes::MyCollect << QVariantMap{{"type", 0}};
        QTest::newRow("addresses") << true << 1 << 3 << ScreenRoutes::Address << QVariantMap{{"pushType", 1}};
        // Signed out, every row in the section leads to sign-in (type 0) instead of its own
        // screen.
        for (int row = 0; row < 4; ++row)
            QTest::addRow("signed out, row %d", row) << false << 1 << row << ScreenRoutes::Login << signIn;
    }
    void rowsLeadWhereTheyShould()
    {
        QFETCH(bool, signedIn);
        QFETCH(int, section);
        QFETCH(int, row);
        QFETCH(QString, screen);
        QFETCH(QVariantMap, inputs);
        if (!signedIn)
            Config::currentConfig().setToken(QString());
        TestSupport::ScreenFixture fixture;
        auto *my = open(fixture);
        // Calls the table's selection handler directly, as a tap on that row would.
        my->didSelectRowAtIndexPath(my->tableView(), {section, row});
        expectPending(fixture, screen, inputs);
    }

    void ordersOpenTheirTab_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QVariantMap>("inputs");
        // The shortcuts in cell (0,0) are found by object name; selectIndex 1 is all orders, and
        // shortcuts 1 to 3 map to 2 to 4.
        QTest::newRow("all") << true << "allOrdersButton" << ScreenRoutes::Order << QVariantMap{{"selectIndex", 1}};
        QTest::newRow("unpaid") << true << "orderShortcut1" << ScreenRoutes::Order << QVariantMap{{"selectIndex", 2}};
        QTest::newRow("awaiting") << true << "orderShortcut2" << ScreenRoutes::Order << QVariantMap{{"selectIndex", 3}};
        QTest::newRow("completed") << true << "orderShortcut3" << ScreenRoutes::Order << QVariantMap{{"selectIndex", 4}};
        // Signed out, a shortcut leads to sign-in instead of the order list.
        QTest::newRow("signed out") << false << "orderShortcut3" << ScreenRoutes::Login << QVariantMap{{"type", 0}};
    }
    void ordersOpenTheirTab()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, button);
        QFETCH(QString, screen);
        QFETCH(QVariantMap, inputs);
        if (!signedIn)
            Config::currentConfig().setToken(QString());
        TestSupport::ScreenFixture fixture;
        auto *my = open(fixture);
        auto *control = my->tableView()->cellForRowAtIndexPath({0, 0})->findChild<QAbstractButton *>(button);
        QVERIFY(control);
        control->click();
        expectPending(fixture, screen, inputs);
    }

    // Help, guarantee and franchise are plain pages; they and the settings work signed out too.
    void pagesOpenSignedInOrOut_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("signed in") << true;
        QTest::newRow("signed out") << false;
    }
    void pagesOpenSignedInOrOut()
    {
        QFETCH(bool, signedIn);
        if (!signedIn)
            Config::currentConfig().setToken(QString());
        TestSupport::ScreenFixture fixture;
        auto *my = open(fixture);
        // Each page address is the mobile web base plus a path with the APP=1 query.
        const QString site = ServerConfig::mobileWebBaseUrl().toString();

        // Section 2, row 1 is the help page; the bottom buttons with tags 100 and 101 open the two
        // other pages.
        my->didSelectRowAtIndexPath(my->tableView(), {2, 1});
        expectPage(fixture, site + "/hlep?APP=1", QStringLiteral("帮助中心"));
        const QList<std::pair<QString, QString>> pages{{"/quality?APP=1", "正品保证"}, {"/joinus?APP=1", "加盟悦选坊"}};
        for (int i = 0; i < 2; ++i) {
            bottomButton(my, 100 + i)->click();
            expectPage(fixture, site + pages.at(i).first, pages.at(i).second);
        }
        // Tag 102 pushes the settings route with no inputs.
        bottomButton(my, 102)->click();
        expectPending(fixture, ScreenRoutes::Setting, {});
    }

    void serviceNumberIsShownAndOfferedForCopying()
    {
        Config::currentConfig().setToken(QString());
        TestSupport::ScreenFixture fixture;
        auto *my = open(fixture);
        // Section 2, row 0 holds the service number; it is read signed out, since that row does
        // not depend on the session.
        auto *row = qobject_cast<MyTableViewCell *>(my->tableView()->cellForRowAtIndexPath({2, 0}));
        QVERIFY(row);
        QCOMPARE(row->messageLabel()->text(), MyViewController::serviceNumberText());
        // Its last digit once fell past the row's edge, left of the arrow.
        const QString cut = TestSupport::textCut(row->messageLabel());
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
        auto *other = qobject_cast<MyTableViewCell *>(my->tableView()->cellForRowAtIndexPath({1, 0}));
        // Other rows leave the message label empty.
        QCOMPARE(other->messageLabel()->text(), QString());

        QApplication::clipboard()->clear();
        my->didSelectRowAtIndexPath(my->tableView(), {2, 0});
        // Selecting the row shows one alert with the number as its message, rather than pushing a
        // screen.
        QCOMPARE(AlertView::visibleAlerts().size(), 1);
        AlertView *alert = AlertView::visibleAlerts().first();
        QCOMPARE(alert->message(), MyViewController::serviceNumberText());
        // The button at index 1 copies the dialling form of the number, which has 10 characters
        // and differs from the displayed text.
        alert->buttonAtIndex(1)->click();
        QCOMPARE(QApplication::clipboard()->text(), MyViewController::serviceNumberDial());
        QCOMPARE(MyViewController::serviceNumberDial().size(), 10);
        // Copying leaves the member on the same screen.
        QCOMPARE(fixture.nav()->topViewController(), my);
    }

    void headAddressFollowsOneRule_data()
    {
        QTest::addColumn<QString>("head");
        // A relative path, with or without a leading slash, is joined to the image host; http and
        // https addresses are kept unchanged.
        QTest::addColumn<QString>("address"); // "@" stands for the image host
        QTest::newRow("relative") << "upload/2015/a.jpg" << "@/upload/2015/a.jpg";
        QTest::newRow("leading slash") << "/upload/a.jpg" << "@/upload/a.jpg";
        QTest::newRow("http") << "http://cdn.example/h/a.jpg" << "http://cdn.example/h/a.jpg";
        QTest::newRow("https") << "https://cdn.example/a.jpg?x=1" << "https://cdn.example/a.jpg?x=1";
        QTest::newRow("http inside a path") << "upload/http/a.jpg" << "@/upload/http/a.jpg";
        // Refused inputs: a query on a relative path, an empty path, a climb out of the folder,
        // other schemes and backslashes.
        QTest::newRow("a query on a path is refused") << "a.jpg?b=1" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("out of the folder") << "../secret/a.jpg" << "";
        QTest::newRow("other scheme") << "ftp://host/a.jpg" << "";
        QTest::newRow("file") << "file:///etc/passwd" << "";
        QTest::newRow("backslash") << "a\\..\\b.jpg" << "";
    }
    void headAddressFollowsOneRule()
    {
        QFETCH(QString, head);
        QFETCH(QString, address);
        const QUrl url = UserInfoView::headAddress(head);
        if (address.isEmpty()) {
            // A refused head gives an invalid or empty URL, never a partial address.
            QVERIFY2(!url.isValid() || url.isEmpty(), qPrintable(url.toString()));
            return;
        }
        address.replace(QStringLiteral("@"), ServerConfig::imageBaseUrl().toString());
        // Both sides are compared fully encoded, so escaping differences between the two QUrls do
        // not matter.
        QCOMPARE(url.toString(QUrl::FullyEncoded), QUrl(address).toString(QUrl::FullyEncoded));
    }

    // Signed in, the whole header opens the profile editor: its name, its captions and values,
    // its blank background and its arrow, on a large and a small phone; the portrait alone has a
    // tap of its own (a new picture). A label over the background never takes the tap.
    void theWholeHeaderOpensTheProfile_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("spot");
        // Nine spots on each of two phone sizes make 18 rows.
        for (const QSize size : {QSize(375, 667), QSize(320, 480)})
            for (const char *spot : {"name", "name caption", "level", "birthday", "blank top", "blank bottom right",
                                     "under the portrait", "arrow", "portrait"})
                QTest::addRow("%dx%d, %s", size.width(), size.height(), spot) << size << QString(spot);
    }
    void theWholeHeaderOpensTheProfile()
    {
        QFETCH(QSize, screen);
        QFETCH(QString, spot);
        // PhoneScreen sets the screen size for as long as this test runs; the header must span its
        // full width.
        const TestSupport::PhoneScreen phone(screen);
        TestSupport::ScreenFixture fixture;
        auto *my = open(fixture);
        UserInfoView *head = my->headView();
        ZOV_TRY_COMPARE(head->userLabel()->text(), QStringLiteral("小明"));
        QCOMPARE(head->width(), screen.width());
        // Targets a point 6 px inside a label's left edge, at half its height.
        const auto leftOf = [](const QLabel *label) { return label->geometry().topLeft() + QPoint(6, label->height() / 2); };
        // The caption spot lies 60 px left of the name value; the blank and arrow spots are placed
        // from the screen width and UserInfoView::height.
        const QMap<QString, QPoint> spots{
            {"name", leftOf(head->userLabel())},
            {"name caption", leftOf(head->userLabel()) - QPoint(60, 0)},
            {"level", leftOf(head->gradeLabel())},
            {"birthday", leftOf(head->ageLabel())},
            {"blank top", QPoint(screen.width() / 2, 15)},
            {"blank bottom right", QPoint(screen.width() - 60, UserInfoView::height - 12)},
            {"under the portrait", QPoint(52, UserInfoView::height - 20)},
            {"arrow", QPoint(screen.width() - 22, UserInfoView::height / 2)},
            {"portrait", head->headPortrait()->geometry().center()},
        };
        const QPoint at = head->mapTo(head->window(), spots.value(spot));
        // A spot outside the window would never be hit, so this makes sure the chosen geometry
        // still lies on screen.
        QVERIFY2(head->window()->rect().contains(at), qPrintable(spot));
        // HandMouse clicks at window coordinates, so the tap goes to whatever widget lies under
        // that point, as a real tap would.
        TestSupport::HandMouse().click(head, at, 0);
        QCoreApplication::processEvents();
        if (spot == "portrait") {
            ZOV_TRY_COMPARE(ActionSheet::visibleSheets().size(), 1);
            // The portrait opens its sheet and pushes nothing.
            QCOMPARE(fixture.nav()->topViewController(), my);
            ActionSheet::visibleSheets().first()->cancelButton()->click();
            ZOV_TRY_VERIFY(ActionSheet::visibleSheets().isEmpty());
            return;
        }
        QVERIFY(ActionSheet::visibleSheets().isEmpty());
        expectPending(fixture, ScreenRoutes::UserInfo, {});
        // The values end before the arrow, inside the header.
        for (const QLabel *value : {head->userLabel(), head->gradeLabel(), head->ageLabel()})
            QVERIFY(value->geometry().right() < screen.width() - 29);
    }

    // A nickname or a level longer than its place ends in "…" before the arrow, on a large and a
    // small phone; a value that fits shows whole.
    void longHeaderValuesEndBeforeTheArrow_data()
    {
        // Adds a "screen" column with a row for each phone size.
        TestSupport::addPhoneRows("screen");
    }
    void longHeaderValuesEndBeforeTheArrow()
    {
        QFETCH(QSize, screen);
        const TestSupport::PhoneScreen phone(screen);
        // The nickname and level are far too long for either phone, while the birthday fits as it
        // is.
        const QString nickname = QStringLiteral("小明Ming的妈妈和爸爸都很喜欢悦选坊的进口奶粉");
        const QString level = QStringLiteral("钻石VIP会员（终身）Diamond Member");
        // Builds on kProfile, changing only the level, the nickname and the birthday.
        QJsonObject profile = json(kProfile).toObject();
        profile.insert("levelname", level);
        QJsonObject userprofile = profile.value("userprofile").toObject();
        userprofile.insert("nickname", nickname);
        userprofile.insert("babybirthday", "2015-06-01");
        profile.insert("userprofile", userprofile);
        m_server.setJson("/member/user", profile);
        TestSupport::ScreenFixture fixture;
        auto *my = open(fixture);
        UserInfoView *head = my->headView();
        // Waiting for the level text is how the test knows the profile has been applied.
        ZOV_TRY_VERIFY(!head->gradeLabel()->text().isEmpty());
        const int arrowLeft = head->arrows()->geometry().left();
        QVERIFY(head->arrows()->isVisible());
        const QList<QPair<QLabel *, QString>> values{
            {head->userLabel(), nickname}, {head->gradeLabel(), level}, {head->ageLabel(), "2015-06-01"}};
        for (const auto &[label, full] : values) {
            const QString text = label->text();
            // The birthday must show whole; the two long values must be elided.
            if (full == QLatin1String("2015-06-01")) {
                QCOMPARE(text, full);
            } else {
                QVERIFY2(text.endsWith(QChar(0x2026)), qPrintable(text));
                QVERIFY2(text.size() > 1 && full.startsWith(text.chopped(1)), qPrintable(text));
            }
            QVERIFY2(TestSupport::textCut(label).isEmpty(), qPrintable(text + ": " + TestSupport::textCut(label)));
            // Each value must end before the arrow's left edge, not just inside the header.
            QVERIFY2(label->geometry().right() < arrowLeft, qPrintable(text));
        }
    }

    void birthdayAndNicknameFallBack()
    {
        // A profile with an empty nickname and head but a real birthday.
        m_server.setJson("/member/user", json("{'userprofile':{'nickname':'','head':'','babybirthday':'2015-06-01'}}"));
        TestSupport::ScreenFixture fixture;
        auto *my = open(fixture);
        ZOV_TRY_COMPARE(my->headView()->ageLabel()->text(), QStringLiteral("2015-06-01"));
        // An empty nickname falls back to the user name that init stored in Config.
        QCOMPARE(my->headView()->userLabel()->text(), QStringLiteral("138****0000"));
        // An empty head gives no portrait address at all.
        QVERIFY(!my->headView()->headPortrait()->imageURL().isValid());
        // A null birthday reads as 未设置, the same text the default profile's birthday gets.
        QCOMPARE(UserInfoView::birthdayText(QString()), QStringLiteral("未设置"));
    }

private:
    MyViewController *open(TestSupport::ScreenFixture &fixture)
    {
        // A new controller per test; the fixture shows it as the first screen of its navigation
        // stack.
        auto *my = new MyViewController;
        fixture.open(my);
        return my;
    }
    static QLabel *badgeLabel(MyViewController *my, int tag)
    {
        // Returns null if the cell, the shortcut or the badge is missing, so callers can treat "no
        // badge" as empty.
        TableViewCell *cell = my->tableView()->cellForRowAtIndexPath({0, 0});
        // The shortcut tags 1 and 2 are the unpaid and paid buttons, matched by object name.
        auto *shortcut = cell ? cell->findChild<QAbstractButton *>(QStringLiteral("orderShortcut%1").arg(tag)) : nullptr;
        return shortcut ? shortcut->findChild<QLabel *>(QStringLiteral("badge")) : nullptr;
    }
    static QStringList badges(MyViewController *my)
    {
        QStringList texts;
        for (int tag : {1, 2}) {
            const QLabel *badge = badgeLabel(my, tag);
            // A hidden badge reads as an empty string, just like a missing one, so "no badge"
            // compares equal to "".
            texts << (badge && badge->isVisible() ? badge->text() : QString());
        }
        return texts;
    }
    static QPushButton *bottomButton(MyViewController *my, int tag)
    {
        // The last row lies below the tab bar until the member scrolls to it.
        my->tableView()->scrollToRowAtIndexPath({3, 0}, TableView::ScrollPosition::Bottom, false);
        TableViewCell *cell = my->tableView()->cellForRowAtIndexPath({3, 0});
        return cell ? cell->findChild<QPushButton *>(QStringLiteral("button%1").arg(tag)) : nullptr;
    }
    static void expectPending(TestSupport::ScreenFixture &fixture, const QString &name, const QVariantMap &inputs)
    {
        // Fails if the top screen is not a PendingScreen, e.g. when nothing was pushed.
        auto *top = qobject_cast<PendingScreen *>(fixture.nav()->topViewController());
        QVERIFY(top);
        QCOMPARE(top->screenName(), name);
        QCOMPARE(top->inputs(), inputs);
    }
    static void expectPage(TestSupport::ScreenFixture &fixture, const QString &address, const QString &title)
    {
        auto *page = qobject_cast<WebViewController *>(fixture.nav()->topViewController());
        QVERIFY(page);
        QCOMPARE(page->urlstring(), address);
        QCOMPARE(page->title(), title);
        // Pops the page, so the next tap starts from the member centre again.
        fixture.pop();
    }

    // One server for the whole class: init replaces its replies and freshRecord clears its record
    // before every test.
    FakeShopServer m_server;
};

ZOV_TEST_MAIN(TestMyViewController)
#include "tst_MyViewController.moc"
