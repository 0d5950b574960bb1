// The reader of a server's answer, without a socket: every answer of the table is read all at
// once, a byte at a time and in pieces of five, and must come out the same each way.
#include "support/TestMain.h"

#include "core/HttpReplyReader.h"

namespace {

using State = HttpReplyReader::State;

// 25 bytes long. That is where "Content-Length: 25" comes from, and the chunk sizes 5 and 0x14
// (20) that add up to it.
const QByteArray json = R"({"status":"ok","msg":"x"})";
// Ends after the Content-Type line with no blank line, so each row appends its own framing header
// and the closing CRLF.
const QByteArray okHead = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
// A complete head: chunk-size lines follow it directly.
const QByteArray chunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
// The reader's defaults, so rows can sit exactly at, or one step over, the limits the application
// uses.
const qint64 appBodyLimit = HttpReplyReader::Limits().maxBodyBytes;
const qsizetype appHeadLimit = HttpReplyReader::Limits().maxHeadBytes;
const qsizetype appLineLimit = HttpReplyReader::Limits().maxLineBytes;

// A status line and headers of exactly `size` bytes, their ending CRLF CRLF not counted.
QByteArray headOfSize(qsizetype size)
{
    // 47 bytes: 17 for the status line, 19 for Content-Length and 11 for "X-Padding: ". So size
    // must be at least 47, and headOfSize(50) pads with three 'p's. The padding line has no CRLF
    // because callers append CRLF CRLF themselves.
    const QByteArray start = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nX-Padding: ";
    return start + QByteArray(size - start.size(), 'p');
}

// Folds a state into one string so a table row can name its expected outcome in a single column. A
// failure is compared by its reason text.
QString outcomeOf(State state, const HttpExchange::Reply &reply)
{
    switch (state) {
    case State::Reading:
        return QStringLiteral("reading");
    case State::Whole:
        return QStringLiteral("whole");
    case State::Failed:
        return reply.error;
    }
    // Reached only for a state outside the three named ones. It gives an empty string, which
    // matches no row.
    return {};
}

} // namespace

class TestHttpReplyReader : public QObject
{
    Q_OBJECT

private slots:
    void readsAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("closes"); // the server closes the connection after the answer
        QTest::addColumn<qint64>("maxBody");
        QTest::addColumn<QString>("outcome"); // "whole", "reading" or the failure's reason
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("tooLarge");
        // A whole answer always uses the application's body limit and is never too large.
        const auto whole = [](const char *name, const QByteArray &answer, int status, const QByteArray &body,
                              bool closes = false) {
            QTest::newRow(name) << answer << closes << appBodyLimit << "whole" << status << body << false;
        };
        // Failed rows expect status 0 and an empty body, so a failure must also clear whatever was
        // read before it.
        const auto failed = [](const char *name, const QByteArray &answer, const QString &why, bool closes = false,
                               qint64 maxBody = appBodyLimit) {
            // Derived from the reason, so only the "reply larger than ..." failures expect
            // tooLarge.
            const bool tooLarge = why.startsWith(QLatin1String("reply larger"));
            QTest::newRow(name) << answer << closes << maxBody << why << 0 << QByteArray() << tooLarge;
        };
        const QString cutHead = QStringLiteral("connection closed before any reply");
        const QString cutBody = QStringLiteral("connection closed before the whole reply");
        const QString notHttp = QStringLiteral("not an HTTP reply");
        const QString badLength = QStringLiteral("malformed Content-Length");
        const QString badChunks = QStringLiteral("malformed chunked reply");
        const QString headTooLarge = QStringLiteral("reply head too large");
        const QString over48 = QStringLiteral("reply larger than 48 bytes");
        const QString overApp = QStringLiteral("reply larger than %1 bytes").arg(appBodyLimit);

