/*
 * Checks how AppDelegate takes URLs and pushes that come back from outside. HandBackSource picks
 * the owning service of a URL from its scheme and host, and the delegate turns each service's
 * response into at most one notification on the default NotificationCenter. A push is either
 * routed to a screen at once or shown first and routed on a click, depending on Application's
 * state. init gives each test a freshly launched AppDelegate with its outside clients registered
 * under kIds, cleanup tears both down, Received records the five hand-back notifications, and
 * SingleInstance carries URLs and push JSON from a second start to the running delegate.
 */
#include "support/FakeShopServer.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "BuildConfig.h"
#include "app/AppDelegate.h"
#include "app/HandBackSource.h"
#include "app/MainViewController.h"
#include "app/PushPayload.h"
#include "core/BaseViewController.h"
#include "core/Config.h"
#include "core/NotificationNames.h"
#include "goods/NewGoodsDetailViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Reachability.h"
#include "platform/services/DesktopAlipayClient.h"
#include "platform/services/DesktopQQClient.h"
#include "platform/services/DesktopWeChatClient.h"
#include "platform/services/DesktopWeiboClient.h"
#include "platform/services/FakeAlipayClient.h"
#include "platform/services/FakePushService.h"
#include "platform/services/FakeQQClient.h"
#include "platform/services/FakeServices.h"
#include "platform/services/FakeWeChatClient.h"
#include "platform/services/FakeWeiboClient.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/SingleInstance.h"

#include <memory>

namespace {
// The WeChat id, QQ id and Weibo key that the rows' schemes are built from, as the sourceOfAUrl
// rows show: wx plus the WeChat id, tencent plus the QQ id, wb plus the Weibo key.
const OutsideAppIds kIds{"wx1234567890abcdef", "1104567890", "2045436852"};

// Every notification of the hand-back, with what it carried.
struct Received {
    // Observers are registered with owner as their context object rather than with the Received
    // itself.
    QObject owner;
    QList<Notification> notes;
    Received()
    {
        // Each lambda captures this, so a Received must stay where it was built while
        // notifications can reach it; every test keeps it as a local for the test's whole body.
        for (const char *name : {NotificationName::PayResult, NotificationName::WeChatLogin, NotificationName::WeiBoLogin,
                                 NotificationName::ShareToWeChat, NotificationName::ShareToWeibo})
            NotificationCenter::defaultCenter().addObserver(&owner, name,
                                                            [this](const Notification &n) { notes << n; });
    }
    // Names come out in posting order, so a test can either count one name or compare the whole
    // sequence.
    QStringList names() const
    {
        QStringList out;
        for (const Notification &n : notes)
            out << n.name;
        return out;
    }
};
} // namespace

// Each private slot is one test; QtTest calls init before each of them and cleanup after each.
class TestHandBack : public QObject
{
    Q_OBJECT

    FakeShopServer m_server;
    // Held by unique_ptr so init can rebuild the services and delegate for every test, and cleanup
    // can choose the order in which they are destroyed.
    std::unique_ptr<FakeServices> m_fakes;
    std::unique_ptr<AppDelegate> m_delegate;

    // The navigation controller of the first tab, or null when there is none; tests read its stack
    // size, where 1 means only the home screen and 2 means one screen was pushed by routing.
    NavigationController *homeNav() const
    {
        return qobject_cast<NavigationController *>(m_delegate->tabBarController()->viewControllers().value(0));
    }

private slots:
    // Runs once, before any AppDelegate exists, so the environment variable already points the API
    // base at the local server when init creates the first delegate.
    void initTestCase()
    {
        QVERIFY(m_server.start());
        // The version check is answered with a null version for every test.
        m_server.setJson("/version/check", QJsonObject{{"version", QJsonValue::Null}});
        qputenv("ZOV_API_BASE_URL", m_server.baseUrl().toString().toUtf8());
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
    }

