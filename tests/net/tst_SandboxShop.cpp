/*
 * Tests the sandbox shop, a local HTTP server that answers the shop application's API from JSON
 * sample files and from member state it keeps while running. Most tests start the built binary
 * through start(), which runs it on port 0 and reads the chosen port from a file. They then speak
 * raw HTTP through RawHttp or the application's NetWorking, and read each reply with call(),
 * bodyOf() and headerOf(). Other tests check the sample data folder directly, or drive SandboxShop
 * and SandboxHome in process with a chosen clock. Each test that needs a running shop starts its
 * own, so member state changed in one test never reaches another; only the member-endpoint table
 * shares one shop across its rows, since those rows only read or are refused.
 */
#include "support/TestMain.h"

#include "SandboxHome.h"
#include "SandboxShop.h"
#include "net/RequestPaths.h"

#include "core/MemberSession.h"
#include "core/Money.h"
#include "core/NetWorking.h"
#include "core/ReplyEnvelope.h"
#include "core/UserCenter.h"
#include "core/UserInfoDTO.h"
#include "home/CarzyRushModel.h"
#include "home/RecommendModel.h"
#include "platform/foundation/Json.h"
#include "support/RawHttp.h"

#include <QDirIterator>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QUrlQuery>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>

#include <algorithm>
#include <memory>

// Runs the built sandbox-shop binary as scripts would: on a free port announced in a port file.
class TestSandboxShop : public QObject
{
    Q_OBJECT

    QString binary;
    // The sample data folder, found in initTestCase. Tests that read sample files compare them
    // with what a shop started on this same folder serves, so both sides use one source.
    QString sampleData;

    // One running sandbox process and the temporary folder holding its port file; start() fills
    // port, or failure. The destructor kills a process that still runs and waits up to five
    // seconds, so a test that stops early leaves no server behind.
    struct Shop
    {
        std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
        // Holds the port file and is removed with the Shop, so each start writes a fresh file and
        // never reads the port of an earlier run.
        QTemporaryDir folder;
        // Stays 0 until start() reads a positive number from the port file.
        int port = 0;
        QString failure; // why start() did not bring it up

        // Asks the process to end, waits up to five seconds, and returns what it wrote to standard
        // error, where tests find one line per answered request. Call it only after the last
        // request, since the process is gone afterwards.
        QByteArray stopAndReadLog()
        {
            process->terminate();
            process->waitForFinished(5000);
            return process->readAllStandardError();
        }
        ~Shop()
        {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    };

    // Starts the shop on data and waits for its port file; false, with shop.failure saying why,
    // when it did not come up.
    [[nodiscard]] bool start(Shop &shop, const QString &data)
    {
        // Port 0 lets the binary choose a free port and write it into this file, so parallel runs
        // never collide on a fixed port.
        const QString portFile = shop.folder.filePath("port");
        shop.process->start(binary, {"--port", "0", "--port-file", portFile, "--data", data});
        // Each failing step records its reason and skips the later ones; failure stays empty only
        // when every step passed. The wait checks the file's size rather than its existence, so a
        // file created but not yet written is not read as an empty port.
        if (!shop.process->waitForStarted(5000))
            shop.failure = "did not start: " + shop.process->errorString();
        else if (!QTest::qWaitFor([&] { return QFileInfo(portFile).size() > 0; }, TestSupport::waitMs))
            shop.failure = QStringLiteral("wrote no port file");
        else {
            QFile file(portFile);
            // toInt on text that is no number gives 0, which the not-positive check below reports,
            // as it does for an empty read after trimming.
            if (!file.open(QIODevice::ReadOnly))
                shop.failure = "port file unreadable: " + file.errorString();
            else if ((shop.port = file.readAll().trimmed().toInt()) <= 0)
                shop.failure = QStringLiteral("announced no port");
        }
        // A Shop that failed keeps its process; the destructor kills it if it is still running.
        return shop.failure.isEmpty();
    }

    // Creates the parent folders first, then requires the whole content written; a short write
    // counts as failure, so no test runs on a half-written sample file.
    [[nodiscard]] static bool writeFile(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly)
               && file.write(content) == content.size();
    }

    // The body is everything after the first blank line, the one that ends the headers.
    static QByteArray bodyOf(const QByteArray &answer) { return answer.mid(answer.indexOf("\r\n\r\n") + 4); }

    // The value of one header of a raw answer; empty when it has none.
    static QByteArray headerOf(const QByteArray &answer, const QByteArray &name)
    {
        // Only the header block is searched, so a body line that looks like a header never
        // matches. Lines are split on the newline alone; the carriage return left at each end is
        // removed by trimmed().
        const QList<QByteArray> lines = answer.left(answer.indexOf("\r\n\r\n")).split('\n');
        for (const QByteArray &line : lines) {
            const int colon = line.indexOf(':');
            // colon > 0 skips lines without a colon, such as the status line, and lines that start
            // with one. Names compare without case, so content-type finds Content-Type; when a
            // name repeats, the first one wins.
            if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }

    // One request as the application sends it (GET, the session cookie when there is a token);
    // the reply's envelope, or an object with "http" set to the status when it is no JSON.
    static QJsonObject call(int port, const QByteArray &target, const QByteArray &token = {})
    {
        // Connection: close asks the server to close after its one answer, so every call is a
        // connection of its own.
        QByteArray request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
        if (!token.isEmpty())
            request += "Cookie: token=" + token + "\r\n";
        // The blank line closes the headers; a GET carries no body.
        const QByteArray answer = RawHttp::exchange(port, request + "\r\n");
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(bodyOf(answer), &error);
        // An answer that is no JSON object, such as an error page or an empty body, becomes
        // {"http": status}. A caller can then tell a transport failure from an envelope by that
        // one key, as answersTheMembersEndpoints does.
        if (error.error != QJsonParseError::NoError || !document.isObject())
            return {{"http", RawHttp::status(answer)}};
        return document.object();
    }

    // The envelope's status text, which the shop sets to ok or fail in the replies these tests
    // read.
    static QString status(const QJsonObject &reply) { return Json::string(reply, "status"); }

    // The start and end (seconds) the sandbox gives each flash-sale session of a "/activity/getlist"
    // payload, in axis order; the application does not read them, the home's module does.
    static QList<QPair<qint64, qint64>> sessionTimes(const QJsonValue &msg)
    {
        // Groups are read as ended, running, upcoming, the order the session axis shows; inside a
        // group the payload's order is kept. Each pair is (starttime, endtime) in epoch seconds,
        // which flashSalesFollowTheClock shifts by the server's start to compare offsets.
        QList<QPair<qint64, qint64>> times;
        for (const char *group : {"old", "now", "new"})
            for (const QJsonValue &session : Json::array(Json::value(msg, QLatin1String(group) + QStringLiteral(".list"))))
                times << qMakePair(Json::integer64(session.toObject(), "starttime"),
                                   Json::integer64(session.toObject(), "endtime"));
        return times;
    }

    // A query value percent-encoded, for the Chinese texts of the forms.
    static QByteArray enc(const QString &text) { return QUrl::toPercentEncoding(text); }

    // The goods list requests and the sample files that answer them: DIR/api/P.json and every
    // JSON file in DIR/api/P/.
    static QStringList goodsListFiles(const QString &data, const QString &endpoint)
    {
        QStringList files;
        // base is the endpoint's path under the data folder's api folder: /goods/search gives
        // DATA/api/goods/search, answered by search.json and by the files in search/.
        const QString base = data + "/api" + endpoint;
        if (QFileInfo(base + ".json").isFile())
            files << base + ".json";
        // Lists only files directly in the folder, not its subfolders; a missing folder yields
        // nothing. The default file, when there is one, comes first.
        QDirIterator it(base, {"*.json"}, QDir::Files);
        while (it.hasNext())
            files << it.next();
        return files;
    }


    // Every goods item of every goods list, by id (the lists repeat goods; the first copy is kept).
    static QMap<QString, QJsonObject> listedGoods(const QString &data)
    {
        // A QMap keeps the goods sorted by their id text, so tests walk them in the same order on
        // every run.
        QMap<QString, QJsonObject> goods;
        // Reads each file's msg.list. A file that cannot be opened is skipped here, while
        // listedGoodsAreCompleteAndHaveTheirPictures fails on it.
        for (const QString endpoint : {"/goods/category", "/goods/search", "/goods/brand", "/goods/mobile/areas",
                                       "/goods/mobile/lists"}) {
            for (const QString &file : goodsListFiles(data, endpoint)) {
                QFile input(file);
                if (!input.open(QIODevice::ReadOnly))
                    continue;
                const QJsonArray items = Json::array(Json::value(QJsonDocument::fromJson(input.readAll()).object(), "msg.list"));
                for (const QJsonValue &value : items) {
                    const QString id = Json::string(value.toObject(), "id");
                    // When two lists carry the same id, the copy from the earlier endpoint, or the
                    // earlier file of one endpoint, stays.
                    if (!goods.contains(id))
                        goods.insert(id, value.toObject());
                }
            }
        }
        return goods;
    }

    // The payload of a goods page reply as the sample data holds it.
    QJsonObject goodsPage(const QString &id) const
    {
        // Reads the file the server picks for /goods/detail?id=ID without any server, so tests
        // that only need the data start none. A missing file gives an empty object, which callers
        // check.
        QFile input(sampleData + "/api/goods/detail/id-" + id + ".json");
        if (!input.open(QIODevice::ReadOnly))
            return {};
        return Json::object(QJsonDocument::fromJson(input.readAll()).object(), "msg");
    }

    // The choosable values of a goods page split into rows as the page does: all values of the
    // first choosable attribute form row 1, every other choosable value row 2.
    struct Rows
    {
        // row1 holds the values of the attribute met first. row2 holds the values of every other
        // choosable attribute, so a third attribute would also land in row 2.
        QStringList row1, row2;        // attr_val_id
        QList<QJsonObject> values;     // every choosable value, in attrlist order
        // The attr_id of the first choosable value, which decides row 1. It stays empty when the
        // page has no choosable value, and then both rows stay empty too.
        QString attribute1;
    };
    static Rows rowsOf(const QJsonObject &page)
    {
        Rows rows;
        for (const QJsonValue &value : Json::array(page, "attrlist")) {
            const QJsonObject attr = value.toObject();
            // Entries without attr_val_id, or not marked is_mul_sel "1", are plain parameters
            // shown as text, not rows. Example: color red (attr 5), size S (attr 7), color blue
            // (attr 5) and one parameter give attribute1 5, row1 [red, blue] and row2 [S]; values
            // holds the three choosable entries in that order.
            if (Json::string(attr, "attr_val_id").isEmpty() || Json::string(attr, "is_mul_sel") != "1")
                continue;
            rows.values << attr;
            if (rows.attribute1.isEmpty())
                rows.attribute1 = Json::string(attr, "attr_id");
            (Json::string(attr, "attr_id") == rows.attribute1 ? rows.row1 : rows.row2) << Json::string(attr, "attr_val_id");
        }
        return rows;
    }

    std::unique_ptr<Shop> m_endpointShop; // the shop of answersTheMembersEndpoints' rows

private slots:
    // Ends the shared shop after the last test, so its process does not outlive the test object.
    void cleanupTestCase() { m_endpointShop.reset(); }

    void initTestCase()
    {
        // Looks for the binary relative to the test's own build folder. Skipping in initTestCase
        // skips the whole class, since no test here can run without the binary.
        binary = QCoreApplication::applicationDirPath() + "/../tools/sandbox-shop/sandbox-shop";
        if (!QFileInfo(binary).isExecutable())
            QSKIP(qPrintable("the sandbox-shop binary was not found at " + binary + "; build the whole tree"));
        // QFINDTESTDATA gives an empty string when the folder is not found. Failing in
        // initTestCase stops the run here, instead of failing each test on missing files.
        sampleData = QFINDTESTDATA("../../tools/sandbox-shop/data");
        QVERIFY2(!sampleData.isEmpty(), "the sample data folder tools/sandbox-shop/data was not found");
    }

    void answersTheVersionCheckThroughTheHttpLayer()
    {
        // Goes through the application's own NetWorking, as the screens do, rather than raw HTTP.
        Shop shop;
        QVERIFY2(start(shop, sampleData), qPrintable(shop.failure));
        // Points the application's API base address at this shop. The variable stays set for later
        // tests in this process, which set it again where they need it.
        qputenv("ZOV_API_BASE_URL", QByteArray("http://127.0.0.1:") + QByteArray::number(shop.port));
        auto net = std::make_unique<NetWorking>();
        bool done = false;
        QJsonValue reply;
        // The token parameter is sent so the log check below can look for its value. Either
        // callback ends the wait; on failure reply stays null and the envelope checks below fail.
        net->requestAddress(NetWorking::apiAddress("/version/check"), {{"version", "1.0.0"}, {"token", "tk-secret"}},
                           nullptr, [&](const QJsonValue &v) { reply = v; done = true; }, [&] { done = true; });
        QVERIFY(QTest::qWaitFor([&] { return done; }, TestSupport::waitMs));
        net.reset(); // closes its connection, so the shop stops at once
        const ReplyEnvelope envelope = ReplyEnvelope::read(reply);
        QVERIFY(envelope.ok);
        QVERIFY(envelope.msg.toObject().contains("version"));
        // The key must be present and null, not merely absent; contains() and isNull() together
        // check both.
        QVERIFY(envelope.msg.toObject().value("version").isNull());
        QCOMPARE(envelope.msg.toObject().value("upgrade"), QJsonValue(false));

        const QByteArray log = shop.stopAndReadLog();
        // The log line gives the method, the path, the parameter names in sorted order without
        // their values, the status and the file that answered. The next check makes sure the
        // token's value is absent.
        QVERIFY2(log.contains("GET /version/check [token,version] 200 api/version/check.json"), log);
        QVERIFY2(!log.contains("tk-secret"), log);
    }

    // The sign-in and the member centre of the sandbox give what the session expects of the shop.
    void answersTheSignInAndTheMember()
    {
        Shop shop;
        QVERIFY2(start(shop, sampleData), qPrintable(shop.failure));
        qputenv("ZOV_API_BASE_URL", QByteArray("http://127.0.0.1:") + QByteArray::number(shop.port));
        auto net = std::make_unique<NetWorking>();
        // A helper for one request that waits for either callback and returns the envelope.
        // QVERIFY sits in an inner lambda because QVERIFY returns void and fetch returns an
        // envelope. A timeout ends only the inner lambda, and the test goes on with the empty
        // reply.
        const auto fetch = [&net](const QString &path, const QVariantMap &parameters) {
            bool done = false;
            QJsonValue reply;
            net->requestAddress(NetWorking::apiAddress(path), parameters, nullptr,
                                [&](const QJsonValue &v) { reply = v; done = true; }, [&] { done = true; });
            [&] { QVERIFY(QTest::qWaitFor([&] { return done; }, TestSupport::waitMs)); }();
            return ReplyEnvelope::read(reply);
        };
        const ReplyEnvelope login = fetch("/user/login", {{"username", "13800138000"}, {"password", "123456"},
                                                          {"source", "iosapp"}, {"channel", "appstore"}});
        // The session step sends the token in the query: the cookie is set only after it.
        const ReplyEnvelope member = fetch("/member/user", {{"token", Json::string(login.msg.toObject(), "token")}});
        net.reset();
        QVERIFY(login.ok);
        QVERIFY(member.ok);

        // The sign-in payload and the member payload together set up the session the way the
        // application's own sign-in does. The profile below comes from the shared UserCenter, not
        // straight from the replies.
        QVERIFY(MemberSession::establishFromReply(MemberSession::PasswordSession, login.msg.toObject(),
                                                  member.msg.toObject()));
        const auto profile = UserCenter::defaultCenter().userInfoDTO();
        QVERIFY(profile);
        QCOMPARE(profile->nickname(), QStringLiteral("悦选小蜜"));
        QCOMPARE(profile->sex(), QStringLiteral("female"));
        QVERIFY(profile->usertel().has_value());
        QVERIFY(UserCenter::defaultCenter().isBoundTel());

        const QByteArray log = shop.stopAndReadLog();
        // The last word of the line names the source; here it is memory rather than a file path.
        // The password's value must not appear anywhere in the log.
        QVERIFY2(log.contains("GET /user/login [channel,password,source,username] 200 memory"), log);
        QVERIFY2(!log.contains("123456"), log);
    }

    void servesTheImagesNamedByImageAddresses()
    {
        Shop shop;
        QVERIFY2(start(shop, sampleData), qPrintable(shop.failure));
        // Image addresses get the shop's /images path as their base, so the thumbnails are fetched
        // from this shop.
        qputenv("ZOV_IMAGE_BASE_URL", QByteArray("http://127.0.0.1:") + QByteArray::number(shop.port) + "/images");
        const NetWorking net;
        QNetworkAccessManager manager;
        // Size 1 must give a 378-pixel square and size 2 a 640-pixel square. Each reply must also
        // carry the JPEG content type and decode as an image.
        for (const auto &[size, side] : {std::pair{"1", 378}, std::pair{"2", 640}}) {
            std::unique_ptr<QNetworkReply> reply(
                manager.get(QNetworkRequest(net.imageAddress("goods/2015/red.jpg", size))));
            QVERIFY(QTest::qWaitFor([&] { return reply->isFinished(); }, TestSupport::waitMs));
            QCOMPARE(reply->error(), QNetworkReply::NoError);
            QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toString(), QStringLiteral("image/jpeg"));
            const QImage image = QImage::fromData(reply->readAll());
            QCOMPARE(image.size(), QSize(side, side));
        }
    }

