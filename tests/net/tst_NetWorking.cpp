/*
 * Drives NetWorking, the application's request layer, against a FakeShopServer started once for
 * the whole class, and against a CannedServer that writes fixed bytes over raw TCP. initTestCase()
 * points the API, upload and image base addresses at fixed values through environment variables.
 * init() clears what the server recorded and builds a fresh NetWorking for each slot. Each request
 * reports through the success and failure blocks of an Outcome, and the request() and upload()
 * helpers spin the event loop until one block has run. Many slots then call TestSupport::roundTrip
 * so that a block running twice, or a request resent out of sight, would have shown up. The shared
 * CookieStore outlives each NetWorking, so slots that add cookies delete them again.
 */
#include "support/TestMain.h"

#include "BuildConfig.h"
#include "core/NetWorking.h"
#include "core/ReplyEnvelope.h"
#include "core/ServerConfig.h"
#include "platform/network/CookieStore.h"
#include "platform/ui/ImageView.h"
#include "support/FakeShopServer.h"
#include "support/ScreenFixture.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkCookie>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// What the blocks of one request saw.
struct Outcome
{
    // Counts rather than flags, so a block that runs twice is visible.
    int successes = 0;
    int failures = 0;
    bool timedOut = false;
    QJsonValue value;
    // Sticky: once any block runs off the application's main thread it stays true.
    bool offMainThread = false;

    // True once either block has run.
    bool done() const { return successes + failures > 0; }
    // The block keeps a pointer to this Outcome, so the Outcome must stay alive for as long as the
    // block can still run.
    NetWorking::SuccessBlock success()
    {
        return [this](const QJsonValue &v) {
            ++successes;
            value = v;
            offMainThread |= QThread::currentThread() != qApp->thread();
        };
    }
    // Keeps the timedOut flag of the most recent failure.
    NetWorking::FailureBlock failure()
    {
        return [this](const NetWorking::Failure &failure) {
            ++failures;
            timedOut = failure.timedOut;
            offMainThread |= QThread::currentThread() != qApp->thread();
        };
    }
};

const QString checkPath = QStringLiteral("/version/check");

} // namespace

class TestNetWorking : public QObject
{
    Q_OBJECT

    FakeShopServer server;
    std::unique_ptr<NetWorking> net;
    // A plain QObject that lives as long as the test object, so it never disappears mid-request.
    QObject screen; // the context of the requests that are not about contexts

    // Sends one request to the fake API and waits for its block.
    Outcome request(const QString &path, const QVariantMap &parameters = {})
    {
        Outcome outcome;
        // apiAddress() joins the path onto the API base set in initTestCase().
        net->requestAddress(NetWorking::apiAddress(path), parameters, &screen, outcome.success(), outcome.failure());
        // On a timeout this only warns, and the returned Outcome shows that no block ran.
        if (!QTest::qWaitFor([&] { return outcome.done(); }, TestSupport::waitMs))
            qWarning("no block ran");
        return outcome;
    }

    Outcome upload(const QImage &image, NetWorking::ProgressBlock progress = {})
    {
        Outcome outcome;
        // Always the same field name, file name and content type, which the upload slots then
        // check on the server side.
        net->uploadingImage(image, "imgFile", "jpeg", "image/png", &screen, std::move(progress), outcome.success(),
                            outcome.failure());
        if (!QTest::qWaitFor([&] { return outcome.done(); }, TestSupport::waitMs))
            qWarning("no block ran");
        return outcome;
    }

    static QImage sampleImage()
    {
        // A solid 40 by 30 picture.
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(QColor(200, 30, 30));
        return image;
    }

    // A server that answers whatever is asked with the given bytes, written in pieces, then closes;
    // it counts the connections it took.
    struct CannedServer
    {
        QTcpServer server;
        // Written in order and each flushed, so a row can split an answer at any byte.
        QList<QByteArray> pieces;
        // Counts accepted connections, which shows whether the client connected again to resend.
        int connections = 0;
        CannedServer()
        {
            // No port is given, so listen() picks any free loopback port.
            server.listen(QHostAddress::LocalHost);
            QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
                // Takes every pending connection, not just one, each time the signal fires.
                while (QTcpSocket *socket = server.nextPendingConnection()) {
                    ++connections;
                    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                        // Answers only once a read contains the request's blank line, and only
                        // once per socket because of the "answered" property.
                        if (!socket->readAll().contains("\r\n\r\n") || socket->property("answered").toBool())
                            return;
                        socket->setProperty("answered", true);
                        for (const QByteArray &piece : std::as_const(pieces)) {
                            socket->write(piece);
                            socket->flush();
                        }
                        // Closes after the written data has gone out. With no pieces, the client
                        // sees the connection close without a single byte.
                        socket->disconnectFromHost();
                    });
                    // Each socket deletes itself once the client is gone.
                    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                }
            });
        }
        // The path does not matter, since every request gets the same bytes.
        QString address() const { return QStringLiteral("http://127.0.0.1:%1/any").arg(server.serverPort()); }
    };

