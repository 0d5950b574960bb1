/*
 * Serves images by URL from a memory cache, then a dated disk cache of the raw bytes for http and
 * https, then a download through the network stack, in that order. load answers memory hits and
 * bad URLs at once; otherwise it files the caller in m_pending under the URL's encoded text, and
 * only the first waiter for a key starts lookUpDisk or download. Disk reads, decoding and writes
 * run on a two-thread pool and post back with queued calls, so finish always runs on the loader's
 * thread. finish fills the memory cache and answers every waiter whose context is still alive.
 */
#include "platform/foundation/ImageLoader.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/NetworkModule.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
constexpr int kTransferTimeoutMs = 30000;
// 50 MiB of decoded pixels at 4 bytes each, about 13 million pixels.
constexpr qint64 kDefaultMemoryCost = 50 * 1024 * 1024;

QDateTime oldestFresh(qint64 maxAgeSeconds)
{
    // Example: with the default age of 604800 seconds (seven days), a file stamped more than seven
    // days before now on the application clock is stale.
    return Clock::currentDateTime().addSecs(-maxAgeSeconds);
}

// Files of the disk cache with their modification time (the time they were cached).
template<typename Visit>
void forEachCacheFile(const QString &folder, Visit visit)
{
    QDirIterator it(folder, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        visit(it.fileInfo());
    }
}

// Writes the bytes and stamps the file with the application's clock, which the age check reads.
void writeCacheFile(const QString &path, const QByteArray &bytes, const QDateTime &now)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a reader never sees a partly written cache
    // file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return; // a cache that cannot be written only costs a download next time
    // Reopened after the commit because the save replaces the file; the stamp must land on the
    // final file for the age checks to read it.
    QFile stamped(path);
    if (stamped.open(QIODevice::ReadWrite))
        stamped.setFileTime(now, QFileDevice::FileModificationTime);
}
} // namespace

ImageLoader &ImageLoader::shared()
{
    static ImageLoader *loader = new ImageLoader(QCoreApplication::instance());
    return *loader;
}

QString ImageLoader::defaultDiskCachePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images");
}

ImageLoader::ImageLoader(QObject *parent) : ImageLoader(defaultDiskCachePath(), parent) {}

ImageLoader::ImageLoader(const QString &diskCachePath, QObject *parent)
    : QObject(parent), m_memory(kDefaultMemoryCost), m_diskPath(diskCachePath)
{
    m_workers.setMaxThreadCount(2);
}

ImageLoader::~ImageLoader()
{
    // Workers post their results to this object: let them end while it still exists.
    m_workers.waitForDone();
}

