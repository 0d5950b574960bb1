/*
 * Exercises ScreenLoad against a fake shop server. Each test sets the answer for kPath, pushes a
 * LoadingScreen through a ScreenFixture and starts the load. It then waits until the screen's
 * finished counter moves before reading the toast, the retry and no-network views, and the
 * payloads kept. Every row of the big answer table runs once per failure view. Other tests cover
 * ScreenLoad::read and ReplyEnvelope on their own, empty-list texts, refusals that leave the retry
 * view, answers to replaced, dropped or destroyed loads, and the offline check. init and cleanup
 * reset the server's record and the network state around every test.
 */
#include "support/FakeShopServer.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "core/BaseViewController.h"
#include "core/ReplyEnvelope.h"
#include "core/ScreenLoad.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/ProgressHUD.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>

namespace {
using TestSupport::json;

// Every load in this file goes to this one path, so the server's replies and request counts are
// set and read under it.
const QString kPath = QStringLiteral("/test/load");
// The toast expected for any failure that is not a refusal when the failure view is Toast, and for
// a payload the screen's callback refuses.
const QString kFailure = QStringLiteral("网络或数据错误！");
// The toast expected when a load fails or is blocked while Reachability reports no network.
const QString kOffline = QStringLiteral("当前网络不可用，请检测网络设置");
// The fallback a refusal is told with when its "msg" holds no text to show: blank text, null, a
// number, a list or an object.
const QString kRefusedWithoutWords = QStringLiteral("数据加载失败");

// A screen with one load, as the shop's screens hold theirs; its retry views load again.
class LoadingScreen : public BaseViewController
{
public:
    // Each call of the finished callback is counted, so tests can wait on it and check that
    // dropped and replaced loads do not add to it.
    LoadingScreen() { load.setFinished([this] { ++finished; }); }

    void noNetworkRequestAgain() override
    {
        // The base handler runs first, then the load repeats its last request;
        // theLoadIsAskedAsTheScreenSent checks that the repeat carries the same query.
        BaseViewController::noNetworkRequestAgain();
        load.retry();
    }
    void failRequestAgain() override
    {
        // Same order as the no-network case; clickRetry on the retry view ends here.
        BaseViewController::failRequestAgain();
        load.retry();
    }

    // Sends the load; the screen keeps what it was handed, refusing what `accepts` refuses.
    bool start(const QVariantMap &parameters = {})
    {
        // Returns what send returns, which is false when the network check stops the load before
        // anything goes out. The callback returning false marks the payload as refused by the
        // screen, and the load then treats it as a failure.
        return load.send(kPath, parameters, [this](const QJsonValue &msg) {
            if (!accepts)
                return false;
            shown.append(msg);
            return true;
        });
    }

    // One load per screen; every test drives it through start and the two retry overrides above.
    ScreenLoad load{this};
    // Every payload the callback accepted, in arrival order; its size is the number of answers
    // shown.
    QList<QJsonValue> shown;
    // Set to false to make the callback refuse every payload.
    bool accepts = true;
    int finished = 0;
};

// A reply cut off in the middle of its body.
FakeReply cut()
{
    // The JSON stops inside the first list entry, so the body cannot be parsed and the load must
    // fail even though its status read "ok".
    return FakeReply::text("{\"status\":\"ok\",\"msg\":{\"list\":[{\"id\":", "application/json");
}

// What the screen shows once its load is over.
struct Seen
{
    QString toast;
    bool retryView = false;
    bool noNetworkView = false;
    int shownCount = 0;
};

// Collects the four things a finished load leaves on the screen, so a row's expectations can be
// compared field by field.
Seen seen(const LoadingScreen *screen)
{
    return {TestSupport::toastText(screen), TestSupport::shown(screen->requestFailView()),
            TestSupport::shown(screen->noNetworkView()), int(screen->shown.size())};
}
} // namespace