    void init()
    {
        // Config is shared across tests, so the token and the build's version are set again before
        // each delegate is created.
        Config::currentConfig().setToken("token-1");
        Config::currentConfig().setAppVersion(QString::fromLatin1(BuildConfig::appVersion));
        // Inactive by default, so a push is routed at once unless a test sets Active itself.
        Application::shared().setState(Application::State::Inactive);
        // The services are created before the delegate, so they already exist when it launches.
        m_fakes = std::make_unique<FakeServices>();
        m_delegate = std::make_unique<AppDelegate>();
        m_delegate->applicationDidFinishLaunchingWithOptions();
        // The outside clients know their identifiers, as a configured build's do.
        m_fakes->weChat().registerApp(kIds.weChatAppId, QString());
        m_fakes->weibo().registerApp(kIds.weiboAppKey);
        m_fakes->qq().openSession(kIds.qqAppId, nullptr);
        // Clears the calls made by launching and registering, so that tests count only the calls
        // they cause themselves.
        m_fakes->weChat().clearCalls();
        m_fakes->weibo().clearCalls();
        m_fakes->push().clearCalls();
    }

    void cleanup()
    {
        // No alert outlives its test.
        for (AlertView *alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        // The delegate goes first, in reverse order of creation, so it is destroyed while the
        // services it was launched with still exist.
        m_delegate.reset();
        m_fakes.reset();
        // Runs pending deleteLater deletions now, so objects from this test are gone before the
        // next test's init.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // An upper-case scheme still matches. The own scheme counts only with the safepay or
    // platformapi host. Another WeChat id, an http URL whose host is the id, a bare wb prefix, an
    // unparsable string and an empty one all give an empty source.
    void sourceOfAUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("source");
        // The QQ share scheme comes from DesktopQQClient itself, so this row follows the client's
        // own scheme.
        const QString qqShare = DesktopQQClient::shareScheme(kIds.qqAppId);
        QTest::newRow("WeChat") << "wx1234567890abcdef://oauth/?code=c&state=s" << HandBackSource::weChat;
        QTest::newRow("WeChat, other case") << "WX1234567890ABCDEF://pay/?ret=0" << HandBackSource::weChat;
        QTest::newRow("QQ sign-in") << "tencent1104567890://login/?ret=0" << HandBackSource::qq;
        QTest::newRow("QQ share") << qqShare + "://share/?ret=0" << HandBackSource::qq;
        QTest::newRow("Weibo") << "wb2045436852://authorize/?statusCode=0" << HandBackSource::weibo;
        QTest::newRow("Alipay payment") << "zovmarket://safepay/?resultStatus=9000" << HandBackSource::alipay;
        QTest::newRow("Alipay authorisation") << "zovmarket://platformapi/?resultStatus=9000" << HandBackSource::alipay;
        QTest::newRow("own scheme, other host") << "zovmarket://goods/?id=1" << "";
        QTest::newRow("another WeChat id") << "wx0000000000000000://pay/?ret=0" << "";
        QTest::newRow("a web page") << "http://wx1234567890abcdef/pay" << "";
        QTest::newRow("scheme only") << "wb://authorize" << "";
        QTest::newRow("not a URL") << "%%%" << "";
        QTest::newRow("empty") << "" << "";
    }
    void sourceOfAUrl()
    {
        QFETCH(QString, url);
        QFETCH(QString, source);
        // sourceApplication gives a HandBackSource name, or an empty string for a URL that nobody
        // owns.
        QCOMPARE(HandBackSource::sourceApplication(QUrl(url), kIds), source);
    }

    // With a default OutsideAppIds, the bare wx and tencent prefixes match nothing, while Alipay
    // is still recognised because it needs only the own scheme and host, not an identifier.
    void noIdentifiersRecogniseOnlyAlipay()
    {
        const OutsideAppIds none;
        QCOMPARE(HandBackSource::sourceApplication(QUrl("wx://pay/?ret=0"), none), QString());
        QCOMPARE(HandBackSource::sourceApplication(QUrl("tencent://login/?ret=0"), none), QString());
        QCOMPARE(HandBackSource::sourceApplication(QUrl("zovmarket://safepay/?resultStatus=9000"), none),
                 QString(HandBackSource::alipay));
    }

    // One PayResult is expected only for resultStatus=9000 on the safepay or platformapi host.
    // Other statuses, another host, a missing status and a repeated key all give none, even when
    // the repeated key's last value is 9000.
    void alipayResults_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("payResults");
        QTest::newRow("paid") << "zovmarket://safepay/?resultStatus=9000" << 1;
        QTest::newRow("paid, authorisation host") << "zovmarket://platformapi/?resultStatus=9000" << 1;
        QTest::newRow("cancelled") << "zovmarket://safepay/?resultStatus=6001" << 0;
        QTest::newRow("pending") << "zovmarket://safepay/?resultStatus=8000" << 0;
        QTest::newRow("other host") << "zovmarket://elsewhere/?resultStatus=9000" << 0;
        QTest::newRow("status twice") << "zovmarket://safepay/?resultStatus=6001&resultStatus=9000" << 0;
        QTest::newRow("no status") << "zovmarket://safepay/?memo=x" << 0;
    }
    void alipayResults()
    {
        QFETCH(QString, url);
        QFETCH(int, payResults);
        Received received;
        // Returns true for every row, including those that post nothing.
        QVERIFY2(m_delegate->openURLFromOutside(QUrl(url)), "Alipay's returns are always taken");
        QCOMPARE(received.names().count(NotificationName::PayResult), payResults);
        // Since the size must equal the PayResult count, none of the other four names may be
        // posted.
        QCOMPARE(received.notes.size(), payResults);
        // It names the service that was paid, so that no payment of another service counts it.
        for (const Notification &n : received.notes) {
            // Alipay's PayResult carries no sender object.
            QCOMPARE(n.object, nullptr);
            QCOMPARE(n.userInfo, (QVariantMap{{"type", "alipay"}}));
        }
    }