private slots:
    // The answer is read however the server frames it; a reply cut short or not HTTP at all is a
    // failure, and nothing is ever asked twice.
    void readsEveryFramingOfAnAnswer_data()
    {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<bool>("succeeds");
        const QByteArray json = R"({"status":"ok","msg":"x"})";
        const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
        QTest::newRow("length") << QList<QByteArray>{head + "Content-Length: 25\r\n\r\n" + json} << true;
        // Splits the CR and LF of a header line across two pieces, and cuts the body after five
        // bytes.
        QTest::newRow("length, in pieces")
            << QList<QByteArray>{head.left(10), head.mid(10) + "Content-Length: 25\r", "\n\r\n" + json.left(5), json.mid(5)}
            << true;
        // 5 + 0x14 = 25 bytes across two chunks, with a chunk extension and a trailer.
        QTest::newRow("chunked")
            << QList<QByteArray>{head + "Transfer-Encoding: chunked\r\n\r\n5\r\n" + json.left(5), "\r\n14;x=y\r\n" + json.mid(5)
                                     + "\r\n0\r\nTrailer: t\r\n\r\n"}
            << true;
        // No framing header, so the body ends at the close.
        QTest::newRow("until closed") << QList<QByteArray>{head + "\r\n" + json} << true;
        QTest::newRow("after an interim answer")
            << QList<QByteArray>{"HTTP/1.1 100 Continue\r\n\r\n" + head + "Content-Length: 25\r\n\r\n" + json} << true;
        QTest::newRow("shorter than its length") << QList<QByteArray>{head + "Content-Length: 40\r\n\r\n" + json} << false;
        QTest::newRow("chunks cut short")
            << QList<QByteArray>{head + "Transfer-Encoding: chunked\r\n\r\n19\r\n" + json.left(10)} << false;
        QTest::newRow("bad chunk size") << QList<QByteArray>{head + "Transfer-Encoding: chunked\r\n\r\nzz\r\n" + json} << false;
        QTest::newRow("bad length") << QList<QByteArray>{head + "Content-Length: -3\r\n\r\n" + json} << false;
        QTest::newRow("head cut short") << QList<QByteArray>{"HTTP/1.1 200 OK\r\nContent-"} << false;
        QTest::newRow("not HTTP") << QList<QByteArray>{"hello there\r\n\r\n"} << false;
        // An empty list makes the server close without sending a byte.
        QTest::newRow("nothing") << QList<QByteArray>{} << false;
    }
    void readsEveryFramingOfAnAnswer()
    {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(bool, succeeds);
        CannedServer canned;
        // listen() can fail, and then there would be nothing to connect to.
        QVERIFY(canned.server.isListening());
        canned.pieces = pieces;
        Outcome outcome;
        net->requestAddress(canned.address(), {}, &screen, outcome.success(), outcome.failure());
        QVERIFY(QTest::qWaitFor([&] { return outcome.done(); }, TestSupport::waitMs));
        QCOMPARE(outcome.successes, succeeds ? 1 : 0);
        QCOMPARE(outcome.failures, succeeds ? 0 : 1);
        if (succeeds)
            QCOMPARE(outcome.value.toObject().value("msg").toString(), QString("x"));
        // Exactly one connection means a failed read was never retried.
        QCOMPARE(canned.connections, 1);
    }

    void initTestCase()
    {
        QVERIFY(server.start());
        // Set before any NetWorking is built in init(), so every instance reads these bases.
        const QByteArray base = server.baseUrl().toString().toUtf8();
        qputenv("ZOV_API_BASE_URL", base + "/"); // the trailing "/" must not double the path's
        qputenv("ZOV_UPLOAD_BASE_URL", base);
        // Most slots only build image addresses from this base. The ImageView slot swaps it for
        // the fake server's folder and puts it back afterwards.
        qputenv("ZOV_IMAGE_BASE_URL", "http://127.0.0.1:9/static/");
    }

    void init()
    {
        // The server lives across slots, so its record is cleared here. NetWorking is rebuilt so
        // that no limit, timeout or encoder a slot set carries over.
        server.clearRequests();
        net = std::make_unique<NetWorking>();
    }

    void cleanup() { net.reset(); }

    void serverAddressesComeFromTheEnvironmentOrTheBuild()
    {
        // The trailing slash given in the environment is not doubled when the path is joined.
        QCOMPARE(NetWorking::apiAddress(checkPath), server.baseUrl().toString() + checkPath);
        QCOMPARE(ServerConfig::imageBaseUrl().toString(), QStringLiteral("http://127.0.0.1:9/static"));
        const QByteArray saved = qgetenv("ZOV_API_BASE_URL");
        qunsetenv("ZOV_API_BASE_URL");
        // Without the variable, the build's base address is used with its trailing slashes
        // stripped. The saved value is restored afterwards.
        QCOMPARE(ServerConfig::apiBaseUrl().toString(), QString::fromUtf8(BuildConfig::apiBaseUrl).remove(QRegularExpression("/+$")));
        qputenv("ZOV_API_BASE_URL", saved);
    }

    void sendsParametersIntactInTheQuery_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "1.0.0";
        // The value contains each reserved query character.
        QTest::newRow("reserved") << "a&b=c#d?e/f";
        // The fake server reads '+' as a space and decodes '%'. So "+", "%25" and the invalid
        // "%zz" come back intact only if the client escapes them itself.
        QTest::newRow("plus and percent") << "1+1=2 50%25 %zz";
        // Leading, doubled and trailing spaces must all survive.
        QTest::newRow("spaces") << "  two  spaces ";
        QTest::newRow("chinese") << "云港 悦选";
        // An empty value is still sent as its own parameter.
        QTest::newRow("empty") << "";
    }

    void sendsParametersIntactInTheQuery()
    {
        QFETCH(QString, value);
        server.setJson(checkPath, QJsonObject{{"version", QJsonValue()}, {"upgrade", false}});
        // The key "k&=" needs escaping too, and the integer 2 is sent as text.
        const Outcome outcome = request(checkPath, {{"version", value}, {"page", 2}, {"k&=", "x"}});
        QCOMPARE(outcome.successes, 1);
        QCOMPARE(outcome.value.toObject().value("status").toString(), QStringLiteral("ok"));
        const RecordedRequest r = server.lastRequest(checkPath);
        QCOMPARE(r.method, QStringLiteral("GET"));
        QCOMPARE(r.query.value("version"), value);
        QCOMPARE(r.query.value("page"), QStringLiteral("2"));
        QCOMPARE(r.query.value("k&="), QStringLiteral("x"));
        // Exactly three parameters, so nothing was added to the query.
        QCOMPARE(r.query.size(), 3);
        // A GET carries its parameters in the query only.
        QVERIFY(r.body.isEmpty());
    }

    void requestWithoutParametersIsTheBareAddress()
    {
        server.setJson(checkPath, QJsonValue());
        QCOMPARE(request(checkPath).successes, 1);
        // The target is the bare path, with no '?' left over from an empty query.
        QCOMPARE(server.lastRequest(checkPath).rawTarget, checkPath.toUtf8());
    }

    void acceptsOnlyTheListedContentTypes_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("application/json") << QByteArray("application/json") << true;
        // text/html, text/plain, text/xml and text/json are all accepted when the body is JSON.
        QTest::newRow("text/html holding JSON") << QByteArray("text/html") << true;
        QTest::newRow("text/plain") << QByteArray("text/plain") << true;
        QTest::newRow("text/xml") << QByteArray("text/xml") << true;
        // Parameters after ';' are ignored, and the next row shows the type is compared whatever
        // its case.
        QTest::newRow("text/json with charset") << QByteArray("text/json; charset=utf-8") << true;
        QTest::newRow("upper case") << QByteArray("Application/JSON") << true;
        QTest::newRow("application/xml") << QByteArray("application/xml") << false;
        QTest::newRow("image/png") << QByteArray("image/png") << false;
        // The accepted type must be the media type itself, not text that appears inside a
        // parameter.
        QTest::newRow("json as a parameter only") << QByteArray("text/csv; x=application/json") << false;
    }

    void acceptsOnlyTheListedContentTypes()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(bool, accepted);
        // The body is a valid ok envelope in every row, so only the content type decides the
        // outcome.
        server.setReply(checkPath, FakeReply::text(R"({"status":"ok","msg":[]})", contentType));
        const Outcome outcome = request(checkPath);
        QCOMPARE(outcome.successes, accepted ? 1 : 0);
        QCOMPARE(outcome.failures, accepted ? 0 : 1);
    }

    void badRepliesAreFailures_data()
    {
        QTest::addColumn<FakeReply>("reply");
        // Non-2xx statuses fail even with a valid ok envelope in the body. The 302 row has no
        // Location to follow.
        QTest::newRow("404") << FakeReply::json(QJsonObject{{"status", "ok"}}, 404);
        QTest::newRow("500 with JSON") << FakeReply::json(QJsonObject{{"status", "ok"}}, 500);
        QTest::newRow("302 without a location") << FakeReply::json(QJsonObject{{"status", "ok"}}, 302);
        QTest::newRow("300 with JSON") << FakeReply::json(QJsonObject{{"status", "ok"}}, 300);
        // A 204 has no body to parse.
        QTest::newRow("204 no content") << FakeReply::text("", "application/json", 204);
        QTest::newRow("not JSON") << FakeReply::text("<html>busy</html>", "text/html");
        QTest::newRow("truncated JSON") << FakeReply::text(R"({"status":"ok","msg":)", "application/json");
        QTest::newRow("empty body") << FakeReply::text("", "application/json");
        // An empty content type is refused even though the body is JSON.
        QTest::newRow("no content type") << FakeReply::text(R"({"status":"ok"})", "");
        QTest::newRow("dropped connection") << FakeReply::dropped();
    }

    void badRepliesAreFailures()
    {
        QFETCH(FakeReply, reply);
        server.setReply(checkPath, reply);
        const Outcome outcome = request(checkPath);
        QCOMPARE(outcome.failures, 1);
        QCOMPARE(outcome.successes, 0);
        // A block runs once, not again when the reply object goes away (it has by the time a later
        // request on the same road has been answered).
        QVERIFY(TestSupport::roundTrip(server, net.get()));
        QCOMPARE(outcome.failures, 1);
    }

    void droppedConnectionIsNeverSentAgain_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("delayMs");
        // delayMs 0 drops at once, and 50 drops after holding the request open for a while. The
        // upload row drops a multipart POST.
        QTest::newRow("GET dropped at once") << checkPath << 0;
        QTest::newRow("GET dropped while the answer is awaited") << checkPath << 50;
        QTest::newRow("upload dropped") << "/upload/headpic" << 0;
    }

    void droppedConnectionIsNeverSentAgain()
    {
        // The server reads the request, then closes without a byte of answer: the request may have
        // done its work (an order placed), so only the member may send it again.
        QFETCH(QString, path);
        QFETCH(int, delayMs);
        server.setReply(path, FakeReply::dropped(delayMs));
        const bool isUpload = path == QLatin1String("/upload/headpic");
        if (isUpload)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^error:"));
        // The orderId parameter stands for a request that would change state on the server.
        const Outcome outcome = isUpload ? upload(sampleImage()) : request(path, {{"orderId", "17"}});
        QCOMPARE(outcome.failures, 1);
        QCOMPARE(outcome.successes, 0);
        QCOMPARE(server.requestCount(path), 1);
        // A request sent again behind the failure's back would be there by the time a later request
        // on the same road has been answered.
        QVERIFY(server.waitForAnswer(path, 1));
        // roundTrip gives any resend time to arrive before the count is checked again.
        QVERIFY(TestSupport::roundTrip(server, net.get()));
        QCOMPARE(server.requestCount(path), 1);
        QCOMPARE(outcome.failures, 1);
    }

    void setCookieOfAReplyReachesTheSharedStore()
    {
        FakeReply reply = FakeReply::envelope("ok");
        // The cookie rides along with an ordinary ok envelope.
        reply.headers.insert("Set-Cookie", "token=from-server-3; Path=/");
        server.setReply(checkPath, reply);
        QCOMPARE(request(checkPath).successes, 1);
        // Looking it up for the base URL shows it was stored under the fake server's address.
        const QList<QNetworkCookie> stored = CookieStore::shared().cookiesForUrl(server.baseUrl());
        const auto token = std::find_if(stored.cbegin(), stored.cend(),
                                        [](const QNetworkCookie &c) { return c.name() == "token"; });
        QVERIFY(token != stored.cend());
        QCOMPARE(token->value(), QByteArray("from-server-3"));
        // And it goes back with the next request.
        QCOMPARE(request(checkPath).successes, 1);
        QCOMPARE(server.lastRequest(checkPath).cookies.value("token"), QStringLiteral("from-server-3"));
        // The store is shared across instances, so the cookie is removed to keep later slots
        // unaffected.
        CookieStore::shared().deleteCookie(*token);
    }

    void unusableAddressIsAFailure_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("empty") << "";
        // No scheme and no host.
        QTest::newRow("relative") << "version/check";
        QTest::newRow("another scheme") << "ftp://127.0.0.1/version/check";
        // http without a host is refused, just like another scheme.
        QTest::newRow("no host") << "http:///version/check";
    }

    void unusableAddressIsAFailure()
    {
        QFETCH(QString, address);
        Outcome outcome;
        net->requestAddress(address, {}, &screen, outcome.success(), outcome.failure());
        QVERIFY(!outcome.done()); // reported from the event loop, like every other outcome
        QVERIFY(QTest::qWaitFor([&] { return outcome.done(); }, TestSupport::waitMs));
        QCOMPARE(outcome.failures, 1);
        QCOMPARE(outcome.successes, 0);
    }

    void jsonArrayReplyIsPassedOn()
    {
        // An array is not an envelope, yet it reaches the success block unchanged.
        server.setReply(checkPath, FakeReply::json(QJsonArray{1, "two"}));
        const Outcome outcome = request(checkPath);
        QCOMPARE(outcome.successes, 1);
        QCOMPARE(outcome.value, QJsonValue(QJsonArray{1, "two"}));
    }

    void oversizedReplyIsAFailure()
    {
        // Allows 1024 bytes, while the body is over 4000, so it is refused even though its content
        // type is JSON.
        net->setMaxReplyBytes(1024);
        server.setReply(checkPath, FakeReply::text("[\"" + QByteArray(4000, 'x') + "\"]", "application/json"));
        QCOMPARE(request(checkPath).failures, 1);
    }

    void slowReplyTimesOut()
    {
        // 100 ms against a 60 s delay.
        net->setTimeoutMs(100);
        // Far longer than the timeout; stopping the server cuts it short.
        server.setReply(checkPath, FakeReply::envelope("late").withDelay(60000));
        const Outcome outcome = request(checkPath);
        QCOMPARE(outcome.failures, 1);
        QVERIFY2(server.answerCount(checkPath) == 0, "the failure came before any answer");
        // A fresh NetWorking defaults to 15000 ms; setTimeoutMs changed only this instance.
        QCOMPARE(NetWorking().timeoutMs(), 15000);
    }

    // A failure block learns whether its request ran out of time; an error or a drop did not.
    void failureSaysWhetherItTimedOut_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("timedOut");
        QTest::newRow("no answer in time") << FakeReply::envelope("late").withDelay(60000) << true;
        // Bytes keep arriving, so the connection is never idle, yet the whole answer is not in by
        // the deadline. This still counts as timed out.
        QTest::newRow("answer trickling past the deadline")
            << FakeReply::envelope(QString(400, QLatin1Char('x'))).withTrickle(60) << true;
        QTest::newRow("dropped") << FakeReply::dropped() << false;
        QTest::newRow("server error") << FakeReply::text("<html>500</html>", "text/html", 500) << false;
        QTest::newRow("not JSON") << FakeReply::text("<html>ok</html>", "application/json") << false;
    }
    void failureSaysWhetherItTimedOut()
    {
        QFETCH(FakeReply, reply);
        // 300 ms leaves the delayed and trickled rows unfinished, while the other rows end well
        // before it.
        net->setTimeoutMs(300);
        server.setReply(checkPath, reply);
        const Outcome outcome = request(checkPath);
        QCOMPARE(outcome.failures, 1);
        QTEST(outcome.timedOut, "timedOut");
    }

    // A failure block may ask nothing of its failure; one made from an empty block is none, so
    // the failure it would have been told of goes nowhere rather than throwing.
    void aFailureBlockMayTakeNothing()
    {
        server.setReply(checkPath, FakeReply::dropped());
        int told = 0;
        const NetWorking::SuccessBlock ignored = [](const QJsonValue &) {};
        // A block that takes no argument is accepted as a FailureBlock.
        net->requestAddress(NetWorking::apiAddress(checkPath), {}, &screen, ignored, [&told] { ++told; });
        ZOV_TRY_COMPARE(told, 1);

        const std::function<void()> nothing;
        // An empty std::function converts to an empty FailureBlock, which tests false.
        QVERIFY(!NetWorking::FailureBlock(nothing));
        net->requestAddress(NetWorking::apiAddress(checkPath), {}, &screen, ignored, nothing);
        // Waits until the second request's drop has gone out, and roundTrip then lets any block
        // for it run. told staying at 1 shows the empty block was skipped without throwing.
        QVERIFY(server.waitForAnswer(checkPath, 2));
        QVERIFY(TestSupport::roundTrip(server, net.get()));
        QCOMPARE(told, 1);
    }

    // A server that sends a byte now and then never leaves the connection idle for a time-out,
    // yet the request is over, failed, within its deadline: the answer never completes.
    void tricklingReplyMissesTheDeadline()
    {
        net->setTimeoutMs(300);
        server.setReply(checkPath, FakeReply::envelope(QString(400, QLatin1Char('x'))).withTrickle(60));
        const Outcome outcome = request(checkPath);
        QCOMPARE(outcome.failures, 1);
        QCOMPARE(outcome.successes, 0);
    }

    void blocksRunOnTheMainThread()
    {
        server.setJson(checkPath, QJsonValue());
        Outcome ok = request(checkPath);
        QCOMPARE(ok.successes, 1);
        // Success blocks run on the main thread, and the check below shows failure blocks do as
        // well.
        QVERIFY(!ok.offMainThread);
        server.setReply(checkPath, FakeReply::dropped());
        Outcome failed = request(checkPath);
        QCOMPARE(failed.failures, 1);
        QVERIFY(!failed.offMainThread);
    }

    void destroyedContextRunsNeitherBlock_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::newRow("would succeed") << FakeReply::envelope("late").withDelay(300);
        // image/png is not an accepted type, so this reply would end in a failure.
        QTest::newRow("would fail") << FakeReply::text("no", "image/png").withDelay(300);
        QTest::newRow("would be dropped") << FakeReply::dropped(300);
    }

    void destroyedContextRunsNeitherBlock()
    {
        QFETCH(FakeReply, reply);
        server.setReply(checkPath, reply);
        Outcome bound, unbound;
        auto *context = new QObject;
        net->requestAddress(NetWorking::apiAddress(checkPath), {}, context, bound.success(), bound.failure());
        // The unbound request runs to the end and marks when the delayed answers have arrived.
        net->requestAddress(NetWorking::apiAddress(checkPath), {}, nullptr, unbound.success(), unbound.failure());
        // The third argument waits for both requests to arrive before the context is deleted.
        QVERIFY(server.waitForRequest(checkPath, TestSupport::waitMs, 2));
        // Deleted while the 300 ms delay is still running.
        delete context;
        QVERIFY(QTest::qWaitFor([&] { return unbound.done(); }, TestSupport::waitMs));
        // The bound reply was aborted when its context went; its answer has gone out all the same.
        QVERIFY(server.waitForAnswer(checkPath, server.requestCount(checkPath)));
        QVERIFY(TestSupport::roundTrip(server, net.get()));
        // The bound request's blocks never ran.
        QVERIFY(!bound.done());
    }

    void widgetContextDestroyedRunsNeitherBlock()
    {
        // A widget announces its destruction before its QObject part is gone.
        server.setReply(checkPath, FakeReply::envelope("late").withDelay(250));
        Outcome outcome;
        auto *widget = new QWidget;
        net->requestAddress(NetWorking::apiAddress(checkPath), {}, widget, outcome.success(), outcome.failure());
        QVERIFY(server.waitForRequest(checkPath));
        delete widget;
        QVERIFY(server.waitForAnswer(checkPath, server.requestCount(checkPath)));
        QVERIFY(TestSupport::roundTrip(server, net.get()));
        QVERIFY(!outcome.done());
    }

    void sessionCookieReachesTheApiServer()
    {
        server.setJson(checkPath, QJsonValue());
        // Put straight into the shared store, not delivered by any reply.
        QNetworkCookie token("token", "session-secret-1");
        token.setPath("/");
        QVERIFY(CookieStore::shared().setCookiesFromUrl({token}, server.baseUrl()));
        QCOMPARE(request(checkPath).successes, 1);
        QCOMPARE(server.lastRequest(checkPath).cookies.value("token"), QStringLiteral("session-secret-1"));
        // The shared store outlives this slot, so the cookie is removed.
        CookieStore::shared().deleteCookie(token);
    }

    void sharedCookieStoreSurvivesAnInstance()
    {
        // The store's owner before and after this NetWorking is destroyed must be the same object.
        QObject *owner = CookieStore::shared().parent();
        net.reset();
        QCOMPARE(CookieStore::shared().parent(), owner);
        // defaultNetWorking() hands back one and the same instance on every call.
        QCOMPARE(&NetWorking::defaultNetWorking(), &NetWorking::defaultNetWorking());
    }

    void cancelDropsOnlyThatContextsRequests()
    {
        // Two screens overlap, each waiting on slow replies; the one that gives up must not take
        // the other's request with it. The cancelled replies are due before the kept one, so by
        // the time it arrives they would have run their blocks had they not been dropped.
        const QString slowA = QStringLiteral("/slow/a");
        const QString slowB = QStringLiteral("/slow/b");
        server.setReply(slowA, FakeReply::envelope("a").withDelay(100));
        server.setReply("/upload/headpic", FakeReply::json(QJsonObject{{"error", 0}}).withDelay(100));
        server.setReply(slowB, FakeReply::envelope("b").withDelay(300));
        QObject leaving, staying;
        // Three outcomes are bound to leaving and one to staying.
        Outcome get, upload, unencodable, kept;
        int progressCalls = 0;
        net->requestAddress(NetWorking::apiAddress(slowA), {}, &leaving, get.success(), get.failure());
        net->uploadingImage(sampleImage(), "imgFile", "jpeg", "image/jpeg", &leaving,
                            [&](qint64, qint64) { ++progressCalls; }, upload.success(), upload.failure());
        net->requestAddress(NetWorking::apiAddress(slowB), {}, &staying, kept.success(), kept.failure());
        // All three must be in before cancelling, so that cancel has replies in flight.
        QVERIFY(server.waitForRequest(slowA));
        QVERIFY(server.waitForRequest("/upload/headpic"));
        QVERIFY(server.waitForRequest(slowB));
        // Its failure would be reported on the next turn of the event loop, after the cancel.
        net->uploadingImage(QImage(), "imgFile", "jpeg", "image/jpeg", &leaving, {}, unencodable.success(),
                            unencodable.failure());

        // Progress counted so far; none may arrive after the cancel.
        const int progressBefore = progressCalls;
        // Must drop leaving's GET, its upload and the pending failure of its null-image upload,
        // and nothing of staying's.
        net->cancel(&leaving);
        QVERIFY(QTest::qWaitFor([&] { return kept.done(); }, TestSupport::waitMs));
        QCOMPARE(kept.successes, 1);
        QCOMPARE(kept.value.toObject().value("msg").toString(), QStringLiteral("b"));
        QVERIFY(!get.done());
        QVERIFY(!upload.done());
        // The deferred failure of the null image was dropped as well.
        QVERIFY(!unencodable.done());
        QCOMPARE(progressCalls, progressBefore);

        // The context itself is not spoilt: its next request is answered.
        server.setJson(checkPath, QJsonValue("again"));
        Outcome next;
        // The same context, used after the cancel.
        net->requestAddress(NetWorking::apiAddress(checkPath), {}, &leaving, next.success(), next.failure());
        QVERIFY(QTest::qWaitFor([&] { return next.done(); }, TestSupport::waitMs));
        QCOMPARE(next.successes, 1);
    }

    void cancelWithNothingInFlightIsHarmless()
    {
        // 150 ms leaves time to cancel while the bound and unbound requests are still pending.
        server.setReply(checkPath, FakeReply::envelope("late").withDelay(150));
        QObject idle, finished;
        Outcome early;
        net->requestAddress(NetWorking::apiAddress(checkPath), {}, &finished, early.success(), early.failure());
        // finished's request is over before any cancel is made.
        QVERIFY(QTest::qWaitFor([&] { return early.done(); }, TestSupport::waitMs));

        Outcome bound, unbound;
        net->requestAddress(NetWorking::apiAddress(checkPath), {}, &screen, bound.success(), bound.failure());
        net->requestAddress(NetWorking::apiAddress(checkPath), {}, nullptr, unbound.success(), unbound.failure());
        // Three requests in: the early one and the two just made.
        QVERIFY(server.waitForRequest(checkPath, TestSupport::waitMs, 3));
        net->cancel(&idle);     // never made a request
        net->cancel(&finished); // its request is over
        net->cancel(nullptr);   // not a way to cancel the unbound requests
        QVERIFY(QTest::qWaitFor([&] { return bound.done() && unbound.done(); }, TestSupport::waitMs));
        QCOMPARE(early.successes, 1);
        QCOMPARE(bound.successes, 1);
        // Every request ran to success, so none of the three cancels touched a live request.
        QCOMPARE(unbound.successes, 1);
    }

    void imageAddress_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("expected");
        const QString host = "http://127.0.0.1:9/static/";
        // Size "1" gives thumb378_378 and size "2" gives thumb640_640. For example,
        // "goods/2015/a1.jpg" becomes "goods/2015/thumb/a1thumb378_378.jpg": the file moves into a
        // thumb folder and the suffix goes before the extension.
        QTest::newRow("size 1") << "goods/2015/a1.jpg" << "1" << host + "goods/2015/thumb/a1thumb378_378.jpg";
        QTest::newRow("size 2") << "goods/2015/a1.jpg" << "2" << host + "goods/2015/thumb/a1thumb640_640.jpg";
        // Any other size is used as the suffix itself.
        QTest::newRow("size as suffix") << "goods/2015/a1.jpg" << "thumb100_100"
                                        << host + "goods/2015/thumb/a1thumb100_100.jpg";
        // An empty size still moves the file into thumb, with its name unchanged.
        QTest::newRow("empty size") << "goods/2015/a1.jpg" << "" << host + "goods/2015/thumb/a1.jpg";
        // With two or four segments, two dots, or no dot, the path is kept as given under the
        // image base.
        QTest::newRow("two segments") << "goods/a1.jpg" << "1" << host + "goods/a1.jpg";
        QTest::newRow("four segments") << "a/goods/2015/a1.jpg" << "1" << host + "a/goods/2015/a1.jpg";
        QTest::newRow("two dots") << "goods/2015/a.1.jpg" << "1" << host + "goods/2015/a.1.jpg";
        QTest::newRow("no dot") << "goods/2015/a1" << "1" << host + "goods/2015/a1";
        // A leading slash is dropped before joining.
        QTest::newRow("leading slash") << "/goods/2015/a1.jpg" << "1" << host + "goods/2015/thumb/a1thumb378_378.jpg";
        QTest::newRow("space in the name") << "goods/2015/a b.jpg" << "2" << host + "goods/2015/thumb/a bthumb640_640.jpg";
        // Percent-escapes in the name are decoded, so the result holds the name as text.
        QTest::newRow("encoded name") << "goods/2015/%E4%BA%91.jpg" << "1" << host + "goods/2015/thumb/云thumb378_378.jpg";
        // An absolute address already on the image host and inside its folder passes unchanged,
        // with no thumbnail.
        QTest::newRow("absolute on the image host") << host + "goods/x/y/z.jpg" << "1" << host + "goods/x/y/z.jpg";
        QTest::newRow("absolute, scheme and host in capitals")
            << "HTTP://127.0.0.1:9/static/z.jpg" << "2" << host + "z.jpg";
    }

    void imageAddress()
    {
        QFETCH(QString, path);
        QFETCH(QString, size);
        QFETCH(QString, expected);
        QCOMPARE(net->imageAddress(path, size).toString(), expected);
    }

    void imageAddressNeverLeavesTheImageFolder_data()
    {
        QTest::addColumn<QString>("path");
        const QString host = "http://127.0.0.1:9";
        QTest::newRow("empty") << "";
        QTest::newRow("only a slash") << "/";
        QTest::newRow("another host") << "http://img.example/goods/2015/a1.jpg";
        QTest::newRow("another scheme") << "https://127.0.0.1:9/static/a1.jpg";
        QTest::newRow("another port") << "http://127.0.0.1:8/static/a1.jpg";
        // The same host, but outside /static.
        QTest::newRow("same host, another folder") << host + "/etc/passwd";
        // Matching "/static" as a text prefix would let "/staticx" through, so the folder must
        // match as a whole segment.
        QTest::newRow("same host, folder name as a prefix") << host + "/staticx/a1.jpg";
        QTest::newRow("same host, climbing out") << host + "/static/../etc/passwd";
        QTest::newRow("same host, encoded climb") << host + "/static/%2e%2e/etc/passwd";
        // A query is refused even on the right host and folder.
        QTest::newRow("same host with a query") << host + "/static/a1.jpg?u=http://img.example/";
        QTest::newRow("user info hiding the host") << "http://127.0.0.1:9@img.example/static/a1.jpg";
        // User info is refused even when the host is right.
        QTest::newRow("user info before the host") << "http://me@127.0.0.1:9/static/a1.jpg";
        QTest::newRow("file") << "file:///etc/passwd";
        QTest::newRow("ftp") << "ftp://127.0.0.1:9/static/a1.jpg";
        QTest::newRow("script") << "javascript:alert(1)";
        QTest::newRow("data") << "data:image/png;base64,iVBORw0KGgo=";
        // With no scheme, a leading "//" names a host.
        QTest::newRow("scheme-relative") << "//img.example/a1.jpg";
        QTest::newRow("scheme-relative, three slashes") << "///img.example/a1.jpg";
        QTest::newRow("parent") << "../../../../etc/passwd";
        QTest::newRow("parent inside") << "goods/2015/../../../etc/passwd";
        QTest::newRow("parent at the end") << "goods/..";
        QTest::newRow("dot segment") << "./goods/a1.jpg";
        QTest::newRow("encoded dots") << "%2e%2e/%2e%2e/etc/passwd";
        QTest::newRow("encoded dots, capitals") << "%2E%2E/etc/passwd";
        QTest::newRow("encoded slash") << "..%2f..%2fetc%2fpasswd";
        // Decoding once gives "%2e%2e", which a second decoding would turn into a climb, so the
        // path is refused outright.
        QTest::newRow("encoded twice") << "%252e%252e/%252e%252e/etc/passwd";
        QTest::newRow("backslashes") << "..\\..\\etc\\passwd";
        QTest::newRow("backslash in a name") << "goods\\2015\\a1.jpg";
        QTest::newRow("slash then backslash") << "/\\img.example/a1.jpg";
        QTest::newRow("encoded backslash") << "goods%5c..%5c..%5cetc";
        // An empty segment is refused.
        QTest::newRow("empty segment") << "goods//a1.jpg";
        QTest::newRow("query") << "goods/2015/a1.jpg?x=../../etc/passwd";
        QTest::newRow("fragment") << "goods/2015/a1.jpg#/../../etc/passwd";
        // %3F would start a query once decoded.
        QTest::newRow("encoded question mark") << "goods/2015/a1.jpg%3F.jpg";
        // Control characters are refused whether raw or encoded.
        QTest::newRow("line break") << "goods/2015/a1.jpg\r\nHost: img.example";
        QTest::newRow("encoded line break") << "goods/a1%0d%0aHost:%20img.example/b.jpg";
        QTest::newRow("nul") << QString("goods/2015/a1") + QChar(0) + ".jpg";
        QTest::newRow("encoded nul") << "goods/2015/a1%00.jpg";
        QTest::newRow("tab") << "goods/2015/a1\t.jpg";
    }

    void imageAddressNeverLeavesTheImageFolder()
    {
        QFETCH(QString, path);
        // Every size, including the empty one, must give the empty URL.
        for (const QString &size : {QStringLiteral("1"), QStringLiteral("2"), QString()}) {
            const QUrl url = net->imageAddress(path, size);
            // An empty QUrl is both invalid and empty. Any other result is reported along with the
            // size that produced it.
            QVERIFY2(!url.isValid() && url.isEmpty(), qPrintable(size + " gave " + url.toString()));
        }
    }

    void imageAddressKeepsTheImageHostsOwnPath()
    {
        const QByteArray saved = qgetenv("ZOV_IMAGE_BASE_URL");
        // A base with no path of its own.
        qputenv("ZOV_IMAGE_BASE_URL", "https://img.zov.example");
        QCOMPARE(net->imageAddress("goods/2015/a1.jpg", "1").toString(),
                 QStringLiteral("https://img.zov.example/goods/2015/thumb/a1thumb378_378.jpg"));
        // :443 is the default port for https and is dropped. The address is on the base host, so
        // it is otherwise unchanged.
        QCOMPARE(net->imageAddress("https://img.zov.example:443/a1.jpg", "1").toString(),
                 QStringLiteral("https://img.zov.example/a1.jpg"));
        // Climbing above the base is refused even when the base has no path.
        QVERIFY(net->imageAddress("../a1.jpg", "1").isEmpty());
        // A base with a two-segment path and no trailing slash.
        qputenv("ZOV_IMAGE_BASE_URL", "http://127.0.0.1:9/deep/images");
        QCOMPARE(net->imageAddress("goods/2015/a1.jpg", "2").toString(),
                 QStringLiteral("http://127.0.0.1:9/deep/images/goods/2015/thumb/a1thumb640_640.jpg"));
        // The same host, but outside /deep/images.
        QVERIFY(net->imageAddress("http://127.0.0.1:9/deep/a1.jpg", "1").isEmpty());
        qputenv("ZOV_IMAGE_BASE_URL", saved);
    }

    void imageViewGivenAHostilePathSendsNothing()
    {
        // The image host is the fake server's "/images" folder; another fake server stands for
        // every other host. Hostile paths are set first, a good one last: by the time the good
        // picture shows, a request made for any of the others would have arrived.
        FakeShopServer elsewhere;
        QVERIFY(elsewhere.start());
        QTemporaryDir folder;
        // The only file on disk is the thumbnail that "goods/2015/a1.png" with size "1" maps to.
        QVERIFY(QDir(folder.path()).mkpath("goods/2015/thumb"));
        QVERIFY(sampleImage().save(folder.filePath("goods/2015/thumb/a1thumb378_378.png")));
        server.serveDirectory("/images", folder.path());
        const QByteArray saved = qgetenv("ZOV_IMAGE_BASE_URL");
        // The image base now points at the fake server's /images folder.
        qputenv("ZOV_IMAGE_BASE_URL", server.baseUrl().toString().toUtf8() + "/images");
        const QString placeholderName = QStringLiteral("loading-1");
        ImageView reference;
        // The placeholder shown while loading. Every view whose address is empty must still show
        // it.
        reference.setImageNamed(placeholderName);
        QVERIFY(!reference.image().isNull());

        // Each path leaves the folder in a different way: the other server, given absolutely and
        // scheme-relative; another folder on the same server; climbs written raw, encoded and with
        // backslashes; and the empty path.
        const QStringList hostile{elsewhere.url("/goods/2015/a1.png").toString(),
                                  "//127.0.0.1:" + QString::number(elsewhere.port()) + "/a1.png",
                                  server.url("/etc/passwd").toString(),
                                  "../etc/passwd",
                                  "goods/%2e%2e/%2e%2e/etc/passwd",
                                  "goods\\..\\..\\etc\\passwd",
                                  ""};
        std::vector<std::unique_ptr<ImageView>> views;
        for (const QString &path : hostile) {
            views.push_back(std::make_unique<ImageView>());
            // Each of these paths yields an empty address, so the view keeps its placeholder.
            views.back()->setImageWithURL(net->imageAddress(path, "1"), placeholderName);
        }
        ImageView good;
        good.setImageWithURL(net->imageAddress("goods/2015/a1.png", "1"), placeholderName);
        // Waiting until the good picture is in means any earlier request would have been received
        // by now.
        QVERIFY(QTest::qWaitFor([&] { return good.image().size() == sampleImage().size(); }, TestSupport::waitMs));

        // Exactly one request reached the image server, and it was for the thumbnail.
        QCOMPARE(server.requestCount(), 1);
        QCOMPARE(server.requests().constFirst().path, QStringLiteral("/images/goods/2015/thumb/a1thumb378_378.png"));
        QCOMPARE(elsewhere.requestCount(), 0);
        for (const std::unique_ptr<ImageView> &view : views)
            QCOMPARE(view->image(), reference.image());
        qputenv("ZOV_IMAGE_BASE_URL", saved);
    }

    void uploadRecodesOnlyAboveTenThousandBytes_data()
    {
        QTest::addColumn<int>("fullQualitySize");
        QTest::addColumn<QList<int>>("qualitiesUsed");
        QTest::addColumn<QByteArray>("sent");
        // The first encoding is at quality 100, and 10000 bytes are kept and sent as they are.
        QTest::newRow("10000 bytes") << 10000 << QList<int>{100} << QByteArray(10000, 'F');
        // At 10001 bytes the image is encoded again at quality 50, and that 700-byte result is
        // sent instead.
        QTest::newRow("10001 bytes") << 10001 << QList<int>{100, 50} << QByteArray(700, 'H');
    }

    void uploadRecodesOnlyAboveTenThousandBytes()
    {
        QFETCH(int, fullQualitySize);
        QFETCH(QList<int>, qualitiesUsed);
        QFETCH(QByteArray, sent);
        QList<int> qualities;
        // Replaces the encoder so the sizes are exact, and records each quality it is asked for.
        net->setImageEncoder([&](const QImage &, int quality) {
            qualities << quality;
            return quality == 100 ? QByteArray(fullQualitySize, 'F') : QByteArray(700, 'H');
        });
        server.setReply("/upload/headpic", FakeReply::json(QJsonObject{{"error", 0}, {"path", "head/1.jpg"}}));
        QList<qint64> progressSeen;
        const Outcome outcome = upload(sampleImage(), [&](qint64 done, qint64 total) { progressSeen << done << total; });
        QCOMPARE(outcome.successes, 1);
        QCOMPARE(outcome.value.toObject().value("path").toString(), QStringLiteral("head/1.jpg"));
        QCOMPARE(qualities, qualitiesUsed);
        // Progress was reported at least once.
        QVERIFY(!progressSeen.isEmpty());

        const RecordedRequest r = server.lastRequest("/upload/headpic");
        QCOMPARE(r.method, QStringLiteral("POST"));
        QVERIFY(r.header("content-type").startsWith("multipart/form-data"));
        // Exactly two parts: APP and imgFile.
        QCOMPARE(r.parts.size(), 2);
        QVERIFY(r.part("APP"));
        QCOMPARE(r.part("APP")->data, QByteArray("1"));
        const RecordedPart *file = r.part("imgFile");
        QVERIFY(file);
        QCOMPARE(file->fileName, QStringLiteral("jpeg"));
        // The part's content type is the one passed to uploadingImage, whatever the bytes are.
        QCOMPARE(file->contentType, QStringLiteral("image/png"));
        QCOMPARE(file->data, sent);
    }

    void uploadWithoutProgressSendsARealJpeg()
    {
        // Uploads accept a text/html reply.
        server.setReply("/upload/headpic", FakeReply::text(R"({"error":0,"path":"p"})", "text/html"));
        const QImage image = sampleImage();
        const Outcome outcome = upload(image);
        QCOMPARE(outcome.successes, 1);
        const QByteArray data = server.lastRequest("/upload/headpic").part("imgFile")->data;
        // FF D8 is the JPEG start-of-image marker, so the default encoder produced a JPEG.
        QVERIFY(data.startsWith("\xFF\xD8"));
        const QImage received = QImage::fromData(data, "JPEG");
        // Decoding it gives back a 40 by 30 picture.
        QCOMPARE(received.size(), image.size());
    }

    void uploadFailureLogsWithoutSecrets_data()
    {
        QTest::addColumn<FakeReply>("reply");
        // text/plain is accepted for ordinary requests but not for uploads.
        QTest::newRow("text/plain is refused for uploads") << FakeReply::text(R"({"error":0})", "text/plain");
        QTest::newRow("server error") << FakeReply::text("{}", "application/json", 500);
        QTest::newRow("dropped") << FakeReply::dropped();
    }

    void uploadFailureLogsWithoutSecrets()
    {
        QFETCH(FakeReply, reply);
        server.setReply("/upload/headpic", reply);
        QNetworkCookie token("token", "upload-secret-2");
        token.setPath("/");
        // The cookie goes out with the upload, so its value could end up in a log line.
        CookieStore::shared().setCookiesFromUrl({token}, server.baseUrl());
        // The warning must begin with "error:" and must not contain the cookie's value. QTest
        // fails the slot if no such warning is seen.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^error:(?!.*upload-secret-2).+$"));
        const Outcome outcome = upload(sampleImage());
        QCOMPARE(outcome.failures, 1);
        QCOMPARE(outcome.successes, 0);
        CookieStore::shared().deleteCookie(token);
    }

    void uploadOfAnUnencodableImageFails()
    {
        // A null QImage cannot be encoded, and a warning is logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^error:"));
        const Outcome outcome = upload(QImage());
        QCOMPARE(outcome.failures, 1);
        // The upload fails before anything is sent.
        QCOMPARE(server.requestCount("/upload/headpic"), 0);
    }

    void uploadBoundToADestroyedContextRunsNoBlock()
    {
        server.setReply("/upload/headpic", FakeReply::json(QJsonObject{{"error", 0}}).withDelay(250));
        Outcome outcome;
        int progressCalls = 0;
        auto *context = new QObject;
        net->uploadingImage(sampleImage(), "imgFile", "jpeg", "image/png", context,
                            [&](qint64, qint64) { ++progressCalls; }, outcome.success(), outcome.failure());
        QVERIFY(server.waitForRequest("/upload/headpic"));
        // Progress counted so far; none may arrive after the context is gone.
        const int progressBefore = progressCalls;
        delete context;
        // Waits until every answer has gone out before checking that no block ran.
        QVERIFY(server.waitForAnswer("/upload/headpic", server.requestCount("/upload/headpic")));
        QVERIFY(TestSupport::roundTrip(server, net.get()));
        QVERIFY(!outcome.done());
        QCOMPARE(progressCalls, progressBefore);
    }

    void replyEnvelope_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("code");
        // ok only when status is exactly "ok". An object payload gives an empty message and code
        // 0.
        QTest::newRow("ok with payload") << QByteArray(R"({"status":"ok","msg":{"list":[]}})") << true << "" << 0;
        QTest::newRow("fail with text") << QByteArray(R"({"status":"fail","msg":"库存不足"})") << false << "库存不足" << 0;
        // A numeric msg gives both its text and its integer value.
        QTest::newRow("code as number") << QByteArray(R"({"status":"fail","msg":101})") << false << "101" << 101;
        // Text that holds digits also gives a code.
        QTest::newRow("code as text") << QByteArray(R"({"status":"fail","msg":"102"})") << false << "102" << 102;
        // 2.5 gives code 2 with the fraction dropped, while the message keeps "2.5".
        QTest::newRow("fractional number") << QByteArray(R"({"status":"fail","msg":2.5})") << false << "2.5" << 2;
        // 1e300 does not fit in an int, so the code is 0. Its text is "1e+300".
        QTest::newRow("huge number") << QByteArray(R"({"status":"fail","msg":1e300})") << false << "1e+300" << 0;
        QTest::newRow("null msg") << QByteArray(R"({"status":"ok","msg":null})") << true << "" << 0;
        QTest::newRow("no msg") << QByteArray(R"({"status":"ok"})") << true << "" << 0;
        // status is compared case-sensitively.
        QTest::newRow("status case differs") << QByteArray(R"({"status":"OK","msg":"x"})") << false << "x" << 0;
        // A status that is not text means not ok, but msg is still read.
        QTest::newRow("status not text") << QByteArray(R"({"status":1,"msg":"x"})") << false << "x" << 0;
        // Without a status, the message comes out empty even though msg is present.
        QTest::newRow("no status") << QByteArray(R"({"msg":"x"})") << false << "" << 0;
        // An array is never an envelope.
        QTest::newRow("array reply") << QByteArray(R"([{"status":"ok"}])") << false << "" << 0;
    }

    void replyEnvelope()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        QFETCH(int, code);
        const QJsonDocument document = QJsonDocument::fromJson(reply);
        const ReplyEnvelope envelope =
            ReplyEnvelope::read(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
        QCOMPARE(envelope.ok, ok);
        QCOMPARE(envelope.message(), message);
        QCOMPARE(envelope.code(), code);
    }

    void replyEnvelopeOfNonObjects()
    {
        // null, a string, a number and undefined each give not ok, an empty message and code 0.
        for (const QJsonValue &value : {QJsonValue(), QJsonValue("ok"), QJsonValue(3), QJsonValue(QJsonValue::Undefined)}) {
            const ReplyEnvelope envelope = ReplyEnvelope::read(value);
            QVERIFY(!envelope.ok);
            QVERIFY(envelope.message().isEmpty());
            QCOMPARE(envelope.code(), 0);
        }
    }
};

ZOV_TEST_MAIN(TestNetWorking)
#include "tst_NetWorking.moc"
