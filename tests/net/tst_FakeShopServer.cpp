/*
 * Checks the fake HTTP server that the other networked tests rely on, by driving it with a plain
 * QNetworkAccessManager and with raw sockets. init() starts a new server for each test slot and
 * cleanup() destroys it, so replies, queues, handlers and recorded requests never carry over from
 * one slot to the next. Requests go out through get() or direct manager calls. They come back
 * through finish(), which blocks on the event loop and flattens the reply into a Fetched value.
 * Each slot then compares that value with what the server was told to answer, or with what it
 * recorded about the same request.
 */
#include "support/TestMain.h"

#include "support/FakeShopServer.h"
#include "support/RawHttp.h"

#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>
#include <QTimer>

#include <memory>

// The fake server is the ground truth of every networked test, so it is checked here with Qt's
// plain client and with raw sockets, independently of the application's HTTP layer.
class TestFakeShopServer : public QObject
{
    Q_OBJECT

    struct Fetched
    {
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        // Stays 0 when the reply carried no HTTP status, because an absent attribute converts to
        // 0.
        int status = 0;
        QByteArray contentType;
        QByteArray body;
    };

    // Held by pointer so that init() can build a fresh server for each slot and cleanup() can
    // destroy it.
    std::unique_ptr<FakeShopServer> server;
    QNetworkAccessManager manager;

    // Takes ownership of the reply, so it is deleted on return. It then spins the event loop until
    // the reply finishes or TestSupport::waitMs runs out. On a timeout it only warns and still
    // returns whatever the unfinished reply holds, and the caller's comparisons then reject that.
    Fetched finish(QNetworkReply *reply)
    {
        std::unique_ptr<QNetworkReply> owned(reply);
        if (!QTest::qWaitFor([&] { return reply->isFinished(); }, TestSupport::waitMs))
            qWarning("reply did not finish");
        return {reply->error(), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                reply->rawHeader("Content-Type"), reply->readAll()};
    }

    // An empty cookie means no Cookie header at all, not an empty one.
    Fetched get(const QUrl &url, const QByteArray &cookie = {})
    {
        QNetworkRequest request(url);
        if (!cookie.isEmpty())
            request.setRawHeader("Cookie", cookie);
        return finish(manager.get(request));
    }

    // True only when the file opened and every byte was written. nodiscard makes callers check it,
    // so a failed write shows up as such rather than as a later 404.
    [[nodiscard]] static bool writeFile(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }

private slots:
    void init()
    {
        // Each slot gets a new server on a port of its own. QVERIFY stops the slot if the server
        // cannot listen.
        server = std::make_unique<FakeShopServer>();
        QVERIFY(server->start());
    }

    void cleanup() { server.reset(); }

    void bindsLoopbackOnAFreePort()
    {
        QVERIFY(server->port() > 0);
        QCOMPARE(server->baseUrl().host(), QStringLiteral("127.0.0.1"));
        // A second server running alongside must pick a different free port.
        FakeShopServer second;
        QVERIFY(second.start());
        QVERIFY(second.port() != server->port());
        // url() joins the path onto the base address without adding or dropping slashes.
        QCOMPARE(server->url("/a/b").toString(), QStringLiteral("http://127.0.0.1:%1/a/b").arg(server->port()));
    }

