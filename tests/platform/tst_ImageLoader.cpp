/*
 * Tests the image loader against a loopback HTTP server. init() gives each test slot a fresh
 * loader over its own temporary cache folder. start() fires a load and records every completion
 * into a shared Outcome, and loadAndWait() or ZOV_TRY_COMPARE waits for it. The server's hit
 * counts show whether a load reached the network, and FakeClock moves the time the loader ages its
 * disk entries by. Together they check memory and disk caching, expiry, eviction, failures, joined
 * downloads, completion contexts and teardown while a download is still running.
 */
#include "support/TestMain.h"

#include "LoopbackImageServer.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/ImageLoader.h"

#include <memory>

namespace {
// Memory limit given to every fresh loader in init(); memoryCostLimitEvictsTheOldest replaces it
// with a much smaller one.
constexpr qint64 kAppMemoryCost = 52428800;
// Maximum disk-cache age, in the same units FakeClock::advance takes, because the disk tests
// advance the clock by parts of it to cross the limit.
constexpr qint64 kAppCacheAge = 4320000;

// Records what the completion callback saw; calls counts invocations, and the tests expect exactly
// 1 for a finished load and 0 for one that must never report.
struct Outcome {
    int calls = 0;
    QImage image;
    bool fromCache = false;
};

// The Outcome is held by shared_ptr and captured by value, so it outlives this function for as
// long as the loader keeps the callback, whether the callback runs later or inside load() itself;
// context is forwarded to load() unchanged.
std::shared_ptr<Outcome> start(ImageLoader &loader, const QUrl &url, QObject *context = nullptr)
{
    auto outcome = std::make_shared<Outcome>();
    loader.load(url, context, [outcome](const QImage &image, bool fromCache) {
        ++outcome->calls;
        outcome->image = image;
        outcome->fromCache = fromCache;
    });
    return outcome;
}
} // namespace

class TestImageLoader : public QObject
{
    Q_OBJECT
private:
    // Lives for the whole test object, so replies and hit counts set in one slot stay registered,
    // while the cache folder and loader below are rebuilt for each slot.
    LoopbackImageServer m_server;
    std::unique_ptr<QTemporaryDir> m_cacheDir;
    std::unique_ptr<ImageLoader> m_loader;

    // Serves a PNG of the given size at `path` and returns its URL.
    QUrl servePng(const QString &path, int width = 20, int height = 10)
    {
        m_server.setReply(path, {200, "image/png", LoopbackImageServer::png(width, height)});
        return m_server.url(path);
    }

    // Only warns on timeout; the caller's following checks on image or calls then report the
    // failure.
    std::shared_ptr<Outcome> loadAndWait(const QUrl &url)
    {
        auto outcome = start(*m_loader, url);
        if (!QTest::qWaitFor([&] { return outcome->calls > 0; }, TestSupport::waitMs))
            qWarning("image load did not complete");
        return outcome;
    }

private slots:
    // A new temporary folder per slot means every test starts with empty memory and disk caches.
    void init()
    {
        m_cacheDir = std::make_unique<QTemporaryDir>();
        m_loader = std::make_unique<ImageLoader>(m_cacheDir->filePath("images"));
        m_loader->setMaxMemoryCost(kAppMemoryCost);
        m_loader->setMaxCacheAge(kAppCacheAge);
    }
    // The loader is reset before the folder so it stops using the cache folder before
    // QTemporaryDir removes it.
    void cleanup()
    {
        m_loader.reset();
        m_cacheDir.reset();
    }

    void secondLoadIsServedFromMemoryAtOnce()
    {
        const QUrl url = servePng("/memory.png");
        const auto first = loadAndWait(url);
        QCOMPARE(first->image.size(), QSize(20, 10));
        QVERIFY(!first->fromCache);
        // Memory cost counts decoded pixels at four bytes each: 20 * 10 * 4 = 800.
        QCOMPARE(m_loader->memoryCost(), 20 * 10 * 4);

        const auto second = start(*m_loader, url);
        // calls is already 1 when start() returns, so a memory hit calls back synchronously from
        // load().
        QCOMPARE(second->calls, 1); // completed inside load()
        QVERIFY(second->fromCache);
        QCOMPARE(second->image.size(), QSize(20, 10));
        // One hit across two loads proves the second never reached the server.
        QCOMPARE(m_server.hits("/memory.png"), 1);

        m_loader->clearMemory();
        QCOMPARE(m_loader->memoryCost(), 0);
        QVERIFY(m_loader->imageFromMemory(url).isNull());
    }

