/*
 * Tests the first-launch screen, which is either a four-picture guide or a one-picture start
 * screen. The tests check which pictures and buttons it shows for each mix of sign-in state,
 * stored version and screen size. They also check how its page dots follow the pager, and when it
 * posts StarAPPToLogin, the notification that ends it. Its sign-in buttons are tested offline and
 * with or without WeChat, and the WeChat sign-in is followed against a fake shop server. init
 * resets the app to signed out, same version, WeChat installed and Wi-Fi, with canned replies for
 * the three server paths. cleanup closes the screens before dropping the fakes.
 */
#include "support/TestMain.h"

#include "support/BadShapes.h"
#include "support/FakeShopServer.h"
#include "support/ScreenFixture.h"

#include "BuildConfig.h"
#include "account/FirstComeAPPViewController.h"
#include "app/AppDelegate.h"
#include "app/HandBackSource.h"
#include "app/MainViewController.h"
#include "core/AppConfig.h"
#include "core/Config.h"
#include "core/NotificationNames.h"
#include "support/PendingScreen.h"
#include "core/ScreenRoutes.h"
#include "core/UserCenter.h"
#include "core/UserInfoDTO.h"
#include "platform/network/CookieStore.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Reachability.h"
#include "platform/services/DesktopWeChatClient.h"
#include "platform/services/FakeServices.h"
#include "platform/services/FakeWeChatClient.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <QNetworkCookie>
#include <QPushButton>

#include <memory>

using namespace TestSupport;

namespace {
// Stores a fixed token when signedIn and an empty one otherwise; the forms rows expect the sign-in
// buttons only when it is empty.
void signIn(bool signedIn)
{
    Config::currentConfig().setToken(signedIn ? QStringLiteral("token-0") : QString());
}
// A version other than the build's makes isFirst() true and the guide appear; the build's own
// version gives the start screen.
void newVersion(bool isNew)
{
    Config::currentConfig().setAppVersion(isNew ? QStringLiteral("0.0.1") : QString::fromLatin1(BuildConfig::appVersion));
}

// Counts the posts of "StarAPP_To_Login" while it lives.
struct EndCounter {
    // The notification registration is tied to this object, so counting lasts as long as the
    // counter.
    QObject owner;
    int count = 0;
    EndCounter()
    {
        // Each test builds the counter before open(), so a post made while the screen is being
        // built is counted too.
        NotificationCenter::defaultCenter().addObserver(&owner, NotificationName::StarAPPToLogin,
                                                        [this](const Notification &) { ++count; });
    }
};

// A swipe across the middle of the pager, as a finger would, from one x to another.
void swipe(ScrollView *pager, int fromX, int toX)
{
    const int y = pager->height() / 2;
    QTest::mousePress(pager, Qt::LeftButton, {}, {fromX, y});
    // Two timed moves and a late release give the drag intermediate points and a duration rather
    // than a jump.
    QTest::mouseMove(pager, {(fromX + toX) / 2, y}, 200);
    QTest::mouseMove(pager, {toX, y}, 200);
    QTest::mouseRelease(pager, Qt::LeftButton, {}, {toX, y}, 300);
}

// Posts WeChatLogin directly, with the code and state as user info, skipping the URL route that
// weChatSignInThroughTheHandBack drives.
void answerWeChat(const QString &code, const QString &state)
{
    NotificationCenter::defaultCenter().postNotificationName(NotificationName::WeChatLogin, nullptr,
                                                             {{"code", code}, {"state", state}});
}

// Canned sign-in answer; its token "wx-token" is what the profile and device-token requests must
// carry afterwards.
const QJsonObject kSignIn{{"token", "wx-token"}, {"expire", 7200}, {"nickname", "小王"}};
// Canned profile answer; its nickname is checked later in both the config and the user info.
const QJsonObject kProfile{{"id", "501"}, {"userprofile", QJsonObject{{"nickname", "小王"}}}};
} // namespace

class TestFirstComeAPPViewController : public QObject
{
    Q_OBJECT

    FakeShopServer server;
    ScreenFixture screens;
    // Rebuilt in each init, so the call counts and the last auth request always belong to the
    // current test.
    std::unique_ptr<FakeServices> fakes;

