#include "support/TestMain.h"

#include "core/MemberSession.h"
#include "core/NetWorking.h"
#include "core/ReplyEnvelope.h"
#include "core/UserCenter.h"
#include "core/UserInfoDTO.h"
#include "platform/foundation/Json.h"
#include "support/RawHttp.h"

#include <QDirIterator>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QUrlQuery>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>

#include <memory>

// Runs the built sandbox-shop binary as scripts would: on a free port announced in a port file.
class TestSandboxShop : public QObject
{
    Q_OBJECT

    QString binary;
    QString sampleData;

    struct Shop
    {
        std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
        QTemporaryDir folder;
        int port = 0;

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

    // Starts the shop on data and waits for its port file; port stays 0 when it did not come up.
    void start(Shop &shop, const QString &data)
    {
        const QString portFile = shop.folder.filePath("port");
        shop.process->start(binary, {"--port", "0", "--port-file", portFile, "--data", data});
        QVERIFY2(shop.process->waitForStarted(5000), qPrintable(shop.process->errorString()));
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo(portFile).size() > 0; }, 5000));
        QFile file(portFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        shop.port = file.readAll().trimmed().toInt();
        QVERIFY(shop.port > 0);
    }

    static void writeFile(const QString &path, const QByteArray &content)
    {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    static QByteArray bodyOf(const QByteArray &answer) { return answer.mid(answer.indexOf("\r\n\r\n") + 4); }

    // The value of one header of a raw answer; empty when it has none.
    static QByteArray headerOf(const QByteArray &answer, const QByteArray &name)
    {
        const QList<QByteArray> lines = answer.left(answer.indexOf("\r\n\r\n")).split('\n');
        for (const QByteArray &line : lines) {
            const int colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }

    // The goods list requests and the sample files that answer them: DIR/api/P.json and every
    // JSON file in DIR/api/P/.
    static QStringList goodsListFiles(const QString &data, const QString &endpoint)
    {
        QStringList files;
        const QString base = data + "/api" + endpoint;
        if (QFileInfo(base + ".json").isFile())
            files << base + ".json";
        QDirIterator it(base, {"*.json"}, QDir::Files);
        while (it.hasNext())
            files << it.next();
        return files;
    }

private slots:
    void initTestCase()
    {
        binary = QCoreApplication::applicationDirPath() + "/../tools/sandbox-shop/sandbox-shop";
        if (!QFileInfo(binary).isExecutable())
            QSKIP(qPrintable("the sandbox-shop binary was not found at " + binary + "; build the whole tree"));
        sampleData = QFINDTESTDATA("../../tools/sandbox-shop/data");
        QVERIFY2(!sampleData.isEmpty(), "the sample data folder tools/sandbox-shop/data was not found");
    }

    void answersTheVersionCheckThroughTheHttpLayer()
    {
        Shop shop;
        start(shop, sampleData);
        qputenv("ZOV_API_BASE_URL", QByteArray("http://127.0.0.1:") + QByteArray::number(shop.port));
        auto net = std::make_unique<NetWorking>();
        bool done = false;
        QJsonValue reply;
        net->requestAddress(NetWorking::apiAddress("/version/check"), {{"version", "1.0.0"}, {"token", "tk-secret"}},
                           nullptr, [&](const QJsonValue &v) { reply = v; done = true; }, [&] { done = true; });
        QVERIFY(QTest::qWaitFor([&] { return done; }, 5000));
        net.reset(); // closes its connection, so the shop stops at once
        const ReplyEnvelope envelope = ReplyEnvelope::read(reply);
        QVERIFY(envelope.ok);
        QVERIFY(envelope.msg.toObject().contains("version"));
        QVERIFY(envelope.msg.toObject().value("version").isNull());
        QCOMPARE(envelope.msg.toObject().value("upgrade"), QJsonValue(false));

        const QByteArray log = shop.stopAndReadLog();
        QVERIFY2(log.contains("GET /version/check [token,version] 200 api/version/check.json"), log);
        QVERIFY2(!log.contains("tk-secret"), log);
    }

    // The sign-in and the member centre of the sandbox give what the session expects of the shop.
    void answersTheSignInAndTheMember()
    {
        Shop shop;
        start(shop, sampleData);
        qputenv("ZOV_API_BASE_URL", QByteArray("http://127.0.0.1:") + QByteArray::number(shop.port));
        auto net = std::make_unique<NetWorking>();
        const auto fetch = [&net](const QString &path, const QVariantMap &parameters) {
            bool done = false;
            QJsonValue reply;
            net->requestAddress(NetWorking::apiAddress(path), parameters, nullptr,
                                [&](const QJsonValue &v) { reply = v; done = true; }, [&] { done = true; });
            [&] { QVERIFY(QTest::qWaitFor([&] { return done; }, 5000)); }();
            return ReplyEnvelope::read(reply);
        };
        const ReplyEnvelope login = fetch("/user/login", {{"username", "13800138000"}, {"password", "pw-secret"},
                                                          {"source", "iosapp"}, {"channel", "appstore"}});
        const ReplyEnvelope member = fetch("/member/user", {});
        net.reset();
        QVERIFY(login.ok);
        QVERIFY(member.ok);

        QVERIFY(MemberSession::establishFromReply(MemberSession::PasswordSession, login.msg.toObject(),
                                                  member.msg.toObject()));
        const auto profile = UserCenter::defaultCenter().userInfoDTO();
        QVERIFY(profile);
        QCOMPARE(profile->nickname(), QStringLiteral("悦选小蜜"));
        QCOMPARE(profile->sex(), QStringLiteral("female"));
        QVERIFY(profile->usertel().has_value());
        QVERIFY(UserCenter::defaultCenter().isBoundTel());

        const QByteArray log = shop.stopAndReadLog();
        QVERIFY2(log.contains("GET /user/login [channel,password,source,username] 200 api/user/login.json"), log);
        QVERIFY2(!log.contains("pw-secret"), log);
    }

    void servesTheImagesNamedByImageAddresses()
    {
        Shop shop;
        start(shop, sampleData);
        qputenv("ZOV_IMAGE_BASE_URL", QByteArray("http://127.0.0.1:") + QByteArray::number(shop.port) + "/images");
        const NetWorking net;
        QNetworkAccessManager manager;
        for (const auto &[size, side] : {std::pair{"1", 378}, std::pair{"2", 640}}) {
            std::unique_ptr<QNetworkReply> reply(
                manager.get(QNetworkRequest(net.imageAddress("goods/2015/red.jpg", size))));
            QVERIFY(QTest::qWaitFor([&] { return reply->isFinished(); }, 5000));
            QCOMPARE(reply->error(), QNetworkReply::NoError);
            QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toString(), QStringLiteral("image/jpeg"));
            const QImage image = QImage::fromData(reply->readAll());
            QCOMPARE(image.size(), QSize(side, side));
        }
    }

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
        start(shop, sampleData);
        const QByteArray answer = RawHttp::get(shop.port, target);
        const int status = RawHttp::status(answer);
        QVERIFY2(status == 400 || status == 404, answer);
        QVERIFY2(!answer.contains("root:") && !answer.contains("\"ok\""), answer);
    }

    void queryVariantsSymlinksAndBrokenData()
    {
        Shop shop;
        QTemporaryDir data, outside;
        writeFile(data.filePath("api/goods/search.json"), R"({"status":"ok","msg":{"page":1}})");
        writeFile(data.filePath("api/goods/search/page-2.json"), R"({"status":"ok","msg":{"page":2}})");
        writeFile(data.filePath("api/broken.json"), R"({"status":"ok",)");
        writeFile(outside.filePath("secret.json"), R"({"status":"ok","msg":"outside"})");
        QVERIFY(QFile::link(outside.filePath("secret.json"), data.filePath("api/linked.json")));
        start(shop, data.path());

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
        QVERIFY(files >= 2);
    }

    // The application pages through a list by sending the query of the list with "page" 1, 2, …
    // until "page" equals "pages". The server picks one variant file, the first key in alphabetical
    // order that has one: a variant that answers a later page of another list, or a page file a list
    // never reaches, shows up here. Each list is asked as the application asks it, also with the
    // sort keys of the sort bar.
    void goodsListsPageThroughTheServer_data()
    {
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
        static const QRegularExpression variant(QStringLiteral("^([A-Za-z0-9_]+)-([A-Za-z0-9_]+)\\.json$"));
        for (const QString &file : files) {
            const auto match = variant.match(QFileInfo(file).fileName());
            if (!match.hasMatch() || match.captured(1) == "page")
                continue;
            QUrlQuery query(extra);
            query.removeAllQueryItems(match.captured(1));
            query.addQueryItem(match.captured(1), match.captured(2));
            lists << query;
        }

        Shop shop;
        start(shop, sampleData);
        QSet<QString> answeredBy;
        for (const QUrlQuery &list : lists) {
            int pages = 1;
            int records = -1;
            int paging = 0;
            int counted = 0;
            QSet<QString> ids;
            for (int page = 1; page <= pages; ++page) {
                QUrlQuery query = list;
                query.addQueryItem("page", QString::number(page));
                const QByteArray target = (endpoint + "?" + query.toString(QUrl::FullyEncoded)).toUtf8();
                const QByteArray answer = RawHttp::get(shop.port, target);
                QVERIFY2(RawHttp::status(answer) == 200, target + "\n" + answer);
                const QByteArray source = headerOf(answer, "X-Sandbox-Source");
                answeredBy << QString::fromUtf8(source);
                const QString where = QString::fromUtf8(target + " answered by " + source);

                const QJsonObject reply = QJsonDocument::fromJson(bodyOf(answer)).object();
                QCOMPARE(reply.value("status").toString(), QStringLiteral("ok"));
                const QJsonObject msg = reply.value("msg").toObject();
                QVERIFY2(Json::integer(msg, "page", -1) == page, qPrintable(where + ": another page came back"));
                if (page == 1) {
                    pages = Json::integer(msg, "pages");
                    records = Json::integer(msg, "records", -1);
                    paging = Json::integer(msg, "paging");
                    QVERIFY2(pages >= 1 && records >= 0 && paging > 0, qPrintable(where));
                    QVERIFY2(pages == std::max(1, (records + paging - 1) / paging), qPrintable(where + ": pages do not fit records"));
                } else {
                    QVERIFY2(Json::integer(msg, "pages") == pages, qPrintable(where + ": pages changed"));
                    QVERIFY2(Json::integer(msg, "records", -1) == records, qPrintable(where + ": records changed"));
                }
                const QJsonArray items = Json::array(msg, "list");
                const int expected = page < pages ? paging : records - (pages - 1) * paging;
                QVERIFY2(items.size() == expected,
                         qPrintable(where + QString(": %1 goods, expected %2").arg(items.size()).arg(expected)));
                for (const QJsonValue &item : items) {
                    const QString id = Json::string(item.toObject(), "id");
                    QVERIFY2(!id.isEmpty() && !ids.contains(id), qPrintable(where + ": goods id repeated or missing: " + id));
                    ids << id;
                }
                counted += int(items.size());
            }
            QCOMPARE(counted, records);
        }
        // Every page file is reached by some list: none lies beyond the pages of its list.
        for (const QString &file : files) {
            if (QFileInfo(file).fileName().startsWith("page-"))
                QVERIFY2(answeredBy.contains(QDir(sampleData).relativeFilePath(file)), qPrintable(file + " is never reached"));
        }
    }

    // What the goods tile reads from every goods of every list, and the pictures it asks for at the
    // addresses the application forms (the thumbnails of both sizes).
    void listedGoodsAreCompleteAndHaveTheirPictures()
    {
        qputenv("ZOV_IMAGE_BASE_URL", "http://127.0.0.1:9/images");
        const NetWorking net;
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
                    for (const char *key : {"id", "pic", "name", "price", "isdiscount", "marketprice", "skunum", "premoney", "stocknum"})
                        QVERIFY2(item.contains(key), qPrintable(where + " has no " + key));
                    const QString price = item.value("price").toString();
                    const QString marketPrice = item.value("marketprice").toString();
                    QVERIFY2(decimal.match(price).hasMatch() && decimal.match(marketPrice).hasMatch(),
                             qPrintable(where + ": prices are not decimal text"));
                    if (Json::integer(item, "isdiscount") == 1)
                        QVERIFY2(marketPrice.toDouble() > price.toDouble(), qPrintable(where + ": a discount without a higher market price"));
                    if (Json::integer(item, "skunum") >= 2)
                        QVERIFY2(Json::number(item, "premoney") > 0, qPrintable(where + ": several variants without a unit price"));
                    ++goods;

                    const QString pic = item.value("pic").toString();
                    if (seenPictures.contains(pic))
                        continue;
                    seenPictures << pic;
                    for (const auto &[size, side] : {std::pair{"1", 378}, std::pair{"2", 640}}) {
                        const QString path = net.imageAddress(pic, size).path();
                        QVERIFY2(path.startsWith("/images/") && path != "/images/" + pic,
                                 qPrintable(where + ": the picture " + pic + " has no thumbnail address"));
                        const QImage image(sampleData + path);
                        QVERIFY2(image.size() == QSize(side, side), qPrintable(where + ": " + path + " is missing or not " + QString::number(side)));
                    }
                    QVERIFY2(QFileInfo(sampleData + "/images/" + pic).isFile(), qPrintable(where + ": no original of " + pic));
                }
            }
        }
        QVERIFY2(goods > 0, "no goods in the sample lists");
    }

    void badArgumentsStopTheShop()
    {
        QProcess process;
        process.start(binary, {"--port", "99999", "--data", sampleData});
        QVERIFY(process.waitForFinished(5000));
        QVERIFY(process.exitCode() != 0);
        process.start(binary, {"--port", "0", "--data", sampleData + "/missing"});
        QVERIFY(process.waitForFinished(5000));
        QVERIFY(process.exitCode() != 0);
    }
};

ZOV_TEST_MAIN(TestSandboxShop)
#include "tst_SandboxShop.moc"
