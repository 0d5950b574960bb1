#include "support/TestMain.h"

#include "core/HttpExchange.h"
#include "core/MemberSession.h"
#include "core/NetWorking.h"
#include "platform/foundation/ImageLoader.h"
#include "platform/foundation/NetworkModule.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/CameraPluginLoader.h"
#include "support/FakeShopServer.h"

#include <QScopeGuard>
#include <QTemporaryDir>

#include <memory>

// The application loads its network stack as a module; the other tests use the linked one. Here
// the module itself is loaded, and modules that cannot be.
class TestNetworkModule : public QObject
{
    Q_OBJECT

    FakeShopServer m_server;
    QTemporaryDir m_files;

    // Switches to the module at path (not loaded yet) for the rest of the test function.
    static auto useModule(const QString &path)
    {
        NetworkStack *linked = NetworkModule::useModuleForTesting(path);
        return qScopeGuard([linked] { NetworkModule::useLinked(linked); });
    }

    // What one HttpExchange reported.
    static HttpExchange::Reply exchange(const QUrl &url)
    {
        HttpExchange::Request request;
        request.url = url;
        std::optional<HttpExchange::Reply> reply;
        QObject receiver;
        HttpExchange running(request, &receiver, {}, [&reply](const HttpExchange::Reply &r) { reply = r; });
        if (!QTest::qWaitFor([&reply] { return reply.has_value(); }, TestSupport::waitMs)) {
            HttpExchange::Reply none;
            none.error = QStringLiteral("no answer in time");
            return none;
        }
        return *reply;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_server.setJson("/version/check", QJsonObject{{"version", "1.0.0"}});
        QVERIFY(m_files.isValid());
    }

    void init() { m_server.clearRequests(); }

    void theBuiltModuleServes()
    {
        QVERIFY2(QFileInfo::exists(NetworkModule::path()), qPrintable(NetworkModule::path()));
        const auto restore = useModule(NetworkModule::path());
        QVERIFY(!NetworkModule::isLoaded());

        const HttpExchange::Reply reply = exchange(m_server.url("/version/check"));
        QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        QCOMPARE(reply.status, 200);
        QVERIFY(NetworkModule::isLoaded());
        QVERIFY(NetworkModule::error().isEmpty());
        QCOMPARE(m_server.requestCount("/version/check"), 1);
    }

    // What is asked of the stack before it is there (the stored session's cookie, at the start)
    // waits for it, in order, and is done before the first request goes out.
    void workWaitsForTheStackAndGoesFirst()
    {
        const auto restore = useModule(NetworkModule::path());
        QStringList done;
        NetworkModule::whenLoaded([&done](NetworkStack &) { done << "first"; });
        MemberSession::installSessionCookie(QStringLiteral("waiting-token"));
        NetworkModule::whenLoaded([&done](NetworkStack &stack) {
            done << (stack.cookieHeader(QUrl("http://127.0.0.1/")).contains("token=waiting-token") ? "cookie" : "none");
        });
        QVERIFY(done.isEmpty());
        QVERIFY(!NetworkModule::isLoaded());

        bool answered = false;
        NetWorking::defaultNetWorking().requestAddress(
            m_server.url("/version/check").toString(), {}, nullptr, [&answered](const QJsonValue &) { answered = true; },
            [&answered] { answered = true; });
        QCOMPARE(done, (QStringList{"first", "cookie"}));
        ZOV_TRY_VERIFY(answered);
        QCOMPARE(m_server.lastRequest("/version/check").cookies.value("token"), QStringLiteral("waiting-token"));

        // Once the stack is there, work runs at once.
        NetworkModule::whenLoaded([&done](NetworkStack &) { done << "later"; });
        QCOMPARE(done.last(), QStringLiteral("later"));
        NetworkModule::stack()->deleteAllCookies();
    }

    void aModuleThatCannotLoadFailsWhatNeedsIt_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << m_files.filePath("nowhere/libzovnetwork.so") << "is not at";
        QTest::newRow("not a library") << m_files.filePath("text.so") << "could not be loaded";
        QTest::newRow("another plugin") << CameraPluginLoader::builtPath() << "is not the network module";
    }
    void aModuleThatCannotLoadFailsWhatNeedsIt()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        QFile text(m_files.filePath("text.so"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a module\n");
        text.close();
        const auto restore = useModule(path);
        bool waitingRan = false;
        NetworkModule::whenLoaded([&waitingRan](NetworkStack &) { waitingRan = true; });

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(reason)));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("1 network task\\(s\\) dropped"));
        const HttpExchange::Reply reply = exchange(m_server.url("/version/check"));
        QVERIFY2(reply.error.startsWith("no network: ") && reply.error.contains(reason), qPrintable(reply.error));
        QVERIFY(!NetworkModule::isLoaded());
        QVERIFY(NetworkModule::error().contains(reason));
        QVERIFY(!waitingRan);
        NetworkModule::whenLoaded([&waitingRan](NetworkStack &) { waitingRan = true; });
        QVERIFY(!waitingRan);

        // A request fails through its failure block; a picture completes empty; the network is
        // taken as reachable, so screens still try and show their own errors. Nothing reached the
        // server.
        int failures = 0;
        NetWorking::defaultNetWorking().requestAddress(m_server.url("/version/check").toString(), {}, nullptr,
                                                       [](const QJsonValue &) {}, [&failures] { ++failures; });
        ZOV_TRY_COMPARE(failures, 1);
        std::optional<QImage> picture;
        ImageLoader::shared().load(m_server.url("/p.png"), nullptr,
                                   [&picture](const QImage &image, bool) { picture = image; });
        ZOV_TRY_VERIFY(picture.has_value());
        QVERIFY(picture->isNull());
        Reachability reachability;
        QCOMPARE(reachability.status(), Reachability::Unknown);
        QVERIFY(reachability.isReachable());
        QCOMPARE(m_server.requestCount(), 0);
    }
};

ZOV_TEST_MAIN(TestNetworkModule)
#include "tst_NetworkModule.moc"