    // The fixture keeps the screen; the returned pointer is only for checks and stays valid until
    // cleanup closes the screens.
    FirstComeAPPViewController *open()
    {
        auto *guide = new FirstComeAPPViewController;
        screens.open(guide);
        return guide;
    }

    // loginType -1 is the value init stores, so any sign-in that got as far as recording its type
    // would fail this check.
    static void expectSignedOut()
    {
        QVERIFY(!AppConfig::isLogin());
        QCOMPARE(Config::currentConfig().loginType(), -1);
        QVERIFY(!UserCenter::defaultCenter().userInfoDTO());
    }

private slots:
    void initTestCase() { QVERIFY(serveShop(server)); }

    void init()
    {
        // Every row of forms assumes the 375 by 667 size unless it sets its own.
        Screen::setMainSize(QSize(375, 667));
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        fakes = std::make_unique<FakeServices>();
        fakes->weChat().setInstalled(true);
        Config &config = Config::currentConfig();
        config.setLoginType(-1);
        config.setDeviceToken(QString());
        UserCenter::defaultCenter().clearUserInfo();
        signIn(false);
        newVersion(false);
        // Clears the server's record, so request counts start at zero for each test.
        QVERIFY(freshRecord(server));
        server.setJson("/third/weixin/callback", kSignIn);
        server.setJson("/member/user", kProfile);
        server.setJson("/devicetoken/add", "ok");
    }

    void cleanup()
    {
        screens.close();
        fakes.reset();
        // Undoes the size a forms row may have set.
        Screen::setMainSize(QSize(375, 667));
    }

