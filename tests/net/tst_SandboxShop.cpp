#include "support/TestMain.h"

#include "core/MemberSession.h"
#include "core/NetWorking.h"
#include "core/ReplyEnvelope.h"
#include "core/UserCenter.h"
#include "core/UserInfoDTO.h"
#include "support/RawHttp.h"

#include <QDirIterator>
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
