/*
 * Exercises the HTTP message layer against a local fake shop server: HttpMessage defaults and
 * timeout clamping, HttpMsgCtrl sending GETs and routing success or failure to a delegate, and the
 * HomeService and CartService built on it. Recorder and CartListener are QObject delegates that
 * only count or collect what they are told, so each test can wait with qWaitFor until a callback
 * count is reached. The server is started once for the class and given a fresh record before every
 * test. Each test programs replies by path, sends, then checks both the delegate and the server's
 * recorded requests and answer counts. Several tests destroy the delegate, service or listener
 * while a delayed reply is in flight, then wait for network quiet to show the late reply reaches
 * no one.
 */
#include "support/FakeShopServer.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "core/CartService.h"
#include "core/HomeService.h"
#include "core/HttpMessage.h"
#include "core/HttpMsgCtrl.h"
#include "core/NetWorking.h"

#include <QJsonArray>
#include <QJsonObject>

#include <limits>
#include <memory>

using TestSupport::roundTrip;

namespace {
// A delegate that is an object, as the services are: counts what it is told.
class Recorder : public QObject, public HttpResponseDelegate
{
public:
    // Tests wait on these counts, so each must rise exactly once per delivered reply; a count left
    // at 0 proves that callback never came.
    int finished = 0;
    int failed = 0;
    // The response data seen at the last success, compared with the message's own responseData to
    // show the delegate got that same value.
    QJsonValue data;
    void receiveDidFinished(HttpMessage &message) override
    {
        ++finished;
        data = message.responseData;
    }
    void receiveDidFailed(HttpMessage &) override { ++failed; }
};

class CartListener : public QObject, public CartServiceDelegate
{
public:
    // One callback's arguments, copied so assertions can inspect them after the service has moved
    // on.
    struct Outcome {
        bool success;
        QString errorMsg;
        QList<CartServiceGroup> list;
    };
    // One entry per completion callback; tests wait on its size, and a size of 0 proves no
    // callback came.
    QList<Outcome> outcomes;
    void getCartListCompletionWithResult(bool success, const QString &errorMsg,
                                         const QList<CartServiceGroup> &cartList) override
    {
        outcomes.append({success, errorMsg, cartList});
    }
};
} // namespace

class TestMessageLayer : public QObject
{
    Q_OBJECT

    FakeShopServer m_server;

    // cmdCode defaults to the cart-list command, so a CartService accepts the reply unless a test
    // passes another code.
    std::shared_ptr<HttpMessage> message(HttpResponseDelegate *delegate, const QString &path,
                                         const QVariantMap &parameters = {}, int cmdCode = BaseService::CartListCmd)
    {
        return std::make_shared<HttpMessage>(delegate, NetWorking::apiAddress(path), parameters, cmdCode);
    }

    // A cart service whose cart-list message asks path, reporting to listener.
    static void prepare(CartService &service, CartListener &listener, const std::shared_ptr<HttpMessage> &message)
    {
        service.setDelegate(&listener);
        service.setCartListHttpMsg(message);
    }

private slots:
    void initTestCase()
    {
        // init then asks for a fresh record before every test, so counts such as requestCount see
        // only that test's traffic.
        QVERIFY(TestSupport::serveShop(m_server));
    }

    void init()
    {
        QVERIFY(TestSupport::freshRecord(m_server));
    }

    void messageStartsWithTheDefaults()
    {
        // A default message has a 12-second timeout, method 1, command 0 and no delegate; the full
        // constructor keeps that timeout and method.
        HttpMessage plain;
        QCOMPARE(plain.timeout, 12.0);
        QCOMPARE(plain.requestMethod, 1);
        QCOMPARE(plain.cmdCode, 0);
        QCOMPARE(plain.delegate(), nullptr);
        Recorder recorder;
        HttpMessage made(&recorder, QStringLiteral("http://127.0.0.1:9/x"), {{"a", "1"}}, 2);
        QCOMPARE(made.timeout, 12.0);
        QCOMPARE(made.requestMethod, 1);
        QCOMPARE(made.cmdCode, 2);
        QCOMPARE(made.delegate(), &recorder);
        QCOMPARE(made.parametersDic.value("a").toString(), QStringLiteral("1"));
    }

