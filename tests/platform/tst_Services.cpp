/*
 * Tests the service layer behind Services in two forms. The desktop clients read the URLs an
 * outside app hands back and answer through delegates or callbacks. The fakes that FakeServices
 * installs for a scope record every call and let a test end payments, shares and sign-ins itself.
 * Recorder stands in for every delegate and writes each answer as one line, so a test compares a
 * whole exchange as a list of strings. Further checks cover Alipay order strings, cutting long
 * push alerts, late answers to destroyed screens, nested fake scopes and keeping keys out of the
 * log.
 */
#include "support/TestMain.h"

#include "platform/services/DesktopAlipayClient.h"
#include "platform/services/DesktopPushService.h"
#include "platform/services/DesktopQQClient.h"
#include "platform/services/DesktopSecondStatisticsClient.h"
#include "platform/services/DesktopShareService.h"
#include "platform/services/DesktopStatisticsClient.h"
#include "platform/services/DesktopUnionPayClient.h"
#include "platform/services/DesktopWeChatClient.h"
#include "platform/services/DesktopWeiboClient.h"
#include "platform/services/FakeAlipayClient.h"
#include "platform/services/FakePushService.h"
#include "platform/services/FakeQQClient.h"
#include "platform/services/FakeSecondStatisticsClient.h"
#include "platform/services/FakeServices.h"
#include "platform/services/FakeShareService.h"
#include "platform/services/FakeStatisticsClient.h"
#include "platform/services/FakeUnionPayClient.h"
#include "platform/services/FakeWeChatClient.h"
#include "platform/services/FakeWeiboClient.h"
#include "platform/services/Services.h"

#include <QSignalSpy>

namespace {
// Sample registration values. As the URLs in handBackUrls_data show, the WeChat scheme is this id
// itself, the Weibo scheme is "wb" plus the key, and the QQ sign-in scheme is "tencent" plus the
// id.
const QString kWeChatId = QStringLiteral("wx0123456789abcdef");
const QString kWeiboKey = QStringLiteral("1234567890");
const QString kQQId = QStringLiteral("1104567890"); // hand-back scheme of shares: "QQ41D65E52"

// Every delegate a client can answer, writing each answer down as one line.
class Recorder : public QObject,
                 public WeChatResponseDelegate,
                 public WeiboDelegate,
                 public QQSessionDelegate,
                 public UnionPayDelegate
{
    Q_OBJECT
public:
    // Answers in arrival order, each in a fixed format that the expected lists copy. An empty code
    // or state still prints, as "code=".
    QStringList seen;

    void onResponse(const WeChatResponse &r) override
    {
        // Each kind has its own line, and Other records nothing beyond its kind.
        switch (r.kind) {
        case WeChatResponse::Kind::Authorisation:
            seen << QString("wechat auth %1 code=%2 state=%3").arg(r.errCode).arg(r.code, r.state);
            break;
        case WeChatResponse::Kind::Payment:
            seen << QString("wechat pay %1 key=%2").arg(r.errCode).arg(r.returnKey);
            break;
        case WeChatResponse::Kind::SendMessage:
            seen << QString("wechat send %1").arg(r.errCode);
            break;
        case WeChatResponse::Kind::Other:
            seen << "wechat other";
            break;
        }
    }
    // Any kind other than Authorize is written as a send, so a new kind would also show up as
    // "weibo send".
    void didReceiveWeiboResponse(const WeiboResponse &r) override
    {
        if (r.kind == WeiboResponse::Kind::Authorize)
            seen << QString("weibo auth %1 token=%2 uid=%3").arg(r.statusCode).arg(r.accessToken, r.userID);
        else
            seen << QString("weibo send %1").arg(r.statusCode);
    }
    void qqDidLogin() override { seen << "qq login"; }
    // A cancelled sign-in and a failed one differ only by this flag.
    void qqDidNotLogin(bool cancelled) override { seen << (cancelled ? "qq cancelled" : "qq failed"); }
    void qqDidNotNetWork() override { seen << "qq no network"; }
    void unionPayResult(const QString &result) override { seen << "unionpay " + result; }

    // The callback captures this as a raw pointer. Where an answer may come after the call, the
    // tests pass the recorder as the screen too, so the answer is tied to its life.
    AlipayClient::ResultCallback alipay()
    {
        return [this](const QVariantMap &r) {
            // Only resultStatus and memo are recorded, and a missing key prints as empty.
            seen << QString("alipay %1 memo=%2").arg(r.value("resultStatus").toString(), r.value("memo").toString());
        };
    }
};

// The four URL-reading clients, registered as the application registers them.
struct DesktopClients {
    DesktopWeChatClient weChat;
    DesktopWeiboClient weibo;
    DesktopQQClient qq;
    DesktopAlipayClient alipay;

    // QQ differs from the other clients: opening its session also names the delegate that later
    // hears about sign-ins, because its handleOpenURL takes no delegate.
    DesktopClients(Recorder *recorder, const QString &weChatId = kWeChatId, const QString &weiboKey = kWeiboKey,
                   const QString &qqId = kQQId)
    {
        weChat.registerApp(weChatId, QStringLiteral("description"));
        weibo.registerApp(weiboKey);
        qq.openSession(qqId, recorder);
    }

