#pragma once

#include "core/HttpExchange.h"

#include <QJsonValue>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class QImage;

// The one road from the application to the shop's servers. It adds nothing to a request but the
// shared cookies and interprets nothing in a reply: screens read the envelope themselves
// (ReplyEnvelope). Every block runs on the main thread, and only while its context object lives.
// Nothing is ever sent twice without the member asking: a dropped connection is a failure.
class NetWorking : public QObject
{
    Q_OBJECT
public:
    using SuccessBlock = std::function<void(const QJsonValue &)>;
    // What a failure block is told of its request's failure. It travels with the failure, so a
    // block that hands it on to later work still knows it.
    struct Failure
    {
        // The request ran out of time (no byte for its time-out, or no whole answer by its
        // deadline) rather than failing by an error or a drop.
        bool timedOut = false;
    };
    // Runs when a request fails: a callable taking the Failure, or one taking nothing when the
    // caller has no use for it. Empty when made from nothing (nullptr, an empty std::function).
    class FailureBlock
    {
    public:
        FailureBlock() = default;
        FailureBlock(std::nullptr_t) {}
        template <typename Block, std::enable_if_t<std::is_invocable_v<Block &, const Failure &>, int> = 0>
        FailureBlock(Block block) : m_block(std::move(block))
        {
        }
        template <typename Block, std::enable_if_t<!std::is_invocable_v<Block &, const Failure &>
                                                        && std::is_invocable_v<Block &>,
                                                    int> = 0>
        FailureBlock(Block block)
        {
            std::function<void()> plain(std::move(block));
            if (plain)
                m_block = [plain = std::move(plain)](const Failure &) { plain(); };
        }

        explicit operator bool() const { return bool(m_block); }
        void operator()(const Failure &failure) const { m_block(failure); }

    private:
        std::function<void(const Failure &)> m_block;
    };
    using ProgressBlock = std::function<void(qint64 sent, qint64 total)>;
    using ImageEncoder = std::function<QByteArray(const QImage &, int quality)>;

    static constexpr int defaultTimeoutMs = 15000;
    static constexpr int uploadTimeoutMs = 60000;
    // However slowly its bytes come, a request is over within this many of its time-outs: a
    // server trickling a byte now and then cannot hold a screen (and its disabled button) for
    // minutes.
    static constexpr int deadlineTimeouts = 2;
    // Above this an image is sent at the lower quality.
    static constexpr int maxFullQualityBytes = 10000;
    static constexpr int fullQuality = 100;
    static constexpr int reducedQuality = 50;

    static NetWorking &defaultNetWorking();

    explicit NetWorking(QObject *parent = nullptr);
    ~NetWorking() override;

    // The API server's base address followed by path ("/version/check").
    static QString apiAddress(const QString &path);

    // GET of address with parameters (text values) as its query. A reply with an accepted content
    // type, a 2xx status and a JSON body goes to success; anything else to failure. When context
    // is destroyed first, neither block runs. A null context binds the blocks to nothing.
    void requestAddress(const QString &address, const QVariantMap &parameters, QObject *context,
                        SuccessBlock success, FailureBlock failure);
    // As above, within a time-out of its own instead of timeoutMs().
    void requestAddress(const QString &address, const QVariantMap &parameters, QObject *context,
                        SuccessBlock success, FailureBlock failure, int timeoutMs);

    // The address of an image on the static host, for a size "1" (378 px thumbnail), "2"
    // (640 px) or a suffix given as text. The address always lies under the image host's base
    // address: a path that would leave it (another host or scheme, "..", encoded dots,
    // backslashes, a query, control characters, nothing at all) gives an invalid QUrl, so the
    // image view keeps its placeholder. An absolute address under that base is kept as it is.
    QUrl imageAddress(const QString &path, const QString &size) const;
    // The picture itself at path on the static host, without the thumbnail rule; refused as above.
    QUrl originalImageAddress(const QString &path) const;

    // Uploads image as JPEG to the upload host's "/upload/headpic" in a multipart form with the
    // field "APP" = "1" and one file part named name.
    void uploadingImage(const QImage &image, const QString &name, const QString &fileName, const QString &mimeType,
                        QObject *context, ProgressBlock progress, SuccessBlock success, FailureBlock failure);

    // Aborts every request and upload still running for context (the screen that made them) and
    // drops their blocks: neither runs, nor an upload's progress. Other contexts' requests go on.
    // A null context, or one with nothing in flight, changes nothing.
    void cancel(const QObject *context);

    int timeoutMs() const { return m_timeoutMs; }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    // Replies larger than this are failures, so a broken server cannot fill the memory.
    qint64 maxReplyBytes() const { return m_maxReplyBytes; }
    void setMaxReplyBytes(qint64 bytes) { m_maxReplyBytes = bytes; }
    // An empty encoder restores the JPEG encoder.
    void setImageEncoder(ImageEncoder encoder);

    static const QSet<QString> &acceptedContentTypes();
    static const QSet<QString> &acceptedUploadContentTypes();

    // Requests and uploads started so far, numbered from 1, and the number of the oldest one not
    // over yet (startedCount() + 1 when none is). Each goes out on a connection of its own, so their
    // arrival order is not their start order: one that is over has certainly reached the server or
    // failed, which is how a test knows that nothing sent before a point is still on its way.
    quint64 startedCount() const { return m_started; }
    quint64 oldestInFlight() const;

private:
    struct Call;

    // The address under the image host; with a suffix, of that thumbnail of a three-part path.
    static QUrl imageHostAddress(const QString &path, const QString *thumbnailSuffix);

    std::shared_ptr<Call> makeCall(QObject *context, SuccessBlock success, FailureBlock failure,
                                   ProgressBlock progress = {});
    void send(const std::shared_ptr<Call> &call, HttpExchange::Request request, const QSet<QString> &acceptedTypes,
              bool logFailure);
    void drop(const std::shared_ptr<Call> &call);
    void finish(const std::shared_ptr<Call> &call);
    void report(const std::shared_ptr<Call> &call, const QJsonValue &value, const QString &error, bool logFailure,
                bool timedOut = false);

    std::vector<std::shared_ptr<Call>> m_calls; // in flight, in the order they started
    quint64 m_started = 0;
    int m_timeoutMs = defaultTimeoutMs;
    qint64 m_maxReplyBytes = 32 * 1024 * 1024;
    ImageEncoder m_imageEncoder;
};