    void answersWhatTheTestSet_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        // JSON bodies are compact and object keys come out sorted, which is why the envelope row
        // has msg before status.
        QTest::newRow("json object") << FakeReply::json(QJsonObject{{"a", 1}}) << 200
                                     << QByteArray("application/json") << QByteArray(R"({"a":1})");
        QTest::newRow("envelope") << FakeReply::envelope("no", "fail") << 200 << QByteArray("application/json")
                                  << QByteArray(R"({"msg":"no","status":"fail"})");
        QTest::newRow("bare string") << FakeReply::json(QJsonValue("x")) << 200 << QByteArray("application/json")
                                     << QByteArray(R"("x")");
        // text() sends the body, content type and status exactly as given, here a 500 with a
        // plain-text page.
        QTest::newRow("text with status") << FakeReply::text("oops", "text/plain", 500) << 500
                                          << QByteArray("text/plain") << QByteArray("oops");
    }

    void answersWhatTheTestSet()
    {
        QFETCH(FakeReply, reply);
        server->setReply("/thing", reply);
        const Fetched fetched = get(server->url("/thing"));
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QCOMPARE(fetched.status, status);
        QCOMPARE(fetched.contentType, contentType);
        QCOMPARE(fetched.body, body);
    }

    // A path nothing was set for gets 404, and the request is still recorded and counted.
    void unknownPathIs404()
    {
        QCOMPARE(get(server->url("/nothing/here")).status, 404);
        QCOMPARE(server->requestCount("/nothing/here"), 1);
    }

    void recordsQueryHeadersAndCookies()
    {
        server->setJson("/goods/search", QJsonArray());
        QUrl url = server->url("/goods/search");
        // StrictMode keeps the escapes as written. The server decodes them form-style: %2B becomes
        // '+', a bare '+' becomes a space, %26 becomes '&' and %3D becomes '='. So
        // "a%2Bb+c%26d%3De" reads back as "a+b c&d=e", and the percent-encoded UTF-8 in name is
        // decoded to text.
        url.setQuery("q=a%2Bb+c%26d%3De&page=2&name=%E4%B8%AD%E6%96%87", QUrl::StrictMode);
        // The second cookie's value contains '='. A cookie must be split only at its first '=',
        // which leaves "x=y" whole.
        QCOMPARE(get(url, "token=abc; other=x=y").status, 200);
        const RecordedRequest r = server->lastRequest("/goods/search");
        QCOMPARE(r.method, QStringLiteral("GET"));
        QCOMPARE(r.query.value("q"), QStringLiteral("a+b c&d=e"));
        QCOMPARE(r.query.value("page"), QStringLiteral("2"));
        QCOMPARE(r.query.value("name"), QStringLiteral("中文"));
        QCOMPARE(r.cookies.value("token"), QStringLiteral("abc"));
        QCOMPARE(r.cookies.value("other"), QStringLiteral("x=y"));
        // Header names are matched whatever their case.
        QCOMPARE(r.header("HOST"), QByteArray("127.0.0.1:") + QByteArray::number(server->port()));
        QVERIFY(r.hasQuery);
    }

    void bareAddressHasNoQuery()
    {
        server->setJson("/p", QJsonValue());
        get(server->url("/p"));
        const RecordedRequest r = server->lastRequest("/p");
        // hasQuery tells an empty query from none, and the raw target keeps no trailing '?'.
        QVERIFY(!r.hasQuery);
        QCOMPARE(r.rawTarget, QByteArray("/p"));
        QVERIFY(r.query.isEmpty());
    }

    void recordsMultipartParts()
    {
        server->setJson("/upload", QJsonValue());
        // Allocated on the heap because it must outlive post(). Parenting it to the reply after
        // posting makes the reply delete it.
        auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart field;
        field.setRawHeader("Content-Disposition", "form-data; name=\"APP\"");
        field.setBody("1");
        form->append(field);
        QHttpPart file;
        file.setRawHeader("Content-Disposition", "form-data; name=\"imgFile\"; filename=\"jpeg\"");
        file.setRawHeader("Content-Type", "image/png");
        // The length is given explicitly because the bytes contain a NUL. The CRLF followed by
        // "--" looks like the start of a boundary, so the server must split parts only at the real
        // boundary and keep these bytes in the file's data.
        file.setBody(QByteArray("\x00\xff\r\n--x", 7));
        form->append(file);
        QNetworkReply *reply = manager.post(QNetworkRequest(server->url("/upload")), form);
        form->setParent(reply);
        QCOMPARE(finish(reply).status, 200);
        const RecordedRequest r = server->lastRequest("/upload");
        QCOMPARE(r.method, QStringLiteral("POST"));
        QVERIFY(r.part("APP"));
        QCOMPARE(r.part("APP")->data, QByteArray("1"));
        QVERIFY(r.part("imgFile"));
        QCOMPARE(r.part("imgFile")->fileName, QStringLiteral("jpeg"));
        QCOMPARE(r.part("imgFile")->contentType, QStringLiteral("image/png"));
        QCOMPARE(r.part("imgFile")->data, QByteArray("\x00\xff\r\n--x", 7));
    }

    void handlerAndQueueAnswerPagesDifferently()
    {
        // The handler builds each answer from the request by echoing its page parameter.
        server->setHandler("/list", [](const RecordedRequest &r) {
            return FakeReply::envelope(QJsonObject{{"page", r.query.value("page").toInt()}});
        });
        // A queued reply is used before the handler, and only once. The first request gets the
        // 503; the second falls through to the handler and gets page 2 back.
        server->enqueueReply("/list", FakeReply::text("first", "text/plain", 503));
        QCOMPARE(get(server->url("/list")).status, 503);
        QUrl page2 = server->url("/list");
        page2.setQuery("page=2");
        QCOMPARE(get(page2).body, QByteArray(R"({"msg":{"page":2},"status":"ok"})"));
        // The per-path count covers both answers. clearRequests() then empties the record, and
        // requestCount() with no path counts across all paths.
        QCOMPARE(server->requestCount("/list"), 2);
        server->clearRequests();
        QCOMPARE(server->requestCount(), 0);
    }

    void delaysTheAnswer()
    {
        // A timer far shorter than the delay, started once the request is in, fires before the answer.
        server->setReply("/slow", FakeReply::envelope("late").withDelay(1000));
        std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(server->url("/slow"))));
        // Waiting until the server has the request means the 20 ms timer starts after the 1000 ms
        // delay is already running. The timer can fire first only if the delay is actually
        // honoured.
        QVERIFY(server->waitForRequest("/slow"));
        bool fired = false;
        bool firedFirst = false;
        QTimer::singleShot(20, [&] { fired = true; });
        connect(reply.get(), &QNetworkReply::finished, this, [&] { firedFirst = fired; });
        QVERIFY(QTest::qWaitFor([&] { return reply->isFinished(); }, TestSupport::waitMs));
        QVERIFY2(firedFirst, "the answer came before a timer far shorter than its delay");
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    }

    // Each answer that went out is reported on the test's thread, with its path and its number,
    // a dropped connection included; clearRequests() starts the count again.
    void reportsEachAnswer()
    {
        QList<QPair<QString, int>> seen;
        Qt::HANDLE thread = nullptr;
        // Records the thread the slot runs on, so the check below can show that answered is
        // delivered on the test's thread.
        connect(server.get(), &FakeShopServer::answered, this, [&](const QString &path, int number) {
            seen.append({path, number});
            thread = QThread::currentThreadId();
        });
        server->setJson("/a", "x");
        server->setReply("/drop", FakeReply::dropped());
        QCOMPARE(get(server->url("/a")).status, 200);
        QVERIFY(server->waitForAnswer("/a"));
        QCOMPARE(thread, QThread::currentThreadId());
        // A path with nothing set still counts as answered and takes the next number.
        QCOMPARE(get(server->url("/missing")).status, 404);
        QVERIFY(server->waitForAnswer("/missing"));
        // A dropped connection gives no bytes at all over the raw socket, yet it is still reported
        // as the third answer.
        QCOMPARE(RawHttp::get(server->port(), "/drop"), QByteArray());
        QVERIFY(server->waitForAnswer("/drop"));
        QCOMPARE(seen, (QList<QPair<QString, int>>{{"/a", 1}, {"/missing", 2}, {"/drop", 3}}));
        QCOMPARE(server->answerCount(), 3);
        QCOMPARE(server->answerCount("/a"), 1);
        // The third argument is a time limit in ms. Only one answer for /a exists, so waiting for
        // a second one fails after 50 ms.
        QVERIFY(!server->waitForAnswer("/a", 2, 50));

        server->clearRequests();
        QCOMPARE(server->answerCount(), 0);
        QCOMPARE(server->answerCount("/a"), 0);
        QCOMPARE(get(server->url("/a")).status, 200);
        QVERIFY(server->waitForAnswer("/a"));
        // Numbering restarted after clearRequests(), so this /a is number 1 again.
        QCOMPARE(seen.last(), (QPair<QString, int>{"/a", 1}));
        QVERIFY(server->waitForRequestCount(1));
        // Only one request has been made since clearing, so a count of two is never reached within
        // 50 ms.
        QVERIFY(!server->waitForRequestCount(2, 50));
    }

    void dropsTheConnectionWithoutAnAnswer()
    {
        server->setReply("/drop", FakeReply::dropped());
        const QByteArray answer = RawHttp::get(server->port(), "/drop");
        // The server read the request and closed without writing, so the raw socket sees an empty
        // answer while the request is still recorded. Qt's client reports the same drop as
        // RemoteHostClosedError.
        QCOMPARE(answer, QByteArray());
        QCOMPARE(server->requestCount("/drop"), 1);
        QCOMPARE(get(server->url("/drop")).error, QNetworkReply::RemoteHostClosedError);
    }

    void waitForRequestSeesARequestMadeLater()
    {
        server->setJson("/later", QJsonValue());
        // Nothing has been sent yet, so this wait fails after 50 ms. The reply is then kept alive
        // in a unique_ptr so the request is not aborted before the server sees it.
        QVERIFY(!server->waitForRequest("/later", 50));
        std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(server->url("/later"))));
        QVERIFY(server->waitForRequest("/later", 5000));
    }

    void servesFilesOfADirectoryOnly()
    {
        QTemporaryDir folder;
        QVERIFY(writeFile(folder.filePath("a.png"), "PNGDATA"));
        server->serveDirectory("/images/", folder.path());
        const Fetched fetched = get(server->url("/images/a.png"));
        QCOMPARE(fetched.body, QByteArray("PNGDATA"));
        // The content type comes from the file's .png extension.
        QCOMPARE(fetched.contentType, QByteArray("image/png"));
        // A file missing from the folder is a 404.
        QCOMPARE(get(server->url("/images/b.png")).status, 404);
        // A target that climbs out of the folder with ".." is refused with 400 instead of being
        // looked up. QVERIFY2 prints the raw answer if the status differs.
        const QByteArray answer = RawHttp::get(server->port(), "/images/../a.png");
        QVERIFY2(RawHttp::status(answer) == 400, answer);
    }

    // The fallback takes only what nothing the test set answers, and every request is still
    // recorded, so a test can serve a whole shop from it and yet hold back or check one path.
    void fallbackAnswersOnlyWhatNothingElseDoes()
    {
        QTemporaryDir folder;
        QVERIFY(writeFile(folder.filePath("a.png"), "PNGDATA"));
        // The folder is mounted without a trailing slash here, unlike in
        // servesFilesOfADirectoryOnly, and it still serves /images/a.png.
        server->serveDirectory("/images", folder.path());
        server->setJson("/set", QStringLiteral("set"));
        server->enqueueReply("/queued", FakeReply::text("queued", "text/plain"));
        server->setFallback([](const RecordedRequest &r) {
            // The fallback echoes the path and the k parameter with status 201, so its answers
            // stand apart from the set ones.
            return FakeReply::text("fallback " + r.path.toUtf8() + " " + r.query.value("k").toUtf8(), "text/plain", 201);
        });

        QCOMPARE(get(server->url("/set")).body, QByteArray(R"({"msg":"set","status":"ok"})"));
        QCOMPARE(get(server->url("/queued")).body, QByteArray("queued"));
        QCOMPARE(get(server->url("/images/a.png")).body, QByteArray("PNGDATA"));
        QCOMPARE(get(server->url("/images/b.png")).status, 404); // the folder's, not the fallback's
        QUrl other = server->url("/other");
        other.setQuery("k=v");
        const Fetched fetched = get(other);
        QCOMPARE(fetched.status, 201);
        QCOMPARE(fetched.body, QByteArray("fallback /other v"));
        // The queue held one reply, so the second /queued finds nothing queued and reaches the
        // fallback. With no k parameter, the text ends in a space.
        QCOMPARE(get(server->url("/queued")).body, QByteArray("fallback /queued ")); // the queue ran out
        QCOMPARE(server->requestCount("/other"), 1);
        // Requests the fallback serves are recorded as well: /queued counts both its queued answer
        // and its fallback answer.
        QCOMPARE(server->requestCount("/queued"), 2);

        // A null fallback restores the plain 404 for unset paths.
        server->setFallback(nullptr);
        QCOMPARE(get(server->url("/other")).status, 404);
    }

    void stopsPromptlyWhileAReplyIsDelayed()
    {
        // A delay far beyond the test's time limit: if stop() waited for it, the run would be cut off.
        server->setReply("/slow", FakeReply::envelope("late").withDelay(3600 * 1000));
        // The reply stays alive until the end of the slot, so the connection is still open and the
        // delayed answer still pending when stop() is called.
        std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(server->url("/slow"))));
        QVERIFY(server->waitForRequest("/slow"));
        // 3600 * 1000 ms is one hour. stop() must return and leave the server not running while
        // that answer is still scheduled.
        server->stop();
        QVERIFY(!server->isRunning());
    }
};

ZOV_TEST_MAIN(TestFakeShopServer)
#include "tst_FakeShopServer.moc"