    // A payment posts PayResult only with errCode 0, and sign-in posts WeChatLogin only with 0,
    // carrying the code and the state (empty when absent). A share posts ShareToWeChat whatever
    // its errCode, with the code as text, for example "-2".
    void weChatResponses_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("errCode");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("posted");
        QTest::addColumn<QVariantMap>("userInfo");
        using K = WeChatResponse::Kind;
        QTest::newRow("paid") << int(K::Payment) << 0 << "" << NotificationName::PayResult
                              << QVariantMap{{"type", "weixinapp"}};
        QTest::newRow("payment failed") << int(K::Payment) << -1 << "" << "" << QVariantMap();
        QTest::newRow("signed in") << int(K::Authorisation) << 0 << "123" << NotificationName::WeChatLogin
                                   << QVariantMap{{"code", "auth-code"}, {"state", "123"}};
        QTest::newRow("signed in, no state") << int(K::Authorisation) << 0 << "" << NotificationName::WeChatLogin
                                             << QVariantMap{{"code", "auth-code"}, {"state", ""}};
        QTest::newRow("sign-in refused") << int(K::Authorisation) << -4 << "123" << "" << QVariantMap();
        QTest::newRow("shared") << int(K::SendMessage) << 0 << "" << NotificationName::ShareToWeChat
                                << QVariantMap{{"code", "0"}};
        QTest::newRow("share cancelled") << int(K::SendMessage) << -2 << "" << NotificationName::ShareToWeChat
                                         << QVariantMap{{"code", "-2"}};
    }
    void weChatResponses()
    {
        QFETCH(int, kind);
        QFETCH(int, errCode);
        QFETCH(QString, state);
        QFETCH(QString, posted);
        QFETCH(QVariantMap, userInfo);
        WeChatResponse response;
        response.kind = WeChatResponse::Kind(kind);
        response.errCode = errCode;
        // Every row carries the same code, but only the sign-in rows expect to see it in userInfo.
        response.code = "auth-code";
        response.state = state;
        Received received;
        // Through the client's own reading of its hand-back URL.
        const QUrl url = DesktopWeChatClient::responseURL(kIds.weChatAppId, response);
        // judgeOpenURL answers true even for rows that post nothing.
        QVERIFY(m_delegate->judgeOpenURL(url, HandBackSource::weChat));
        QCOMPARE(received.names(), posted.isEmpty() ? QStringList() : QStringList{posted});
        if (!posted.isEmpty()) {
            QCOMPARE(received.notes.first().userInfo, userInfo);
            // PayResult is posted with no object; WeChat's sign-in and share notifications carry
            // the delegate as their object.
            QCOMPARE(received.notes.first().object, posted == NotificationName::PayResult ? nullptr : m_delegate.get());
        }
    }

    // Sign-in with status 0 posts WeiBoLogin with the access token under "code" plus the uid, and
    // a refused sign-in posts nothing. A share posts ShareToWeibo whatever its status, with the
    // code as an integer rather than WeChat's text.
    void weiboResponses_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("statusCode");
        QTest::addColumn<QString>("posted");
        QTest::addColumn<QVariantMap>("userInfo");
        using K = WeiboResponse::Kind;
        QTest::newRow("signed in") << int(K::Authorize) << 0 << NotificationName::WeiBoLogin
                                   << QVariantMap{{"code", "access"}, {"uid", "5551"}};
        QTest::newRow("sign-in refused") << int(K::Authorize) << -3 << "" << QVariantMap();
        QTest::newRow("shared") << int(K::SendMessage) << 0 << NotificationName::ShareToWeibo
                                << QVariantMap{{"code", 0}};
        QTest::newRow("share failed") << int(K::SendMessage) << -1 << NotificationName::ShareToWeibo
                                      << QVariantMap{{"code", -1}};
    }
    void weiboResponses()
    {
        QFETCH(int, kind);
        QFETCH(int, statusCode);
        QFETCH(QString, posted);
        QFETCH(QVariantMap, userInfo);
        WeiboResponse response;
        response.kind = WeiboResponse::Kind(kind);
        response.statusCode = statusCode;
        response.accessToken = "access";
        response.userID = "5551";
        Received received;
        QVERIFY(m_delegate->judgeOpenURL(DesktopWeiboClient::responseURL(kIds.weiboAppKey, response),
                                         HandBackSource::weibo));
        QCOMPARE(received.names(), posted.isEmpty() ? QStringList() : QStringList{posted});
        if (!posted.isEmpty()) {
            QCOMPARE(received.notes.first().userInfo, userInfo);
            // Every Weibo notification carries the delegate as its object.
            QCOMPARE(received.notes.first().object, m_delegate.get());
        }
    }

    // A URL with the configured WeChat scheme but an unknown source name, and a plain web URL, are
    // both answered true, yet no client's handleOpenURL runs and nothing is posted; for
    // judgeOpenURL the source given decides, not the scheme.
    void urlsOfNobodyAreTakenAndIgnored()
    {
        Received received;
        QVERIFY(m_delegate->judgeOpenURL(QUrl("wx1234567890abcdef://pay/?ret=0"), "com.example.other"));
        QVERIFY(m_delegate->openURLFromOutside(QUrl("https://example.com/pay?ret=0")));
        QVERIFY(received.notes.isEmpty());
        QCOMPARE(m_fakes->weChat().callCount("handleOpenURL"), 0);
        QCOMPARE(m_fakes->weibo().callCount("handleOpenURL"), 0);
        QCOMPARE(m_fakes->qq().callCount("handleOpenURL"), 0);
    }

    void urlWithoutSourceIsOfferedInTurn()
    {
        Received received;
        // Nobody's: offered to WeChat, then QQ, then Weibo.
        QVERIFY(m_delegate->applicationHandleOpenURL(QUrl("other://x")));
        QCOMPARE(m_fakes->weChat().callCount("handleOpenURL"), 1);
        QCOMPARE(m_fakes->qq().callCount("handleOpenURL"), 1);
        QCOMPARE(m_fakes->weibo().callCount("handleOpenURL"), 1);
        // WeChat's own: the others never see it.
        WeChatResponse paid;
        paid.kind = WeChatResponse::Kind::Payment;
        // QQ's count stays at 1 after this call, so a URL that WeChat owns goes only to WeChat,
        // and the payment response posts PayResult.
        QVERIFY(m_delegate->applicationHandleOpenURL(DesktopWeChatClient::responseURL(kIds.weChatAppId, paid)));
        QCOMPARE(m_fakes->qq().callCount("handleOpenURL"), 1);
        QCOMPARE(received.names(), QStringList{NotificationName::PayResult});
    }

    void deviceTokenIsStoredAsLowerCaseHex()
    {
        // The token is stored as lower-case hex of its raw bytes, so 0x1A becomes "1a", while the
        // raw bytes go unchanged to registerDeviceToken.
        const QByteArray token = QByteArray::fromHex("1A2B3C4D5E6F7A8B");
        emit m_fakes->push().didRegisterForRemoteNotifications(token);
        QCOMPARE(Config::currentConfig().deviceToken(), QString("1a2b3c4d5e6f7a8b"));
        QCOMPARE(m_fakes->push().lastArguments("registerDeviceToken"), QVariantList{token});
    }

    // In the Active state the push is not routed (the stack stays at 1). setAutoAlert(false) must
    // come before handleRemoteNotification, and the alert text and the whole payload are presented
    // as a local notification. Clicking notification 0 then pushes the goods screen for
    // params_value "77".
    void pushWhileActiveWaitsForAClick()
    {
        Application::shared().setState(Application::State::Active);
        const QVariantMap payload{{"type", "goods"}, {"params_value", "77"}, {"aps", QVariantMap{{"alert", "新品到货"}}}};
        emit m_fakes->push().remoteNotificationReceived(payload);
        QCOMPARE(homeNav()->viewControllers().size(), 1);
        const QStringList calls = m_fakes->push().callNames();
        QVERIFY(calls.indexOf("setAutoAlert") >= 0);
        QVERIFY(calls.indexOf("setAutoAlert") < calls.indexOf("handleRemoteNotification"));
        QCOMPARE(m_fakes->push().lastArguments("setAutoAlert"), QVariantList{false});
        QCOMPARE(m_fakes->push().lastArguments("presentLocalNotification"), QVariantList({"新品到货", payload}));

        QVERIFY(m_fakes->push().clickNotification(0));
        auto *goods = qobject_cast<NewGoodsDetailViewController *>(homeNav()->topViewController());
        QVERIFY(goods);
        QCOMPARE(goods->goodsID(), QString("77"));
    }

    // A desktop with nowhere to show a notification: the text shows in the window instead of
    // being lost, and nothing is routed.
    void pushWhileActiveWithoutNotificationAreaShowsItsText_data()
    {
        QTest::addColumn<QVariant>("alert");
        QTest::addColumn<QString>("shown");
        QTest::newRow("text") << QVariant("新品到货") << "新品到货";
        // Whitespace-only text and a non-text alert both show nothing.
        QTest::newRow("blank") << QVariant("  ") << "";
        QTest::newRow("not text") << QVariant(QVariantList{1, 2}) << "";
        // A 1000-character alert is cut to 239 characters plus an ellipsis, 240 in all.
        QTest::newRow("long: cut to end in …")
            << QVariant(QString(1000, QChar(0x597D))) << QString(239, QChar(0x597D)) + QChar(0x2026);
    }
    void pushWhileActiveWithoutNotificationAreaShowsItsText()
    {
        QFETCH(QVariant, alert);
        QFETCH(QString, shown);
        Application::shared().setState(Application::State::Active);
        m_fakes->push().setCanShowNotifications(false);
        const QVariantMap payload{{"type", "goods"}, {"params_value", "77"}, {"aps", QVariantMap{{"alert", alert}}}};
        emit m_fakes->push().remoteNotificationReceived(payload);
        // Even with nowhere to show the notification, nothing is routed.
        QCOMPARE(homeNav()->viewControllers().size(), 1);
        auto *home = qobject_cast<BaseViewController *>(homeNav()->topViewController());
        QVERIFY(home);
        QCOMPARE(TestSupport::toastText(home), shown);
    }

    // Pushes one after another while the member uses the application: the window shows one
    // toast, the newest push's, in place of the screen's own toast and of the earlier pushes'.
    void pushesInARowLeaveOneToastInTheWindow()
    {
        Application::shared().setState(Application::State::Active);
        m_fakes->push().setCanShowNotifications(false);
        auto *home = qobject_cast<BaseViewController *>(homeNav()->topViewController());
        QVERIFY(home);
        // The screen's own toast is up first, so the test can see pushes replace it.
        home->showTool(QStringLiteral("已收藏"));
        for (const char *alert : {"新品到货", "限时抢购开始", "您的订单已发货"}) {
            const QVariantMap payload{{"type", "goods"}, {"params_value", "77"}, {"aps", QVariantMap{{"alert", alert}}}};
            emit m_fakes->push().remoteNotificationReceived(payload);
        }
        QStringList up;
        // Counts only toasts that are showing and still parented within the home screen's window;
        // exactly one must remain, the newest push's.
        for (const ProgressHUD *hud : home->view()->window()->findChildren<ProgressHUD *>())
            if (hud->isToast() && hud->isShowing() && hud->parentWidget())
                up << hud->detailsLabelText();
        QCOMPARE(up, QStringList{QStringLiteral("您的订单已发货")});
        QCOMPARE(TestSupport::toastText(home), QStringLiteral("您的订单已发货"));
    }

    void pushWhileInactiveIsRoutedAtOnce()
    {
        // A number in params_value is read as the text "5"; the push is routed at once, and no
        // local notification is presented.
        emit m_fakes->push().remoteNotificationReceived({{"type", "goods"}, {"params_value", 5}});
        auto *goods = qobject_cast<NewGoodsDetailViewController *>(homeNav()->topViewController());
        QVERIFY(goods);
        QCOMPARE(goods->goodsID(), QString("5"));
        QCOMPARE(m_fakes->push().callCount("presentLocalNotification"), 0);
    }

    // A local notification routes only when the application is not Active: the stack stays at 1
    // while Active and grows to 2 once Inactive.
    void localNotificationRoutesOnlyFromOutside()
    {
        Application::shared().setState(Application::State::Active);
        m_delegate->applicationDidReceiveLocalNotification({{"type", "goods"}, {"params_value", "8"}});
        QCOMPARE(homeNav()->viewControllers().size(), 1);
        Application::shared().setState(Application::State::Inactive);
        m_delegate->applicationDidReceiveLocalNotification({{"type", "goods"}, {"params_value", "8"}});
        QCOMPARE(homeNav()->viewControllers().size(), 2);
    }

    // A numeric params_value reads as text. The alert may be a string or a dictionary's body, and
    // an aps that is not a dictionary gives no alert. A list type, null values and the strings
    // "<null>" and "(null)" read as empty.
    void payloadReading_data()
    {
        QTest::addColumn<QVariantMap>("payload");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QString>("alert");
        QTest::newRow("plain") << QVariantMap{{"type", "cate"}, {"params_value", "12"}, {"aps", QVariantMap{{"alert", "hi"}}}}
                               << "cate" << "12" << "hi";
        QTest::newRow("number argument") << QVariantMap{{"type", "goods"}, {"params_value", 42}} << "goods" << "42" << "";
        QTest::newRow("alert as dictionary")
            << QVariantMap{{"aps", QVariantMap{{"alert", QVariantMap{{"body", "正文"}}}}}} << "" << "" << "正文";
        QTest::newRow("aps as text") << QVariantMap{{"aps", "alert"}} << "" << "" << "";
        QTest::newRow("type as list") << QVariantMap{{"type", QVariantList{"goods"}}, {"params_value", QVariantMap()}}
                                      << "" << "" << "";
        QTest::newRow("nulls") << QVariantMap{{"type", QVariant()}, {"params_value", QVariant()}} << "" << "" << "";
        QTest::newRow("text null") << QVariantMap{{"type", "<null>"}, {"params_value", "(null)"}} << "" << "" << "";
        QTest::newRow("empty") << QVariantMap() << "" << "" << "";
    }
    void payloadReading()
    {
        QFETCH(QVariantMap, payload);
        QFETCH(QString, type);
        QFETCH(QString, parameter);
        QFETCH(QString, alert);
        const PushPayload p = PushPayload::read(payload);
        QCOMPARE(p.type, type);
        QCOMPARE(p.parameter, parameter);
        QCOMPARE(p.alert, alert);
        // Routing any of them never crashes; the malformed ones change nothing.
        emit m_fakes->push().remoteNotificationReceived(payload);
        // Only the types cate and goods push a screen; every other read leaves the home screen
        // alone.
        QCOMPARE(homeNav()->viewControllers().size(), type == "cate" || type == "goods" ? 2 : 1);
    }

    void handOffFromASecondStartReachesTheDelegate()
    {
        // The running instance must listen and be handed to the delegate before the second
        // instance hands off.
        SingleInstance running(QStringLiteral("handback-test"));
        QVERIFY(running.listen());
        m_delegate->receiveHandOffs(running);
        // Built after receiveHandOffs, so only notifications caused by the hand-off are recorded.
        Received received;
        SingleInstance second(QStringLiteral("handback-test"));
        QVERIFY(second.handOff({"zovmarket://safepay/?resultStatus=9000"}));
        // The URL reaches the delegate through the running instance rather than during handOff,
        // which is why this uses ZOV_TRY_COMPARE instead of QCOMPARE.
        ZOV_TRY_COMPARE(received.names(), QStringList{NotificationName::PayResult});
    }

    // A push handed over by a later start (`zovmarket --push '<json>'`) is received as the phone
    // receives a push: routed when the member opened it from outside, shown as a notification
    // while the application is in use.
    void pushFromASecondStartReachesTheDelegate_data()
    {
        QTest::addColumn<bool>("active");
        QTest::newRow("not active: routed") << false;
        QTest::newRow("active: shown, not routed") << true;
    }
    void pushFromASecondStartReachesTheDelegate()
    {
        QFETCH(bool, active);
        m_delegate->setLoginHandler([] {});
        Application::shared().setState(active ? Application::State::Active : Application::State::Inactive);
        SingleInstance running(QStringLiteral("push-test"));
        QVERIFY(running.listen());
        m_delegate->receiveHandOffs(running);

        const QString json = R"({"type":"goods","params_value":"42","aps":{"alert":"新品到货"}})";
        // The first list carries URLs, here none, and the second carries push JSON texts.
        QVERIFY(SingleInstance(QStringLiteral("push-test")).handOff({}, {json}));
        FakePushService &push = m_fakes->push();
        ZOV_TRY_COMPARE(push.callsNamed("handleRemoteNotification").size(), 1);
        // The payload is the JSON object as parsed, so params_value keeps its text "42".
        const QVariantMap payload = push.lastArguments("handleRemoteNotification").value(0).toMap();
        QCOMPARE(payload.value("params_value").toString(), QString("42"));
        // setAutoAlert(false) is called in both rows, not only in the active one.
        QCOMPARE(push.lastArguments("setAutoAlert"), QVariantList{false});

        auto *goods = qobject_cast<NewGoodsDetailViewController *>(homeNav()->topViewController());
        if (active) {
            QVERIFY(!goods);
            QCOMPARE(push.lastArguments("presentLocalNotification"), (QVariantList{QString("新品到货"), payload}));
            // Clicked later, it routes.
            QVERIFY(push.clickNotification());
            goods = qobject_cast<NewGoodsDetailViewController *>(homeNav()->topViewController());
        } else {
            // Inactive, the push skips the local notification and is routed directly.
            QCOMPARE(push.callsNamed("presentLocalNotification").size(), 0);
        }
        QVERIFY(goods);
        QCOMPARE(goods->goodsID(), QString("42"));
    }

    // The size row's reason is 4135 bytes, 4100 x characters plus the 35 characters of JSON around
    // them, all ASCII, so bytes equal characters.
    void malformedPushFromOutsideIsDropped_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("why");
        QTest::newRow("not JSON") << "type=goods&params_value=42" << "not JSON";
        QTest::newRow("cut short") << R"({"type":"goods",)" << "not JSON";
        QTest::newRow("an array") << R"([{"type":"goods"}])" << "not a JSON object";
        QTest::newRow("huge") << QString(R"({"type":"goods","aps":{"alert":"%1"}})").arg(QString(4100, 'x'))
                              << "4135 bytes";
    }
    void malformedPushFromOutsideIsDropped()
    {
        QFETCH(QString, json);
        QFETCH(QString, why);
        SingleInstance running(QStringLiteral("push-test"));
        QVERIFY(running.listen());
        m_delegate->receiveHandOffs(running);
        // The warning must start with the fixed prefix followed by the row's reason, escaped so
        // the reason matches literally; QtTest fails the test if the expected message never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^push from outside dropped: " + QRegularExpression::escape(why)));

        // The bad one is dropped; the good one behind it in the same message still arrives.
        const QString good = R"({"type":"cate","params_value":"9"})";
        // The bad text and a good cate push travel in one hand-off. Exactly one
        // handleRemoteNotification is expected, for cate, and because init left the state Inactive
        // it is routed and pushes one screen.
        QVERIFY(SingleInstance(QStringLiteral("push-test")).handOff({}, {json, good}));
        FakePushService &push = m_fakes->push();
        ZOV_TRY_COMPARE(push.callsNamed("handleRemoteNotification").size(), 1);
        QCOMPARE(push.lastArguments("handleRemoteNotification").value(0).toMap().value("type").toString(),
                 QString("cate"));
        QCOMPARE(homeNav()->viewControllers().size(), 2);
    }
};

// Provides the entry point that runs TestHandBack; the moc include below is needed because a
// Q_OBJECT class is declared in this .cpp file.
ZOV_TEST_MAIN(TestHandBack)
#include "tst_HandBack.moc"
