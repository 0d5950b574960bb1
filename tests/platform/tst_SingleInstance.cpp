/*
 * Tests handing a later start's URLs and push texts to the instance already running for the same
 * profile. A SingleInstance that listens on a per-profile local socket emits activationRequested,
 * urlReceived and pushReceived when another SingleInstance calls handOff with the same name. The
 * wire format is a run of length-prefixed records ended by an empty record, and the helpers below
 * build such records by hand. That lets tests send raw, partial or malformed bytes to a listener,
 * or feed them straight to decodeMessage. Other tests cover when the socket file is created and
 * removed, stale sockets from a crashed run, and other files that sit on the name.
 */
#include "support/TestMain.h"

#include "platform/ui/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// Leaves a socket file with nobody listening on it, as a run that crashed does.
bool leaveStaleSocket(const QString &path)
{
    // A raw POSIX socket is used rather than a Qt server so the file can be bound and then left
    // behind with nothing accepting on it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    // Zero-initialised, so sun_path stays NUL-terminated after a shorter name is copied in.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    // A path of exactly sizeof(sun_path) bytes is refused, because there would be no room left for
    // the terminating NUL; one byte shorter fits.
    if (bytes.size() >= int(sizeof(address.sun_path))) {
        ::close(fd);
        return false;
    }
    memcpy(address.sun_path, bytes.constData(), bytes.size());
    // bind creates the socket file; closing the descriptor without listen or unlink leaves that
    // file on disk with no listener behind it.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    // bind succeeding is not taken as enough: the file must also be visible by path, since the
    // recovery test relies on it being there.
    return bound && QFile::exists(path);
}

// Connects `raw` to the listener of `to`, to send it bytes of the test's choosing.
bool connectRaw(QLocalSocket &raw, const SingleInstance &to)
{
    // serverName is the full socket path, as defaultKeyFollowsTheProfileFolders shows, so this
    // reaches the same listener a handOff would.
    raw.connectToServer(to.serverName());
    // Waits up to one second; false means no listener accepted.
    return raw.waitForConnected(1000);
}

// One record of `kind` ('u' a URL, 'p' a push); the empty record ends a message.
QByteArray record(const QByteArray &text, char kind = SingleInstance::urlRecord)
{
    // Empty text gives an empty body and therefore a header of length 0, with no kind byte: that
    // is the end record. For example, record("ab") is 00 00 00 03 followed by the kind byte, 'a'
    // and 'b'.
    const QByteArray body = text.isEmpty() ? QByteArray() : kind + text;
    QByteArray header(4, '\0');
    // The length counts the kind byte as well as the text and is written big-endian.
    qToBigEndian<quint32>(quint32(body.size()), header.data());
    return header + body;
}

