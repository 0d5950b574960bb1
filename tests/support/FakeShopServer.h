#pragma once

// A real HTTP server on 127.0.0.1 that stands in for the shop's servers in tests. Each test sets
// the replies it needs per path and reads back what the application sent. The server runs on its
// own thread; every public operation may be called from the test's (main) thread while requests
// are being answered. Each answer it has written is reported by answered() on the thread that
// made the server, so a test can wait for a reply to have gone out instead of sleeping.

#include "support/Waits.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

struct FakeReply
{
    QByteArray body;
    int status = 200;
    QByteArray contentType = "application/json";
    int delayMs = 0;              // the handler waits this long before answering
    bool dropConnection = false;  // close the socket without any HTTP answer
    int trickleMs = 0;            // the body goes out a byte at a time, this long apart
    QMap<QByteArray, QByteArray> headers; // extra response headers

    static FakeReply json(const QJsonValue &value, int status = 200);
    static FakeReply text(const QByteArray &body, const QByteArray &contentType, int status = 200);
    static FakeReply dropped(int delayMs = 0);
    // The shop's reply envelope {"status": status, "msg": msg}.
    static FakeReply envelope(const QJsonValue &msg, const QString &status = QStringLiteral("ok"));

    FakeReply &withDelay(int ms)
    {
        delayMs = ms;
        return *this;
    }
    FakeReply &withTrickle(int ms)
    {
        trickleMs = ms;
        return *this;
    }
};

Q_DECLARE_METATYPE(FakeReply)

struct RecordedPart
{
    QString name;
    QString fileName;
    QString contentType;
    QByteArray data;
};

struct RecordedRequest
{
    QString method;
    QString path;                   // decoded, without the query
    QByteArray rawTarget;           // exactly as on the request line
    QByteArray rawQuery;            // the encoded query, empty when the target has no "?"
    bool hasQuery = false;          // the target carried a "?", even an empty one
    QMap<QString, QString> query;   // form-decoded ("+" is a space), last value of a key wins
    QMap<QByteArray, QByteArray> headers; // lower-case names; repeated headers joined with ", "
    QMap<QString, QString> cookies;
    QByteArray body;                // empty for multipart bodies, see parts
    QList<RecordedPart> parts;

    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    const RecordedPart *part(const QString &name) const;
};

class FakeShopServer : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<FakeReply(const RecordedRequest &)>;

    FakeShopServer();
    ~FakeShopServer() override;
    FakeShopServer(const FakeShopServer &) = delete;
    FakeShopServer &operator=(const FakeShopServer &) = delete;

    // Binds a free port on 127.0.0.1 and starts answering; false when the port could not be bound.
    bool start();
    void stop();
    bool isRunning() const;

    int port() const;
    QUrl baseUrl() const;             // http://127.0.0.1:<port>
    QUrl url(const QString &path) const;

    // Replies by path (without query). The handler runs on the server's thread. Queued replies
    // are used first, in order, then the path's reply or handler; unknown paths answer 404, or
    // go to the fallback when one is set.
    void setReply(const QString &path, const FakeReply &reply);
    void setJson(const QString &path, const QJsonValue &msg, const QString &status = QStringLiteral("ok"));
    void setHandler(const QString &path, Handler handler);
    void enqueueReply(const QString &path, const FakeReply &reply);
    void removeReply(const QString &path);

    // Files of folder answered under urlPrefix ("/images" serves folder/a.png at /images/a.png).
    void serveDirectory(const QString &urlPrefix, const QString &folder);
    // Answers every request that no queued reply, path reply or folder answers (instead of 404),
    // on the server's thread; a null handler takes it away again.
    void setFallback(Handler handler);

    QList<RecordedRequest> requests() const;
    QList<RecordedRequest> requests(const QString &path) const;
    RecordedRequest lastRequest(const QString &path) const; // empty request when none
    int requestCount(const QString &path) const;
    int requestCount() const;
    void clearRequests();
    // "GET /a, POST /b": what the server has received, for a failure's message.
    QString describeRequests() const;

    // Spins the event loop until at least count requests for path (or for any path) have arrived.
    // A wait that runs out says what came instead.
    bool waitForRequest(const QString &path, int timeoutMs = TestSupport::waitMs, int count = 1) const;
    bool waitForRequestCount(int count, int timeoutMs = TestSupport::waitMs) const;

    // Answers written (or, for a dropped connection, given up) so far, as answered() reported them;
    // clearRequests() sets them back to zero too.
    int answerCount(const QString &path) const;
    int answerCount() const;
    // Spins the event loop until answered() has reported at least count answers for path.
    bool waitForAnswer(const QString &path, int count = 1, int timeoutMs = TestSupport::waitMs) const;

    // Requests received and answered by every fake server of the test since each was made
    // (clearRequests() leaves these alone): the servers have answered all they were asked when
    // the two are equal. A request cut off by stop() counts as answered.
    struct Totals
    {
        quint64 received = 0;
        quint64 answered = 0;
    };
    static Totals totals();

signals:
    // An answer to a request for path has gone out; number counts the answers since the last
    // clearRequests(), over all paths, from 1.
    void answered(const QString &path, int number);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