    // Each target tries to leave the data folder or reach a file kept out of view. The rows cover
    // parent steps, raw and percent-encoded, encoded slashes, a hop from images back to api, a
    // hidden file, and a doubled slash that could read as an absolute path.
    void refusesPathsThatLeaveTheDataFolder_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("dot-dot at the root") << QByteArray("/../../../../etc/passwd");
        QTest::newRow("dot-dot in images") << QByteArray("/images/../../../../etc/passwd");
        QTest::newRow("escaped dot-dot") << QByteArray("/images/%2e%2e/%2e%2e/%2e%2e/etc/passwd");
        QTest::newRow("escaped slashes") << QByteArray("/version/..%2f..%2f..%2f..%2fetc%2fpasswd");
        QTest::newRow("back to api from images") << QByteArray("/images/../api/version/check.json");
        QTest::newRow("hidden file") << QByteArray("/images/.secret");
        QTest::newRow("absolute in images") << QByteArray("/images//etc/passwd");
    }

    void refusesPathsThatLeaveTheDataFolder()
    {
        QFETCH(QByteArray, target);
        Shop shop;
        QVERIFY2(start(shop, sampleData), qPrintable(shop.failure));
        const QByteArray answer = RawHttp::get(shop.port, target);
        const int status = RawHttp::status(answer);
        // 400 and 404 are both accepted, since a path may be refused as malformed or just not
        // found. root: would show the system's password file. \"ok\" would show the api file that
        // one row tries to reach through images.
        QVERIFY2(status == 400 || status == 404, answer);
        QVERIFY2(!answer.contains("root:") && !answer.contains("\"ok\""), answer);
    }

    void queryVariantsSymlinksAndBrokenData()
    {
        Shop shop;
        // The test makes its own data folder: a default list, one page variant, a file of broken
        // JSON and a link to a file in a second folder outside it.
        QTemporaryDir data, outside;
        QVERIFY(writeFile(data.filePath("api/goods/search.json"), R"({"status":"ok","msg":{"page":1}})"));
        QVERIFY(writeFile(data.filePath("api/goods/search/page-2.json"), R"({"status":"ok","msg":{"page":2}})"));
        QVERIFY(writeFile(data.filePath("api/broken.json"), R"({"status":"ok",)"));
        QVERIFY(writeFile(outside.filePath("secret.json"), R"({"status":"ok","msg":"outside"})"));
        // The link leads out of the data folder, so the shop must refuse it even though its target
        // exists and holds valid JSON.
        QVERIFY(QFile::link(outside.filePath("secret.json"), data.filePath("api/linked.json")));
        QVERIFY2(start(shop, data.path()), qPrintable(shop.failure));

        // page=2 picks the page-2 variant, and the unknown key q is ignored. page=3 has no file,
        // so the default list answers, just as with no query at all.
        QCOMPARE(bodyOf(RawHttp::get(shop.port, "/goods/search?page=2&q=x")), QByteArray(R"({"status":"ok","msg":{"page":2}})"));
        QCOMPARE(bodyOf(RawHttp::get(shop.port, "/goods/search?page=3")), QByteArray(R"({"status":"ok","msg":{"page":1}})"));
        QCOMPARE(bodyOf(RawHttp::get(shop.port, "/goods/search")), QByteArray(R"({"status":"ok","msg":{"page":1}})"));
        // A query value is no path either.
        QCOMPARE(bodyOf(RawHttp::get(shop.port, "/goods/search?page=..%2F..%2Fsearch")),
                 QByteArray(R"({"status":"ok","msg":{"page":1}})"));
        QCOMPARE(RawHttp::status(RawHttp::get(shop.port, "/broken")), 500);
        QCOMPARE(RawHttp::status(RawHttp::get(shop.port, "/linked")), 404);
        QCOMPARE(RawHttp::status(RawHttp::get(shop.port, "/goods")), 404);
    }

    void sampleDataIsValidJson()
    {
        // Walks every JSON file under the sample folder, subfolders included, and stops at the
        // first that fails to parse, naming it.
        QDirIterator it(sampleData, {"*.json"}, QDir::Files, QDirIterator::Subdirectories);
        int files = 0;
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QJsonParseError error;
            QJsonDocument::fromJson(file.readAll(), &error);
            QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(file.fileName() + ": " + error.errorString()));
            ++files;
        }
        // Requires at least two files, so an empty or wrongly found folder cannot pass by having
        // nothing to check.
        QVERIFY(files >= 2);
    }

    // The application pages through a list by sending the query of the list with "page" 1, 2, …
    // until "page" equals "pages". The server picks one variant file, the first key in alphabetical
    // order that has one: a variant that answers a later page of another list, or a page file a list
    // never reaches, shows up here. Each list is asked as the application asks it, also with the
    // sort keys of the sort bar.
    void goodsListsPageThroughTheServer_data()
    {
        // extra is the query the screen adds. The category rows add the sort bar's keys, such as
        // sort=price&sortby=asc, to check that those keys do not switch the answer to another
        // variant.
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("extra"); // query keys the application adds to every variant
        QTest::newRow("category") << "/goods/category" << "cid=999";
        QTest::newRow("category by price") << "/goods/category" << "cid=999&sort=price&sortby=asc";
        QTest::newRow("category by sales, filtered") << "/goods/category" << "placeid=7&repertoryid=2&sort=sale&sortby=desc";
        QTest::newRow("search") << "/goods/search" << "keyword=anything";
        QTest::newRow("brand") << "/goods/brand" << "brandid=999";
        QTest::newRow("areas") << "/goods/mobile/areas" << "placeids=1,2,3";
        QTest::newRow("lists") << "/goods/mobile/lists" << "ids=1001,1002";
    }

    void goodsListsPageThroughTheServer()
    {
        QFETCH(QString, endpoint);
        QFETCH(QString, extra);
        const QStringList files = goodsListFiles(sampleData, endpoint);
        QVERIFY2(!files.isEmpty(), qPrintable("no sample data for " + endpoint));

        // One list for the default file, one for each variant that is not a page.
        QList<QUrlQuery> lists{QUrlQuery(extra)};
        // Variant files are named KEY-VALUE.json, so cid-12.json answers queries with cid=12.
        // page-N files are pages, not lists, and are reached by paging instead.
        static const QRegularExpression variant(QStringLiteral("^([A-Za-z0-9_]+)-([A-Za-z0-9_]+)\\.json$"));
        for (const QString &file : files) {
            const auto match = variant.match(QFileInfo(file).fileName());
            if (!match.hasMatch() || match.captured(1) == "page")
                continue;
            // The variant's key replaces the same key in extra. cid-12.json with extra cid=999
            // asks cid=12, while keys such as placeid=7 stay.
            QUrlQuery query(extra);
            query.removeAllQueryItems(match.captured(1));
            query.addQueryItem(match.captured(1), match.captured(2));
            lists << query;
        }

        Shop shop;
        QVERIFY2(start(shop, sampleData), qPrintable(shop.failure));
        QSet<QString> answeredBy;
        // Each list starts out assuming one page; page 1's pages value then extends the loop.
        for (const QUrlQuery &list : lists) {
            int pages = 1;
            int records = -1;
            int paging = 0;
            int counted = 0;
            QSet<QString> ids;
            for (int page = 1; page <= pages; ++page) {
                QUrlQuery query = list;
                // page is appended after the list's own keys, as the application appends it.
                query.addQueryItem("page", QString::number(page));
                const QByteArray target = (endpoint + "?" + query.toString(QUrl::FullyEncoded)).toUtf8();
                const QByteArray answer = RawHttp::get(shop.port, target);
                QVERIFY2(RawHttp::status(answer) == 200, target + "\n" + answer);
                // X-Sandbox-Source names the file that answered, relative to the data folder.
                // Every source is collected, so the end of the test can check that each page file
                // was reached.
                const QByteArray source = headerOf(answer, "X-Sandbox-Source");
                answeredBy << QString::fromUtf8(source);
                const QString where = QString::fromUtf8(target + " answered by " + source);

                const QJsonObject reply = QJsonDocument::fromJson(bodyOf(answer)).object();
                QCOMPARE(reply.value("status").toString(), QStringLiteral("ok"));
                const QJsonObject msg = reply.value("msg").toObject();
                // Getting back a page other than the one asked shows the server chose another
                // list's page file.
                QVERIFY2(Json::integer(msg, "page", -1) == page, qPrintable(where + ": another page came back"));
                if (page == 1) {
                    pages = Json::integer(msg, "pages");
                    records = Json::integer(msg, "records", -1);
                    paging = Json::integer(msg, "paging");
                    QVERIFY2(pages >= 1 && records >= 0 && paging > 0, qPrintable(where));
                    // pages must be records divided by paging, rounded up, and at least 1. Records
                    // 23 with paging 10 give (23 + 9) / 10 = 3; records 0 give 0, which is raised
                    // to 1.
                    QVERIFY2(pages == std::max(1, (records + paging - 1) / paging), qPrintable(where + ": pages do not fit records"));
                } else {
                    QVERIFY2(Json::integer(msg, "pages") == pages, qPrintable(where + ": pages changed"));
                    QVERIFY2(Json::integer(msg, "records", -1) == records, qPrintable(where + ": records changed"));
                }
                const QJsonArray items = Json::array(msg, "list");
                // Every page but the last is full, and the last holds the rest. With records 23,
                // paging 10 and pages 3, page 3 expects 23 - 2 × 10 = 3 goods; records 0 expect 0
                // goods on the only page.
                const int expected = page < pages ? paging : records - (pages - 1) * paging;
                QVERIFY2(items.size() == expected,
                         qPrintable(where + QString(": %1 goods, expected %2").arg(items.size()).arg(expected)));
                for (const QJsonValue &item : items) {
                    const QString id = Json::string(item.toObject(), "id");
                    // Ids must be unique within one list; different lists may share goods.
                    QVERIFY2(!id.isEmpty() && !ids.contains(id), qPrintable(where + ": goods id repeated or missing: " + id));
                    ids << id;
                }
                counted += int(items.size());
            }
            // The pages together must hold exactly records goods.
            QCOMPARE(counted, records);
        }
        // Every page file is reached by some list: none lies beyond the pages of its list.
        for (const QString &file : files) {
            // A page file that no list reaches would answer a page number past the end of every
            // list, so it is reported as never reached.
            if (QFileInfo(file).fileName().startsWith("page-"))
                QVERIFY2(answeredBy.contains(QDir(sampleData).relativeFilePath(file)), qPrintable(file + " is never reached"));
        }
    }

    // What the goods tile reads from every goods of every list, and the pictures it asks for at the
    // addresses the application forms (the thumbnails of both sizes).
    void listedGoodsAreCompleteAndHaveTheirPictures()
    {
        // No request goes to port 9 here. Only the path of each image address is used, to find the
        // thumbnail file in the sample folder.
        qputenv("ZOV_IMAGE_BASE_URL", "http://127.0.0.1:9/images");
        const NetWorking net;
        // Prices must be decimal text with at most two decimals and no leading zero. 0, 12, 12.5
        // and 12.50 pass; 012, 1.234 and 12. fail.
        static const QRegularExpression decimal(QStringLiteral("^(0|[1-9][0-9]*)(\\.[0-9]{1,2})?$"));
        QSet<QString> seenPictures;
        int goods = 0;
        for (const QString endpoint : {"/goods/category", "/goods/search", "/goods/brand", "/goods/mobile/areas",
                                       "/goods/mobile/lists"}) {
            for (const QString &file : goodsListFiles(sampleData, endpoint)) {
                QFile input(file);
                QVERIFY(input.open(QIODevice::ReadOnly));
                const QJsonArray items = Json::array(Json::value(QJsonDocument::fromJson(input.readAll()).object(), "msg.list"));
                for (const QJsonValue &value : items) {
                    const QJsonObject item = value.toObject();
                    const QString where = file + " goods " + Json::string(item, "id");
                    // Every key the goods tile reads must be present, whatever its value.
                    for (const char *key : {"id", "pic", "name", "price", "isdiscount", "marketprice", "skunum", "premoney", "stocknum"})
                        QVERIFY2(item.contains(key), qPrintable(where + " has no " + key));
                    const QString price = item.value("price").toString();
                    const QString marketPrice = item.value("marketprice").toString();
                    QVERIFY2(decimal.match(price).hasMatch() && decimal.match(marketPrice).hasMatch(),
                             qPrintable(where + ": prices are not decimal text"));
                    // Goods marked as discounted must show a market price above their price, for
                    // example price 99 against market price 129.
                    if (Json::integer(item, "isdiscount") == 1)
                        QVERIFY2(marketPrice.toDouble() > price.toDouble(), qPrintable(where + ": a discount without a higher market price"));
                    // Goods with two or more SKUs need a positive premoney.
                    if (Json::integer(item, "skunum") >= 2)
                        QVERIFY2(Json::number(item, "premoney") > 0, qPrintable(where + ": several variants without a unit price"));
                    ++goods;

                    const QString pic = item.value("pic").toString();
                    // Each picture is checked once, even when several goods or lists share it;
                    // goods still counts every entry.
                    if (seenPictures.contains(pic))
                        continue;
                    seenPictures << pic;
                    for (const auto &[size, side] : {std::pair{"1", 378}, std::pair{"2", 640}}) {
                        const QString path = net.imageAddress(pic, size).path();
                        // The thumbnail path must lie under /images/ and differ from the
                        // original's path. The file there must load as a square of 378 or 640
                        // pixels.
                        QVERIFY2(path.startsWith("/images/") && path != "/images/" + pic,
                                 qPrintable(where + ": the picture " + pic + " has no thumbnail address"));
                        const QImage image(sampleData + path);
                        QVERIFY2(image.size() == QSize(side, side), qPrintable(where + ": " + path + " is missing or not " + QString::number(side)));
                    }
                    // The original picture must also exist under images/.
                    QVERIFY2(QFileInfo(sampleData + "/images/" + pic).isFile(), qPrintable(where + ": no original of " + pic));
                }
            }
        }
        // Guards against lists that parse but hold no goods, which would pass every check above.
        QVERIFY2(goods > 0, "no goods in the sample lists");
    }

    // Every goods of the lists opens a goods page: the reply the server picks for its "id" is its
    // own, with the list's name and price, SKUs whose values exist, and the photos the page shows.
    void everyListedGoodsHasItsGoodsPage()
    {
        const QMap<QString, QJsonObject> goods = listedGoods(sampleData);
        // Pins the number of distinct goods across the sample lists.
        QCOMPARE(goods.size(), 68);
        qputenv("ZOV_IMAGE_BASE_URL", "http://127.0.0.1:9/images");
        const NetWorking net;
        Shop shop;
        QVERIFY2(start(shop, sampleData), qPrintable(shop.failure));
        for (auto it = goods.cbegin(); it != goods.cend(); ++it) {
            const QString id = it.key();
            const QJsonObject &item = it.value();
            // The page sends "id" only; "token" stands for what the HTTP layer may add.
            const QByteArray answer = RawHttp::get(shop.port, "/goods/detail?id=" + id.toUtf8() + "&token=tk");
            const QString where = "goods " + id;
            QCOMPARE(RawHttp::status(answer), 200);
            // The answering file must be the goods' own, so the extra token parameter does not
            // switch the server to another variant.
            QCOMPARE(headerOf(answer, "X-Sandbox-Source"), "api/goods/detail/id-" + id.toUtf8() + ".json");
            const QJsonObject reply = QJsonDocument::fromJson(bodyOf(answer)).object();
            QCOMPARE(Json::string(reply, "status"), QStringLiteral("ok"));
            const QJsonObject page = Json::object(reply, "msg");
            QCOMPARE(Json::string(page, "id"), id);
            QCOMPARE(Json::string(page, "name"), Json::string(item, "name"));
            // These four keys must hold non-empty text; the JSON type is checked as well, so a
            // number fails.
            for (const char *key : {"isonsale", "isalone", "invoicekey", "defautsku_id"})
                QVERIFY2(page.value(key).isString() && !page.value(key).toString().isEmpty(), qPrintable(where + ": no text " + key));
            // des and content are each either null or an object holding a text under the same key,
            // such as des.des.
            for (const char *key : {"des", "content"})
                QVERIFY2(page.value(key).isNull() || page.value(key).toObject().value(key).isString(),
                         qPrintable(where + ": " + key + " is neither null nor an object with the text " + key));

            // SKUs: the default one is in the list and carries the list's price; the count and the
            // "from" price are those of the list; sold out in the list means every SKU sold out.
            const QJsonArray skus = Json::array(page, "skulist");
            // The page's SKU count must equal the list's skunum. The default SKU must carry the
            // list's price, market price, discount flag and stock, so the tile and the page agree.
            QCOMPARE(int(skus.size()), Json::integer(item, "skunum"));
            const QJsonObject defaultSku = Json::object(page, "defaultsku");
            QCOMPARE(Json::string(defaultSku, "id"), Json::string(page, "defautsku_id"));
            QCOMPARE(Json::string(defaultSku, "price"), Json::string(item, "price"));
            QCOMPARE(Json::string(defaultSku, "marketprice"), Json::string(item, "marketprice"));
            QCOMPARE(Json::integer(defaultSku, "isdiscount"), Json::integer(item, "isdiscount"));
            QCOMPARE(Json::integer(defaultSku, "stocknum"), Json::integer(item, "stocknum"));
            bool defaultListed = false;
            // cheapest starts far above any sample price, so the first SKU always replaces it.
            double cheapest = 1e9;
            int inStock = 0;
            QSet<QString> skuIds;
            const Rows rows = rowsOf(page);
            for (const QJsonValue &value : skus) {
                const QJsonObject sku = value.toObject();
                const QString skuId = Json::string(sku, "id");
                QVERIFY2(!skuId.isEmpty() && !skuIds.contains(skuId), qPrintable(where + ": SKU id missing or repeated"));
                skuIds << skuId;
                if (skuId == Json::string(defaultSku, "id")) {
                    defaultListed = true;
                    QCOMPARE(sku, defaultSku);
                }
                QVERIFY2(!Json::string(sku, "taxprice").isEmpty(), qPrintable(where + ": SKU without tax"));
                cheapest = std::min(cheapest, Json::number(sku, "price"));
                // Counts SKUs that have stock; the bool adds 0 or 1.
                inStock += Json::integer(sku, "stocknum") > 0;
                // The SKU's values are choosable values of the page, one per row.
                QStringList carried;
                for (const char *key : {"attr_id1", "attr_id2"}) {
                    const QString valueId = Json::string(sku, key);
                    if (!valueId.isEmpty())
                        carried << valueId;
                }
                // A SKU names one value per non-empty row: two when both rows exist, one for a
                // single attribute, none when the page has no choosable value.
                QCOMPARE(carried.size(), int(!rows.row1.isEmpty()) + int(!rows.row2.isEmpty()));
                for (const QString &valueId : carried)
                    QVERIFY2(rows.row1.contains(valueId) || rows.row2.contains(valueId),
                             qPrintable(where + ": SKU " + skuId + " names " + valueId + ", no choosable value"));
                // With two values, exactly one must be in row 1. attr_id1 and attr_id2 may come in
                // either order, which the reversed cases of goodsPageCases rely on.
                if (carried.size() == 2)
                    QVERIFY2(rows.row1.contains(carried[0]) != rows.row1.contains(carried[1]),
                             qPrintable(where + ": SKU " + skuId + " carries two values of one row"));
            }
            QVERIFY2(defaultListed, qPrintable(where + ": the default SKU is not in skulist"));
            // The from-price is compared only when there are several SKUs; a single SKU's price is
            // already checked through the default SKU.
            if (skus.size() > 1)
                QCOMPARE(cheapest, Json::number(item, "premoney"));
            // The list shows stocknum 0 exactly when no SKU has stock.
            QCOMPARE(inStock == 0, Json::integer(item, "stocknum") == 0);

            // Photos: 3 to 5, each tied to no value or to a value that says it has photos, each
            // with the two thumbnails the page asks for (header and browser 640, sheet 378).
            const QJsonArray photos = Json::array(page, "piclist");
            QVERIFY2(photos.size() >= 3 && photos.size() <= 5, qPrintable(where + ": " + QString::number(photos.size()) + " photos"));
            QSet<QString> valuesWithPhotos;
            // Only values with relative_photo "1" may own photos. product_attr_id "0" marks a
            // photo of the whole goods.
            for (const QJsonObject &value : rows.values) {
                if (Json::string(value, "relative_photo") == "1")
                    valuesWithPhotos << Json::string(value, "attr_val_id");
            }
            for (const QJsonValue &value : photos) {
                const QJsonObject photo = value.toObject();
                const QString owner = Json::string(photo, "product_attr_id");
                QVERIFY2(owner == "0" || valuesWithPhotos.contains(owner),
                         qPrintable(where + ": a photo of " + owner + ", which has no photos"));
                const QString pic = Json::string(photo, "pic");
                for (const auto &[size, side] : {std::pair{"1", 378}, std::pair{"2", 640}}) {
                    const QString path = net.imageAddress(pic, size).path();
                    QVERIFY2(path != "/images/" + pic, qPrintable(where + ": " + pic + " has no thumbnail address"));
                    const QImage image(sampleData + path);
                    QVERIFY2(image.size() == QSize(side, side), qPrintable(where + ": " + path + " is missing or not " + QString::number(side)));
                }
            }
            // Each warehouse in repertory needs an id and a name; an empty repertory passes.
            for (const QJsonValue &value : Json::array(page, "repertory"))
                QVERIFY2(!Json::string(value.toObject(), "id").isEmpty() && !Json::string(value.toObject(), "name").isEmpty(),
                         qPrintable(where + ": a warehouse without id or name"));
        }
        // An id the shop does not know is refused with a text to show.
        const QJsonObject unknown = QJsonDocument::fromJson(bodyOf(RawHttp::get(shop.port, "/goods/detail?id=999999"))).object();
        // The failing envelope carries its text in msg instead of a payload.
        QCOMPARE(Json::string(unknown, "status"), QStringLiteral("fail"));
        QVERIFY(!Json::string(unknown, "msg").isEmpty());
    }

    // The goods named in the README's table of cases show what the table says.
    void goodsPageCases_data()
    {
        // Each row names one goods and the case it must show; a goods may appear in several rows
        // for several cases.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("shows");
        QTest::newRow("1001 five parameters") << "1001" << "parameters 5";
        QTest::newRow("1002 default SKU not first") << "1002" << "default later";
        QTest::newRow("1005 sold out") << "1005" << "sold out";
        QTest::newRow("1019 sold out") << "1019" << "sold out";
        QTest::newRow("1033 sold out") << "1033" << "sold out";
        QTest::newRow("1007 missing pair") << "1007" << "missing pair";
        QTest::newRow("1007 reversed SKU") << "1007" << "reversed";
        QTest::newRow("1007 one SKU sold out") << "1007" << "partly sold out";
        QTest::newRow("1010 off sale") << "1010" << "off sale";
        QTest::newRow("1017 interleaved") << "1017" << "interleaved";
        QTest::newRow("1017 missing pair") << "1017" << "missing pair";
        QTest::newRow("1017 reversed SKU") << "1017" << "reversed";
        QTest::newRow("1062 missing pair") << "1062" << "missing pair";
        QTest::newRow("1022 value photos") << "1022" << "value photos";
        QTest::newRow("1022 one value sold out") << "1022" << "partly sold out";
        QTest::newRow("1027 value photos") << "1027" << "value photos";
        QTest::newRow("1032 reversed SKU") << "1032" << "reversed";
        QTest::newRow("1032 parameters between rows") << "1032" << "parameters between";
        QTest::newRow("1036 alone") << "1036" << "alone";
        QTest::newRow("1047 sold out") << "1047" << "sold out";
        QTest::newRow("1049 long warehouse") << "1049" << "long warehouse";
        QTest::newRow("1055 alone") << "1055" << "alone";
        QTest::newRow("1061 sold out") << "1061" << "sold out";
        QTest::newRow("1061 off sale") << "1061" << "off sale";
        QTest::newRow("1062 interleaved") << "1062" << "interleaved";
        QTest::newRow("1062 value without photo") << "1062" << "value without photo";
        QTest::newRow("1065 null texts") << "1065" << "null texts";
        QTest::newRow("1066 empty") << "1066" << "empty";
        QTest::newRow("1067 missing pair") << "1067" << "missing pair";
        QTest::newRow("1067 reversed SKU") << "1067" << "reversed";
        QTest::newRow("1067 value photos") << "1067" << "value photos";
    }

    void goodsPageCases()
    {
        QFETCH(QString, id);
        QFETCH(QString, shows);
        // Reads the sample files directly; checking the data's shape needs no server.
        const QJsonObject page = goodsPage(id);
        QVERIFY2(!page.isEmpty(), qPrintable("no goods page for " + id));
        const Rows rows = rowsOf(page);
        const QJsonArray skus = Json::array(page, "skulist");
        QList<QJsonObject> plain;
        // plain collects the parameters shown as text: every attrlist entry not marked is_mul_sel
        // "1", including those rowsOf skips for lacking attr_val_id.
        for (const QJsonValue &value : Json::array(page, "attrlist")) {
            if (Json::string(value.toObject(), "is_mul_sel") != "1")
                plain << value.toObject();
        }
        int inStock = 0;
        for (const QJsonValue &sku : skus)
            inStock += Json::integer(sku.toObject(), "stocknum") > 0;
        // Counts the photos owned by one value id. Passing "0" would count the photos of the whole
        // goods.
        const auto photosOf = [&](const QString &valueId) {
            int count = 0;
            for (const QJsonValue &photo : Json::array(page, "piclist"))
                count += Json::string(photo.toObject(), "product_attr_id") == valueId;
            return count;
        };
        // The plain parameters in the order of the reply ("1" and "0" flags of the whole list).
        QString order;
        // order spells attrlist with one letter per entry: p for a plain parameter, 1 for a row-1
        // value, 2 for a row-2 value. Color red, a parameter, size S and color blue give 1p21.
        for (const QJsonValue &value : Json::array(page, "attrlist")) {
            const QJsonObject attr = value.toObject();
            order += Json::string(attr, "is_mul_sel") != "1" ? 'p' : Json::string(attr, "attr_id") == rows.attribute1 ? '1' : '2';
        }

        // Five text parameters and no choosable value at all.
        if (shows == "parameters 5") {
            QCOMPARE(plain.size(), 5);
            QVERIFY(rows.values.isEmpty());
        } else if (shows == "default later") {
            // The first SKU in skulist is not the default one.
            QVERIFY(Json::string(skus.first().toObject(), "id") != Json::string(page, "defautsku_id"));
        } else if (shows == "sold out") {
            QCOMPARE(inStock, 0);
        } else if (shows == "partly sold out") {
            // Some SKUs, but not all, are in stock, and the default SKU is among those in stock.
            QVERIFY(inStock > 0 && inStock < skus.size());
            QVERIFY(Json::integer(Json::object(page, "defaultsku"), "stocknum") > 0);
        } else if (shows == "missing pair") {
            // Each SKU's two values are sorted before joining, so red+S and S+red count as one
            // pair. With rows of 2 and 3 values there are 6 possible pairs; the case needs at
            // least 2 of them, and fewer than 6, to have a SKU.
            QSet<QString> pairs;
            for (const QJsonValue &sku : skus) {
                QStringList ids{Json::string(sku.toObject(), "attr_id1"), Json::string(sku.toObject(), "attr_id2")};
                ids.sort();
                pairs << ids.join('+');
            }
            QVERIFY(!rows.row2.isEmpty());
            QVERIFY2(pairs.size() < rows.row1.size() * rows.row2.size(), "every pair has a SKU");
            QVERIFY2(pairs.size() >= 2, "hardly any pair has a SKU");
        } else if (shows == "reversed") {
            // A reversed SKU names its row-2 value under attr_id1.
            bool reversed = false;
            for (const QJsonValue &sku : skus)
                reversed = reversed || rows.row2.contains(Json::string(sku.toObject(), "attr_id1"));
            QVERIFY2(reversed, "no SKU names its row 2 value first");
        } else if (shows == "interleaved") {
            // A row-1 value comes again after a row-2 value, with parameters allowed in between,
            // as in 1p2p1 or 121.
            QVERIFY2(order.contains(QRegularExpression("1p*2p*1")), qPrintable(order));
        } else if (shows == "parameters between") {
            // All row-1 values first, then at least one parameter, then all row-2 values, as in
            // 11pp22; nothing else may come before or after.
            QVERIFY2(order.contains(QRegularExpression("^1+p+2+$")), qPrintable(order));
        } else if (shows == "value photos") {
            // The default SKU's values narrow the header to their own photos.
            const QJsonObject defaultSku = Json::object(page, "defaultsku");
            // own counts the photos of the default SKU's values that say they have photos. It must
            // cover some of piclist but not all of it, for example 2 of 5.
            int own = 0;
            for (const QJsonObject &value : rows.values) {
                const QString valueId = Json::string(value, "attr_val_id");
                if (Json::string(value, "relative_photo") == "1"
                    && (valueId == Json::string(defaultSku, "attr_id1") || valueId == Json::string(defaultSku, "attr_id2")))
                    own += photosOf(valueId);
            }
            QVERIFY(own > 0);
            QVERIFY(own < Json::array(page, "piclist").size());
        } else if (shows == "value without photo") {
            // Looks for a value that claims photos with relative_photo "1" but owns none in
            // piclist.
            bool found = false;
            for (const QJsonObject &value : rows.values)
                found = found || (Json::string(value, "relative_photo") == "1" && photosOf(Json::string(value, "attr_val_id")) == 0);
            QVERIFY(found);
        } else if (shows == "off sale") {
            QCOMPARE(Json::string(page, "isonsale"), QStringLiteral("0"));
        } else if (shows == "alone") {
            QCOMPARE(Json::string(page, "isalone"), QStringLiteral("1"));
        } else if (shows == "long warehouse") {
            bool longName = false;
            for (const QJsonValue &value : Json::array(page, "repertory"))
                longName = longName || Json::string(value.toObject(), "name").size() > 24; // wider than 375 - 110 points at 14
            QVERIFY(longName);
        } else if (shows == "null texts") {
            // Both texts are null, and there are no plain parameters.
            QVERIFY(page.value("des").isNull() && page.value("content").isNull());
            QVERIFY(plain.isEmpty());
        } else if (shows == "empty") {
            // Both texts read as empty, and there is no warehouse and no parameter.
            QCOMPARE(Json::string(Json::value(page, "des.des")), QString());
            QCOMPARE(Json::string(Json::value(page, "content.content")), QString());
            QVERIFY(Json::array(page, "repertory").isEmpty());
            QVERIFY(plain.isEmpty());
        } else {
            // A shows value that no branch matches fails the row, so it cannot pass silently.
            QFAIL(qPrintable("unknown case " + shows));
        }
    }

    // The consultations tab pages through "/counse/index" with "product_id" and "page" as the page
    // sends them; the server takes "page" before "product_id", so a page file must belong to the
    // one goods whose list reaches it.
    void consultationsPageThroughTheServer_data()
    {
        QTest::addColumn<QString>("goods");
        // records is the number of consultations over all pages of the goods. 13 spans two pages;
        // 0 still gives one empty page.
        QTest::addColumn<int>("records");
        QTest::newRow("three, one unanswered") << "1001" << 3;
        QTest::newRow("two pages") << "1002" << 13;
        QTest::newRow("one long") << "1012" << 1;
        QTest::newRow("none") << "1050" << 0;
    }

    void consultationsPageThroughTheServer()
    {
        QFETCH(QString, goods);
        QFETCH(int, records);
        Shop shop;
        QVERIFY2(start(shop, sampleData), qPrintable(shop.failure));
        int pages = 1;
        QSet<QString> ids;
        for (int page = 1; page <= pages; ++page) {
            const QByteArray target = "/counse/index?product_id=" + goods.toUtf8() + "&page=" + QByteArray::number(page);
            const QByteArray answer = RawHttp::get(shop.port, target);
            QCOMPARE(RawHttp::status(answer), 200);
            const QJsonObject reply = QJsonDocument::fromJson(bodyOf(answer)).object();
            QCOMPARE(Json::string(reply, "status"), QStringLiteral("ok"));
            const QJsonObject msg = Json::object(reply, "msg");
            // A page number other than the one asked means another goods' page file answered; the
            // message names that file.
            QVERIFY2(Json::integer(msg, "page") == page, target + " answered by " + headerOf(answer, "X-Sandbox-Source"));
            // records must be the same on every page.
            QCOMPARE(Json::integer(msg, "records", -1), records);
            if (page == 1)
                pages = Json::integer(msg, "pages");
            // pages is read from page 1 and must stay between 1 and 5.
            QVERIFY(pages >= 1 && pages <= 5);
            for (const QJsonValue &value : Json::array(msg, "list")) {
                const QJsonObject entry = value.toObject();
                const QString id = Json::string(entry, "id");
                QVERIFY2(!id.isEmpty() && !ids.contains(id), qPrintable(target + ": id missing or repeated"));
                ids << id;
                QVERIFY(!Json::string(entry, "content").isEmpty());
                // created is in epoch seconds and must be above a fixed floor. When a reply is
                // present, modify must not come before created.
                QVERIFY(Json::integer64(entry, "created") > 1700000000);
                if (entry.contains("reply"))
                    QVERIFY(Json::integer64(entry, "modify") >= Json::integer64(entry, "created"));
            }
        }
        // Every consultation is counted once across the pages.
        QCOMPARE(int(ids.size()), records);
    }

    // The question form sends "product_id" and "content" and reads the envelope.
    void consultationFormIsAnswered_data()
    {
        QTest::addColumn<QByteArray>("goods");
        QTest::addColumn<QString>("status");
        // Any goods id is accepted except the off-sale goods, which is refused. Both kinds of
        // answer carry a message text in msg.
        QTest::newRow("accepted") << QByteArray("1001") << "ok";
        QTest::newRow("accepted for any goods") << QByteArray("999999") << "ok";
        QTest::newRow("refused for the off-sale goods") << QByteArray("1010") << "fail";
    }

    void consultationFormIsAnswered()
    {
        QFETCH(QByteArray, goods);
        QFETCH(QString, status);
        Shop shop;
        QVERIFY2(start(shop, sampleData), qPrintable(shop.failure));
        // The question is sent as percent-encoded UTF-8, with content before product_id.
        const QByteArray target = "/counse/add?content=" + QUrl::toPercentEncoding(QStringLiteral("请问 有货吗？")) + "&product_id=" + goods;
        const QJsonObject reply = QJsonDocument::fromJson(bodyOf(RawHttp::get(shop.port, target))).object();
        QCOMPARE(Json::string(reply, "status"), status);
        QVERIFY(!Json::string(reply, "msg").isEmpty());
    }

    // What the screens ask of the members' endpoints, signed in as the sample member and signed
    // out. "expect" is the value at "path" of the reply (dotted keys from the envelope), or "#N"
    // for an array of N entries.
    void answersTheMembersEndpoints_data()
    {
        // path is a chain of dotted keys from the top of the envelope, with numbers as array
        // indexes. For example, msg.0.key reads key in the first entry of msg.
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expect");
        // Adds one row from five values, so each case below fits on one call.
        const auto row = [](const char *name, const QByteArray &target, bool signedIn, const QString &path,
                            const QString &expect) { QTest::newRow(name) << target << signedIn << path << expect; };
        // Signed out, a member's endpoint refuses; the sign-in and the shop's lists answer.
        for (const char *target : {"/member/user", "/member/cart/indexnew", "/member/invoice?status=unpaid&page=1",
                                   "/member/address", "/member/bonus", "/member/collect/get", "/member/browse/get",
                                   "/member/invoice/status", "/member/dutiableinvoice", "/pay?invoiceid=1&type=alipay",
                                   "/member/invoice/newconfirm?invoicekey=bonded&mobilecheck=100201"})
            row(qPrintable(QStringLiteral("signed out %1").arg(QLatin1String(target))), target, false, "msg", QStringLiteral("请先登录"));
        // The sample member's telephone and password return the fixed token sandbox-token, which
        // the signed-in rows send as their cookie.
        row("sign-in", "/user/login?username=13800138000&password=123456", false, "msg.token", "sandbox-token");
        row("sign-in wrong password", "/user/login?username=13800138000&password=654321", false, "status", "fail");
        row("sign-in unknown", "/user/login?username=13700000000&password=123456", false, "msg", QStringLiteral("账号不存在"));
        // Verification codes: a malformed telephone fails. reg needs a telephone not yet known,
        // and reset needs one that is known.
        row("code for a bad telephone", "/verify?tel=12345&type=reg", false, "status", "fail");
        row("code to register a known telephone", "/verify?tel=13800138000&type=reg", false, "status", "fail");
        row("code to register a new telephone", "/verify?tel=13700000000&type=reg", false, "status", "ok");
        row("code to reset an unknown telephone", "/verify?tel=13700000000&type=reset", false, "status", "fail");
        // Registration fails for a known telephone, a wrong code, or a password as short as three
        // characters.
        row("register a known telephone", "/user/reg?tel=13800138000&verify=123456&password=abcdef", false, "status", "fail");
        row("register with a wrong code", "/user/reg?tel=13700000000&verify=000000&password=abcdef", false, "msg", QStringLiteral("验证码错误"));
        row("register with a short password", "/user/reg?tel=13700000000&verify=123456&password=abc", false, "status", "fail");
        // A WeChat code gives a token of its own, and an empty code fails.
        row("WeChat sign-in", "/third/weixin/callback?code=c1", false, "msg.token", "sandbox-token-weixin");
        row("WeChat without code", "/third/weixin/callback?code=", false, "status", "fail");
        row("hot words", "/hotwords/index", false, "msg", "#8");
        // An unmatched keyword gives an empty suggestion list, not a failure.
        row("suggestions", "/goods/search/fuzzy?keyword=" + enc(QStringLiteral("奶粉")), false, "msg.list", "#6");
        row("suggestions of nothing", "/goods/search/fuzzy?keyword=zzz", false, "msg.list", "#0");
        // Each barcode row expects the goods id as msg; an unknown barcode fails.
        row("barcode found", "/goods/barcode?number=6901234567892", false, "msg", "1002");
        row("second barcode found", "/goods/barcode?number=9312345678907", false, "msg", "1029");
        row("barcode not found", "/goods/barcode?number=4900000000009", false, "status", "fail");
        // The category filters answer with the sample's counts of types, brands, places and
        // warehouses.
        row("types of a sub-category", "/category/type?cid=1", false, "msg", "#4");
        row("types of a level-one category", "/category/type?cid=200", false, "msg", "#3");
        row("brands of a sub-category", "/category/brand?cid=3", false, "msg", "#4");
        row("places of a sub-category", "/category/place?cid=3", false, "msg", "#5");
        row("warehouses", "/attr/repertory", false, "msg.list", "#5");
        row("cart banner", "/activity/cartmsg", false, "msg.activity_url", "/act/618");
        // Signed in as the sample member.
        row("member", "/member/user", true, "msg.usertel.tel", "13800138000");
        row("cart groups", "/member/cart/indexnew", true, "msg", "#2");
        row("bonded group", "/member/cart/indexnew", true, "msg.0.key", "bonded");
        row("duty-paid lines", "/member/cart/indexnew", true, "msg.1.list", "#2");
        row("order badges unpaid", "/member/invoice/status", true, "msg.unpaid", "1");
        row("order badges to receive", "/member/invoice/status", true, "msg.paid", "2");
        // All six statuses together give 14 orders: 10 on page 1 and 4 on page 2, so pages is 2.
        row("all orders page 1", "/member/invoice?status=unpaid,paid,send,complete,receive,cancel&page=1", true, "msg.list", "#10");
        row("all orders pages", "/member/invoice?status=unpaid,paid,send,complete,receive,cancel&page=1", true, "msg.pages", "2");
        row("all orders page 2", "/member/invoice?status=unpaid,paid,send,complete,receive,cancel&page=2", true, "msg.list", "#4");
        // The paid and send statuses together give 2 orders.
        row("to receive", "/member/invoice?status=paid,send&page=1", true, "msg.list", "#2");
        row("shipped in two parcels", "/member/invoice?status=send&page=1", true, "msg.list.0.packageList", "#2");
        row("unpaid counts down", "/member/invoice?status=unpaid&page=1", true, "msg.list.0.statusname", QStringLiteral("待付款"));
        row("unknown order", "/member/invoice/detail?id=1", true, "msg", QStringLiteral("订单不存在"));
        row("unknown parcel", "/member/invoice/express?id=1", true, "status", "fail");
        row("store orders", "/member/dutiableinvoice", true, "msg.list", "#2");
        row("addresses", "/member/address", true, "msg", "#2");
        row("default address first", "/member/address", true, "msg.0.def", "1");
        row("address detail", "/member/address/detail?id=502", true, "msg.fullname", QStringLiteral("上海上海市浦东新区"));
        row("red packets unused", "/member/bonus", true, "msg.unused", "#2");
        row("red packets expired", "/member/bonus", true, "msg.overdue", "#1");
        row("favourites", "/member/collect/get", true, "msg", "#4");
        row("history", "/member/browse/get", true, "msg", "#3");
        // Confirming the bonded group with two lines gives price 509.2 and tax 60.59. The same
        // lines make two parcels.
        row("confirm the bonded group", "/member/invoice/newconfirm?invoicekey=bonded&mobilecheck=100201,103001", true,
            "msg.price", "509.2");
        row("bonded tax", "/member/invoice/newconfirm?invoicekey=bonded&mobilecheck=100201,103001", true, "msg.tax", "60.59");
        row("customs note", "/member/invoice/newconfirm?invoicekey=bonded&mobilecheck=100201", true,
            "msg.userinfocheckswitch", "1");
        row("duty-paid without tax", "/member/invoice/newconfirm?invoicekey=dutypaid&mobilecheck=102901", true, "msg.tax", "0");
        row("two warehouses, two parcels", "/member/invoice/newconfirm?invoicekey=bonded&mobilecheck=100201,103001", true,
            "msg.packageList", "#2");
        // Freight is 10 below 99 and 0 from 99; one unit of this SKU stays below 99, and two units
        // reach it.
        row("freight under 99", "/member/invoice/newconfirm?invoicekey=dutypaid&mobilecheck=100101&purchase=1&number=1",
            true, "msg.freight", "10");
        row("no freight from 99", "/member/invoice/newconfirm?invoicekey=dutypaid&mobilecheck=100101&purchase=1&number=2",
            true, "msg.freight", "0");
        // Refused confirmations: lines of two groups mixed, a SKU not in the cart, three units
        // past the customs limit, and a sold-out goods.
        row("groups not mixed", "/member/invoice/newconfirm?invoicekey=bonded&mobilecheck=100201,102901", true, "status", "fail");
        row("a line not in the cart", "/member/invoice/newconfirm?invoicekey=bonded&mobilecheck=104001", true, "status", "fail");
        row("customs limit", "/member/invoice/newconfirm?invoicekey=sandbox-1067&mobilecheck=106701&purchase=1&number=3",
            true, "status", "fail");
        // purchase=1 with number buys a SKU at once without the cart; balance is the amount due.
        row("buy at once", "/member/invoice/newconfirm?invoicekey=sandbox-1036&mobilecheck=103601&purchase=1&number=1",
            true, "msg.balance", "266.32");
        row("sold out", "/member/invoice/newconfirm?invoicekey=sandbox-1005&mobilecheck=100501&purchase=1&number=1",
            true, "status", "fail");
        // A count of 51 and a SKU of the off-sale goods are both refused by cart/update.
        row("count past 50", "/member/cart/update?skuid=100201&num=51&isdiscount=0", true, "status", "fail");
        row("off-sale goods", "/member/cart/update?skuid=101001&num=1&isdiscount=1", true, "status", "fail");
        row("unknown payment", "/pay?invoiceid=1&type=cash", true, "status", "fail");
    }

    void answersTheMembersEndpoints()
    {
        QFETCH(QByteArray, target);
        QFETCH(bool, signedIn);
        QFETCH(QString, path);
        QFETCH(QString, expect);
        // One shop answers every row (each row only reads or is refused): a shop started per row
        // made this table most of the test's time.
        if (!m_endpointShop) {
            m_endpointShop = std::make_unique<Shop>();
            if (!start(*m_endpointShop, sampleData)) {
                // A shop that failed to start is taken out of the member with std::exchange, so
                // the next row tries a fresh start. Its failure text is read before that Shop is
                // destroyed.
                const QString failure = std::exchange(m_endpointShop, nullptr)->failure;
                QFAIL(qPrintable(failure));
            }
        }
        // Signed-in rows send the fixed sample token as their cookie.
        const QJsonObject reply = call(m_endpointShop->port, target, signedIn ? QByteArray("sandbox-token") : QByteArray());
        // A reply that was no JSON fails here, with its HTTP status shown.
        QVERIFY2(!reply.contains("http"), qPrintable(QString::fromUtf8(QJsonDocument(reply).toJson())));
        const QJsonValue value = Json::value(reply, path);
        // The compact reply, cut to 600 characters, becomes the failure message.
        const QString shown = QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact)).left(600);
        // #N checks for an array of N entries, such as #2 for two addresses; any other expect
        // value compares as text.
        if (expect.startsWith('#'))
            QVERIFY2(value.isArray() && value.toArray().size() == expect.mid(1).toInt(), qPrintable(shown));
        else
            QVERIFY2(Json::string(value) == expect, qPrintable(shown));
    }

    // A new member's road: register, sign in, fill the cart, meet 102, add an address, place an
    // order, pay, and find the state the screens read at every step.
    void keepsEachMembersState()
    {
        // Every step shares one shop and runs in order. Each step depends on the state the earlier
        // ones left, so steps cannot be reordered or run alone.
        Shop shop;
        QVERIFY2(start(shop, sampleData), qPrintable(shop.failure));
        const int port = shop.port;
        // A second registration of the same telephone fails; the extra source and channel keys do
        // not stop the first one.
        QCOMPARE(status(call(port, "/user/reg?tel=13700000000&verify=123456&password=abcdef&source=iosapp&channel=x")), "ok");
        QCOMPARE(status(call(port, "/user/reg?tel=13700000000&verify=123456&password=abcdef")), "fail");
        const QJsonObject login = call(port, "/user/login?username=13700000000&password=abcdef");
        const QByteArray token = Json::string(Json::value(login, "msg.token")).toUtf8();
        // A new member gets a token other than the sample member's, so the two members' states can
        // be told apart below.
        QVERIFY(!token.isEmpty() && token != "sandbox-token");
        // The session step asks for the member with the token in the query, before the cookie.
        QCOMPARE(Json::string(Json::value(call(port, "/member/user?token=" + token), "msg.usertel.tel")), "13700000000");

        // The profile editor finds a new member's profile unset, and what it saved since.
        QJsonObject profile = call(port, "/member/user/profile", token);
        // A new member's profile starts with the nickname the shop forms, sex unknow and an
        // all-zero birthday.
        QCOMPARE(Json::string(Json::value(profile, "msg.nickname")), QStringLiteral("悦选会员0000"));
        QCOMPARE(Json::string(Json::value(profile, "msg.sex")), "unknow");
        QCOMPARE(Json::string(Json::value(profile, "msg.babybirthday")), "0000-00-00");
        // The save sends only the changed fields. Reading back shows them, and /member/user
        // carries the same sex under userprofile.
        QCOMPARE(status(call(port, "/member/profile?sex=male&babybirthday=2013-07-15&signature=" + enc(QStringLiteral("你好")), token)), "ok");
        profile = call(port, "/member/user/profile", token);
        QCOMPARE(Json::string(Json::value(profile, "msg.sex")), "male");
        QCOMPARE(Json::string(Json::value(profile, "msg.babybirthday")), "2013-07-15");
        QCOMPARE(Json::string(Json::value(profile, "msg.signature")), QStringLiteral("你好"));
        QCOMPARE(Json::string(Json::value(call(port, "/member/user", token), "msg.userprofile.sex")), "male");

        // The cart is the member's own: empty, then the lines added.
        QCOMPARE(Json::array(call(port, "/member/cart/indexnew", token), "msg").size(), 0);
        // cart/update sets a line's count rather than adding to it: 2 and then 3 for SKU 100201
        // leaves 3. The two SKUs fall into two groups, and an unknown SKU fails.
        QCOMPARE(status(call(port, "/member/cart/update?skuid=100201&num=2&isdiscount=0", token)), "ok");
        QCOMPARE(status(call(port, "/member/cart/update?skuid=102901&num=1&isdiscount=0", token)), "ok");
        QCOMPARE(status(call(port, "/member/cart/update?skuid=100201&num=3&isdiscount=0", token)), "ok");
        QCOMPARE(status(call(port, "/member/cart/update?skuid=999901&num=1&isdiscount=0", token)), "fail");
        QJsonObject cart = call(port, "/member/cart/indexnew", token);
        QCOMPARE(Json::array(cart, "msg").size(), 2);
        QCOMPARE(Json::string(Json::value(cart, "msg.0.list.0.num")), "3");
        QCOMPARE(Json::string(Json::value(cart, "msg.0.list.0.productInfo.name")), QStringLiteral("新西兰进口 婴儿配方奶粉 1段 900g"));
        // The sample member's cart still holds its own 2 groups, with 2 lines in the first.
        QCOMPARE(Json::array(call(port, "/member/cart/indexnew", "sandbox-token"), "msg").size(), 2); // the sample's own
        QCOMPARE(Json::array(Json::value(call(port, "/member/cart/indexnew", "sandbox-token"), "msg.0.list")).size(), 2);

        // No address yet: 102, as a number.
        const QByteArray confirm = "/member/invoice/newconfirm?invoicekey=bonded&mobilecheck=100201";
        // Without an address, msg is the number 102. QJsonValue(102) compares the type as well, so
        // the text "102" would fail.
        QCOMPARE(Json::value(call(port, confirm, token), "msg"), QJsonValue(102));
        const QByteArray form = "/member/address/add?name=" + enc(QStringLiteral("李四")) + "&tel=13700000000&idcard=11010119900307451X"
                                + "&areaid=110101001&detail=" + enc(QStringLiteral("东华门大街2号")) + "&def=0";
        // Refused forms: an empty name, an unknown areaid, and an idcard of the wrong shape.
        QCOMPARE(status(call(port, "/member/address/add?name=&tel=13700000000&areaid=110101001&detail=x", token)), "fail");
        QCOMPARE(status(call(port, "/member/address/add?name=a&tel=13700000000&areaid=999&detail=x", token)), "fail");
        QCOMPARE(status(call(port, "/member/address/add?name=a&tel=13700000000&idcard=123&areaid=110101001&detail=x", token)), "fail");
        // A saved address answers with its new id in msg.
        const QJsonObject saved = call(port, form, token);
        const QString addressId = Json::string(saved, "msg");
        QVERIFY2(!addressId.isEmpty(), qPrintable(Json::string(saved, "msg")));
        QJsonObject addresses = call(port, "/member/address", token);
        QCOMPARE(Json::array(addresses, "msg").size(), 1);
        QCOMPARE(Json::integer(Json::value(addresses, "msg.0.def")), 1); // the first one is the default
        // fullname joins the address's area levels, and full lists the same four levels one by
        // one.
        QCOMPARE(Json::string(Json::value(addresses, "msg.0.fullname")), QStringLiteral("北京北京市东城区东华门街道"));
        QCOMPARE(Json::array(Json::value(addresses, "msg.0.full")).size(), 4);
        // A second address made the default moves the first one down.
        const QJsonObject second = call(port, "/member/address/add?name=" + enc(QStringLiteral("王五")) + "&tel=13700000001&areaid=310115&detail="
                                                  + enc(QStringLiteral("世纪大道1号")) + "&def=1", token);
        // The new default is listed first.
        addresses = call(port, "/member/address", token);
        QCOMPARE(Json::array(addresses, "msg").size(), 2);
        QCOMPARE(Json::string(Json::value(addresses, "msg.0.id")), Json::string(second, "msg"));
        QCOMPARE(Json::integer(Json::value(addresses, "msg.1.def")), 0);
        // Deleting the default one makes the other the default.
        QCOMPARE(status(call(port, "/member/address/del?id=" + Json::string(second, "msg").toUtf8(), token)), "ok");
        // The remaining address becomes the default again, and the sample member's two addresses
        // are untouched.
        QCOMPARE(Json::integer(Json::value(call(port, "/member/address", token), "msg.0.def")), 1);
        QCOMPARE(Json::array(call(port, "/member/address", "sandbox-token"), "msg").size(), 2);

        // The confirmation offers the welcome packet; the order placed uses it and empties the line.
        const QJsonObject confirmation = call(port, confirm, token);
        QCOMPARE(Json::string(confirmation, "status"), "ok");
        QCOMPARE(Json::string(Json::value(confirmation, "msg.addressinfo.id")), addressId);
        // The confirmation offers a red packet. Its id goes into the order as rporderid, along
        // with its amount of 20.
        const QString packet = Json::string(Json::value(confirmation, "msg.redpacket.0.id"));
        QVERIFY(!packet.isEmpty());
        const QByteArray place = "/member/invoice/newadd?addressid=" + addressId.toUtf8()
                                 + "&mobilecheck=100201&source=iosapp&channel=x&purchase=&number=&invoicekey=bonded&rporderid="
                                 + packet.toUtf8() + "&redpacket=20";
        const QJsonObject placed = call(port, place, token);
        QCOMPARE(Json::string(placed, "status"), "ok");
        const QByteArray orderId = Json::string(Json::value(placed, "msg.invoiceid")).toUtf8();
        QVERIFY(!orderId.isEmpty());
        // 3 × 191.2 + tax 3 × 22.75 - 20
        QCOMPARE(Json::string(Json::value(placed, "msg.balance")), "621.85");
        // The balance traces as 3 × 191.2 = 573.6, plus tax 68.25, giving 641.85, less the
        // packet's 20. gettime is the time left to pay in seconds; the unpaid list later needs
        // paytimeleft above 1700, which leaves under 100 seconds for the steps in between.
        QCOMPARE(Json::integer(Json::value(placed, "msg.gettime")), 1800);
        QCOMPARE(status(call(port, place, token)), "fail"); // the line has left the cart
        cart = call(port, "/member/cart/indexnew", token);
        // Only the duty-paid group is left in the cart, and the packet used now shows under used.
        QCOMPARE(Json::array(cart, "msg").size(), 1);
        QCOMPARE(Json::string(Json::value(cart, "msg.0.key")), "dutypaid");
        QCOMPARE(Json::array(Json::value(call(port, "/member/bonus", token), "msg.used")).size(), 1);

        QJsonObject unpaid = call(port, "/member/invoice?status=unpaid&page=1", token);
        QCOMPARE(Json::array(Json::value(unpaid, "msg.list")).size(), 1);
        QCOMPARE(Json::string(Json::value(unpaid, "msg.list.0.id")), QString::fromUtf8(orderId));
        QVERIFY(Json::integer(Json::value(unpaid, "msg.list.0.paytimeleft")) > 1700);
        QCOMPARE(Json::integer(Json::value(call(port, "/member/invoice/status", token), "msg.unpaid")), 1);

        // Paying: the cashier's look at the order after the client's success finds it paid.
        QCOMPARE(status(call(port, "/pay?invoiceid=" + orderId + "&type=alipay&platform=app", token)), "ok");
        // After paying, the order reads paid. A second payment, a cancel and a delete of a paid
        // order all fail.
        QCOMPARE(Json::string(Json::value(call(port, "/member/invoice/detail?id=" + orderId, token), "msg.status")), "paid");
        QCOMPARE(status(call(port, "/pay?invoiceid=" + orderId + "&type=unionpay&platform=app", token)), "fail");
        QCOMPARE(status(call(port, "/member/invoice/cancel?id=" + orderId, token)), "fail");
        QCOMPARE(status(call(port, "/member/invoice/del?id=" + orderId, token)), "fail");
        QCOMPARE(Json::integer(Json::value(call(port, "/member/invoice/status", token), "msg.paid")), 1);
        QCOMPARE(Json::array(Json::value(call(port, "/member/invoice?status=paid,send&page=1", token), "msg.list")).size(), 1);
        // Another member cannot read this order.
        QCOMPARE(Json::string(Json::value(call(port, "/member/invoice/detail?id=" + orderId, "sandbox-token"), "status")), "fail");

        // Cancelling an unpaid order gives its packet back; then it may be deleted.
        QCOMPARE(status(call(port, "/member/invoice/newadd?addressid=" + addressId.toUtf8()
                                       + "&mobilecheck=102901&purchase=&number=&invoicekey=dutypaid", token)), "ok");
        // The only unpaid order now is the duty-paid one just placed, because the first order is
        // paid.
        const QByteArray second_order = Json::string(Json::value(call(port, "/member/invoice?status=unpaid&page=1", token), "msg.list.0.id")).toUtf8();
        QCOMPARE(status(call(port, "/member/invoice/cancel?id=" + second_order, token)), "ok");
        QCOMPARE(Json::string(Json::value(call(port, "/member/invoice/detail?id=" + second_order, token), "msg.status")), "cancel");
        // A cancelled order may be deleted. The empty status lists every status and finds only the
        // paid order left.
        QCOMPARE(status(call(port, "/member/invoice/del?id=" + second_order, token)), "ok");
        QCOMPARE(Json::array(Json::value(call(port, "/member/invoice?status=&page=1", token), "msg.list")).size(), 1);

        // The sample's shipped order: receipt confirmed once, its parcels tracked.
        const QJsonObject shipped = call(port, "/member/invoice?status=send&page=1", "sandbox-token");
        // The sample member's shipped order, and the second of its parcels.
        const QByteArray shippedId = Json::string(Json::value(shipped, "msg.list.0.id")).toUtf8();
        const QByteArray parcel2 = Json::string(Json::value(shipped, "msg.list.0.packageList.1.id")).toUtf8();
        const QJsonObject tracking = call(port, "/member/invoice/express?id=" + parcel2, "sandbox-token");
        QVERIFY(!Json::string(Json::value(tracking, "msg.express.trackingno")).isEmpty());
        QVERIFY(Json::array(Json::value(tracking, "msg.expressinfo")).size() >= 2);
        // Confirming receipt succeeds once, and the repeat fails.
        QCOMPARE(status(call(port, "/member/invoice/receive?id=" + shippedId, "sandbox-token")), "ok");
        QCOMPARE(status(call(port, "/member/invoice/receive?id=" + shippedId, "sandbox-token")), "fail");

        // A goods page seen while signed in leads the history; favourites and history delete by id.
        QCOMPARE(RawHttp::status(RawHttp::exchange(port, "GET /goods/detail?id=1003 HTTP/1.1\r\nHost: x\r\nConnection: close\r\nCookie: token="
                                                            + token + "\r\n\r\n")), 200);
        // Opening a goods page with the cookie puts that goods at the head of the member's
        // browsing history.
        QCOMPARE(Json::string(Json::value(call(port, "/member/browse/get", token), "msg.0.id")), "1003");
        // Cancelling a favourite works once, which takes the sample's four favourites down to
        // three. Cleaning the history then leaves none.
        QCOMPARE(status(call(port, "/member/collect/cancel?id=1012", "sandbox-token")), "ok");
        QCOMPARE(status(call(port, "/member/collect/cancel?id=1012", "sandbox-token")), "fail");
        QCOMPARE(Json::array(call(port, "/member/collect/get", "sandbox-token"), "msg").size(), 3);
        QCOMPARE(status(call(port, "/member/browse/clean", "sandbox-token")), "ok");
        QCOMPARE(Json::array(call(port, "/member/browse/get", "sandbox-token"), "msg").size(), 0);

        // Password reset, then the old password no longer signs in.
        QCOMPARE(status(call(port, "/user/reset?tel=13700000000&verify=123456&password=newpass1")), "ok");
        // The reset needs no sign-in. Afterwards only the new password signs in.
        QCOMPARE(status(call(port, "/user/login?username=13700000000&password=abcdef")), "fail");
        QCOMPARE(status(call(port, "/user/login?username=13700000000&password=newpass1")), "ok");
    }

    // A member without a telephone (signed in through WeChat) is sent to bind one (101); once
    // bound, the telephone signs in too.
    void bindsTheTelephoneOfAThirdPartyMember()
    {
        Shop shop;
        QVERIFY2(start(shop, sampleData), qPrintable(shop.failure));
        // A WeChat code signs in a new member who has no telephone, so /member/user carries no
        // usertel.
        const QByteArray token = Json::string(Json::value(call(shop.port, "/third/weixin/callback?code=abc"), "msg.token")).toUtf8();
        QVERIFY(!token.isEmpty());
        QVERIFY(!Json::object(Json::value(call(shop.port, "/member/user", token), "msg")).contains("usertel"));
        QCOMPARE(status(call(shop.port, "/member/cart/update?skuid=100201&num=1&isdiscount=0", token)), "ok");
        // The confirmation answers the number 101 while no telephone is bound. Once one is bound
        // it moves on to 102, since the member still has no address.
        QCOMPARE(Json::value(call(shop.port, "/member/invoice/newconfirm?invoicekey=bonded&mobilecheck=100201", token), "msg"),
                 QJsonValue(101));
        // A telephone that belongs to another member cannot be bound.
        QCOMPARE(status(call(shop.port, "/member/bind/tel?tel=13800138000&verify=123456&password=abcdef", token)), "fail");
        QCOMPARE(status(call(shop.port, "/member/bind/tel?tel=13600000000&verify=123456&password=abcdef", token)), "ok");
        QCOMPARE(Json::string(Json::value(call(shop.port, "/member/user", token), "msg.usertel.tel")), "13600000000");
        QCOMPARE(Json::value(call(shop.port, "/member/invoice/newconfirm?invoicekey=bonded&mobilecheck=100201", token), "msg"),
                 QJsonValue(102));
        // The bound telephone and password sign in the same member, so the sign-in returns the
        // WeChat member's token.
        QCOMPARE(Json::string(Json::value(call(shop.port, "/user/login?username=13600000000&password=abcdef"), "msg.token")),
                 QString::fromUtf8(token));
    }

    // The head portrait: a JPEG uploaded by a member is stored and served back under the path
    // the reply names; anything else is refused with a message.
    void storesTheUploadedHeadPortrait_data()
    {
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<QByteArray>("picture");
        QTest::addColumn<int>("error");
        // error is the reply's error number: 0 for a stored picture, 1 with a message otherwise.
        // The accepted row starts with the JPEG marker bytes, the refused one with a GIF header,
        // and the signed-out row sends no cookie.
        QTest::newRow("a JPEG") << QByteArray("sandbox-token") << QByteArray("\xff\xd8\xff\xe0 jpeg data", 15) << 0;
        QTest::newRow("not a picture") << QByteArray("sandbox-token") << QByteArray("GIF89a") << 1;
        QTest::newRow("signed out") << QByteArray() << QByteArray("\xff\xd8\xff\xe0 jpeg data", 15) << 1;
    }

    void storesTheUploadedHeadPortrait()
    {
        QFETCH(QByteArray, token);
        QFETCH(QByteArray, picture);
        QFETCH(int, error);
        Shop shop;
        QVERIFY2(start(shop, sampleData), qPrintable(shop.failure));
        // A multipart form with boundary b, an APP field and the file field imgFile, as the upload
        // sends them.
        const QByteArray body = "--b\r\nContent-Disposition: form-data; name=\"APP\"\r\n\r\n1\r\n"
                                "--b\r\nContent-Disposition: form-data; name=\"imgFile\"; filename=\"head.jpeg\"\r\n"
                                "Content-Type: image/jpeg\r\n\r\n" + picture + "\r\n--b--\r\n";
        // Content-Length gives the body's exact size, which tells the server how many bytes follow
        // the headers.
        QByteArray request = "POST /upload/headpic HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                             "Content-Type: multipart/form-data; boundary=b\r\nContent-Length: "
                             + QByteArray::number(body.size()) + "\r\n";
        if (!token.isEmpty())
            request += "Cookie: token=" + token + "\r\n";
        const QJsonObject reply = QJsonDocument::fromJson(bodyOf(RawHttp::exchange(shop.port, request + "\r\n" + body))).object();
        // A missing error key reads as -1, so a reply without it fails.
        QCOMPARE(Json::integer(reply, "error", -1), error);
        if (error != 0) {
            QVERIFY(!Json::string(reply, "message").isEmpty());
            return;
        }
        const QString path = Json::string(reply, "path");
        // The stored picture must come back byte for byte from /images/ plus the returned path.
        QVERIFY(path.startsWith("head/upload/"));
        QCOMPARE(bodyOf(RawHttp::get(shop.port, "/images/" + path.toUtf8())), picture);
    }

    // The mobile web site's pages; the activity page calls every bridge call from its buttons.
    void servesTheMobileWebPages_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QStringList>("contains");
        QStringList calls;
        // The activity page must contain a call to each bridge function, as the text mobile.NAME(,
        // so any call the page lacks fails the row.
        for (const char *name : {"goToHome(", "goToCategory(", "goToProductDetail(", "goToProductDetailGoodsIdSkuid(",
                                 "goToProductList(", "goToShoppingCart(", "goToOrderDetail(", "myBonusList(", "myCollect(",
                                 "browsingHistory(", "changeInfor(", "getToken("})
            calls << QStringLiteral("mobile.") + QLatin1String(name);
        QTest::newRow("activity") << QByteArray("/m/act/618?token=t&source=iosapp") << calls;
        QTest::newRow("prize of the draw") << QByteArray("/m/activity/prize?APP=1") << QStringList{"mobile.myBonusList("};
        QTest::newRow("about") << QByteArray("/m/aboutus?APP=1") << QStringList{QStringLiteral("关于悦选坊")};
        QTest::newRow("help") << QByteArray("/m/hlep?APP=1") << QStringList{QStringLiteral("帮助中心")};
        QTest::newRow("guarantee") << QByteArray("/m/quality?APP=1") << QStringList{QStringLiteral("正品保证")};
        QTest::newRow("franchise") << QByteArray("/m/joinus?APP=1") << QStringList{QStringLiteral("加盟")};
    }

    void servesTheMobileWebPages()
    {
        QFETCH(QByteArray, target);
        QFETCH(QStringList, contains);
        Shop shop;
        QVERIFY2(start(shop, sampleData), qPrintable(shop.failure));
        const QByteArray answer = RawHttp::get(shop.port, target);
        QCOMPARE(RawHttp::status(answer), 200);
        // Pages must be HTML and stylesheets CSS. A missing page answers 404, and a path climbing
        // out of /m towards the API answers 400.
        QVERIFY(headerOf(answer, "Content-Type").startsWith("text/html"));
        const QString page = QString::fromUtf8(bodyOf(answer));
        for (const QString &text : contains)
            QVERIFY2(page.contains(text), qPrintable(text));
        QCOMPARE(RawHttp::status(RawHttp::get(shop.port, "/m/missing")), 404);
        QVERIFY(headerOf(RawHttp::get(shop.port, "/m/site.css"), "Content-Type").startsWith("text/css"));
        QCOMPARE(RawHttp::status(RawHttp::get(shop.port, "/m/../api/version/check")), 400);
    }

    // The flash-sale sessions start and end so many minutes from the server's start; their state,
    // the screen's axis and the home's module follow the time a request is answered at, and the
    // application's own readers see the same state.
    void flashSalesFollowTheClock_data()
    {
        // Sessions run from -3 h to -1 h, from -1 h to +300 s, and from +300 s to +3 h around the
        // start, as the test pins. At 0 s and 299 s the middle session runs. At 300 s it has ended
        // and the last begins, so an end second belongs to the next state. At -4 h all sessions
        // are new; at 180 min, the last one's end, all are old.
        QTest::addColumn<qint64>("seconds"); // from the server's start
        QTest::addColumn<QStringList>("states"); // of 早场, 午场 and 晚场
        QTest::addColumn<QString>("module");     // the session of the home's module; empty: none
        QTest::newRow("before any session") << qint64(-4 * 3600) << QStringList{"new", "new", "new"} << "";
        QTest::newRow("the first one running") << qint64(-150 * 60) << QStringList{"now", "new", "new"}
                                               << QStringLiteral("早场");
        QTest::newRow("at the start") << qint64(0) << QStringList{"old", "now", "new"} << QStringLiteral("午场");
        QTest::newRow("a second before its end") << qint64(299) << QStringList{"old", "now", "new"}
                                                 << QStringLiteral("午场");
        QTest::newRow("at its end") << qint64(300) << QStringList{"old", "old", "now"} << QStringLiteral("晚场");
        QTest::newRow("all over") << qint64(180 * 60) << QStringList{"old", "old", "old"} << "";
    }
    void flashSalesFollowTheClock()
    {
        QFETCH(qint64, seconds);
        QFETCH(QStringList, states);
        QFETCH(QString, module);
        // A fixed start makes the session times exact. SandboxHome answers in process for any
        // chosen now, without a server or a real clock.
        constexpr qint64 startedAt = 1800000000;
        const qint64 now = startedAt + seconds;
        const SandboxHome home(sampleData, startedAt);

        // The payload goes through the application's own parser, so the states compared are the
        // ones the application reads.
        const std::optional<QJsonObject> list = home.answer("/activity/getlist", {}, now);
        QVERIFY(list);
        QCOMPARE(status(*list), QStringLiteral("ok"));
        const std::optional<CarzyRushSessions> read = CarzyRushSessions::fromPayload(list->value("msg"));
        QVERIFY(read);
        QStringList names, served;
        for (const CarzyRushModelPtr &session : read->sessions) {
            names << session->actname();
            served << session->status();
        }
        QList<QPair<qint64, qint64>> times = sessionTimes(list->value("msg"));
        for (QPair<qint64, qint64> &time : times)
            time = qMakePair(time.first - startedAt, time.second - startedAt);
        QCOMPARE(names, (QStringList{QStringLiteral("早场"), QStringLiteral("午场"), QStringLiteral("晚场")}));
        // Times shifted by the start become offsets, so they compare with fixed windows.
        QCOMPARE(times, (QList<QPair<qint64, qint64>>{{-3 * 3600, -3600}, {-3600, 300}, {300, 3 * 3600}}));
        QCOMPARE(served, states);
        // focusIndex picks the session that the home's module shows. Rows without a module leave
        // the focus unchecked.
        if (!module.isEmpty())
            QCOMPARE(names.at(read->focusIndex()), module);

        const std::optional<QJsonObject> index = home.answer("/mobile/index", {}, now);
        QVERIFY(index);
        const RecommendModelPtr page = RecommendModel::fromJson(index->value("msg"));
        QVERIFY(page->recommend());
        QCOMPARE(page->recommend()->page(), 1);
        // When the row names no module, the index must carry no flash-sale module.
        if (module.isEmpty()) {
            QVERIFY(!page->crazy());
            return;
        }
        QVERIFY(page->crazy());
        QCOMPARE(page->crazy()->list().size(), 1);
        const CrazyDetailRecommendModelPtr shown = page->crazy()->list().first();
        const CarzyRushModelPtr running = read->sessions.at(read->focusIndex());
        // The module counts down to the end of the focused session, which lies after now. Its
        // goods and its total match that session's product count.
        QCOMPARE(shown->endtime().toLongLong(), times.at(read->focusIndex()).second + startedAt);
        QVERIFY(shown->endtime().toLongLong() > now);
        QCOMPARE(int(shown->product().size()), running->productCount());
        QCOMPARE(page->crazy()->total(), running->productCount());
        // SandboxHome answers only its own paths; a goods page gets no answer from it.
        QVERIFY(!home.answer("/goods/detail", {}, now));
    }

    // Every tap of the front page, the activity channel and the pop-up lands on something the
    // sandbox serves; the flash sale shows goods in every state, and buying one reaches the
    // confirmation.
    void frontPageTapsLandOnServedPages()
    {
        Shop shop;
        QVERIFY2(start(shop, sampleData), qPrintable(shop.failure));
        const int port = shop.port;
        // served needs status 200, and ok needs an envelope with status ok. variant needs the
        // answer to come from api/ENDPOINT/KEY-VALUE.json, so /goods/category?cid=12 must be
        // answered by api/goods/category/cid-12.json.
        const auto served = [port](const QString &target) { return RawHttp::status(RawHttp::get(port, target.toUtf8())) == 200; };
        const auto ok = [port](const QString &target) { return status(call(port, target.toUtf8())) == QLatin1String("ok"); };
        // A list request answered by its own variant file, not the default list.
        const auto variant = [port](const QString &endpoint, const QString &key, const QString &value) {
            const QByteArray answer = RawHttp::get(port, QStringLiteral("%1?%2=%3").arg(endpoint, key, value).toUtf8());
            return headerOf(answer, "X-Sandbox-Source") == QStringLiteral("api%1/%2-%3.json").arg(endpoint, key, value).toUtf8();
        };

        const QJsonObject index = call(port, "/mobile/index");
        QCOMPARE(status(index), QStringLiteral("ok"));
        const RecommendModelPtr home = RecommendModel::fromJson(index.value("msg"));
        QSet<QString> bannerTypes;
        for (const CirclepicModelPtr &banner : home->banner()) {
            bannerTypes << banner->type();
            QVERIFY2(served("/images/" + banner->pic()), qPrintable(banner->pic()));
            const QString type = banner->type();
            // Each banner type leads to its own request. discount has no target checked, only its
            // picture, but it must be among the types.
            if (type == "goods")
                QVERIFY(ok("/goods/detail?id=" + banner->param()));
            else if (type == "category")
                QVERIFY(variant("/goods/category", "cid", banner->param()));
            else if (type == "brand")
                QVERIFY(variant("/goods/brand", "brandid", banner->param()) && !banner->cid().isEmpty());
            else if (type == "activity")
                QVERIFY(served("/m" + banner->param()));
            else if (type == "many")
                QVERIFY(ok("/goods/mobile/lists?ids=" + banner->param()));
        }
        // The sample banners cover all six types.
        QCOMPARE(bannerTypes, (QSet<QString>{"goods", "category", "brand", "activity", "many", "discount"}));

        QSet<QString> moduleTypes;
        // Every module group must be present, and each entry must land: single opens a goods page,
        // cate a category variant, url a web page, country an area list, many a goods list. Any
        // other type fails.
        for (const auto &modules : {home->cate(), home->quality(), home->hot(), home->activity(), home->country(), home->market()}) {
            QVERIFY(!modules.isEmpty());
            for (const RecommendModuleModelPtr &item : modules) {
                const QString type = item->params_type();
                moduleTypes << type;
                QVERIFY2(served("/images/" + item->pic()), qPrintable(item->pic()));
                if (type == "single")
                    QVERIFY2(ok("/goods/detail?id=" + item->paramsId()), qPrintable(item->params_value()));
                else if (type == "cate")
                    QVERIFY2(variant("/goods/category", "cid", item->paramsId()), qPrintable(item->params_value()));
                else if (type == "url")
                    QVERIFY2(served("/m" + item->params_value()), qPrintable(item->params_value()));
                else if (type == "country")
                    QVERIFY(ok("/goods/mobile/areas?placeids=" + item->params_value()));
                else
                    QVERIFY2(type == "many" && ok("/goods/mobile/lists?ids=" + item->params_value()), qPrintable(type));
            }
        }
        QCOMPARE(moduleTypes, (QSet<QString>{"single", "cate", "url", "country", "many"}));
        QVERIFY(!home->brand().isEmpty());
        for (const BandRedModelPtr &brand : home->brand())
            QVERIFY(served("/images/" + brand->pic()) && variant("/goods/brand", "brandid", brand->param()));
        // One H5 entry, whose pic is a web page path under /m.
        QCOMPARE(home->h5().size(), 1);
        QVERIFY(served("/m" + home->h5().first()->pic()));

        // "为您推荐" pages on to its last page, each goods with its goods page.
        const QMap<QString, QJsonObject> catalogue = listedGoods(sampleData);
        // Recommendations have at least three pages. Every later page keeps the same pages value,
        // and each of its goods has a goods page in the sample files.
        QVERIFY(home->recommend() && home->recommend()->pages() >= 3);
        for (int n = 2; n <= home->recommend()->pages(); ++n) {
            const QJsonObject next = call(port, "/mobile/recommend?page=" + QByteArray::number(n));
            QCOMPARE(Json::integer(Json::value(next, "msg.page")), n);
            QCOMPARE(Json::integer(Json::value(next, "msg.pages")), home->recommend()->pages());
            const QJsonArray goods = Json::array(Json::value(next, "msg.list"));
            QVERIFY(!goods.isEmpty());
            for (const QJsonValue &entry : goods)
                QVERIFY(!goodsPage(Json::string(entry.toObject(), "id")).isEmpty());
        }

        // The activity channel and the pop-up: a page of the mobile web site, a closable card.
        const QJsonObject channel = Json::array(call(port, "/mobile/indexactivity"), "msg").first().toObject();
        QVERIFY(!Json::string(channel, "params_value").isEmpty());
        QVERIFY(served("/m" + Json::string(channel, "pic") + "?token=t&source=iosapp"));
        const QJsonObject popup = Json::array(call(port, "/activity"), "msg").first().toObject();
        QVERIFY(served("/images/" + Json::string(popup, "pic_url")));
        QVERIFY(served("/m" + Json::string(popup, "activity_url")));
        // forceopen 1 is refused, so the card stays closable.
        QVERIFY(Json::integer(popup, "forceopen") != 1);

        // The sessions at the server's start, and their goods: every one a catalogue goods with its
        // picture, SKU and key; on sale, low stock, sold out and oversold in the running one.
        const std::optional<CarzyRushSessions> sessions =
            CarzyRushSessions::fromPayload(call(port, "/activity/getlist").value("msg"));
        QVERIFY(sessions);
        QCOMPARE(int(sessions->sessions.size()), 3);
        // At the server's start one session has ended and one is running, matching the
        // at-the-start row of flashSalesFollowTheClock.
        QCOMPARE(sessions->endedCount, 1);
        QCOMPARE(sessions->runningCount, 1);
        QVERIFY(home->crazy() && !home->crazy()->list().isEmpty());
        // The home's module counts down to the end of the second session, the one running.
        QCOMPARE(home->crazy()->list().first()->endtime().toLongLong(),
                 sessionTimes(call(port, "/activity/getlist").value("msg")).at(1).second);
        QVERIFY(home->crazy()->total() > 9); // the strip's look-more gesture needs more than nine
        QSet<QString> progress;
        for (const CarzyRushModelPtr &session : sessions->sessions) {
            QVERIFY(session->productCount() > 0);
            for (const CarzyRushDetailModel &item : *session->productlist()) {
                const QJsonObject page = goodsPage(item.ID());
                QCOMPARE(item.defautsku_id(), Json::string(page, "defautsku_id"));
                QCOMPARE(item.invoicekey(), Json::string(page, "invoicekey"));
                QCOMPARE(item.pic(), Json::string(catalogue.value(item.ID()), "pic"));
                const std::optional<Money> price = Money::fromString(item.price());
                const std::optional<Money> marketprice = Money::fromString(item.marketprice());
                QVERIFY(price && marketprice && *price < *marketprice);
                if (session->status() == "now") {
                    const double p = item.sellprogress();
                    // Sell progress falls into buckets: above 100 is oversold, exactly 100 is sold
                    // out, 85 and up is low stock, anything lower is on sale. 90 counts as low
                    // stock, and the running session must show all four buckets.
                    progress << (p > 100 ? "oversold" : p == 100 ? "sold out" : p >= 85 ? "low stock" : "on sale");
                }
            }
        }
        QCOMPARE(progress, (QSet<QString>{"on sale", "low stock", "sold out", "oversold"}));
        // The first goods of the running session must be buyable, and buying one at once must
        // reach an ok confirmation for the sample member.
        const CarzyRushDetailModel buyable = sessions->sessions.at(1)->productlist()->first();
        QVERIFY(!buyable.isSoldOut());
        const QJsonObject confirmation =
            call(port, ("/member/invoice/newconfirm?purchase=1&number=1&invoicekey=" + buyable.invoicekey()
                        + "&mobilecheck=" + buyable.defautsku_id()).toUtf8(),
                 QByteArray("sandbox-token"));
        QCOMPARE(status(confirmation), QStringLiteral("ok"));
    }

    // The profile editor's form of the sample member's profile: sexes as "male", "female" or
    // "unknow" (the seed's "女" included), the birthday as stored; refused signed out.
    void answersTheProfileEditor()
    {
        // SandboxShop answers SandboxRequest objects in process at the current time, so no process
        // or port is needed.
        SandboxShop shop(sampleData);
        SandboxRequest request;
        request.path = QStringLiteral("/member/user/profile");
        const auto ask = [&shop, &request] {
            return QJsonDocument::fromJson(shop.answer(request, QDateTime::currentSecsSinceEpoch()).body).object();
        };
        // Without a cookie the reply is the sign-in refusal text; with the sample token the same
        // request returns the whole form.
        QCOMPARE(Json::string(ask(), "msg"), QStringLiteral("请先登录"));
        request.cookieHeader = "token=sandbox-token";
        const QJsonObject reply = ask();
        QCOMPARE(status(reply), QStringLiteral("ok"));
        QCOMPARE(Json::object(reply, "msg"),
                 (QJsonObject{{"head", "head/sample.jpg"}, {"nickname", QStringLiteral("悦选小蜜")}, {"sex", "female"},
                              {"signature", ""}, {"babysex", "male"}, {"babybirthday", "2014-05-01"}}));
    }

    // Every path the application's sources ask of the API server is answered by the sandbox with
    // the shop's envelope, so no screen fails in scripts/run for want of an answer.
    void answersEveryRequestTheApplicationSends()
    {
        const QString sources = QFINDTESTDATA("../../src");
        QVERIFY2(!sources.isEmpty(), "the application's sources src/ were not found");
        // RequestPaths::scan collects the API paths it finds in the application's sources.
        const QSet<QString> paths = RequestPaths::scan(sources);
        // However the code names them; a scan that finds nothing would prove nothing.
        for (const char *known : {"/version/check",         // written in the call
                                  "/member/user/profile",   // the profile editor
                                  "/member/invoice",        // a constant of the file
                                  "/activity/getlist",      // a constant in the class's header
                                  "/member/invoice/cancel", // handed to a helper that sends it
                                  "/member/cart/indexnew",  // the same, in a data controller
                                  "/member/browse/clean",   // returned by a function handed to a helper
                                  "/goods/mobile/lists",    // returned by another class's function
                                  "/category/place",        // the same, of the filter panel
                                  "/member/collect/add",    // a variable chosen before the call
                                  "/member/bind/tel",       // chosen in the call
                                  "/third/qq/callback",
                                  "/active/newgood"})       // the message layer
            QVERIFY2(paths.contains(QLatin1String(known)), known);
        // At least 60 paths are needed; fewer would mean whole kinds of call were missed.
        QVERIFY2(paths.size() >= 60, qPrintable(QStringLiteral("only %1 paths found").arg(paths.size())));
        // Pages of the web site, files, picture folders and examples in comments are not requests of
        // the API server.
        for (const char *other : {"/joinus", "/quality", "/aboutus", "/hlep", "/product", "/images", "/thumb", "/act/618"})
            QVERIFY2(!paths.contains(QLatin1String(other)), other);

        SandboxShop shop(sampleData);
        // Sorting keeps the failure list the same on every run.
        QStringList ordered(paths.cbegin(), paths.cend());
        ordered.sort();
        QStringList unanswered;
        for (const QString &path : std::as_const(ordered)) {
            SandboxRequest request;
            request.path = path;
            // Each path is asked bare, without a query, as the sample member. One shop answers
            // them all, so earlier paths may change state, such as cleaning the history; any
            // envelope with a non-empty status passes, fail included.
            request.cookieHeader = "token=sandbox-token";
            const SandboxReply reply = shop.answer(request, QDateTime::currentSecsSinceEpoch());
            QJsonParseError error;
            const QJsonDocument body = QJsonDocument::fromJson(reply.body, &error);
            const QJsonValue status = body.object().value(QStringLiteral("status"));
            // Unanswered means not 200, not a JSON object, or a status that is missing, not text,
            // or empty; the first 80 bytes of the body go into the report.
            if (reply.status != 200 || error.error != QJsonParseError::NoError || !body.isObject() || !status.isString()
                || status.toString().isEmpty())
                unanswered << QStringLiteral("%1: %2 %3").arg(path).arg(reply.status).arg(QString::fromUtf8(reply.body.left(80)));
        }
        QVERIFY2(unanswered.isEmpty(), qPrintable(unanswered.join(QLatin1String("; "))));
    }

    void badArgumentsStopTheShop()
    {
        QProcess process;
        // Port 99999 lies beyond the 16-bit port range. The process must end on its own within
        // five seconds, with a non-zero code.
        process.start(binary, {"--port", "99999", "--data", sampleData});
        QVERIFY(process.waitForFinished(5000));
        QVERIFY(process.exitCode() != 0);
        // A data folder that does not exist also ends the process with a non-zero code.
        process.start(binary, {"--port", "0", "--data", sampleData + "/missing"});
        QVERIFY(process.waitForFinished(5000));
        QVERIFY(process.exitCode() != 0);
    }
};

ZOV_TEST_MAIN(TestSandboxShop)
#include "tst_SandboxShop.moc"