bool ImageLoader::usesDiskCache(const QUrl &url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

QString ImageLoader::diskFileFor(const QString &key) const
{
    return m_diskPath + QLatin1Char('/')
           + QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QImage ImageLoader::imageFromMemory(const QUrl &url) const
{
    const QImage *image = m_memory.object(keyFor(url));
    return image ? *image : QImage();
}

void ImageLoader::load(const QUrl &url, QObject *context, Completion completion)
{
    // A missing completion becomes a no-op, so the later steps need no null checks.
    if (!completion)
        completion = [](const QImage &, bool) {};
    const QString key = keyFor(url);
    if (const QImage *cached = m_memory.object(key)) {
        completion(*cached, true);
        return;
    }
    // Checked after the memory lookup, so a failure here is answered inside this call, before any
    // waiter is filed.
    if (!url.isValid() || url.isRelative()) {
        completion(QImage(), false);
        return;
    }
    std::vector<Waiter> &waiters = m_pending[key];
    // A request for a load already running only adds a waiter; that one load answers all of them
    // in finish.
    const bool alreadyLoading = !waiters.empty();
    // bound records whether a context was given, which tells a null context (never bound) apart
    // from one that has since been destroyed.
    waiters.push_back(Waiter{context, context != nullptr, std::move(completion)});
    if (alreadyLoading)
        return;
    if (usesDiskCache(url))
        lookUpDisk(key, url);
    else
        download(key, url);
}

void ImageLoader::lookUpDisk(const QString &key, const QUrl &url)
{
    const QString path = diskFileFor(key);
    const QDateTime oldest = oldestFresh(m_maxCacheAge);
    // Everything is captured by value because the job outlives this call; the destructor waits for
    // the pool, so `this` stays valid.
    m_workers.start([this, key, url, path, oldest] {
        QImage image;
        QFile file(path);
        if (file.exists()) {
            // Compares the file's time, set by writeCacheFile from the application clock, with the
            // freshness limit taken on the main thread.
            const bool fresh = QFileInfo(path).lastModified() >= oldest;
            if (fresh && file.open(QIODevice::ReadOnly))
                image = QImage::fromData(file.readAll());
            file.close();
            if (image.isNull())
                QFile::remove(path); // expired or damaged: fetched again below
        }
        // Posted back with a queued call so that download and finish touch m_pending and the
        // memory cache only on the loader's thread.
        QMetaObject::invokeMethod(this, [this, key, url, image] {
            if (image.isNull())
                download(key, url);
            else
                finish(key, image, true);
        }, Qt::QueuedConnection);
    });
}

void ImageLoader::download(const QString &key, const QUrl &url)
{
    NetworkStack *stack = NetworkModule::stack();
    if (!stack) {
        // Reported like any failed load, from the event loop.
        QMetaObject::invokeMethod(this, [this, key] { finish(key, QImage(), false); }, Qt::QueuedConnection);
        return;
    }
    stack->download(url, kTransferTimeoutMs, this, [this, key, url](bool ok, const QByteArray &bytes) {
        downloaded(key, url, ok, bytes);
    });
}

void ImageLoader::downloaded(const QString &key, const QUrl &url, bool ok, const QByteArray &bytes)
{
    if (!ok) {
        finish(key, QImage(), false);
        return;
    }
    // Non-http URLs (file, qrc) are decoded but never copied to disk.
    const QString path = usesDiskCache(url) ? diskFileFor(key) : QString();
    const QDateTime now = Clock::currentDateTime();
    m_workers.start([this, key, bytes, path, now] {
        const QImage image = QImage::fromData(bytes);
        // Bytes that do not decode are not cached, so a broken reply is fetched again next time.
        if (!image.isNull() && !path.isEmpty())
            writeCacheFile(path, bytes, now);
        QMetaObject::invokeMethod(this, [this, key, image] { finish(key, image, false); },
                                  Qt::QueuedConnection);
    });
}

void ImageLoader::finish(const QString &key, const QImage &image, bool fromCache)
{
    if (!image.isNull()) {
        // Example: a 1000 by 500 image costs 2,000,000; an image costing more than the whole limit
        // is handed out but not kept.
        const qint64 cost = qint64(image.width()) * image.height() * 4;
        if (cost <= m_memory.maxCost())
            m_memory.insert(key, new QImage(image), cost); // QCache takes the pointer over
    }
    // Taken out first: a completion may ask for the same URL again.
    auto node = m_pending.extract(key);
    if (node.empty())
        return;
    // Waiters whose context was destroyed are skipped; unbound waiters always get the image, which
    // is null on failure.
    for (Waiter &waiter : node.mapped()) {
        if (waiter.bound && waiter.context.isNull())
            continue;
        waiter.completion(image, fromCache);
    }
}

qint64 ImageLoader::diskCacheSize() const
{
    qint64 total = 0;
    forEachCacheFile(m_diskPath, [&total](const QFileInfo &info) { total += info.size(); });
    return total;
}

void ImageLoader::clearDisk(const std::function<void()> &completion)
{
    // Runs on the calling thread and finishes before the completion runs; images already in memory
    // stay until clearMemory.
    forEachCacheFile(m_diskPath, [](const QFileInfo &info) { QFile::remove(info.filePath()); });
    if (completion)
        completion();
}

int ImageLoader::cleanExpired()
{
    const QDateTime oldest = oldestFresh(m_maxCacheAge);
    int removed = 0;
    forEachCacheFile(m_diskPath, [&](const QFileInfo &info) {
        // Counts only files that were actually removed; a file that cannot be deleted stays and is
        // not counted.
        if (info.lastModified() < oldest && QFile::remove(info.filePath()))
            ++removed;
    });
    return removed;
}