    void diskCacheServesUntilItsAgeAndSurvivesARestart()
    {
        FakeClock clock;
        const QUrl url = servePng("/disk.png");
        loadAndWait(url);
        // The disk cache holds the encoded PNG bytes, so its size matches the PNG data, not the
        // 800 decoded bytes.
        QCOMPARE(m_loader->diskCacheSize(), LoopbackImageServer::png(20, 10).size());

        // A new loader over the same folder, as after a restart, reads it from disk.
        m_loader = std::make_unique<ImageLoader>(m_cacheDir->filePath("images"));
        // Only the age is set on the new loader, so the memory limit is whatever it starts with.
        m_loader->setMaxCacheAge(kAppCacheAge);
        // The entry is now 60 units younger than the limit, so it still counts as fresh.
        clock.advance(kAppCacheAge - 60);
        const auto fromDisk = loadAndWait(url);
        QVERIFY(fromDisk->fromCache);
        QCOMPARE(fromDisk->image.size(), QSize(20, 10));
        QCOMPARE(m_server.hits("/disk.png"), 1);

        // Memory is cleared so the next load has to consult the disk entry.
        m_loader->clearMemory();
        clock.advance(120); // now older than the age
        // Total elapsed time is kAppCacheAge + 60, past the limit, so the entry is refetched: hits
        // go to 2.
        const auto expired = loadAndWait(url);
        QVERIFY(!expired->fromCache);
        QCOMPARE(m_server.hits("/disk.png"), 2);
        QVERIFY(!expired->image.isNull());
    }

    void cleanExpiredRemovesOnlyOldEntries()
    {
        FakeClock clock;
        loadAndWait(servePng("/old.png"));
        // kAppCacheAge / 2 is 2160000; /new.png is stored at that time.
        clock.advance(kAppCacheAge / 2);
        loadAndWait(servePng("/new.png", 30, 30));
        // Now /old.png is kAppCacheAge + 1 old and /new.png only kAppCacheAge / 2 + 1, so only the
        // first has expired.
        clock.advance(kAppCacheAge / 2 + 1);
        // cleanExpired returns how many entries it removed; a second call finds nothing left to
        // remove.
        QCOMPARE(m_loader->cleanExpired(), 1);
        QCOMPARE(m_loader->diskCacheSize(), LoopbackImageServer::png(30, 30).size());
        QCOMPARE(m_loader->cleanExpired(), 0);
    }

    void clearDiskEmptiesItAndReports()
    {
        loadAndWait(servePng("/one.png"));
        loadAndWait(servePng("/two.png", 5, 5));
        QCOMPARE(m_loader->diskCacheSize(),
                 LoopbackImageServer::png(20, 10).size() + LoopbackImageServer::png(5, 5).size());
        bool done = false;
        // done is checked right after the call, so clearDisk must run its callback before
        // returning.
        m_loader->clearDisk([&] { done = true; });
        QVERIFY(done);
        QCOMPARE(m_loader->diskCacheSize(), 0);
        m_loader->clearMemory();
        // With both caches empty, /one.png must come from the server again.
        QVERIFY(!loadAndWait(m_server.url("/one.png"))->fromCache);
    }

    void memoryCostLimitEvictsTheOldest()
    {
        // Room for exactly two 20x10 images (1600 bytes), so loading a third has to push out the
        // first, a.
        m_loader->setMaxMemoryCost(2 * 20 * 10 * 4);
        const QUrl a = servePng("/a.png"), b = servePng("/b.png"), c = servePng("/c.png");
        // 100 * 100 * 4 = 40000 bytes, far above the 1600 limit.
        const QUrl huge = servePng("/huge.png", 100, 100);
        loadAndWait(a);
        loadAndWait(b);
        loadAndWait(c);
        QVERIFY(m_loader->memoryCost() <= m_loader->maxMemoryCost());
        QVERIFY(m_loader->imageFromMemory(a).isNull());
        QVERIFY(!m_loader->imageFromMemory(c).isNull());
        // Larger than the whole limit: delivered, not held.
        QCOMPARE(loadAndWait(huge)->image.size(), QSize(100, 100));
        QVERIFY(m_loader->imageFromMemory(huge).isNull());
        // c is still held, so storing nothing for the oversized image also evicted nothing.
        QVERIFY(!m_loader->imageFromMemory(c).isNull());
    }

    void failuresGiveANullImage_data()
    {
        QTest::addColumn<LoopbackImageServer::Reply>("reply");
        QTest::newRow("not found") << LoopbackImageServer::Reply{404, "text/plain", "missing"};
        // An error status fails the load even when the body is a valid picture.
        QTest::newRow("server error with a picture")
            << LoopbackImageServer::Reply{500, "image/png", LoopbackImageServer::png(4, 4)};
        QTest::newRow("not a picture") << LoopbackImageServer::Reply{200, "image/png", "<html>oops</html>"};
        QTest::newRow("empty body") << LoopbackImageServer::Reply{200, "image/png", ""};
        // Only the first 30 bytes of a valid PNG, which cannot decode.
        QTest::newRow("truncated picture")
            << LoopbackImageServer::Reply{200, "image/png", LoopbackImageServer::png(40, 40).left(30)};
        // A default reply with drop set, so the connection closes without an answer.
        LoopbackImageServer::Reply dropped;
        dropped.drop = true;
        QTest::newRow("dropped connection") << dropped;
    }
    void failuresGiveANullImage()
    {
        QFETCH(LoopbackImageServer::Reply, reply);
        // Each row gets its own URL built from the data tag, e.g. "not found" becomes
        // "/fail-not-found", so no row can be served by what another row left behind.
        const QString path = "/fail-" + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
        m_server.setReply(path, reply);
        const auto outcome = loadAndWait(m_server.url(path));
        QVERIFY(outcome->image.isNull());
        QVERIFY(!outcome->fromCache);
        // A failed load leaves nothing in either cache.
        QCOMPARE(m_loader->diskCacheSize(), 0);
        QCOMPARE(m_loader->memoryCost(), 0);
    }