// Registering the enums lets them serve as QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(ScreenLoad::Payload)
Q_DECLARE_METATYPE(ScreenLoad::FailureView)

// The shared load of a screen: every kind of answer and what the screen shows for it, through
// each of its failure paths; answers that come late or to a replaced load; the network check.
class TestScreenLoad : public QObject
{
    Q_OBJECT
private slots:
    // The server is set up once for the whole test case and reused by every test.
    void initTestCase() { QVERIFY(TestSupport::serveShop(m_server)); }
    void init()
    {
        // Clears what the server recorded, so counts such as the 2 requests after a retry include
        // only this test's requests.
        QVERIFY(TestSupport::freshRecord(m_server));
        // Rows that take the network down rely on each test starting online.
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
    }
    void cleanup()
    {
        // Restores the network even when a test stopped midway, then calls settle before the next
        // test begins.
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        TestSupport::settle();
    }

    void eachAnswerShowsWhatItSays_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<ScreenLoad::Payload>("payload");
        QTest::addColumn<ScreenLoad::FailureView>("view");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("retryView");
        QTest::addColumn<bool>("noNetworkView");
        QTest::addColumn<int>("shownCount");

        // Short names keep each row on one line; paged stands for ObjectWithList, a page object
        // with a "list".
        const auto object = ScreenLoad::Payload::Object;
        const auto list = ScreenLoad::Payload::List;
        const auto paged = ScreenLoad::Payload::ObjectWithList;
        const auto id = ScreenLoad::Payload::Id;
        const auto any = ScreenLoad::Payload::Any;
        const auto toast = ScreenLoad::FailureView::Toast;
        const auto retry = ScreenLoad::FailureView::RetryView;
        const auto none = ScreenLoad::FailureView::None;
        const FakeReply page = FakeReply::envelope(json("{'page':1,'pages':1,'list':[{'id':'1'}]}"));
        const FakeReply nullList = FakeReply::envelope(json("{'page':1,'pages':1,'list':null}"));
        const FakeReply html = FakeReply::text("<html><body>502 Bad Gateway</body></html>", "text/html");