    void timeoutIsKeptToASaneRange_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("ms");
        // Seconds become whole milliseconds: 0.2 gives 200, 0.0001 is raised to 1 rather than 0,
        // while zero, negative and NaN fall back to the 12000 default, and 1e300 is capped at
        // 3600000, one hour.
        QTest::newRow("default") << 12.0 << 12000;
        QTest::newRow("fraction") << 0.2 << 200;
        QTest::newRow("below a millisecond") << 0.0001 << 1;
        QTest::newRow("zero") << 0.0 << 12000;
        QTest::newRow("negative") << -5.0 << 12000;
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 12000;
        QTest::newRow("huge") << 1e300 << 3600000;
    }

    void timeoutIsKeptToASaneRange()
    {
        QFETCH(double, seconds);
        QFETCH(int, ms);
        HttpMessage message;
        message.timeout = seconds;
        QCOMPARE(message.timeoutMs(), ms);
    }

    void sendsAGetAndHandsTheReplyToTheDelegate()
    {
        m_server.setJson("/thing", QJsonObject{{"n", 1}});
        Recorder recorder;
        // A value with a space and an ampersand must come back intact in the query, and the int
        // page arrives as the text 2, so parameters are carried in a GET query string.
        auto sent = message(&recorder, "/thing", {{"a", "x y&z"}, {"page", 2}});
        HttpMsgCtrl::shareInstance().sendHttpMsg(sent);
        QVERIFY(QTest::qWaitFor([&] { return recorder.finished == 1; }, TestSupport::waitMs));
        QCOMPARE(recorder.failed, 0);
        const RecordedRequest request = m_server.lastRequest("/thing");
        QCOMPARE(request.method, QStringLiteral("GET"));
        QCOMPARE(request.query.value("a"), QStringLiteral("x y&z"));
        QCOMPARE(request.query.value("page"), QStringLiteral("2"));
        // responseData holds a status of ok here, and the delegate saw that same value.
        QCOMPARE(sent->responseData.toObject().value("status").toString(), QStringLiteral("ok"));
        QCOMPARE(recorder.data, sent->responseData);
    }

    void failuresReachTheDelegate_data()
    {
        QTest::addColumn<FakeReply>("reply");
        // Four kinds of failure, each expected to call receiveDidFailed once and
        // receiveDidFinished never: an HTTP 404, an HTML body, a JSON body under an image content
        // type, and a dropped connection.
        QTest::newRow("not found") << FakeReply::json(QJsonObject{}, 404);
        QTest::newRow("not JSON") << FakeReply::text("<html>", "text/html");
        QTest::newRow("type refused") << FakeReply::text("{}", "image/png");
        QTest::newRow("dropped") << FakeReply::dropped();
    }

    void failuresReachTheDelegate()
    {
        QFETCH(FakeReply, reply);
        m_server.setReply("/broken", reply);
        Recorder recorder;
        auto sent = message(&recorder, "/broken");
        HttpMsgCtrl::shareInstance().sendHttpMsg(sent);
        QVERIFY(QTest::qWaitFor([&] { return recorder.failed == 1; }, TestSupport::waitMs));
        QCOMPARE(recorder.finished, 0);
        // A failed message keeps no response data: it stays undefined or null.
        QVERIFY(sent->responseData.isUndefined() || sent->responseData.isNull());
        // Sent once, never again by itself.
        QVERIFY(roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/broken"), 1);
    }

    void theMessagesOwnTimeoutApplies()
    {
        // The reply is delayed 800 ms while the message allows 0.1 s, so the failure can only come
        // from the message's own timeout.
        m_server.setReply("/slow", FakeReply::envelope(QJsonArray()).withDelay(800));
        Recorder recorder;
        auto sent = message(&recorder, "/slow");
        sent->timeout = 0.1;
        HttpMsgCtrl::shareInstance().sendHttpMsg(sent);
        QVERIFY(m_server.waitForRequest("/slow"));
        // Failed before the server has answered.
        QVERIFY(QTest::qWaitFor([&] { return recorder.failed == 1; }, TestSupport::waitMs));
        // The delayed answer is still awaited, so it goes out within this test rather than during
        // the next one.
        QCOMPARE(m_server.answerCount("/slow"), 0);
        QVERIFY(m_server.waitForAnswer("/slow"));
    }

    void anotherMethodSendsAndReportsNothing()
    {
        m_server.setJson("/post", QJsonObject{});
        Recorder recorder;
        auto sent = message(&recorder, "/post");
        // Method 2 is never sent: no request reaches the server and the delegate hears nothing; a
        // null message is also taken without effect.
        sent->requestMethod = 2;
        HttpMsgCtrl::shareInstance().sendHttpMsg(sent);
        HttpMsgCtrl::shareInstance().sendHttpMsg(nullptr);
        QVERIFY(roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/post"), 0);
        QCOMPARE(recorder.finished + recorder.failed, 0);
    }

    void aReplyAfterTheDelegateIsGoneReachesNothing()
    {
        m_server.setReply("/late", FakeReply::envelope(QJsonArray()).withDelay(300));
        auto recorder = std::make_unique<Recorder>();
        auto sent = message(recorder.get(), "/late");
        HttpMsgCtrl::shareInstance().sendHttpMsg(sent);
        QVERIFY(m_server.waitForRequest("/late"));
        // The recorder is destroyed after the server has the request but before it answers; once
        // the network is quiet the message's delegate reads as null, so the late reply had nothing
        // to call.
        recorder.reset();
        QVERIFY(m_server.waitForAnswer("/late"));
        QVERIFY(TestSupport::networkQuiet());
        QCOMPARE(sent->delegate(), nullptr);
    }

    void homeServiceAsksForTheNewGoods()
    {
        m_server.setJson("/active/newgood", QJsonArray());
        HomeService service;
        // No message exists until getNewGoodsList runs; it then uses command 1, the service itself
        // as delegate, and sends no query parameters.
        QCOMPARE(service.newGoodsHttpMsg(), nullptr);
        service.getNewGoodsList();
        QVERIFY(m_server.waitForAnswer("/active/newgood"));
        const std::shared_ptr<HttpMessage> sent = service.newGoodsHttpMsg();
        QVERIFY(sent);
        QCOMPARE(sent->cmdCode, 1);
        QCOMPARE(sent->delegate(), &service);
        QCOMPARE(m_server.lastRequest("/active/newgood").query.size(), 0);
        QVERIFY(TestSupport::networkQuiet());
    }

    void cartListIsReadFromTheReply_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("errorMsg");
        QTest::addColumn<QStringList>("groups"); // "key/name/lines"
        // Each group reads as key/name/line count: the bare 7 is skipped as not an object, the
        // numeric key 3 becomes the text 3, a null name becomes empty, and a list that is not an
        // array counts 0 lines.
        QTest::newRow("groups") << FakeReply::envelope(TestSupport::json(
            "[{'key':'k1','name':'香港仓','list':[{'id':1},{'id':2}]},7,{'key':3,'name':null,'list':'x'}]"))
                                << true << "" << QStringList{"k1/香港仓/2", "3//0"};
        // A data field that is an object, not an array, still succeeds with no groups.
        QTest::newRow("not a list") << FakeReply::envelope(QJsonObject{{"a", 1}}) << true << ""
                                    << QStringList{};
        // A refusal reports failure with the envelope's text as errorMsg; a non-ok status with no
        // text and a dropped connection both fail with empty text.
        QTest::newRow("refused") << FakeReply::envelope("请先登录", "error") << false << "请先登录" << QStringList{};
        QTest::newRow("refused without text") << FakeReply::json(QJsonObject{{"status", "no"}}) << false << ""
                                              << QStringList{};
        QTest::newRow("network") << FakeReply::dropped() << false << "" << QStringList{};
    }

    void cartListIsReadFromTheReply()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, success);
        QFETCH(QString, errorMsg);
        QFETCH(QStringList, groups);
        m_server.setReply("/member/cart", reply);
        CartService service;
        CartListener listener;
        prepare(service, listener, message(&service, "/member/cart"));
        service.getCartList();
        QVERIFY(QTest::qWaitFor([&] { return listener.outcomes.size() == 1; }, TestSupport::waitMs));
        const CartListener::Outcome outcome = listener.outcomes.at(0);
        QCOMPARE(outcome.success, success);
        QCOMPARE(outcome.errorMsg, errorMsg);
        // The service keeps the same text, readable afterwards through errorMsg().
        QCOMPARE(service.errorMsg(), errorMsg);
        QStringList read;
        for (const CartServiceGroup &group : outcome.list)
            read << QStringLiteral("%1/%2/%3").arg(group.key, group.name).arg(group.list.size());
        QCOMPARE(read, groups);
        // cartList() is compared only on success, where it must hold as many groups as the
        // listener was handed.
        if (success)
            QCOMPARE(service.cartList().size(), outcome.list.size());
    }

    void aSuccessAfterARefusalCarriesNoOldText()
    {
        // The two queued replies answer the two requests in order: a refusal, then an empty
        // success, which must carry an empty errorMsg rather than the earlier text.
        m_server.enqueueReply("/member/cart", FakeReply::envelope("稍后再试", "error"));
        m_server.enqueueReply("/member/cart", FakeReply::envelope(QJsonArray()));
        CartService service;
        CartListener listener;
        prepare(service, listener, message(&service, "/member/cart"));
        service.getCartList();
        QVERIFY(QTest::qWaitFor([&] { return listener.outcomes.size() == 1; }, TestSupport::waitMs));
        service.getCartList();
        QVERIFY(QTest::qWaitFor([&] { return listener.outcomes.size() == 2; }, TestSupport::waitMs));
        QCOMPARE(listener.outcomes.at(0).errorMsg, QStringLiteral("稍后再试"));
        QVERIFY(listener.outcomes.at(1).success);
        QCOMPARE(listener.outcomes.at(1).errorMsg, QString());
    }

    void cartServiceReadsOnlyItsOwnCommand()
    {
        m_server.setJson("/member/cart", QJsonArray{QJsonObject{{"key", "k"}}});
        CartService service;
        CartListener listener;
        // The message carries NewGoodsCmd though it asks the cart path: the reply arrives, but the
        // service neither reads it into its list nor tells the listener.
        prepare(service, listener, message(&service, "/member/cart", {}, BaseService::NewGoodsCmd));
        service.getCartList();
        QVERIFY(m_server.waitForAnswer("/member/cart"));
        QVERIFY(TestSupport::networkQuiet());
        QCOMPARE(listener.outcomes.size(), 0);
        QCOMPARE(service.cartList().size(), 0);
    }

    void withoutACartListMessageNothingIsSent()
    {
        CartService service;
        CartListener listener;
        service.setDelegate(&listener);
        // No cart-list message was set, so getCartList sends nothing and reports nothing.
        service.getCartList();
        QVERIFY(roundTrip(m_server));
        QCOMPARE(m_server.requestCount(), 1); // the marker alone
        QCOMPARE(listener.outcomes.size(), 0);
    }

    void aCartReplyAfterTheServiceOrItsListenerIsGoneIsSafe_data()
    {
        QTest::addColumn<bool>("serviceGoes");
        QTest::newRow("service gone") << true;
        QTest::newRow("listener gone") << false;
    }

    void aCartReplyAfterTheServiceOrItsListenerIsGoneIsSafe()
    {
        QFETCH(bool, serviceGoes);
        // The 300 ms delay lets the test destroy one side after the request arrived but before the
        // answer.
        m_server.setReply("/member/cart", FakeReply::envelope(QJsonArray{QJsonObject{{"key", "k"}}}).withDelay(300));
        auto service = std::make_unique<CartService>();
        auto listener = std::make_unique<CartListener>();
        prepare(*service, *listener, message(service.get(), "/member/cart"));
        service->getCartList();
        QVERIFY(m_server.waitForRequest("/member/cart"));
        if (serviceGoes)
            service.reset();
        else
            listener.reset();
        QVERIFY(m_server.waitForAnswer("/member/cart"));
        QVERIFY(TestSupport::networkQuiet());
        // With the service destroyed, the listener heard nothing; with the listener destroyed, the
        // service still read the one group.
        if (listener)
            QCOMPARE(listener->outcomes.size(), 0);
        else
            QCOMPARE(service->cartList().size(), 1); // read, with no one to tell
    }
};

ZOV_TEST_MAIN(TestMessageLayer)
#include "tst_MessageLayer.moc"