        // Whole answers, however they are framed
        whole("length", okHead + "Content-Length: 25\r\n\r\n" + json, 200, json);
        whole("length zero", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", 200, "");
        // The bytes after the two-byte body look like a second answer. The reader stops at the
        // length and never parses them.
        whole("what follows the body is not read", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nokHTTP/1.1 500\r\n\r\n", 200,
              "ok");
        // There is no length and no chunking, so the body runs until the server closes, and this
        // row needs the close.
        whole("until the close", okHead + "\r\n" + json, 200, json, true);
        // The same bytes without a close stay Reading, yet the status and the body read so far are
        // already available.
        QTest::newRow("until the close, still open") << okHead + "\r\n" + json << false << appBodyLimit << "reading" << 200
                                                     << json << false;
        // 204 and 304 never have a body, so they are whole at the blank line without a length or a
        // close.
        whole("no content", "HTTP/1.1 204 No Content\r\nDate: today\r\n\r\n", 204, "");
        whole("not modified", "HTTP/1.0 304 Not Modified\r\n\r\n", 304, "");
        whole("a server error with its page", "HTTP/1.1 500 Oops\r\nContent-Length: 4\r\n\r\noops", 500, "oops");
        whole("status line without a reason", "HTTP/1.1 200\r\n\r\nall", 200, "all", true);
        // 1xx answers are skipped whole, headers included, and the final 200 is the one reported.
        whole("after interim answers",
              "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </a.css>\r\n\r\n" + okHead
                  + "Content-Length: 25\r\n\r\n" + json,
              200, json);
        whole("chunked", chunkedHead + "5\r\n" + json.left(5) + "\r\n14\r\n" + json.mid(5) + "\r\n0\r\n\r\n", 200, json);
        // "00A" is hexadecimal 10 with leading zeros. Extensions after ';' are skipped even when a
        // quoted value contains ';', spaces may surround the size, the last chunk may carry an
        // extension, and trailer fields are read and dropped. 10 + 3 bytes give "0123456789abc".
        // "Chunked" in capitals still counts.
        whole("chunked with extensions, a trailer, capitals and leading zeros",
              "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, Chunked\r\n\r\n00A;name=\"a;b\"\r\n0123456789\r\n"
              "3 ; x\r\nabc\r\n0;last\r\nX-Sum: 13\r\nX-More: yes\r\n\r\n",
              200, "0123456789abc");
        // Only a final coding of chunked frames the body. With any other coding the Content-Length
        // is ignored too, and everything up to the close is body.
        whole("a coding other than chunked: the body runs to the close",
              "HTTP/1.1 200 OK\r\nTransfer-Encoding: xchunked\r\nContent-Length: 1\r\n\r\n3\r\nabc", 200, "3\r\nabc",
              true);
        // chunked is not the last coding here, so the chunk framing stays in the body as raw
        // bytes.
        whole("chunked, then another coding: the body runs to the close",
              "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked, gzip\r\n\r\n3\r\nabc\r\n0\r\n\r\n", 200,
              "3\r\nabc\r\n0\r\n\r\n", true);
        whole("the last of two coding headers decides",
              "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n",
              200, "ok");
        // Empty list elements and an empty header are skipped, which leaves chunked as the last
        // real coding.
        whole("empty elements of the coding list are no codings",
              "HTTP/1.1 200 OK\r\nTransfer-Encoding: , chunked ,\r\nTransfer-Encoding:\r\n\r\n2\r\nok\r\n0\r\n\r\n", 200,
              "ok");
        // Repeated Content-Length values are accepted when they agree; "two different lengths"
        // covers the case where they do not.
        whole("the same length twice", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 2\r\n\r\nok", 200, "ok");
        // With both present, chunked framing decides and the length of 1 is ignored.
        whole("chunks win over a length",
              "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n", 200, "abc");

        // Cut short
        failed("nothing", "", cutHead, true);
        failed("cut in the head", "HTTP/1.1 200 OK\r\nContent-", cutHead, true);
        // A bare LF does not end a line, so the end of the head is never found and the close cuts
        // it off.
        failed("lines ended by LF alone", "HTTP/1.1 200 OK\nContent-Length: 2\n\nok", cutHead, true);
        failed("cut in the body", okHead + "Content-Length: 40\r\n\r\n" + json, cutBody, true);
        failed("cut in a chunk", chunkedHead + "19\r\n" + json.left(10), cutBody, true);
        // All the chunk data arrived, but the CRLF after it did not.
        failed("cut before the line end after a chunk", chunkedHead + "2\r\nok", cutBody, true);
        // A close while the trailer is still open counts as a cut body, not a cut head.
        failed("cut in the trailer", chunkedHead + "2\r\nok\r\n0\r\nX-Sum: 1\r\n", cutBody, true);

        // Not HTTP, or framed wrongly
        failed("not HTTP", "hello there\r\n\r\n", notHttp);
        failed("a page without a status line", "<html><body>502 Bad Gateway</body></html>\r\n\r\n", notHttp);
        // Only HTTP/1.x status lines are accepted.
        failed("HTTP/2 status line", "HTTP/2 200\r\nContent-Length: 2\r\n\r\nok", notHttp);
        failed("status not a number", "HTTP/1.1 OK 200\r\n\r\n", notHttp);
        // The status must be three digits, from 100 to 999.
        failed("status below 100", "HTTP/1.1 99 Low\r\n\r\n", notHttp);
        failed("status above 999", "HTTP/1.1 1000 High\r\n\r\n", notHttp);
        failed("negative length", "HTTP/1.1 200 OK\r\nContent-Length: -3\r\n\r\nabc", badLength);
        failed("two different lengths", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 5\r\n\r\nabcde",
               badLength);
        failed("length not a number", "HTTP/1.1 200 OK\r\nContent-Length: 3x\r\n\r\nabc", badLength);
        // Twenty nines exceed 2^63 - 1. The overflow is reported as malformed rather than wrapping
        // around.
        failed("length beyond 64 bits", "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\nabc", badLength);
        failed("chunk size not hexadecimal", chunkedHead + "zz\r\n" + json, badChunks);
        // A leading '-' is not a hexadecimal digit.
        failed("negative chunk size", chunkedHead + "-5\r\nhello\r\n0\r\n\r\n", badChunks);
        failed("chunk size beyond 64 bits", chunkedHead + "ffffffffffffffffffff\r\nhello\r\n", badChunks);
        // After the 5 data bytes, "XY" stands where the CRLF must be.
        failed("no line end after a chunk", chunkedHead + "5\r\nhelloXY0\r\n\r\n", badChunks);

        // Beyond a limit
        failed("unended head over the limit", headOfSize(appHeadLimit + 4), headTooLarge, true);
        // The limit counts the head without its final CRLF CRLF. One byte over fails even when the
        // end arrives in the same piece, while exactly the limit passes.
        failed("head over the limit, all of it at once", headOfSize(appHeadLimit + 1) + "\r\n\r\nok", headTooLarge);
        whole("head of the limit", headOfSize(appHeadLimit) + "\r\n\r\nok", 200, "ok");
        // "2;" plus appLineLimit - 1 bytes makes the size line appLineLimit + 1 bytes, one over
        // the limit. The next row, with appLineLimit - 2, makes it exactly the limit; the CRLF is
        // not counted.
        failed("chunk-size line over the limit", chunkedHead + "2;" + QByteArray(appLineLimit - 1, 'e') + "\r\nok\r\n0\r\n\r\n",
               badChunks);
        whole("chunk-size line of the limit",
              chunkedHead + "2;" + QByteArray(appLineLimit - 2, 'e') + "\r\nok\r\n0\r\n\r\n", 200, "ok");
        // Each filler line is 28 bytes, so appHeadLimit / 20 of them come to about 1.4 times the
        // head limit. Trailers share the head's limit, but exceeding it is reported as malformed
        // chunks.
        failed("trailer over the head's limit",
               chunkedHead + "2\r\nok\r\n0\r\n" + QByteArray("X-Filler: 0123456789abcdef\r\n").repeated(appHeadLimit / 20)
                   + "\r\n",
               badChunks);
        // A length of 49 against a limit of 48 fails at the header, before any body byte arrives.
        failed("length over the limit", "HTTP/1.1 200 OK\r\nContent-Length: 49\r\n\r\n", over48, false, 48);
        // The body's buffer is made for the announced length: one that never comes is still a cut body.
        failed("the limit announced, a little sent", "HTTP/1.1 200 OK\r\nContent-Length: 48\r\n\r\nabc", cutBody, true, 48);
        // 2^63 - 1 still parses, so it is reported as over the application's limit rather than as
        // malformed.
        failed("length of 2^63 - 1", "HTTP/1.1 200 OK\r\nContent-Length: 9223372036854775807\r\n\r\nabc", overApp);
        // 0x31 is 49, one over 48, and is refused at the size line.
        failed("a chunk over the limit", chunkedHead + "31\r\n", over48, false, 48);
        failed("chunk size of 2^63 - 1", chunkedHead + "7fffffffffffffff\r\nhello\r\n", overApp);
        // 0x20 + 0x11 = 32 + 17 = 49 bytes. Each chunk fits on its own, but their sum passes 48.
        failed("chunks together over the limit", chunkedHead + "20\r\n" + QByteArray(32, 'a') + "\r\n11\r\n"
                                                     + QByteArray(17, 'b') + "\r\n0\r\n\r\n",
               over48, false, 48);
        failed("a body until the close over the limit", "HTTP/1.1 200 OK\r\n\r\n" + QByteArray(49, 'a'), over48, true, 48);
        // Exactly the limit is allowed. The row is written out in full because the whole helper
        // always uses the application's limit.
        QTest::newRow("a body of the limit") << "HTTP/1.1 200 OK\r\nContent-Length: 48\r\n\r\n" + QByteArray(48, 'a')
                                             << false << qint64(48) << "whole" << 200 << QByteArray(48, 'a') << false;
    }
    void readsAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, closes);
        QFETCH(qint64, maxBody);
        QFETCH(QString, outcome);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, tooLarge);
        HttpReplyReader::Limits limits;
        limits.maxBodyBytes = maxBody;
        // For an empty answer the first piece size is 0, and the loop condition fails before at +=
        // 0 could spin.
        for (const qsizetype pieceSize : {answer.size(), qsizetype(1), qsizetype(5)}) {
            HttpReplyReader reader(limits);
            State state = State::Reading;
            // Each piece is gone once read, as a socket's are: nothing of it may be kept but copies.
            for (qsizetype at = 0; at < answer.size() && state == State::Reading; at += pieceSize)
                state = reader.read(answer.mid(at, pieceSize));
            // closed() is called even after Whole or Failed, and it must leave the outcome
            // unchanged.
            if (closes)
                state = reader.closed();
            const QByteArray how = "in pieces of " + QByteArray::number(pieceSize);
            const HttpExchange::Reply &reply = reader.reply();
            QVERIFY2(outcomeOf(state, reply) == outcome, (how + ": " + outcomeOf(state, reply).toUtf8()).constData());
            // The state returned by the last call must agree with reader.state().
            QVERIFY2(state == reader.state(), how.constData());
            QVERIFY2(reply.status == status, (how + ": status " + QByteArray::number(reply.status)).constData());
            QVERIFY2(reply.body == body, (how + ": " + reply.body.left(60)).constData());
            QVERIFY2(reply.tooLarge == tooLarge, how.constData());
            // A failed read keeps no headers from before the failure.
            if (state == State::Failed)
                QVERIFY2(reply.headers.isEmpty(), how.constData());
        }
    }

    // Fields keep their order and repeats, trimmed; a line without a name is not a field; a
    // name is found whatever its case.
    void readsHeadersAsSent()
    {
        HttpReplyReader reader;
        // Names and values are trimmed of spaces, "no colon here" and ": no name" are dropped, and
        // the two Set-Cookie fields keep their own spelling and position.
        QCOMPARE(reader.read("HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\n  X-Spaced :  two words  \r\nno colon here\r\n"
                             ": no name\r\nset-cookie: b=2\r\nContent-Length: 0\r\n\r\n"),
                 State::Whole);
        const HttpExchange::Reply &reply = reader.reply();
        const HttpExchange::Headers expected{
            {"Set-Cookie", "a=1"}, {"X-Spaced", "two words"}, {"set-cookie", "b=2"}, {"Content-Length", "0"}};
        QCOMPARE(reply.headers, expected);
        // Lookup ignores case and collects every repeat in order.
        QCOMPARE(reply.headerValues("SET-COOKIE"), (QList<QByteArray>{"a=1", "b=2"}));
        QCOMPARE(reply.header("x-spaced"), QByteArray("two words"));
        // A missing field reads as an empty array.
        QCOMPARE(reply.header("Missing"), QByteArray());
    }

    // Once over, an answer stays as it was: later bytes and the close change nothing.
    void staysOverOnceOver()
    {
        HttpReplyReader whole;
        QCOMPARE(whole.read("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"), State::Whole);
        // A second answer after a whole one is ignored, and the first one stays.
        QCOMPARE(whole.read("HTTP/1.1 500 No\r\n\r\n"), State::Whole);
        QCOMPARE(whole.closed(), State::Whole);
        QCOMPARE(whole.reply().status, 200);
        QCOMPARE(whole.reply().body, QByteArray("ok"));

        HttpReplyReader failed;
        // Fails at once on a status line that is not HTTP, without waiting for more input.
        QCOMPARE(failed.read("nonsense\r\n\r\n"), State::Failed);
        QCOMPARE(failed.read("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"), State::Failed);
        QCOMPARE(failed.closed(), State::Failed);
        QCOMPARE(failed.reply().error, QString("not an HTTP reply"));
    }
};

ZOV_TEST_MAIN(TestHttpReplyReader)
#include "tst_HttpReplyReader.moc"