QByteArray pushRecord(const QByteArray &json)
{
    // Same framing as a URL record, tagged with the push kind instead.
    return record(json, SingleInstance::pushRecord);
}
} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void handsValidUrlsToTheRunningInstance()
    {
        SingleInstance first(QStringLiteral("profile-a"));
        QVERIFY(first.listen());
        QSignalSpy received(&first, &SingleInstance::urlReceived);
        QSignalSpy activated(&first, &SingleInstance::activationRequested);

        SingleInstance second(QStringLiteral("profile-a"));
        // Of these five strings only the two absolute URLs arrive, in the order sent. The plain
        // text, the empty string and the relative path are dropped, and the escaped %26 comes
        // through unchanged.
        QVERIFY(second.handOff({"zovmarket://safepay/?resultStatus=9000", "not a url at all", "",
                                "wx0123456789abcdef://oauth/?code=c%26d&state=123", "relative/path"}));

        // One activation per handOff, however many URLs it carries.
        QCOMPARE(activated.count(), 1);
        QCOMPARE(received.count(), 2);
        QCOMPARE(received.at(0).at(0).toUrl(), QUrl("zovmarket://safepay/?resultStatus=9000"));
        QCOMPARE(received.at(1).at(0).toUrl(), QUrl("wx0123456789abcdef://oauth/?code=c%26d&state=123"));
    }

    void handsPushesToTheRunningInstance()
    {
        SingleInstance first(QStringLiteral("profile-a"));
        QVERIFY(first.listen());
        QSignalSpy urls(&first, &SingleInstance::urlReceived);
        QSignalSpy pushes(&first, &SingleInstance::pushReceived);

        // The transport carries the text as given: whether it is a payload is the receiver's call.
        const QString payload = R"({"type":"goods","params_value":"42","aps":{"alert":"新品到货"}})";
        // The counts are checked straight after this call with no waiting, so by the time handOff
        // returns the listener must already have emitted.
        QVERIFY(SingleInstance(QStringLiteral("profile-a"))
                    .handOff({"zovmarket://one"}, {payload, "", "not json", "zovmarket://not-a-url-here"}));
        QCOMPARE(urls.count(), 1);
        QCOMPARE(urls.at(0).at(0).toUrl(), QUrl("zovmarket://one"));
        // Of the four push texts only the empty one is dropped; nothing checks that a push is JSON
        // or that it is not a URL.
        QCOMPARE(pushes.count(), 3);
        QCOMPARE(pushes.at(0).at(0).toByteArray(), payload.toUtf8());
        QCOMPARE(pushes.at(1).at(0).toByteArray(), QByteArray("not json"));
        // A push text that looks like a URL stays a push: the record's kind says what it is.
        QCOMPARE(pushes.at(2).at(0).toByteArray(), QByteArray("zovmarket://not-a-url-here"));
    }

    void aStartWithoutUrlsStillFindsTheRunningInstance()
    {
        SingleInstance first(QStringLiteral("profile-a"));
        QVERIFY(first.listen());
        QSignalSpy activated(&first, &SingleInstance::activationRequested);
        // An empty list still sends a message, just the end record, and that is enough to raise
        // the running instance.
        QVERIFY(SingleInstance(QStringLiteral("profile-a")).handOff({}));
        QCOMPARE(activated.count(), 1);
        // A second listener for the same profile is refused while the first runs.
        QVERIFY(!SingleInstance(QStringLiteral("profile-a")).listen());
    }

    void profilesDoNotMeet()
    {
        SingleInstance first(QStringLiteral("profile-a"));
        QVERIFY(first.listen());
        SingleInstance other(QStringLiteral("profile-b"));
        // Different profiles give different socket paths, so profile-b finds no listener while
        // profile-a runs and can then listen itself.
        QVERIFY(other.serverName() != first.serverName());
        QVERIFY(!other.handOff({"zovmarket://x"}, {}, 300));
        QVERIFY(other.listen());
    }

    void nothingRunningMeansNoHandOff()
    {
        QVERIFY(!SingleInstance(QStringLiteral("nobody-listens")).handOff({"zovmarket://x"}, {}, 300));
    }

    void defaultKeyFollowsTheProfileFolders()
    {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        // A default-constructed instance places its socket inside the runtime folder, while the
        // default key contains the app config folder path.
        QVERIFY(SingleInstance().serverName().startsWith(runtime + '/'));
        QVERIFY(SingleInstance::defaultKey().contains(
            QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)));
    }

    void recoversTheSocketOfACrashedRun()
    {
        SingleInstance first(QStringLiteral("crashed"));
        // The dead socket file sits on exactly the name first will listen on.
        QVERIFY(leaveStaleSocket(first.serverName()));
        // A socket file with no listener refuses connections, so handOff fails instead of
        // delivering.
        QVERIFY(!SingleInstance(QStringLiteral("crashed")).handOff({"zovmarket://x"}, {}, 300));
        // listen succeeds despite the stale file, so a socket left by an ended run is taken over.
        QVERIFY(first.listen());
        QSignalSpy received(&first, &SingleInstance::urlReceived);
        QVERIFY(SingleInstance(QStringLiteral("crashed")).handOff({"zovmarket://after"}));
        QCOMPARE(received.count(), 1);
    }

    // The socket is its owner's alone while the instance runs, and goes with it; an instance that
    // ends never takes away the socket of one that listens on the name after it.
    void theSocketFileLivesWithTheInstance()
    {
        // A throwaway instance that never listens, used only to learn the path.
        const QString path = SingleInstance(QStringLiteral("lifetime")).serverName();
        {
            SingleInstance first(QStringLiteral("lifetime"));
            QVERIFY(first.listen());
            const QFileInfo file(path);
            QVERIFY(file.exists());
            // The socket must give group and others neither read nor write access.
            QCOMPARE(file.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                     QFileDevice::Permissions());
        }
        // Leaving the block destroys first, and its socket file goes with it.
        QVERIFY(!QFile::exists(path));

        auto older = std::make_unique<SingleInstance>(QStringLiteral("lifetime"));
        QVERIFY(older->listen());
        QVERIFY(QFile::remove(path)); // as if the folder had been cleaned while it ran
        SingleInstance newer(QStringLiteral("lifetime"));
        QVERIFY(newer.listen());
        // Destroying older must leave newer's file in place; the next check fails if an ending
        // instance removes whatever file bears its name.
        older.reset();
        QVERIFY(QFile::exists(path));
        QSignalSpy received(&newer, &SingleInstance::urlReceived);
        QVERIFY(SingleInstance(QStringLiteral("lifetime")).handOff({"zovmarket://newer"}));
        QCOMPARE(received.count(), 1);
    }

    // Only a socket left by an ended run is taken over; any other file on the name is the
    // member's and stays as it is (the instance then runs without listening).
    void whatLiesOnTheNameIsKept_data()
    {
        // An empty content selects a folder; any other content is written to a regular file.
        QTest::addColumn<QByteArray>("content"); // empty: a folder
        QTest::newRow("a file") << QByteArray("notes");
        QTest::newRow("a folder") << QByteArray();
    }
    void whatLiesOnTheNameIsKept()
    {
        QFETCH(QByteArray, content);
        SingleInstance instance(QStringLiteral("occupied"));
        const QString path = instance.serverName();
        if (content.isEmpty()) {
            QVERIFY(QDir().mkpath(path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // Neither a regular file nor a folder accepts a connection, so handOff fails.
        QVERIFY(!instance.handOff({"zovmarket://x"}, {}, 300));
        // listen refuses rather than replacing a file it did not create.
        QVERIFY(!instance.listen());
        QVERIFY(!instance.isListening());
        if (content.isEmpty()) {
            QVERIFY(QFileInfo(path).isDir());
            QVERIFY(QDir().rmdir(path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), content);
            file.close();
            QVERIFY(file.remove());
        }
    }

    // A message of the largest size goes out in several writes and arrives whole.
    void aLargeMessageArrivesWhole()
    {
        SingleInstance first(QStringLiteral("large"));
        QVERIFY(first.listen());
        QSignalSpy pushes(&first, &SingleInstance::pushReceived);
        // Here payload is (maxMessageSize - 64) + 11 bytes of JSON wrapper, i.e. maxMessageSize -
        // 53. Framed as record() frames it (4 + 1 bytes of header and kind) plus a 4-byte end
        // record, the message is maxMessageSize - 44 bytes.
        const QByteArray payload = "{\"text\":\"" + QByteArray(SingleInstance::maxMessageSize - 64, 'x') + "\"}";
        // Checks the test's own arithmetic, so the send below is exercising a message that really
        // fits.
        QVERIFY(SingleInstance::encodeMessage({}, {QString::fromLatin1(payload)}).size() <= SingleInstance::maxMessageSize);
        QVERIFY(SingleInstance(QStringLiteral("large")).handOff({}, {QString::fromLatin1(payload)}));
        QCOMPARE(pushes.count(), 1);
        QCOMPARE(pushes.at(0).at(0).toByteArray(), payload);
        // One byte more than a message may be: not sent at all.
        const QByteArray tooLarge = payload + QByteArray(64, 'y');
        // Adding 64 bytes makes the message maxMessageSize + 20; handOff refuses it, and no push
        // arrives.
        QVERIFY(!SingleInstance(QStringLiteral("large")).handOff({}, {QString::fromLatin1(tooLarge)}));
        QCOMPARE(pushes.count(), 1);
    }

    void junkOnTheSocketDeliversNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("closesConnection");
        // The first four bytes, "GET ", read as a big-endian length far beyond the cap, so the
        // listener drops the connection.
        QTest::newRow("text instead of records") << QByteArray("GET / HTTP/1.0\r\n\r\n") << true;
        // The header is replaced with 0x7fffffff, a length the listener refuses at once.
        QTest::newRow("length beyond the cap") << (record(QByteArray(8, 'x')).replace(0, 4, "\x7f\xff\xff\xff")) << true;
        QTest::newRow("more than the cap in small records")
            << QByteArray(record(QByteArray(1000, 'a')).repeated(70)) << true;
        // A complete record with no end record: the listener keeps waiting, and nothing is emitted
        // before the end arrives.
        QTest::newRow("message cut before its end") << record("zovmarket://cut") << false;
        QTest::newRow("record cut short") << record("zovmarket://cut").left(10) << false;
        // 0xFF and 0xFE never occur in valid UTF-8, so this record is dropped even though the
        // message is complete.
        QTest::newRow("not UTF-8") << (record("zovmarket://\xff\xfe") + record({})) << false;
        // The explicit length 15 keeps the embedded NUL that the literal alone would cut off.
        QTest::newRow("nul bytes") << (record(QByteArray("zovmarket://a\0b", 15)) + record({})) << false;
        // Three zero bytes fall one byte short of a header.
        QTest::newRow("only the header of the end") << QByteArray(3, '\0') << false;
    }

    void junkOnTheSocketDeliversNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, closesConnection);
        SingleInstance first(QStringLiteral("junk"));
        QVERIFY(first.listen());
        QSignalSpy received(&first, &SingleInstance::urlReceived);

        QLocalSocket raw;
        QVERIFY(connectRaw(raw, first));
        raw.write(bytes);
        raw.flush();
        // Only rows the decoder refuses outright expect the listener to drop the connection; the
        // other rows just leave it waiting.
        if (closesConnection)
            ZOV_TRY_COMPARE_WITH_LIMIT(raw.state(), QLocalSocket::UnconnectedState, 2000);
        QCOMPARE(received.count(), 0);

        // The instance goes on serving later starts. It takes connections in the order they came
        // and reads what a connection sent when it takes it, so once this start is answered the
        // junk has been read: only this start's URL arrived.
        QVERIFY(SingleInstance(QStringLiteral("junk")).handOff({"zovmarket://still-here"}));
        // A count of exactly one, taken after the ordering described above, shows the junk
        // produced nothing.
        QCOMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toUrl(), QUrl("zovmarket://still-here"));
        raw.abort();
    }

    // The decoder alone, on the bytes a connection may have sent so far.
    void decodingAMessage_data()
    {
        using State = SingleInstance::DecodedMessage::State;
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<State>("state");
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<QByteArrayList>("pushes");
        // The zero-length record that ends a message.
        const QByteArray end = record({});
        const QByteArray goods = R"({"type":"goods","params_value":"42"})";
        QTest::newRow("two records in one read")
            << (record("zovmarket://safepay/?resultStatus=9000") + record("wx1://oauth?code=abc") + end)
            << State::Complete << QStringList{"zovmarket://safepay/?resultStatus=9000", "wx1://oauth?code=abc"} << QByteArrayList();
        // Decoding stops at the first end record, so a second message in the same bytes is
        // ignored.
        QTest::newRow("bytes after the end are not read")
            << (record("zovmarket://one") + end + record("zovmarket://two") + end) << State::Complete
            << QStringList{"zovmarket://one"} << QByteArrayList();
        // A record that is no URL is consumed and skipped, so the one after it is still read.
        QTest::newRow("records that are no URL are skipped")
            << (record("relative/path") + record("zovmarket://\xff") + record("zovmarket://kept") + end)
            << State::Complete << QStringList{"zovmarket://kept"} << QByteArrayList();
        QTest::newRow("nothing yet") << QByteArray() << State::Incomplete << QStringList() << QByteArrayList();
        QTest::newRow("header cut short") << QByteArray(3, '\0') << State::Incomplete << QStringList() << QByteArrayList();
        // left(9) keeps the 4-byte header and five body bytes. The record already complete is
        // reported even though the state is Incomplete.
        QTest::newRow("truncated record") << (record("zovmarket://one") + record("zovmarket://cut").left(9))
                                          << State::Incomplete << QStringList{"zovmarket://one"} << QByteArrayList();
        QTest::newRow("no end record") << record("zovmarket://one") << State::Incomplete
                                       << QStringList{"zovmarket://one"} << QByteArrayList();
        // 0xffffffff is refused without waiting for the body.
        QTest::newRow("hostile length") << (QByteArray("\xff\xff\xff\xff") + end) << State::Refused
                                        << QStringList() << QByteArrayList();
        // 0x00010001 is 65537 and is refused, while the next row's 0x00010000 (65536) merely waits
        // for its body. A record's length may therefore be at most 65536.
        QTest::newRow("length one past the cap")
            << record("zovmarket://x").replace(0, 4, QByteArray("\x00\x01\x00\x01", 4)) << State::Refused << QStringList() << QByteArrayList();
        QTest::newRow("length at the cap waits") << record("zovmarket://x").replace(0, 4, QByteArray("\x00\x01\x00\x00", 4))
                                                 << State::Incomplete << QStringList() << QByteArrayList();
        QTest::newRow("url and push")
            << (record("zovmarket://one") + pushRecord(goods) + end) << State::Complete
            << QStringList{"zovmarket://one"} << QByteArrayList{goods};
        QTest::newRow("malformed JSON travels as text")
            << (pushRecord("{\"type\":") + pushRecord("[1,2]") + end) << State::Complete << QStringList()
            << QByteArrayList{"{\"type\":", "[1,2]"};
        // Five records get dropped here: kind 'x' with text "p"; a length-1 record holding only
        // the byte 'p', a push with empty text; a push that is not UTF-8; and a URL text tagged
        // 'x'. Only the last goods push survives.
        QTest::newRow("empty, non-UTF-8 and unknown-kind records are skipped")
            << (record("p", 'x') + QByteArray("\0\0\0\x01p", 5)
                + pushRecord("{\"a\":\"\xff\"}") + record("zovmarket://x", 'x') + pushRecord(goods) + end)
            << State::Complete << QStringList() << QByteArrayList{goods};
        // left(12) keeps the second push's header and seven body bytes; the first push is still
        // returned.
        QTest::newRow("truncated push")
            << (pushRecord(goods) + pushRecord(goods).left(12)) << State::Incomplete << QStringList()
            << QByteArrayList{goods};
        QTest::newRow("push with a hostile length")
            << (pushRecord(goods).replace(0, 4, QByteArray("\x00\x01\x00\x01", 4)) + end) << State::Refused
            << QStringList() << QByteArrayList();
        // 66 records of 1005 bytes plus a 4-byte end make 66334 bytes. Each record is under the
        // per-record cap, but the whole is over maxMessageSize.
        QTest::newRow("message beyond maxMessageSize")
            << (record(QByteArray(1000, 'a')).repeated(66) + end) << State::Refused << QStringList() << QByteArrayList();
    }
    void decodingAMessage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(SingleInstance::DecodedMessage::State, state);
        QFETCH(QStringList, urls);
        QFETCH(QByteArrayList, pushes);
        // decodeMessage is called directly on the bytes, so no socket is involved.
        const SingleInstance::DecodedMessage decoded = SingleInstance::decodeMessage(bytes);
        QCOMPARE(decoded.state, state);
        QStringList seen;
        // URLs are compared as strings, so the expected rows can be written as plain text.
        for (const QUrl &url : decoded.urls)
            seen << url.toString();
        QCOMPARE(seen, urls);
        QCOMPARE(decoded.pushes, pushes);
    }

    void encodedMessagesDecodeToTheirUrls()
    {
        const QStringList urls{"zovmarket://safepay/?resultStatus=9000", "http://m.zovmarket.example/goods?id=1024"};
        const SingleInstance::DecodedMessage decoded
            = SingleInstance::decodeMessage(SingleInstance::encodeMessage(QStringList{urls.at(0), "", urls.at(1)}));
        QCOMPARE(decoded.state, SingleInstance::DecodedMessage::State::Complete);
        QCOMPARE(decoded.urls, (QList<QUrl>{QUrl(urls.at(0)), QUrl(urls.at(1))}));
    }

    void encodedPushesDecodeToTheirTexts()
    {
        const QStringList pushes{R"({"type":"cate","params_value":"9","aps":{"alert":{"body":"上新"}}})", "", "[]"};
        const QByteArray message = SingleInstance::encodeMessage({"zovmarket://one"}, pushes);
        const SingleInstance::DecodedMessage decoded = SingleInstance::decodeMessage(message);
        QCOMPARE(decoded.state, SingleInstance::DecodedMessage::State::Complete);
        QCOMPARE(decoded.urls, QList<QUrl>{QUrl("zovmarket://one")});
        // The empty push is dropped, while "[]" is kept as text, like any other non-empty push.
        QCOMPARE(decoded.pushes, (QByteArrayList{pushes.at(0).toUtf8(), "[]"}));
        // Each record says its kind in its first byte.
        QVERIFY(message.contains(QByteArray(1, SingleInstance::pushRecord) + "{\"type\""));
    }

    void messageArrivingByteByByteIsDelivered()
    {
        SingleInstance first(QStringLiteral("byte-by-byte"));
        QVERIFY(first.listen());
        QSignalSpy received(&first, &SingleInstance::urlReceived);
        QLocalSocket raw;
        QVERIFY(connectRaw(raw, first));
        const QByteArray message = SingleInstance::encodeMessage({"zovmarket://one", "zovmarket://two"});
        // Sending one byte at a time, with an event pass after each, makes the listener see many
        // partial reads. It must keep what it has read between them.
        for (char byte : message) {
            raw.write(&byte, 1);
            raw.flush();
            QCoreApplication::processEvents();
        }
        // Both URLs arrive only once the end record has been read.
        ZOV_TRY_COMPARE_WITH_LIMIT(received.count(), 2, 2000);
        ZOV_TRY_VERIFY_WITH_LIMIT(raw.bytesAvailable() > 0 || raw.waitForReadyRead(10), 2000);
        // After a complete message the listener replies with a single byte of value 6.
        QCOMPARE(raw.readAll(), QByteArray(1, '\x06'));
    }
};

ZOV_TEST_MAIN(TestSingleInstance)
#include "tst_SingleInstance.moc"
