#pragma once

#include <QCache>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <QUrl>

#include <functional>
#include <map>
#include <vector>

// Loads pictures by URL (http, https, file, qrc) for the screens, with two caches: decoded images
// in memory, limited by their cost in bytes (width * height * 4), and the downloaded bytes on disk,
// under the cache folder, limited by age. Reading, decoding and writing the disk cache happen on
// worker threads; completions always run on the loader's (main) thread.
class ImageLoader : public QObject
{
    Q_OBJECT
public:
    // The image is null when loading failed (bad URL, HTTP error, not a picture, dropped connection).
    using Completion = std::function<void(const QImage &image, bool fromCache)>;

    static ImageLoader &shared();
    // "<cache folder>/images".
    static QString defaultDiskCachePath();

    explicit ImageLoader(QObject *parent = nullptr);
    explicit ImageLoader(const QString &diskCachePath, QObject *parent = nullptr);
    ~ImageLoader() override;

    // Runs `completion` once with the image, never after `context` is destroyed (a null context
    // binds it to nothing). A picture held in memory completes at once, inside this call; any other
    // completes later from the event loop. Requests for a URL already loading join that load.
    void load(const QUrl &url, QObject *context, Completion completion);

    // The picture if it is in the memory cache, else a null image.
    QImage imageFromMemory(const QUrl &url) const;

    qint64 maxMemoryCost() const { return m_memory.maxCost(); }
    void setMaxMemoryCost(qint64 bytes) { m_memory.setMaxCost(bytes); }
    qint64 memoryCost() const { return m_memory.totalCost(); }

    qint64 maxCacheAge() const { return m_maxCacheAge; }
    void setMaxCacheAge(qint64 seconds) { m_maxCacheAge = seconds; }

    QString diskCachePath() const { return m_diskPath; }
    // Bytes held by the disk cache.
    qint64 diskCacheSize() const;

    void clearMemory() { m_memory.clear(); }
    // Empties the disk cache, then runs `completion` (if any) before returning.
    void clearDisk(const std::function<void()> &completion = {});
    // Removes the disk entries older than the maximum age; returns how many went.
    int cleanExpired();
    // Pictures asked for whose answer has not come yet (a test waits for none before it ends).
    int loadsInFlight() const { return int(m_pending.size()); }

private:
    struct Waiter {
        QPointer<QObject> context;
        bool bound = false;
        Completion completion;
    };

    static QString keyFor(const QUrl &url) { return url.toString(QUrl::FullyEncoded); }
    static bool usesDiskCache(const QUrl &url);
    QString diskFileFor(const QString &key) const;

    void lookUpDisk(const QString &key, const QUrl &url);
    void download(const QString &key, const QUrl &url);
    void downloaded(const QString &key, const QUrl &url, bool ok, const QByteArray &bytes);
    void finish(const QString &key, const QImage &image, bool fromCache);

    QCache<QString, QImage> m_memory;
    qint64 m_maxCacheAge = 7 * 24 * 3600;
    QString m_diskPath;
    std::map<QString, std::vector<Waiter>> m_pending;
    // Declared last: destroyed (and waited for) first, while the rest is still there.
    QThreadPool m_workers;
};