        // Each row below is added once per failure view, and the view's name prefixes the row name
        // so the three passes stay apart.
        for (const ScreenLoad::FailureView view : {toast, retry, none}) {
            const bool retrying = view == retry;
            // A load without a failure view says nothing of any failure or refusal.
            const bool silent = view == none;
            const QString name = retrying ? QStringLiteral("retry view")
                                 : silent ? QStringLiteral("no failure view")
                                          : QStringLiteral("toast");
            // Failures that are not refusals toast kFailure only in the toast view. The retry view
            // shows its view instead, and the silent view shows nothing.
            const QString failureToast = retrying || silent ? QString() : kFailure;
            // Refusals and the offline case toast under both the toast view and the retry view;
            // only the silent view drops the text.
            const auto said = [silent](const QString &text) { return silent ? QString() : text; };
            auto row = [&name](const char *what) -> QTestData & {
                return QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(name, QString::fromUtf8(what))));
            };
            // Columns: answer, payload kind, failure view, network up, toast, retry view shown,
            // no-network view shown, payloads shown.
            row("ok") << page << paged << view << true << "" << false << false << 1;
            row("ok, an object") << FakeReply::envelope(json("{'id':'1'}")) << object << view << true << "" << false << false << 1;
            row("ok, a list") << FakeReply::envelope(json("[{'id':'1'}]")) << list << view << true << "" << false << false << 1;
            row("ok, an id") << FakeReply::envelope(55) << id << view << true << "" << false << false << 1;
            row("ok, nothing to read") << FakeReply::envelope(QJsonValue()) << any << view << true << "" << false << false << 1;
            // In every pass a refusal leaves the retry view hidden; setRefusalShowsFailureView
            // changes that, as aRefusalCanLeaveTheRetryView shows.
            row("refused") << FakeReply::envelope("请先登录", "fail") << paged << view << true << said("请先登录") << false
                           << false << 0;
            row("refused, a code") << FakeReply::envelope(101, "fail") << object << view << true
                                   << said(kRefusedWithoutWords) << false << false << 0;
            row("refused, empty msg") << FakeReply::envelope("", "fail") << paged << view << true
                                      << said(kRefusedWithoutWords) << false << false << 0;
            row("refused, msg of spaces") << FakeReply::envelope("  ", "fail") << paged << view << true
                                          << said(kRefusedWithoutWords) << false << false << 0;
            row("refused, null msg") << FakeReply::envelope(QJsonValue(), "fail") << paged << view << true
                                     << said(kRefusedWithoutWords) << false << false << 0;
            row("refused, msg an object") << FakeReply::envelope(json("{'a':1}"), "fail") << object << view << true
                                          << said(kRefusedWithoutWords) << false << false << 0;
            // A well-formed "ok" answer whose payload does not match the kind asked for is a plain
            // failure, not a refusal.
            row("null list") << nullList << paged << view << true << failureToast << retrying << false << 0;
            row("list of the wrong kind") << FakeReply::envelope(json("{'list':{'0':1}}")) << paged << view << true
                                          << failureToast << retrying << false << 0;
            row("msg not a list") << FakeReply::envelope("none") << list << view << true << failureToast << retrying << false << 0;
            row("msg not an object") << FakeReply::envelope(json("[1]")) << object << view << true << failureToast
                                     << retrying << false << 0;
            row("id an object") << FakeReply::envelope(json("{'id':'55'}")) << id << view << true << failureToast
                                << retrying << false << 0;
            // An Id payload is accepted as a number or as non-blank text. It is refused as an
            // object, null, missing, empty or blank text.
            row("ok, an id as text") << FakeReply::envelope("O1001") << id << view << true << "" << false << false << 1;
            row("id null") << FakeReply::envelope(QJsonValue()) << id << view << true << failureToast << retrying
                           << false << 0;
            row("id missing") << FakeReply::json(json("{'status':'ok'}")) << id << view << true << failureToast
                              << retrying << false << 0;
            row("id empty") << FakeReply::envelope("") << id << view << true << failureToast << retrying << false << 0;
            row("id blank") << FakeReply::envelope(" \t ") << id << view << true << failureToast << retrying << false << 0;
            row("msg null") << FakeReply::envelope(QJsonValue()) << object << view << true << failureToast << retrying
                            << false << 0;
            row("no status") << FakeReply::json(json("{'msg':{'id':'1'}}")) << object << view << true << failureToast
                             << retrying << false << 0;
            row("status not a text") << FakeReply::json(json("{'status':1,'msg':'x'}")) << object << view << true
                                     << failureToast << retrying << false << 0;
            row("HTML") << html << object << view << true << failureToast << retrying << false << 0;
            // An HTTP 500 fails even when its body is a proper "ok" envelope.
            row("server error") << FakeReply::json(json("{'status':'ok','msg':{}}"), 500) << object << view << true
                                << failureToast << retrying << false << 0;
            row("cut") << cut() << paged << view << true << failureToast << retrying << false << 0;
            row("dropped") << FakeReply::dropped() << object << view << true << failureToast << retrying << false << 0;
            // When the network is down as a request drops, the failure is told as offline. In the
            // retry pass the no-network view appears rather than the retry view.
            row("dropped, network down") << FakeReply::dropped() << object << view << false << said(kOffline) << false
                                         << retrying << 0;
        }
    }
    void eachAnswerShowsWhatItSays()
    {
        QFETCH(FakeReply, reply);
        QFETCH(ScreenLoad::Payload, payload);
        QFETCH(ScreenLoad::FailureView, view);
        QFETCH(bool, online);
        QFETCH(QString, toast);
        QFETCH(bool, retryView);
        QFETCH(bool, noNetworkView);
        QFETCH(int, shownCount);
        m_server.setReply(kPath, reply);
        TestSupport::ScreenFixture fixture;
        auto *screen = fixture.push(new LoadingScreen);
        screen->load.setPayload(payload);
        // 44 is the vertical position at which the failure views must appear, checked below
        // against y().
        screen->load.setFailureView(view, 44);
        // The network goes down while the load is out: the failure says so.
        if (!online)
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        // start returns true here because the network check is off, so the request goes out even
        // while offline.
        QVERIFY(screen->start());
        QVERIFY(screen->load.isLoading());
        // While the answer is out, the load reports loading and the HUD covers the screen; both
        // are gone once finished has moved.
        QVERIFY(screen->HUD()->isShowing());
        QVERIFY(m_server.waitForAnswer(kPath));
        ZOV_TRY_COMPARE(screen->finished, 1);
        QVERIFY(!screen->load.isLoading());
        QVERIFY(!screen->HUD()->isShowing());
        const Seen now = seen(screen);
        QCOMPARE(now.toast, toast);
        QCOMPARE(now.retryView, retryView);
        QCOMPARE(now.noNetworkView, noNetworkView);
        QCOMPARE(now.shownCount, shownCount);
        // hasShown agrees with whether the callback accepted a payload.
        QCOMPARE(screen->load.hasShown(), shownCount > 0);
        if (retryView)
            QCOMPARE(screen->requestFailView()->y(), 44);
        if (noNetworkView)
            QCOMPARE(screen->noNetworkView()->y(), 44);

        // Whatever the failure, the retry view's button asks again, and a good answer takes it away.
        if (!retryView && !noNetworkView)
            return;
        // For the retry part the network is back, and the server answers with something valid for
        // the payload kind. That is an empty list, an id text, or a page object that suits Object,
        // ObjectWithList and Any alike.
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        m_server.setJson(kPath, payload == ScreenLoad::Payload::List ? json("[]")
                                : payload == ScreenLoad::Payload::Id ? QJsonValue("1")
                                                                     : json("{'page':1,'pages':1,'list':[]}"));
        QVERIFY(TestSupport::clickRetry(retryView ? screen->requestFailView() : screen->noNetworkView()));
        ZOV_TRY_COMPARE(screen->shown.size(), 1);
        QVERIFY(!TestSupport::shown(screen->requestFailView()));
        QVERIFY(!TestSupport::shown(screen->noNetworkView()));
        // One request from start and one from the retry button.
        QCOMPARE(m_server.requestCount(kPath), 2);
    }

    // What the screen's own reading refuses is a failure like the others.
    void aPayloadTheScreenCannotShowIsAFailure()
    {
        // The envelope itself is fine; only the callback's false makes this a failure, toasted
        // with kFailure when no failure view is set.
        m_server.setJson(kPath, json("{'id':''}"));
        TestSupport::ScreenFixture fixture;
        auto *screen = fixture.push(new LoadingScreen);
        screen->accepts = false;
        screen->start();
        ZOV_TRY_COMPARE(screen->finished, 1);
        QCOMPARE(TestSupport::toastText(screen), kFailure);
        QVERIFY(!screen->load.hasShown());
    }

    void emptyListsShowTheirText_data()
    {
        QTest::addColumn<QJsonValue>("msg");
        QTest::addColumn<bool>("useLabel");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("labelShown");
        // An empty "list" gives the empty text, as a toast or on the label. A list with rows shows
        // neither.
        QTest::newRow("empty, toast") << json("{'list':[]}") << false << "暂无数据" << false;
        QTest::newRow("empty, label") << json("{'list':[]}") << true << "" << true;
        QTest::newRow("rows, toast") << json("{'list':[1]}") << false << "" << false;
        QTest::newRow("rows, label") << json("{'list':[1]}") << true << "" << false;
    }
    void emptyListsShowTheirText()
    {
        QFETCH(QJsonValue, msg);
        QFETCH(bool, useLabel);
        QFETCH(QString, toast);
        QFETCH(bool, labelShown);
        m_server.setJson(kPath, msg);
        TestSupport::ScreenFixture fixture;
        auto *screen = fixture.push(new LoadingScreen);
        auto *label = new QLabel(screen->view());
        label->show();
        screen->load.setPayload(ScreenLoad::Payload::ObjectWithList);
        if (useLabel)
            screen->load.setEmptyLabel(label, QStringLiteral("暂无数据"));
        else
            screen->load.setEmptyToast(QStringLiteral("暂无数据"));
        screen->start();
        ZOV_TRY_COMPARE(screen->finished, 1);
        QCOMPARE(TestSupport::toastText(screen), toast);
        // A label not handed to the load is left visible; one handed to it shows only when the
        // list is empty.
        QCOMPARE(label->isVisible(), useLabel ? labelShown : true);
        if (useLabel)
            QCOMPARE(label->text(), QStringLiteral("暂无数据"));
    }

    // What a reading says of a refusal: the server's text when it sent one to show, else the
    // fallback; an answer that is not a refusal (no text "status") is no refusal at all.
    void aReadingsRefusal_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("refusal");
        // Refused means status is a text other than "ok". Failed means status is missing or not a
        // text, and then refusal gives only the fallback.
        const int refused = ScreenLoad::Reading::Refused, failed = ScreenLoad::Reading::Failed;
        QTest::newRow("text") << "{'status': 'fail', 'msg': '库存不足'}" << refused << "库存不足";
        // The text is returned untouched, surrounding blanks included, while text of only blanks
        // falls back.
        QTest::newRow("text kept as sent") << "{'status': 'fail', 'msg': ' 请先登录 '}" << refused << " 请先登录 ";
        QTest::newRow("blank text") << "{'status': 'fail', 'msg': '  '}" << refused << kRefusedWithoutWords;
        QTest::newRow("null") << "{'status': 'fail', 'msg': null}" << refused << kRefusedWithoutWords;
        QTest::newRow("missing") << "{'status': 'fail'}" << refused << kRefusedWithoutWords;
        QTest::newRow("a number") << "{'status': 'fail', 'msg': 102}" << refused << kRefusedWithoutWords;
        QTest::newRow("false") << "{'status': 'fail', 'msg': false}" << refused << kRefusedWithoutWords;
        QTest::newRow("a list") << "{'status': 'fail', 'msg': ['库存不足']}" << refused << kRefusedWithoutWords;
        QTest::newRow("an object") << "{'status': 'fail', 'msg': {'text': '库存不足'}}" << refused
                                   << kRefusedWithoutWords;
        QTest::newRow("any status but ok") << "{'status': 'error', 'msg': '请稍后'}" << refused << "请稍后";
        QTest::newRow("status a number") << "{'status': 0, 'msg': '库存不足'}" << failed << kRefusedWithoutWords;
        QTest::newRow("status null") << "{'status': null, 'msg': '库存不足'}" << failed << kRefusedWithoutWords;
        QTest::newRow("no status") << "{'msg': '库存不足'}" << failed << kRefusedWithoutWords;
    }
    void aReadingsRefusal()
    {
        QFETCH(QString, reply);
        QFETCH(int, kind);
        QFETCH(QString, refusal);
        // read works on a parsed reply without any request; Any accepts whatever "msg" holds.
        const ScreenLoad::Reading reading = ScreenLoad::read(json(reply), ScreenLoad::Payload::Any);
        QCOMPARE(int(reading.kind), kind);
        QCOMPARE(reading.refusal(), refusal);
    }

    // A refusal is told with its text, or the screen's fallback where it has none to show: a number
    // in "msg" is a code, never a text, and nothing else that is not text is shown either. The
    // code is still read from it.
    void aRefusalIsToldWithItsTextNeverANumber_data()
    {
        QTest::addColumn<QJsonValue>("msg");
        QTest::addColumn<QString>("told");
        QTest::addColumn<int>("code");
        QTest::newRow("500") << QJsonValue(500) << kRefusedWithoutWords << 500;
        QTest::newRow("0") << QJsonValue(0) << kRefusedWithoutWords << 0;
        QTest::newRow("-1") << QJsonValue(-1) << kRefusedWithoutWords << -1;
        // The code of a real is its whole part, so 1.5 gives 1. True, null, lists, objects and
        // empty text give 0.
        QTest::newRow("1.5") << QJsonValue(1.5) << kRefusedWithoutWords << 1;
        QTest::newRow("true") << QJsonValue(true) << kRefusedWithoutWords << 0;
        QTest::newRow("null") << QJsonValue() << kRefusedWithoutWords << 0;
        QTest::newRow("[]") << QJsonValue(QJsonArray()) << kRefusedWithoutWords << 0;
        QTest::newRow("{}") << QJsonValue(QJsonObject()) << kRefusedWithoutWords << 0;
        QTest::newRow("empty text") << QJsonValue("") << kRefusedWithoutWords << 0;
        // Text made only of digits is both shown as text and read as code 102; text with more than
        // a number gives code 0.
        QTest::newRow("a code as text") << QJsonValue("102") << "102" << 102;
        QTest::newRow("a text with a number") << QJsonValue("500 服务器错误") << "500 服务器错误" << 0;
        QTest::newRow("a real text") << QJsonValue("库存不足") << "库存不足" << 0;
    }
    void aRefusalIsToldWithItsTextNeverANumber()
    {
        QFETCH(QJsonValue, msg);
        QFETCH(QString, told);
        QFETCH(int, code);
        const QJsonObject reply{{"status", "fail"}, {"msg", msg}};
        const ReplyEnvelope envelope = ReplyEnvelope::read(reply);
        QCOMPARE(envelope.message(kRefusedWithoutWords), told);
        QCOMPARE(envelope.code(), code);

        // As a screen's load tells it.
        m_server.setReply(kPath, FakeReply::envelope(msg, "fail"));
        TestSupport::ScreenFixture fixture;
        auto *screen = fixture.push(new LoadingScreen);
        screen->start();
        ZOV_TRY_COMPARE(screen->finished, 1);
        QCOMPARE(TestSupport::toastText(screen), told);
    }

    // A refusal on a screen that has nothing else to show also leaves its retry view; the view's
    // own words stand in for a refusal without any.
    void aRefusalCanLeaveTheRetryView_data()
    {
        QTest::addColumn<QJsonValue>("msg");
        QTest::addColumn<QString>("toast");
        QTest::newRow("with words") << QJsonValue("订单不存在") << "订单不存在";
        QTest::newRow("without") << QJsonValue() << "";
    }
    void aRefusalCanLeaveTheRetryView()
    {
        QFETCH(QJsonValue, msg);
        QFETCH(QString, toast);
        m_server.setReply(kPath, FakeReply::envelope(msg, "fail"));
        TestSupport::ScreenFixture fixture;
        auto *screen = fixture.push(new LoadingScreen);
        int refusals = 0;
        // With the retry view as failure view and refusals allowed to show it, a refusal both
        // shows the view and calls the refused callback once.
        screen->load.setFailureView(ScreenLoad::FailureView::RetryView);
        screen->load.setRefusalShowsFailureView(true);
        screen->load.setRefused([&refusals] { ++refusals; });
        screen->start();
        ZOV_TRY_COMPARE(screen->finished, 1);
        // A refusal without text gives no toast here, unlike the fallback used elsewhere; the view
        // shown takes its place.
        QCOMPARE(TestSupport::toastText(screen), toast);
        QVERIFY(TestSupport::shown(screen->requestFailView()));
        QCOMPARE(refusals, 1);
    }

    // A load sent again before the first came back: only the last one's answer is shown, and
    // the cover stays until it has come.
    void aReplacedLoadsAnswerIsDropped()
    {
        // The first answer waits 300 ms and the second drops after 100 ms, so the answers come
        // back in the reverse order of the requests.
        m_server.enqueueReply(kPath, FakeReply::envelope(json("{'n':1}")).withDelay(300));
        m_server.enqueueReply(kPath, FakeReply::dropped(100));
        TestSupport::ScreenFixture fixture;
        auto *screen = fixture.push(new LoadingScreen);
        screen->start({{"n", "1"}});
        QVERIFY(m_server.waitForRequest(kPath));
        screen->start({{"n", "2"}});
        // Waits for the first answer to arrive, which is the dropped one meant for the second
        // load.
        QVERIFY(m_server.waitForAnswer(kPath, 1));
        // The second (failed) answer came first; the first one is still out and must not count.
        ZOV_TRY_COMPARE(screen->finished, 1);
        QCOMPARE(TestSupport::toastText(screen), kFailure);
        // Once the delayed first answer has arrived and the round trip has let it be handled, the
        // screen still shows nothing and finished has not moved again.
        QVERIFY(m_server.waitForAnswer(kPath, 2));
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(screen->shown.size(), 0);
        QCOMPARE(screen->finished, 1);

        // The other way round: the replaced answer comes last and is dropped.
        m_server.enqueueReply(kPath, FakeReply::envelope(json("{'n':3}")).withDelay(300));
        m_server.enqueueReply(kPath, FakeReply::envelope(json("{'n':4}")));
        screen->start({{"n", "3"}});
        // Waits until the third request has come in, so the fourth is sent while the third is
        // still out.
        QVERIFY(m_server.waitForRequest(kPath, TestSupport::waitMs, 3));
        screen->start({{"n", "4"}});
        ZOV_TRY_COMPARE(screen->shown.size(), 1);
        // The cover goes with the latest answer even though the replaced one is still out.
        QVERIFY(!screen->HUD()->isShowing());
        QVERIFY(m_server.waitForAnswer(kPath, 4));
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(screen->shown, (QList<QJsonValue>{json("{'n':4}")}));
        // One finish per load that was not replaced: the failed second and the fourth.
        QCOMPARE(screen->finished, 2);
    }

    // Dropped on purpose: the answer is not shown and the cover goes at once.
    void aDroppedLoadShowsNothing()
    {
        m_server.setReply(kPath, FakeReply::envelope(json("{'n':1}")).withDelay(100));
        TestSupport::ScreenFixture fixture;
        auto *screen = fixture.push(new LoadingScreen);
        screen->start();
        // Dropping ends loading and hides the HUD at once, before any answer comes.
        screen->load.drop();
        QVERIFY(!screen->HUD()->isShowing());
        QVERIFY(!screen->load.isLoading());
        QVERIFY(m_server.waitForAnswer(kPath));
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(screen->shown.size(), 0);
        // A dropped load never calls finished and never toasts.
        QCOMPARE(screen->finished, 0);
        QCOMPARE(TestSupport::toastText(screen), QString());
    }

    // An answer that comes after the screen has gone reaches nothing, and nothing breaks.
    void aLateAnswerReachesNoScreen()
    {
        m_server.setReply(kPath, FakeReply::envelope(json("{'n':1}")).withDelay(200));
        TestSupport::ScreenFixture fixture;
        // The fixture is opened so the pushed screen can later be popped and destroyed.
        fixture.open();
        QPointer<LoadingScreen> screen = fixture.push(new LoadingScreen);
        screen->start();
        QVERIFY(m_server.waitForRequest(kPath));
        // The screen goes while its request is still out; the test passes if the later answer is
        // handled without reaching it.
        fixture.pop();
        QVERIFY(screen.isNull());
        QVERIFY(m_server.waitForAnswer(kPath));
        QVERIFY(TestSupport::roundTrip(m_server));
    }

    // A load that goes before its screen takes its answer with it.
    void aLoadGoneBeforeItsScreenTakesItsAnswer()
    {
        m_server.setReply(kPath, FakeReply::envelope(json("{'n':1}")).withDelay(200));
        TestSupport::ScreenFixture fixture;
        auto *screen = fixture.push(new BaseViewController);
        int shown = 0;
        {
            // The load lives only in this block, on a plain BaseViewController, and is destroyed
            // while its request is out.
            ScreenLoad load(screen);
            // The callback counts its calls; shown staying 0 proves the destroyed load never
            // delivered the answer.
            load.send(kPath, {}, [&shown](const QJsonValue &) { return ++shown > 0; });
            QVERIFY(m_server.waitForRequest(kPath));
        }
        QVERIFY(m_server.waitForAnswer(kPath));
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(shown, 0);
    }

    // With the check on, a load asked for offline says so and sends nothing; its retry asks
    // again and sends once the network is back.
    void theNetworkCheckSendsNothingOffline_data()
    {
        QTest::addColumn<ScreenLoad::FailureView>("view");
        QTest::newRow("toast") << ScreenLoad::FailureView::Toast;
        QTest::newRow("retry view") << ScreenLoad::FailureView::RetryView;
    }
    void theNetworkCheckSendsNothingOffline()
    {
        QFETCH(ScreenLoad::FailureView, view);
        m_server.setJson(kPath, json("{'n':1}"));
        Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        TestSupport::ScreenFixture fixture;
        auto *screen = fixture.push(new LoadingScreen);
        // With the check on, an offline start sends nothing and returns false.
        screen->load.setChecksNetwork(true);
        screen->load.setFailureView(view);
        QVERIFY(!screen->start());
        QCOMPARE(TestSupport::toastText(screen), kOffline);
        QCOMPARE(TestSupport::shown(screen->noNetworkView()), view == ScreenLoad::FailureView::RetryView);
        // The HUD may not exist at all, since nothing was sent.
        QVERIFY(!screen->HUD() || !screen->HUD()->isShowing());
        // finished is still called once, though no request was made.
        QCOMPARE(screen->finished, 1);
        QVERIFY(TestSupport::roundTrip(m_server));
        // The round trip lets any stray request reach the server before the count of zero is
        // checked.
        QCOMPARE(m_server.requestCount(kPath), 0);

        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWWAN);
        // retry repeats the blocked request now that WWAN counts as reachable, and returns true.
        QVERIFY(screen->load.retry());
        ZOV_TRY_COMPARE(screen->shown.size(), 1);
        QVERIFY(!TestSupport::shown(screen->noNetworkView()));
        QCOMPARE(m_server.requestCount(kPath), 1);
    }

    void theLoadIsAskedAsTheScreenSent()
    {
        m_server.setJson(kPath, json("{'n':1}"));
        TestSupport::ScreenFixture fixture;
        auto *screen = fixture.push(new LoadingScreen);
        QVERIFY(!screen->load.retry()); // nothing sent yet: nothing to repeat
        // An int parameter is sent as its text, so page 2 arrives as "2".
        screen->start({{"id", "7"}, {"page", 2}});
        ZOV_TRY_COMPARE(screen->shown.size(), 1);
        screen->load.retry();
        ZOV_TRY_COMPARE(screen->shown.size(), 2);
        // The first send and the retry must both carry the same query.
        for (const RecordedRequest &request : m_server.requests(kPath))
            QCOMPARE(request.query, (QMap<QString, QString>{{"id", "7"}, {"page", "2"}}));
    }

private:
    // One fake server for every test; init clears what it recorded.
    FakeShopServer m_server;
};

ZOV_TEST_MAIN(TestScreenLoad)
#include "tst_ScreenLoad.moc"