    // What each client says to `url`, in the order the application offers it.
    QStringList handle(const QUrl &url, Recorder *recorder)
    {
        // Every client is offered the URL even after one has taken it. A URL claimed by two
        // clients therefore shows up as two names, instead of being hidden by the first.
        QStringList handledBy;
        if (weChat.handleOpenURL(url, recorder))
            handledBy << "wechat";
        if (weibo.handleOpenURL(url, recorder))
            handledBy << "weibo";
        if (qq.handleOpenURL(url))
            handledBy << "qq";
        // Alipay answers through a fresh callback rather than a delegate.
        if (alipay.handleOpenURL(url, recorder->alipay()))
            handledBy << "alipay";
        return handledBy;
    }
};
} // namespace

class TestServices : public QObject
{
    Q_OBJECT
private slots:
    void handBackUrls_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("handledBy"); // "" when every client refuses it
        QTest::addColumn<QStringList>("answers");

        // wx is the registered WeChat scheme with its separator, and the rows below change one
        // part of the URL at a time.
        const QString wx = kWeChatId + "://";
        QTest::newRow("wechat sign-in") << wx + "oauth/?code=0a1B&state=123" << "wechat"
                                        << QStringList{"wechat auth 0 code=0a1B state=123"};
        // The slash after the host is optional, and a missing state reads as empty.
        QTest::newRow("wechat sign-in without state") << wx + "oauth?code=abc" << "wechat"
                                                      << QStringList{"wechat auth 0 code=abc state="};
        QTest::newRow("wechat sign-in cancelled") << wx + "oauth/?ret=-2" << "wechat"
                                                  << QStringList{"wechat auth -2 code= state="};
        // The scheme matches whatever its letter case.
        QTest::newRow("wechat scheme in capitals") << "WX0123456789ABCDEF://oauth/?code=c" << "wechat"
                                                   << QStringList{"wechat auth 0 code=c state="};
        // An empty returnKey is accepted; only ret has to be present.
        QTest::newRow("wechat paid") << wx + "pay/?returnKey=&ret=0" << "wechat" << QStringList{"wechat pay 0 key="};
        QTest::newRow("wechat payment failed") << wx + "pay/?ret=-1&returnKey=k" << "wechat"
                                               << QStringList{"wechat pay -1 key=k"};
        QTest::newRow("wechat share cancelled") << wx + "sendmessage/?ret=-2" << "wechat"
                                                << QStringList{"wechat send -2"};
        // Values are percent-decoded, and a plus sign stays a plus instead of becoming a space, so
        // the code reads "a&b=c+ d". The state decodes from UTF-8.
        QTest::newRow("wechat escaped code") << wx + "oauth/?code=a%26b%3Dc%2B%20d&state=%E4%B8%AD" << "wechat"
                                             << QStringList{"wechat auth 0 code=a&b=c+ d state=中"};
        // Every row from here to the end of the WeChat group is refused. That covers another app's
        // id and the right host on a scheme that is not WeChat's. It also covers ret missing, not
        // a whole number, too large, or given twice, and a successful sign-in with no code. So do
        // an unknown host, and any path, user, port or fragment in the URL.
        QTest::newRow("wechat of another app") << "wx1111111111111111://pay/?ret=0" << "" << QStringList{};
        QTest::newRow("wechat host on our scheme") << "zovmarket://pay/?ret=0" << "" << QStringList{};
        QTest::newRow("wechat payment without ret") << wx + "pay/?returnKey=x" << "" << QStringList{};
        QTest::newRow("wechat ret with text") << wx + "pay/?ret=0abc" << "" << QStringList{};
        QTest::newRow("wechat ret too large") << wx + "pay/?ret=99999999999" << "" << QStringList{};
        QTest::newRow("wechat ret twice") << wx + "pay/?ret=-2&ret=0" << "" << QStringList{};
        QTest::newRow("wechat success without code") << wx + "oauth/?state=123" << "" << QStringList{};
        QTest::newRow("wechat unknown host") << wx + "other/?ret=0" << "" << QStringList{};
        QTest::newRow("wechat with a path") << wx + "pay/evil?ret=0" << "" << QStringList{};
        QTest::newRow("wechat with a user") << kWeChatId + "://me@pay/?ret=0" << "" << QStringList{};
        QTest::newRow("wechat with a port") << wx + "pay:80/?ret=0" << "" << QStringList{};
        QTest::newRow("wechat with a fragment") << wx + "pay/?ret=0#x" << "" << QStringList{};
        // A 9000-character code is refused for its length, and an empty URL or a bare scheme is
        // refused too.
        QTest::newRow("over-long") << wx + "oauth/?code=" + QString(9000, 'a') << "" << QStringList{};
        QTest::newRow("empty") << "" << "" << QStringList{};
        QTest::newRow("scheme only") << kWeChatId + ":" << "" << QStringList{};