    void badAndLocalUrls()
    {
        // An empty URL, text that is no URL and a missing local file each end in a null image.
        QVERIFY(loadAndWait(QUrl())->image.isNull());
        QVERIFY(loadAndWait(QUrl("not a url at all"))->image.isNull());
        QVERIFY(loadAndWait(QUrl::fromLocalFile(m_cacheDir->filePath("absent.png")))->image.isNull());

        const QString file = m_cacheDir->filePath("local.png");
        // Writes a real 7x3 picture on disk to load through a file URL.
        QVERIFY(QImage::fromData(LoopbackImageServer::png(7, 3)).save(file));
        const auto local = loadAndWait(QUrl::fromLocalFile(file));
        QCOMPARE(local->image.size(), QSize(7, 3));
        QCOMPARE(m_loader->diskCacheSize(), 0); // local files are not copied into the cache
    }

    void concurrentRequestsShareOneDownload()
    {
        auto reply = LoopbackImageServer::Reply{200, "image/png", LoopbackImageServer::png(8, 8)};
        // held keeps the answer back until release(), so several loads overlap on one request.
        reply.held = true;
        m_server.setReply("/shared.png", reply);
        const QUrl url = m_server.url("/shared.png");
        const auto first = start(*m_loader, url);
        const auto second = start(*m_loader, url);
        // Once the single request has reached the server, a third load is started while it is
        // still held.
        ZOV_TRY_COMPARE(m_server.hits("/shared.png"), 1);
        const auto third = start(*m_loader, url);
        m_server.release("/shared.png");
        ZOV_TRY_COMPARE(third->calls, 1);
        for (const auto &outcome : {first, second, third}) {
            QCOMPARE(outcome->calls, 1);
            QCOMPARE(outcome->image.size(), QSize(8, 8));
        }
        // Three completions from one request: the later loads joined the first download.
        QCOMPARE(m_server.hits("/shared.png"), 1);
    }

    void completionNeverRunsAfterItsContextIsGone()
    {
        auto reply = LoopbackImageServer::Reply{200, "image/png", LoopbackImageServer::png(8, 8)};
        reply.held = true;
        m_server.setReply("/context.png", reply);
        const QUrl url = m_server.url("/context.png");
        // screen is destroyed while its load is in flight; stays outlives it.
        auto screen = std::make_unique<QObject>();
        QObject stays;
        const auto gone = start(*m_loader, url, screen.get());
        const auto kept = start(*m_loader, url, &stays);
        ZOV_TRY_COMPARE(m_server.hits("/context.png"), 1);
        screen.reset();
        m_server.release("/context.png");
        ZOV_TRY_COMPARE(kept->calls, 1);
        // The download finished, since kept was called, yet the load whose context died got no
        // call.
        QCOMPARE(gone->calls, 0);
    }

    void loaderDestroyedWhileLoading()
    {
        auto reply = LoopbackImageServer::Reply{200, "image/png", LoopbackImageServer::png(8, 8)};
        reply.held = true;
        m_server.setReply("/teardown.png", reply);
        const auto outcome = start(*m_loader, m_server.url("/teardown.png"));
        ZOV_TRY_COMPARE(m_server.hits("/teardown.png"), 1);
        // The loader is destroyed while the server still holds its reply.
        m_loader.reset();
        // The download stops with the loader: its connection closes before any answer, so
        // nothing of it is left running on to the application's exit.
        ZOV_TRY_COMPARE(m_server.abandoned("/teardown.png"), 1);
        m_server.release("/teardown.png");
        // Posted and pending events are flushed so any queued completion would have run before
        // calls is checked.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(outcome->calls, 0);
    }

    void sharedLoaderBelongsToTheApplication()
    {
        // The shared loader is parented to the application, and its disk cache lies under the
        // folder named by XDG_CACHE_HOME.
        QCOMPARE(ImageLoader::shared().parent(), QCoreApplication::instance());
        QVERIFY(ImageLoader::shared().diskCachePath().startsWith(qEnvironmentVariable("XDG_CACHE_HOME")));
    }
};

ZOV_TEST_MAIN(TestImageLoader)
#include "tst_ImageLoader.moc"