    void forms_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QStringList>("pictures");
        QTest::addColumn<bool>("buttons");
        // A 667-high screen uses the 568 pictures and a 480-high one uses the 480 pictures.
        const QStringList guide568{"launch568_01", "launch568_02", "launch568_03", "launch568_04"};
        QTest::newRow("new version, signed out") << false << true << QSize(375, 667) << guide568 << true;
        // A signed-in member on a new version gets the guide with no buttons, since there is
        // nothing to sign in to.
        QTest::newRow("new version, signed in") << true << true << QSize(375, 667) << guide568 << false;
        // On the same version only the last picture is shown, as a start screen that still carries
        // the buttons.
        QTest::newRow("same version, signed out") << false << false << QSize(375, 667) << QStringList{"launch568_04"}
                                                  << true;
        QTest::newRow("short screen") << false << true << QSize(320, 480)
                                      << QStringList{"launch480_01", "launch480_02", "launch480_03", "launch480_04"}
                                      << true;
        QTest::newRow("short screen, start") << false << false << QSize(320, 480) << QStringList{"launch480_04"} << true;
    }
    void forms()
    {
        QFETCH(bool, signedIn);
        QFETCH(bool, isNew);
        QFETCH(QSize, size);
        QFETCH(QStringList, pictures);
        QFETCH(bool, buttons);
        Screen::setMainSize(size);
        signIn(signedIn);
        newVersion(isNew);
        FirstComeAPPViewController *guide = open();
        QCOMPARE(guide->isFirst(), isNew);
        // The pager and the dots exist only for the guide; on the start screen both are null.
        QCOMPARE(guide->scrollView() != nullptr, isNew);
        QCOMPARE(guide->pageCtrl() != nullptr, isNew);
        const QList<ImageView *> shown = guide->pictures();
        QCOMPARE(shown.size(), pictures.size());
        for (int i = 0; i < shown.size(); ++i) {
            QVERIFY2(!shown[i]->image().isNull(), qPrintable(pictures[i]));
            // Compares against the named image at the widget's own pixel ratio, so the check holds
            // on any display density.
            QVERIFY(shown[i]->image() == ImageView::imageNamed(pictures[i], shown[i]->devicePixelRatioF()));
        }
        QCOMPARE(guide->strollButton() != nullptr, buttons);
        QCOMPARE(guide->mainButton() != nullptr, buttons);
        // The guide stores its version at once; the start screen stores nothing.
        QCOMPARE(AppConfig::isFirstComeIn(), false);
        if (isNew) {
            QCOMPARE(guide->pageCtrl()->numberOfPages(), 4);
            QCOMPARE(guide->pageCtrl()->currentPage(), 0);
            QVERIFY(guide->pageCtrl()->isVisible());
            // Dots 20 high, placed 62 above the bottom: at 375 by 667 that is QRect(0, 605, 375,
            // 20).
            QCOMPARE(guide->pageCtrl()->geometry(), QRect(0, size.height() - 62, size.width(), 20));
            // Pictures sit one screen width apart and 20 above the top: at 320 by 480 the second
            // is QRect(320, -20, 320, 480).
            QCOMPARE(guide->pictures().at(1)->geometry(), QRect(size.width(), -20, size.width(), size.height()));
        }
        if (buttons) // the buttons sit on the last picture, wherever it is
            QCOMPARE(guide->mainButton()->parentWidget(), guide->pictures().last());
    }

    // The dots follow the page and go while the last page slides in: they would cover its buttons.
    void pageControlFollowsThePages()
    {
        newVersion(true);
        FirstComeAPPViewController *guide = open();
        ScrollView *pager = guide->scrollView();
        PageControl *dots = guide->pageCtrl();
        const int w = Screen::width();
        const struct {
            qreal x;
            int page;
            bool shown;
        } steps[] = {{0, 0, true}, {w * 1.0, 1, true}, {w * 1.6, 1, true}, {w * 2.0, 2, true},
                     {w * 2.01, 2, false}, {w * 3.0, 3, false}, {w * 2.5, 2, false}, {w * 2.0, 2, true}};
        for (const auto &step : steps) {
            pager->setContentOffset({step.x, 0});
            QCOMPARE(dots->currentPage(), step.page);
            QCOMPARE(dots->isVisible(), step.shown);
        }
    }

    // A signed-in member meeting a new version leaves the guide once it rests on the last page;
    // passing over it without resting does not end it, nor does the last page for a member
    // signed out (it holds the ways in).
    void guideEndsAtRestOnTheLastPage_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("signed in") << true;
        QTest::newRow("signed out") << false;
    }
    void guideEndsAtRestOnTheLastPage()
    {
        QFETCH(bool, signedIn);
        signIn(signedIn);
        newVersion(true);
        EndCounter ends;
        FirstComeAPPViewController *guide = open();
        ScrollView *pager = guide->scrollView();
        const int w = Screen::width();
        // Setting the offset is not a rest, so even reaching 3w here must not end the guide.
        pager->setContentOffset({w * 3.0, 0}); // dragged through, not at rest
        pager->setContentOffset({w * 2.0, 0});
        QCOMPARE(ends.count, 0);
        // From rest at 2w, a drag of nearly one width leftwards should settle on the fourth page,
        // at 3w.
        swipe(pager, w - 20, 20); // rests on page 4
        QCOMPARE(pager->contentOffset().x(), w * 3.0);
        QCOMPARE(guide->pageCtrl()->currentPage(), 3);
        QCOMPARE(ends.count, signedIn ? 1 : 0);
    }

    void buttons_data()
    {
        QTest::addColumn<bool>("weChat");
        QTest::addColumn<QString>("mainTitle");
        // The main button's title follows whether WeChat is installed.
        QTest::newRow("with WeChat") << true << "使用微信登录";
        QTest::newRow("without WeChat") << false << "使用手机登录";
    }
    void buttons()
    {
        QFETCH(bool, weChat);
        QFETCH(QString, mainTitle);
        fakes->weChat().setInstalled(weChat);
        FirstComeAPPViewController *guide = open();
        QCOMPARE(guide->mainButton()->text(), mainTitle);
        // Without WeChat there is no separate telephone button; the main button itself is the
        // telephone sign-in.
        QCOMPARE(guide->phoneButton() != nullptr, weChat);
        const int w = Screen::width();
        const int h = Screen::height();
        // At 375 by 667 this is QRect(67, 467, 240, 50), with the stroll button at (67, 537) and
        // the telephone button at (280, 597).
        QCOMPARE(guide->mainButton()->geometry(), QRect((w - 240) / 2, h - 200, 240, 50));
        QCOMPARE(guide->strollButton()->geometry(), QRect((w - 240) / 2, h - 130, 240, 40));
        if (weChat)
            QCOMPARE(guide->phoneButton()->geometry(), QRect(w - 95, h - 70, 80, 40));

        // The telephone sign-in opens the sign-in screen in its sign-in mode.
        QTest::mouseClick(weChat ? guide->phoneButton() : guide->mainButton(), Qt::LeftButton);
        ViewController *top = screens.nav()->topViewController();
        QVERIFY(top != guide);
        // The Login route may yield a PendingScreen or the real sign-in screen; either is accepted
        // as long as it asks for type 0.
        if (auto *pending = qobject_cast<PendingScreen *>(top)) {
            QCOMPARE(pending->screenName(), ScreenRoutes::Login);
            QCOMPARE(pending->inputs().value("type").toInt(), 0);
        } else {
            QVERIFY(top->inherits("LoginViewController"));
        }
        // A telephone sign-in must not send a WeChat request, even when WeChat is installed.
        QCOMPARE(fakes->weChat().callCount("sendAuthRequest"), 0);
    }

    void weChatAsksWithAFreshState()
    {
        FirstComeAPPViewController *guide = open();
        QTest::mouseClick(guide->mainButton(), Qt::LeftButton);
        const WeChatAuthRequest first = fakes->weChat().lastAuthRequest();
        QCOMPARE(first.scope, QString("snsapi_userinfo"));
        // The state must be at least 32 characters long, and a second tap must produce a different
        // one.
        QVERIFY(first.state.size() >= 32);
        QTest::mouseClick(guide->mainButton(), Qt::LeftButton);
        QVERIFY(fakes->weChat().lastAuthRequest().state != first.state);
        // Sending a request leaves the guide on top; nothing is pushed while WeChat is asked.
        QCOMPARE(screens.nav()->topViewController(), guide);
    }

    void offline_data()
    {
        QTest::addColumn<int>("tag");
        QTest::newRow("WeChat") << int(FirstComeAPPViewController::WeChatLoginTag);
        QTest::newRow("telephone") << int(FirstComeAPPViewController::PhoneLoginTag);
    }
    void offline()
    {
        QFETCH(int, tag);
        Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        EndCounter ends;
        FirstComeAPPViewController *guide = open();
        // Calls login with each tag directly, so both routes are checked for the network test
        // before any request or push.
        guide->login(tag);
        QCOMPARE(toastText(guide), QString("当前网络不可用，请检测网络设置"));
        QCOMPARE(fakes->weChat().callCount("sendAuthRequest"), 0);
        QCOMPARE(screens.nav()->topViewController(), guide);
        // "逛一逛" needs no network.
        QTest::mouseClick(guide->strollButton(), Qt::LeftButton);
        // Strolling ends the screen once, even offline, and leaves the member signed out.
        QCOMPARE(ends.count, 1);
        expectSignedOut();
    }

    // The whole road: the WeChat answer handed back by URL, the sign-in and the profile, the
    // session left behind, the device token, and the end of the screen.
    void weChatSignInThroughTheHandBack()
    {
        // Clearing the cookies first means the token cookie found later can only come from this
        // sign-in.
        CookieStore::shared().deleteAllCookies();
        // With a device token stored, a successful sign-in must also report it to
        // /devicetoken/add.
        Config::currentConfig().setDeviceToken("abcdef0123");
        const QString appId = "wx1234567890abcdef";
        // A real launch puts the guide on top of the first tab's stack, which the next lines
        // fetch.
        AppDelegate delegate;
        delegate.applicationDidFinishLaunchingWithOptions();
        // Registers the same app id that the response URLs below are built with.
        fakes->weChat().registerApp(appId, QString()); // as a configured build's client knows it
        auto *nav = qobject_cast<NavigationController *>(delegate.tabBarController()->viewControllers().value(0));
        QVERIFY(nav);
        auto *guide = qobject_cast<FirstComeAPPViewController *>(nav->topViewController());
        QVERIFY(guide);
        QPointer<FirstComeAPPViewController> alive(guide);
        QTest::mouseClick(guide->mainButton(), Qt::LeftButton);
        const QString state = fakes->weChat().lastAuthRequest().state;

        WeChatResponse forged;
        forged.kind = WeChatResponse::Kind::Authorisation;
        forged.code = "forged-code";
        forged.state = "123";
        // The forged answer's state "123" is not the one sent, so the URL is handled but no
        // sign-in request follows.
        QVERIFY(delegate.judgeOpenURL(DesktopWeChatClient::responseURL(appId, forged), HandBackSource::weChat));
        // A round trip makes sure any request already sent has reached the server before the count
        // is read.
        QVERIFY(roundTrip(server));
        QCOMPARE(server.requestCount("/third/weixin/callback"), 0);

        WeChatResponse answer = forged;
        answer.code = "auth-code";
        answer.state = state;
        QVERIFY(delegate.judgeOpenURL(DesktopWeChatClient::responseURL(appId, answer), HandBackSource::weChat));
        // The device-token request comes last in the chain, so waiting for it waits for the whole
        // sign-in.
        QVERIFY(server.waitForRequest("/devicetoken/add"));
        QCOMPARE(server.lastRequest("/third/weixin/callback").query.value("code"), QString("auth-code"));
        QCOMPARE(server.lastRequest("/member/user").query.value("token"), QString("wx-token"));
        const RecordedRequest device = server.lastRequest("/devicetoken/add");
        QCOMPARE(device.query, (QMap<QString, QString>{
                                   {"source", "ios"}, {"token", "wx-token"}, {"device_token", "abcdef0123"}}));

        const Config &config = Config::currentConfig();
        QCOMPARE(config.token(), QString("wx-token"));
        // The login type stored after a WeChat sign-in is 1.
        QCOMPARE(config.loginType(), 1);
        QCOMPARE(config.userName(), QString("小王"));
        QVERIFY(config.isLogin());
        QVERIFY(UserCenter::defaultCenter().userInfoDTO());
        QCOMPARE(UserCenter::defaultCenter().userInfoDTO()->nickname(), QString("小王"));
        bool cookie = false;
        for (const QNetworkCookie &c : CookieStore::shared().cookies())
            cookie = cookie || (c.name() == "token" && c.value() == "wx-token");
        QVERIFY(cookie);
        // The guide ended: the tabs are built.
        QCOMPARE(delegate.tabBarController()->viewControllers().size(), 4);
        // Lets deferred deletion run, after which the guard pointer to the guide reads null.
        settle();
        QVERIFY(alive.isNull());

        // The same answer again spends nothing more.
        QVERIFY(delegate.judgeOpenURL(DesktopWeChatClient::responseURL(appId, answer), HandBackSource::weChat));
        QVERIFY(roundTrip(server));
        QCOMPARE(server.requestCount("/third/weixin/callback"), 1);
    }

    // An answer is spent once, and only by the screen on top: with the sign-in screen pushed over
    // the guide the answer is not the guide's.
    void weChatAnswerIsSpentOnceByTheScreenOnTop()
    {
        FirstComeAPPViewController *guide = open();
        QTest::mouseClick(guide->mainButton(), Qt::LeftButton);
        const QString state = fakes->weChat().lastAuthRequest().state;
        // With another screen pushed over the guide, a correct answer is not the guide's to spend.
        screens.push(new BaseViewController);
        answerWeChat("code-1", state);
        QVERIFY(roundTrip(server));
        QCOMPARE(server.requestCount("/third/weixin/callback"), 0);
        screens.pop();
        // Posted twice with the same state, the answer is spent only by the first post.
        answerWeChat("code-1", state);
        answerWeChat("code-1", state);
        // Waiting for the profile answer lets any second sign-in start before the count is read.
        QVERIFY(server.waitForAnswer("/member/user"));
        QVERIFY(roundTrip(server));
        QCOMPARE(server.requestCount("/third/weixin/callback"), 1);
    }

    // Each failure leaves the member signed out on the guide, told by the server's reason, a
    // plain refusal, or the failure text for a lost request or a malformed answer; the HUD is gone.
    void weChatFailures_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("profileRequests");
        const QString refused = "登录失败，请稍后再试";
        const QString failed = "网络或数据错误！";
        QTest::newRow("sign-in refused") << FakeReply::envelope("授权已过期", "error") << "/third/weixin/callback"
                                         << "授权已过期" << 0;
        // A reply without a token fails with the generic text and never reaches the profile
        // request.
        QTest::newRow("sign-in without token") << FakeReply::envelope(QJsonObject{{"nickname", "小王"}})
                                               << "/third/weixin/callback" << failed << 0;
        QTest::newRow("sign-in, token not text") << FakeReply::envelope(QJsonObject{{"token", 12}})
                                                 << "/third/weixin/callback" << failed << 0;
        // The sign-in succeeded here, so exactly one profile request is made before the refusal.
        QTest::newRow("profile refused") << FakeReply::envelope("用户不存在", "error") << "/member/user" << "用户不存在" << 1;
        QTest::newRow("profile, not an envelope") << FakeReply::json(QJsonArray{}) << "/member/user" << failed << 1;
        // Builds the filler for addBadShapeRows: refusal shapes expect the refused text and every
        // other shape the failure text.
        const auto rows = [&](const QString &path, int profileRequests) {
            return [=](QTestData &data, const BadShape &shape) {
                data << path << (shape.refusal ? refused : failed) << profileRequests;
            };
        };
        addBadShapeRows("sign-in", QJsonValue("ok"), rows("/third/weixin/callback", 0), kSignIn);
        addBadShapeRows("profile", QJsonValue("text"), rows("/member/user", 1), kProfile);
        // A refusal's number is a code, never words for the member.
        QTest::newRow("sign-in refused with a number") << FakeReply::envelope(500, "error") << "/third/weixin/callback"
                                                       << refused << 0;
        QTest::newRow("profile refused with a number") << FakeReply::envelope(500, "error") << "/member/user" << refused
                                                       << 1;
        // A msg that is a list fails even though the object inside it would be valid.
        QTest::newRow("sign-in, msg a list") << FakeReply::envelope(QJsonArray{kSignIn}) << "/third/weixin/callback"
                                             << failed << 0;
    }
    void weChatFailures()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, path);
        QFETCH(QString, toast);
        QFETCH(int, profileRequests);
        const ShortTimeout shortTimeout(reply);
        server.setReply(path, reply);
        // Stored so that a success would call /devicetoken/add; the zero count below then shows
        // that the flow stopped.
        Config::currentConfig().setDeviceToken("abcdef0123");
        EndCounter ends;
        FirstComeAPPViewController *guide = open();
        QTest::mouseClick(guide->mainButton(), Qt::LeftButton);
        answerWeChat("code-1", fakes->weChat().lastAuthRequest().state);
        QVERIFY(server.waitForRequest(path));
        // The toast comes after the reply is handled, so the check waits for it.
        ZOV_TRY_COMPARE(toastText(guide), toast);
        // The HUD was created for the request and must be hidden again after the failure.
        QVERIFY(guide->HUD() && !guide->HUD()->isShowing());
        QVERIFY(roundTrip(server));
        QCOMPARE(server.requestCount("/member/user"), profileRequests);
        QCOMPARE(server.requestCount("/devicetoken/add"), 0);
        QCOMPARE(ends.count, 0);
        expectSignedOut();
        // The button works again.
        const int sent = server.requestCount("/third/weixin/callback");
        QTest::mouseClick(guide->mainButton(), Qt::LeftButton);
        answerWeChat("code-2", fakes->weChat().lastAuthRequest().state);
        // Waits for the callback request numbered sent + 1, which shows that a fresh tap after the
        // failure sends again.
        QVERIFY(server.waitForRequest("/third/weixin/callback", TestSupport::waitMs, sent + 1));
    }

    // Back from a sign-in on the screen pushed from here, the start screen ends at once.
    void signedInOnTheSignInScreenEndsTheStartScreen()
    {
        EndCounter ends;
        FirstComeAPPViewController *guide = open();
        QTest::mouseClick(guide->phoneButton(), Qt::LeftButton);
        QVERIFY(screens.nav()->topViewController() != guide);
        QCOMPARE(ends.count, 0);
        // Becoming signed in while the sign-in screen is on top means popping back to the start
        // screen ends it.
        signIn(true);
        screens.pop();
        QCOMPARE(ends.count, 1);
    }
};

ZOV_TEST_MAIN(TestFirstComeAPPViewController)
#include "tst_FirstComeAPPViewController.moc"