        // Weibo needs the scheme to carry exactly the registered key, and a numeric statusCode.
        // The token and uid may be missing when sign-in is refused.
        const QString wb = "wb" + kWeiboKey + "://";
        QTest::newRow("weibo sign-in") << wb + "authorize/?statusCode=0&access_token=T&uid=42" << "weibo"
                                       << QStringList{"weibo auth 0 token=T uid=42"};
        QTest::newRow("weibo sign-in refused") << wb + "authorize/?statusCode=-1" << "weibo"
                                               << QStringList{"weibo auth -1 token= uid="};
        QTest::newRow("weibo share failed") << wb + "sendmessage/?statusCode=-1" << "weibo"
                                            << QStringList{"weibo send -1"};
        QTest::newRow("weibo of another key") << "wb999://authorize/?statusCode=0" << "" << QStringList{};
        QTest::newRow("weibo without key") << "wb://authorize/?statusCode=0" << "" << QStringList{};
        QTest::newRow("weibo without status") << wb + "authorize/?access_token=T" << "" << QStringList{};
        QTest::newRow("weibo status as text") << wb + "authorize/?statusCode=ok" << "" << QStringList{};

        // For QQ sign-ins, ret 0 needs an access token, -2 means cancelled and 100 a failure.
        // Share answers arrive on the separate QQ-prefixed scheme of kQQId; they are taken but
        // tell the delegate nothing.
        const QString qq = "tencent" + kQQId + "://";
        QTest::newRow("qq signed in") << qq + "login/?ret=0&access_token=T&openid=O" << "qq"
                                      << QStringList{"qq login"};
        QTest::newRow("qq cancelled") << qq + "login/?ret=-2" << "qq" << QStringList{"qq cancelled"};
        QTest::newRow("qq failed") << qq + "login/?ret=100" << "qq" << QStringList{"qq failed"};
        QTest::newRow("qq share answer") << "QQ41D65E52://share/?ret=0" << "qq" << QStringList{};
        QTest::newRow("qq success without token") << qq + "login/?ret=0" << "" << QStringList{};
        QTest::newRow("qq of another app") << "tencent222://login/?ret=0&access_token=T" << "" << QStringList{};
        QTest::newRow("qq share of another app") << "QQ00000001://share/?ret=0" << "" << QStringList{};

        // Alipay answers come on the application's own scheme, with host safepay or platformapi.
        // They need a resultStatus that is a whole number. The memo is percent-decoded, here into
        // a short JSON text.
        QTest::newRow("alipay paid") << "zovmarket://safepay/?resultStatus=9000&memo=&result=x" << "alipay"
                                     << QStringList{"alipay 9000 memo="};
        QTest::newRow("alipay authorised") << "zovmarket://platformapi/?resultStatus=9000" << "alipay"
                                           << QStringList{"alipay 9000 memo="};
        QTest::newRow("alipay cancelled") << "zovmarket://safepay/?resultStatus=6001&memo=%7B%22a%22%3A1%7D"
                                          << "alipay" << QStringList{"alipay 6001 memo={\"a\":1}"};
        QTest::newRow("alipay other host") << "zovmarket://other/?resultStatus=9000" << "" << QStringList{};
        QTest::newRow("alipay other scheme") << "evil://safepay/?resultStatus=9000" << "" << QStringList{};
        QTest::newRow("alipay without status") << "zovmarket://safepay/?memo=9000" << "" << QStringList{};
        QTest::newRow("alipay status with text") << "zovmarket://safepay/?resultStatus=9000abc" << "" << QStringList{};
        QTest::newRow("alipay empty status") << "zovmarket://safepay/?resultStatus=" << "" << QStringList{};
    }

    // Each client takes its own answers and only those, reads what they carry, and refuses
    // forged or malformed URLs without telling anybody anything.
    void handBackUrls()
    {
        QFETCH(QString, url);
        QFETCH(QString, handledBy);
        QFETCH(QStringList, answers);
        Recorder recorder;
        DesktopClients clients(&recorder);
        const QStringList handlers = clients.handle(QUrl(url), &recorder);
        // An empty handledBy expects no client at all; otherwise it expects exactly that one
        // client, which also proves no second client claimed the URL.
        QCOMPARE(handlers, handledBy.isEmpty() ? QStringList{} : QStringList{handledBy});
        // Refused URLs must leave seen empty, so a refusal reaches no delegate.
        QCOMPARE(recorder.seen, answers);
    }

    void qqSessionKeepsTheTokenOfASignIn()
    {
        Recorder recorder;
        DesktopClients clients(&recorder);
        // A successful sign-in stores the token and open id carried by the URL.
        QVERIFY(clients.qq.handleOpenURL(QUrl("tencent" + kQQId + "://login/?ret=0&access_token=T1&openid=O1")));
        QCOMPARE(clients.qq.accessToken(), QString("T1"));
        QCOMPARE(clients.qq.openId(), QString("O1"));
        // A failed sign-in afterwards keeps the token; a new session starts without one.
        QVERIFY(clients.qq.handleOpenURL(QUrl("tencent" + kQQId + "://login/?ret=-2")));
        QCOMPARE(clients.qq.accessToken(), QString("T1"));
        // Opening the session again resets the token to an empty string.
        clients.qq.openSession(kQQId, &recorder);
        QCOMPARE(clients.qq.accessToken(), QString());
    }

    void answersBuiltForTheDesktopReadBack_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "abc123";
        // Each value is built into a URL and parsed back, so URL delimiters, non-ASCII text and
        // JSON must all survive the round trip unchanged.
        QTest::newRow("delimiters") << "a&b=c+d%e f?g#h/i";
        QTest::newRow("chinese") << "登录成功";
        QTest::newRow("json") << R"({"code":"1","list":[1,2]})";
    }

    void answersBuiltForTheDesktopReadBack()
    {
        QFETCH(QString, value);
        WeChatResponse auth;
        auth.kind = WeChatResponse::Kind::Authorisation;
        auth.code = value;
        auth.state = value;
        // A refused URL parses to an empty result, and QVERIFY catches that before any field is
        // read.
        const auto wechat = DesktopWeChatClient::parseResponseURL(DesktopWeChatClient::responseURL(kWeChatId, auth), kWeChatId);
        QVERIFY(wechat);
        QCOMPARE(wechat->code, value);
        QCOMPARE(wechat->state, value);

        const WeiboResponse weiboAuth{WeiboResponse::Kind::Authorize, 0, value, value};
        const auto weibo = DesktopWeiboClient::parseResponseURL(DesktopWeiboClient::responseURL(kWeiboKey, weiboAuth), kWeiboKey);
        QVERIFY(weibo);
        QCOMPARE(weibo->accessToken, value);

        // The login URL is built for the registered id, and the token must come back exactly as
        // given.
        const auto qq = DesktopQQClient::parseLoginURL(DesktopQQClient::loginURL(kQQId, {0, value, value}), kQQId);
        QVERIFY(qq);
        QCOMPARE(qq->accessToken, value);

        // resultURL takes a scheme, a host and the fields, and parseResultURL reads them back only
        // for that same scheme and host.
        const QUrl alipayUrl = DesktopAlipayClient::resultURL("zovmarket", "safepay", {{"resultStatus", "9000"}, {"memo", value}});
        const auto alipay = DesktopAlipayClient::parseResultURL(alipayUrl, "zovmarket", "safepay");
        QVERIFY(alipay);
        QCOMPARE(alipay->value("memo").toString(), value);
    }

    // With every key left empty, no URL built on a bare prefix or an empty scheme may be taken,
    // and nothing may be recorded.
    void emptyKeysMatchNothing()
    {
        Recorder recorder;
        DesktopClients clients(&recorder, {}, {}, {});
        for (const char *url : {"wx://oauth/?code=a", "://oauth/?code=a", "wb://authorize/?statusCode=0",
                                "tencent://login/?ret=0&access_token=T", "QQ00000000://share/?ret=0"}) {
            // QVERIFY2 puts the failing URL in its message.
            QVERIFY2(clients.handle(QUrl(url), &recorder) == QStringList{}, url);
        }
        QCOMPARE(recorder.seen, QStringList{});
    }

    void desktopReportsEverythingMissingAndAnswersLater()
    {
        Recorder recorder;
        DesktopClients clients(&recorder, {}, {}, {});
        // On the desktop none of the outside apps is reported as installed, and each request that
        // would open one returns false at once.
        QVERIFY(!clients.weChat.isWeChatInstalled());
        QVERIFY(!clients.weibo.isWeiboAppInstalled());
        QVERIFY(!clients.qq.isQQInstalled());
        QVERIFY(!clients.weChat.sendAuthRequest({"snsapi_userinfo", "123"}));
        QVERIFY(!clients.weChat.sendPayRequest({}));
        QVERIFY(!clients.weibo.sendAuthorizeRequest("https://shop.example/", "all"));
        QVERIFY(!clients.qq.authorize({"get_simple_userinfo"}));

        // Payments and shares end as failures, never inside the call that started them.
        clients.alipay.payOrder("order", "zovmarket", recorder.alipay(), &recorder);
        DesktopUnionPayClient unionPay;
        // startPay returns false here, yet it still delivers a failure later.
        QVERIFY(!unionPay.startPay("tn", "00", &recorder, &recorder));
        DesktopShareService share;
        share.registerApp({}, {SharePlatform::WeChatSession}, nullptr, nullptr);
        share.share(SharePlatform::WeChatSession, {}, [&](ShareState s) { recorder.seen << QString("share %1").arg(int(s)); },
                    &recorder);
        QCOMPARE(recorder.seen, QStringList{});
        // ZOV_TRY_COMPARE runs the event loop until all three late answers have arrived. Their
        // order then follows the order of the calls.
        ZOV_TRY_COMPARE(recorder.seen.size(), 3);
        QCOMPARE(recorder.seen, (QStringList{"alipay 4000 memo=Alipay is not available on this computer",
                                             "unionpay fail", QString("share %1").arg(int(ShareState::Fail))}));
    }

    void lateAnswersSkipDestroyedScreens()
    {
        QStringList seen;
        // The Recorder stands for a screen. Every pending answer below is tied to it, and it is
        // deleted before any of them arrives.
        auto *screen = new Recorder;
        DesktopAlipayClient alipay;
        alipay.payOrder("order", "zovmarket", [&](const QVariantMap &) { seen << "alipay"; }, screen);
        DesktopUnionPayClient().startPay("tn", "00", nullptr, screen);
        DesktopShareService share;
        share.share(SharePlatform::QZone, {}, [&](ShareState) { seen << "share"; }, screen);

        FakeQQClient qq;
        qq.openSession(kQQId, screen);
        FakeUnionPayClient fakeUnionPay;
        fakeUnionPay.startPay("tn", "00", screen, screen);
        delete screen;
        // Answered after the others: once it has come, theirs have had their turn.
        bool markerAnswered = false;
        // This share is tied to the live test object and started after the others. Once
        // markerAnswered is true the earlier answers have had their turn, and any that reached the
        // deleted screen would already be in seen.
        share.share(SharePlatform::QZone, {}, [&](ShareState) { markerAnswered = true; }, this);
        ZOV_TRY_VERIFY_WITH_LIMIT(markerAnswered, TestSupport::waitMs);
        // The fake QQ login still stores the token after its delegate is gone.
        qq.completeLogin("T");
        // The pending payment's screen has been destroyed, so finishing it returns false and
        // answers nobody.
        QVERIFY(!fakeUnionPay.finishPayment("success"));
        QCOMPARE(seen, QStringList{});
        QCOMPARE(qq.accessToken(), QString("T"));
    }

    void desktopLogsNoKeys()
    {
        // qInstallMessageHandler takes a plain function pointer, so the lambda cannot capture and
        // writes into a static list instead. The list is cleared first in case the test runs more
        // than once.
        static QStringList messages;
        messages.clear();
        const auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
            messages << m;
        });
        // Turns on the info level of the services category, so that registration messages are
        // emitted and can be checked.
        QLoggingCategory::setFilterRules("zov.services.info=true");
        const QString key = "k3y-not-to-be-logged";
        DesktopWeChatClient().registerApp(key, key);
        DesktopWeiboClient().registerApp(key);
        DesktopPushService().startWithAppkey(key, {{"k", key}});
        DesktopStatisticsClient().startWithAppkey(key, 1, key);
        DesktopSecondStatisticsClient().startWithAppId(key, key);
        DesktopShareService().registerApp(key, {SharePlatform::SinaWeibo}, nullptr,
                                          [&](SharePlatform) { return ShareAppInfo{key, key, key, ShareAuthType::Both}; });
        // The previous handler and filter rules are restored before any check, so failures print
        // through the normal handler.
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules({});
        // Six calls were made. At least six messages shows logging was really on, which gives the
        // key's absence below its meaning.
        QVERIFY(messages.size() >= 6);
        for (const QString &message : std::as_const(messages))
            QVERIFY2(!message.contains(key), qPrintable(message));
    }

    void launchRegistrationsReachTheFakes()
    {
        {
            // While it lives, FakeServices installs a fake for every service. Calls through
            // Services:: reach the fakes, which record each call by name and arguments.
            FakeServices fakes;
            Services::weChat().registerApp(kWeChatId, "云港悦选坊");
            Services::weibo().registerApp(kWeiboKey);
            Services::push().startWithAppkey("pushkey", {{"remote", QVariantMap{{"type", "goods"}}}});
            Services::push().registerUserNotificationSettings(PushService::allTypes);
            Services::statistics().startWithAppkey("pushkey", 1, "");
            Services::statistics().setAppVersion("1.0");
            Services::secondStatistics().startWithAppId("STATID", "appstore");
            Services::secondStatistics().setLogEnabled(false);

            QCOMPARE(fakes.weChat().lastArguments("registerApp"), (QVariantList{kWeChatId, "云港悦选坊"}));
            QCOMPARE(fakes.weibo().lastArguments("registerApp"), QVariantList{kWeiboKey});
            QCOMPARE(fakes.push().callNames(), (QStringList{"startWithAppkey", "registerUserNotificationSettings"}));
            QCOMPARE(fakes.push().lastArguments("registerUserNotificationSettings"), QVariantList{7});
            QCOMPARE(fakes.statistics().calls().at(0).arguments, (QVariantList{"pushkey", 1, ""}));
            QCOMPARE(fakes.statistics().lastArguments("setAppVersion"), QVariantList{"1.0"});
            QCOMPARE(fakes.secondStatistics().callNames(), (QStringList{"startWithAppId", "setLogEnabled"}));
            QCOMPARE(fakes.secondStatistics().lastArguments("startWithAppId"), (QVariantList{"STATID", "appstore"}));
            QCOMPARE(fakes.secondStatistics().lastArguments("setLogEnabled"), QVariantList{false});
            // Unlike the desktop client, the fake QQ reports itself as installed.
            QVERIFY(fakes.qq().isQQInstalled());
        }
        // The scope is over: the desktop clients are back.
        QVERIFY(!dynamic_cast<FakeWeChatClient *>(&Services::weChat()));
        QVERIFY(!Services::weChat().isWeChatInstalled());
        QVERIFY(dynamic_cast<DesktopPushService *>(&Services::push()));
    }

    void scopesNestAndRestoreWhatWasInstalled()
    {
        // Installing the desktop set first gives the last comparison a known client to return to.
        Services::installDesktop();
        WeChatClient *desktop = &Services::weChat();
        {
            FakeServices outer;
            {
                FakeServices inner;
                // The innermost scope wins while it lives. Each scope's end restores whatever was
                // installed when it began, not simply the desktop set.
                QCOMPARE(&Services::weChat(), static_cast<WeChatClient *>(&inner.weChat()));
            }
            QCOMPARE(&Services::weChat(), static_cast<WeChatClient *>(&outer.weChat()));
        }
        QCOMPARE(&Services::weChat(), desktop);
    }

    void shareRegistrationAsksEachFamilyOnce()
    {
        FakeServices fakes;
        QList<SharePlatform> asked;
        // Four platforms fall into three families: both WeChat platforms share the WeChat family,
        // and QZone belongs to QQ. The connector callback is asked once per family, in the order
        // the families are first met.
        Services::share().registerApp(
            "sharekey",
            {SharePlatform::WeChatSession, SharePlatform::WeChatTimeline, SharePlatform::SinaWeibo, SharePlatform::QZone},
            [&](SharePlatform family) -> ShareConnector {
                asked << family;
                // A family with no client gets an empty connector, recorded as std::monostate.
                if (family == SharePlatform::WeChat)
                    return &Services::weChat();
                if (family == SharePlatform::SinaWeibo)
                    return &Services::weibo();
                return {};
            },
            [&](SharePlatform family) {
                if (family == SharePlatform::QQ)
                    return ShareAppInfo{kQQId, "qqkey", {}, ShareAuthType::Both};
                // An empty ShareAppInfo leaves that family with an empty configuration, which the
                // WeChat check below expects.
                return ShareAppInfo{};
            });
        const ShareRegistration &r = fakes.share().registration();
        QCOMPARE(asked, (QList<SharePlatform>{SharePlatform::WeChat, SharePlatform::SinaWeibo, SharePlatform::QQ}));
        QCOMPARE(r.families, asked);
        QCOMPARE(r.appKey, QString("sharekey"));
        QCOMPARE(r.platforms.size(), 4);
        QCOMPARE(std::get<WeChatClient *>(r.imports.value(SharePlatform::WeChat)), &Services::weChat());
        QVERIFY(std::holds_alternative<std::monostate>(r.imports.value(SharePlatform::QQ)));
        QCOMPARE(r.configurations.value(SharePlatform::QQ).appKey, kQQId);
        QCOMPARE(r.configurations.value(SharePlatform::QQ).authType, ShareAuthType::Both);
        QVERIFY(r.configurations.value(SharePlatform::WeChat).isEmpty());
        // The platforms are recorded as their int values, in the order given.
        QCOMPARE(fakes.share().lastArguments("registerApp"), (QVariantList{"sharekey", QVariantList{0, 1, 2, 3}}));
    }

    void fakesLetTestsEndPaymentsAndShares()
    {
        FakeServices fakes;
        Recorder recorder;
        Services::alipay().payOrder("order-string", "zovmarket", recorder.alipay(), &recorder);
        QCOMPARE(fakes.alipay().lastArguments("payOrder"), (QVariantList{"order-string", "zovmarket"}));
        // finishPayment ends the one pending payment and its answer reaches the recorder; a second
        // finish finds nothing pending.
        QVERIFY(fakes.alipay().finishPayment("9000"));
        QVERIFY(!fakes.alipay().finishPayment("9000")); // one payment, one answer

        QVERIFY(Services::unionPay().startPay("tn1", "00", &recorder, &recorder));
        // The fake remembers the screen the payment was started from.
        QCOMPARE(fakes.unionPay().lastViewController(), &recorder);
        QVERIFY(fakes.unionPay().finishPayment("success"));

        // A payment whose screen its presenter closed answers nobody; another screen's close
        // leaves it alone.
        QObject other;
        Services::alipay().payOrder("order-2", "zovmarket", recorder.alipay(), &recorder);
        // endPayment only drops a payment started from that same screen, so a call for another
        // object leaves it pending.
        Services::alipay().endPayment(&other);
        QVERIFY(fakes.alipay().hasPendingPayment());
        Services::alipay().endPayment(&recorder);
        // After its own screen has ended the payment, finishing returns false. The final list
        // confirms this: it holds no second Alipay or UnionPay line.
        QVERIFY(!fakes.alipay().finishPayment("9000"));
        QVERIFY(Services::unionPay().startPay("tn2", "00", &recorder, &recorder));
        Services::unionPay().endPayment(&other);
        QVERIFY(fakes.unionPay().hasPendingPayment());
        Services::unionPay().endPayment(&recorder);
        QVERIFY(!fakes.unionPay().finishPayment("success"));
        // Every endPayment call is counted, whether or not it matched a payment.
        QCOMPARE(fakes.alipay().callCount("endPayment"), 2);
        QCOMPARE(fakes.unionPay().callCount("endPayment"), 2);

        ShareContent content{"T", "text", QUrl("https://img.example/a.png"), QUrl("https://shop.example/p?id=1"), true};
        Services::share().share(SharePlatform::SinaWeibo, content,
                                [&](ShareState s) { recorder.seen << QString("share %1").arg(int(s)); });
        // Share arguments are recorded flat: the platform as an int, then the content's fields in
        // order.
        QCOMPARE(fakes.share().lastArguments("share"),
                 (QVariantList{int(SharePlatform::SinaWeibo), "T", "text", content.image, content.url, true}));
        // Begin is reported but leaves the share pending; Cancel ends it.
        QVERIFY(fakes.share().finishShare(ShareState::Begin));
        QVERIFY(fakes.share().finishShare(ShareState::Cancel));
        QVERIFY(!fakes.share().hasPendingShare());

        Services::qq().openSession(kQQId, &recorder);
        QVERIFY(Services::qq().authorize({"get_simple_userinfo"}));
        // The fake can report a network failure and then a successful login in the same session,
        // and the delegate hears both, in that order.
        fakes.qq().failNoNetwork();
        fakes.qq().completeLogin("tok");
        QCOMPARE(Services::qq().accessToken(), QString("tok"));

        // The fake WeChat client, registered with the same id, takes the hand-back URL that the
        // desktop client builds. The recorder receives it as a payment with an empty key.
        const WeChatResponse paid{WeChatResponse::Kind::Payment, 0, {}, {}, {}};
        fakes.weChat().registerApp(kWeChatId, {});
        QVERIFY(Services::weChat().handleOpenURL(DesktopWeChatClient::responseURL(kWeChatId, paid), &recorder));
        QCOMPARE(fakes.weChat().callCount("handleOpenURL"), 1);

        // The whole exchange in call order, with no answers from the payments that their screens
        // ended.
        QCOMPARE(recorder.seen, (QStringList{"alipay 9000 memo=", "unionpay success",
                                             QString("share %1").arg(int(ShareState::Begin)),
                                             QString("share %1").arg(int(ShareState::Cancel)), "qq no network",
                                             "qq login", "wechat pay 0 key="}));
    }

    // What the Alipay library is handed must be an order string; a sentence or a fragment is not.
    void alipayOrderStrings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isOrder");
        // Accepted forms are key=value fields joined by &, with plain or double-quoted values, as
        // long as a sign field with a non-empty value is present.
        QTest::newRow("current form") << "app_id=2017000000000000&biz_content=%7B%22a%22%3A1%7D&method=alipay.trade.app.pay&sign=abc%3D"
                                      << true;
        QTest::newRow("older quoted form")
            << R"(partner="2088"&seller_id="s@example.com"&out_trade_no="1"&subject="奶粉 2罐"&sign="ab%2B"&sign_type="RSA")"
            << true;
        // Refused: plain text, empty text, and a missing sign or an empty one, quoted or not. Also
        // refused are a field lacking its key, its = or any text, a trailing &, a repeated key, a
        // space in a key, a line break, and JSON.
        QTest::newRow("a sentence") << "不是对象" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("unsigned") << "app_id=1&biz_content=x" << false;
        QTest::newRow("signature empty") << "app_id=1&sign=" << false;
        QTest::newRow("signature quoted empty") << R"(app_id=1&sign="")" << false;
        QTest::newRow("a field without a key") << "=1&sign=s" << false;
        QTest::newRow("a field without a value sign") << "app_id&sign=s" << false;
        QTest::newRow("an empty field") << "app_id=1&&sign=s" << false;
        QTest::newRow("trailing ampersand") << "app_id=1&sign=s&" << false;
        QTest::newRow("a key twice") << "sign=s&sign=t" << false;
        QTest::newRow("a key of other characters") << "app id=1&sign=s" << false;
        QTest::newRow("a line break") << "app_id=1\n&sign=s" << false;
        QTest::newRow("an object's text") << R"({"sign":"s"})" << false;
    }
    void alipayOrderStrings()
    {
        QFETCH(QString, text);
        QFETCH(bool, isOrder);
        QCOMPARE(AlipayClient::isOrderString(text), isOrder);
    }

    void pushReportsClicksOnPresentedNotifications()
    {
        FakeServices fakes;
        QSignalSpy clicked(&Services::push(), &PushService::notificationClicked);
        // With nothing presented, a click has nothing to report and returns false.
        QVERIFY(!fakes.push().clickNotification());
        const QVariantMap first{{"type", "goods"}, {"params_value", "42"}, {"aps", QVariantMap{{"alert", "new"}}}};
        const QVariantMap second{{"type", "cate"}, {"params_value", "7"}};
        Services::push().presentLocalNotification("new", first);
        Services::push().presentLocalNotification("second", second);
        // Index 0 clicks the first notification, and the call without an index then reports the
        // second. An index past the end fails without emitting.
        QVERIFY(fakes.push().clickNotification(0));
        QVERIFY(fakes.push().clickNotification());
        QVERIFY(!fakes.push().clickNotification(5));
        // Each click emits notificationClicked once, carrying the clicked notification's full user
        // info, nested maps included.
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(clicked.at(0).at(0).toMap(), first);
        QCOMPARE(clicked.at(1).at(0).toMap(), second);
    }

    // A long alert is cut to end in "…" within the limit: after a word when one ends near the cut,
    // else between characters as shown, never inside a surrogate pair or before a combining mark.
    void shownAlertIsCutWhereTextMayBreak_data()
    {
        QTest::addColumn<QString>("alert");
        QTest::addColumn<QString>("shown");
        const QString ellipsis(QChar(0x2026));
        const QString word = QStringLiteral("abcdefghijk ");
        // Leading and trailing whitespace, newlines included, is trimmed first.
        QTest::newRow("short, trimmed") << QString("  新品上架 \n") << QString("新品上架");
        // The limit is 240. Exactly 240 characters pass untouched, while 241 become 239 plus the
        // ellipsis, 240 in all.
        QTest::newRow("at the limit") << QString(240, 'a') << QString(240, 'a');
        QTest::newRow("one long word") << QString(241, 'a') << QString(239, 'a') + ellipsis;
        QTest::newRow("words: after the last whole one")
            << word.repeated(25) << word.repeated(18) + QString("abcdefghijk") + ellipsis;
        // The only space is at index 2, too far back to use, so the cut falls between letters: 3 +
        // 236 + 1 = 240.
        QTest::newRow("a break far back: between letters")
            << QString("ab ") + QString(297, 'x') << QString("ab ") + QString(236, 'x') + ellipsis;
        // The space at index 230 lies near the cut, so the text ends after the 230 a's and the
        // space is dropped before the ellipsis.
        QTest::newRow("a space just before the cut")
            << QString(230, 'a') + " " + QString(100, 'b') << QString(230, 'a') + ellipsis;
        QTest::newRow("Chinese: between characters")
            << QString(300, QChar(0x4E2D)) << QString(239, QChar(0x4E2D)) + ellipsis;
        const QString bold = QString::fromUcs4(U"\U0001D400"); // two UTF-16 units, a letter
        // Each letter takes two UTF-16 units. 119 of them use 238 units, and a 120th would leave
        // no room for the ellipsis within 240, so the result is 239 units.
        QTest::newRow("surrogate pair at the cut") << bold.repeated(150) << bold.repeated(119) + ellipsis;
        const QString accented = QString::fromUtf8("e\u0301");
        // An e with its combining accent is two units, and splitting them would strip the accent,
        // so 119 whole pairs are kept.
        QTest::newRow("combining mark at the cut") << accented.repeated(150) << accented.repeated(119) + ellipsis;
    }
    void shownAlertIsCutWhereTextMayBreak()
    {
        QFETCH(QString, alert);
        QFETCH(QString, shown);
        const QString cut = PushService::shownAlert(alert);
        QCOMPARE(cut, shown);
        // Besides the exact text, the result must fit maxShownAlertLength, counted in UTF-16 units
        // as QString::size counts them.
        QVERIFY(cut.size() <= PushService::maxShownAlertLength);
    }

    void desktopPushKeepsNotificationsWithoutATrayAndFailsRegistration()
    {
        DesktopPushService push;
        QSignalSpy failed(&push, &PushService::didFailToRegisterForRemoteNotifications);
        // An empty key and empty options are enough to start. Registration for remote
        // notifications then fails, but only later: the count is 0 right after the call and 1 once
        // events have run.
        push.startWithAppkey({}, {});
        push.registerForRemoteNotificationTypes(PushService::allTypes);
        QCOMPARE(failed.count(), 0);
        ZOV_TRY_COMPARE(failed.count(), 1);
        // A device token, and a remote notification whose values have unexpected types, are taken
        // without adding anything to the presented list.
        push.registerDeviceToken(QByteArray::fromHex("0011"));
        push.handleRemoteNotification({{"aps", 5}, {"type", QVariantList{}}});
        // The 10000-character local notification is the one entry kept, with its user info, even
        // though no tray shows it.
        push.presentLocalNotification(QString(10000, 'x'), {{"type", "goods"}});
        QVERIFY(!push.lastShownInTray()); // offscreen: no tray
        QCOMPARE(push.presentedNotifications().size(), 1);
        QCOMPARE(push.presentedNotifications().at(0).userInfo.value("type").toString(), QString("goods"));
    }
};

ZOV_TEST_MAIN(TestServices)
#include "tst_Services.moc"
