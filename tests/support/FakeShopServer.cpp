#include "support/FakeShopServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTest>

#include <httplib.h>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

FakeReply FakeReply::json(const QJsonValue &value, int status)
{
    FakeReply reply;
    if (value.isObject())
        reply.body = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    else if (value.isArray())
        reply.body = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else // a bare value, written the way a JSON array would hold it
        reply.body = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    reply.status = status;
    return reply;
}

FakeReply FakeReply::text(const QByteArray &body, const QByteArray &contentType, int status)
{
    FakeReply reply;
    reply.body = body;
    reply.contentType = contentType;
    reply.status = status;
    return reply;
}

FakeReply FakeReply::dropped(int delayMs)
{
    FakeReply reply;
    reply.dropConnection = true;
    reply.delayMs = delayMs;
    return reply;
}

FakeReply FakeReply::envelope(const QJsonValue &msg, const QString &status)
{
    return json(QJsonObject{{QStringLiteral("status"), status}, {QStringLiteral("msg"), msg}});
}

const RecordedPart *RecordedRequest::part(const QString &name) const
{
    for (const RecordedPart &p : parts) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

namespace {

QString fromStd(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QByteArray bytes(const std::string &text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

// Form decoding as a web server does it: "+" is a space, then percent escapes, then UTF-8.
QString formDecode(QByteArray text)
{
    text.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
}

QMap<QString, QString> parseQuery(const QByteArray &query)
{
    QMap<QString, QString> items;
    const QList<QByteArray> pairs = query.split('&');
    for (const QByteArray &pair : pairs) {
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf('=');
        if (eq < 0)
            items.insert(formDecode(pair), QString());
        else
            items.insert(formDecode(pair.left(eq)), formDecode(pair.mid(eq + 1)));
    }
    return items;
}

QMap<QString, QString> parseCookies(const QByteArray &header)
{
    QMap<QString, QString> cookies;
    const QList<QByteArray> pairs = header.split(';');
    for (const QByteArray &pair : pairs) {
        const QByteArray item = pair.trimmed();
        const qsizetype eq = item.indexOf('=');
        if (item.isEmpty() || eq <= 0)
            continue;
        cookies.insert(QString::fromUtf8(item.left(eq).trimmed()), QString::fromUtf8(item.mid(eq + 1).trimmed()));
    }
    return cookies;
}

RecordedRequest record(const httplib::Request &req)
{
    RecordedRequest r;
    r.method = fromStd(req.method);
    r.path = fromStd(req.path);
    r.rawTarget = bytes(req.target);
    const qsizetype mark = r.rawTarget.indexOf('?');
    if (mark >= 0) {
        r.hasQuery = true;
        r.rawQuery = r.rawTarget.mid(mark + 1);
        r.query = parseQuery(r.rawQuery);
    }
    for (const auto &[name, value] : req.headers) {
        const QByteArray key = bytes(name).toLower();
        const QByteArray previous = r.headers.value(key);
        r.headers.insert(key, previous.isEmpty() ? bytes(value) : previous + ", " + bytes(value));
    }
    r.cookies = parseCookies(r.headers.value("cookie"));
    if (req.is_multipart_form_data()) {
        for (const auto &[name, file] : req.files) {
            r.parts.append({fromStd(file.name), fromStd(file.filename), fromStd(file.content_type), bytes(file.content)});
        }
    } else {
        r.body = bytes(req.body);
    }
    return r;
}

// Shuts down the sockets this server accepted on port, among the process's descriptors: those of
// the peer port given, or all of them when it is 0. The client sees its connection end without an
// answer; httplib closes the descriptors itself.
void shutDownConnections(int port, int peerPort = 0)
{
    for (int fd = 0; fd < 65536; ++fd) {
        sockaddr_in local{}, peer{};
        socklen_t localLength = sizeof local, peerLength = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr *>(&local), &localLength) != 0)
            continue;
        if (local.sin_family != AF_INET || ntohs(local.sin_port) != port)
            continue;
        if (getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &peerLength) != 0)
            continue;
        if (peerPort == 0 || ntohs(peer.sin_port) == peerPort) {
            ::shutdown(fd, SHUT_RDWR);
            if (peerPort != 0)
                return;
        }
    }
}

QByteArray contentTypeFor(const QString &fileName)
{
    static const QMap<QString, QByteArray> types{
        {"png", "image/png"},   {"jpg", "image/jpeg"},      {"jpeg", "image/jpeg"},
        {"gif", "image/gif"},   {"svg", "image/svg+xml"},   {"html", "text/html; charset=utf-8"},
        {"json", "application/json"}, {"css", "text/css"},  {"js", "application/javascript"},
        {"txt", "text/plain; charset=utf-8"}};
    return types.value(QFileInfo(fileName).suffix().toLower(), "application/octet-stream");
}

} // namespace

struct FakeShopServer::Private
{
    static constexpr const char *routedMark = "x-fake-shop-routed";

    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    QList<RecordedRequest> recorded;
    QMap<QString, Handler> handlers;
    Handler fallback;
    QMap<QString, std::deque<FakeReply>> queues;
    QList<QPair<QString, QString>> directories; // url prefix, folder

    // Read and written on the thread of the FakeShopServer object only.
    QMap<QString, int> answers;
    int answerTotal = 0;
    quint64 answeredEver = 0;
    std::atomic<quint64> receivedEver{0};

    FakeReply route(const RecordedRequest &request)
    {
        Handler handler;
        {
            std::lock_guard<std::mutex> lock(mutex);
            recorded.append(request);
            auto queue = queues.find(request.path);
            if (queue != queues.end() && !queue->empty()) {
                FakeReply reply = queue->front();
                queue->pop_front();
                return reply;
            }
            handler = handlers.value(request.path);
            if (!handler) {
                for (const auto &[prefix, folder] : directories) {
                    if (request.path.startsWith(prefix + '/'))
                        return fileReply(folder, request.path.mid(prefix.size() + 1));
                }
                handler = fallback;
            }
        }
        if (handler)
            return handler(request);
        return FakeReply::text("not found", "text/plain", 404);
    }

    static FakeReply fileReply(const QString &folder, const QString &relative)
    {
        const QStringList segments = relative.split('/');
        if (segments.contains(QStringLiteral("..")) || segments.contains(QString()))
            return FakeReply::text("bad path", "text/plain", 400);
        QFile file(QDir(folder).filePath(relative));
        if (!file.open(QIODevice::ReadOnly))
            return FakeReply::text("not found", "text/plain", 404);
        return FakeReply::text(file.readAll(), contentTypeFor(relative));
    }

    void answer(const httplib::Request &req, httplib::Response &res)
    {
        RecordedRequest request = record(req);
        // Marked for the logger as one counted here: a request the server turns down before any
        // handler (a malformed request line) is neither received nor answered.
        const_cast<httplib::Request &>(req).headers.emplace(routedMark, "1");
        ++receivedEver;
        const FakeReply reply = route(request);
        // Answers go out as they are. cpp-httplib compresses text, JSON and SVG whenever the client
        // accepts it, with no switch to say otherwise, and compressing every answer with Brotli cost
        // the tests a tenth of their time under the sanitizers. The request is the server's own
        // object for this connection, handed over as const.
        const_cast<httplib::Request &>(req).headers.erase("Accept-Encoding");
        if (reply.delayMs > 0) {
            std::unique_lock<std::mutex> lock(mutex);
            stopped.wait_for(lock, std::chrono::milliseconds(reply.delayMs), [this] { return stopping; });
        }
        if (reply.dropConnection) {
            shutDownConnections(req.local_port, req.remote_port);
            res.status = 500;
            return;
        }
        res.status = reply.status;
        for (auto it = reply.headers.cbegin(); it != reply.headers.cend(); ++it)
            res.set_header(it.key().toStdString(), it.value().toStdString());
        if (reply.trickleMs > 0 && !reply.body.isEmpty()) {
            // A byte at a time: the connection is never idle long, the answer never complete.
            const std::string body = reply.body.toStdString();
            const int every = reply.trickleMs;
            res.set_content_provider(body.size(), reply.contentType.toStdString(),
                                     [this, body, every](size_t offset, size_t, httplib::DataSink &sink) {
                                         if (offset > 0) {
                                             std::unique_lock<std::mutex> lock(mutex);
                                             if (stopped.wait_for(lock, std::chrono::milliseconds(every),
                                                                  [this] { return stopping; }))
                                                 return false;
                                         }
                                         return sink.write(body.data() + offset, 1);
                                     });
            return;
        }
        res.set_content(reply.body.toStdString(), reply.contentType.toStdString());
    }
};

namespace {
// The servers alive now, made and destroyed on the main thread.
std::vector<const FakeShopServer *> &liveServers()
{
    static std::vector<const FakeShopServer *> servers;
    return servers;
}
} // namespace

FakeShopServer::FakeShopServer() : d(std::make_unique<Private>())
{
    liveServers().push_back(this);
}

FakeShopServer::~FakeShopServer()
{
    stop();
    auto &servers = liveServers();
    servers.erase(std::remove(servers.begin(), servers.end(), this), servers.end());
}

FakeShopServer::Totals FakeShopServer::totals()
{
    Totals totals;
    for (const FakeShopServer *server : liveServers()) {
        totals.received += server->d->receivedEver;
        totals.answered += server->d->answeredEver;
    }
    return totals;
}

bool FakeShopServer::start()
{
    stop();
    // A client that gives up while a reply is delayed must not kill the test with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->stopping = false;
    }
    d->server = std::make_unique<httplib::Server>();
    httplib::Server &server = *d->server;
    // One request per connection: no idle keep-alive threads hold up stop(). The keep-alive time
    // is also how long the server waits for a connection's first request before closing it: a
    // client on a machine running many tests at once can write its request seconds after its
    // connection was taken, and must not see it closed unanswered.
    server.set_keep_alive_max_count(1);
    server.set_keep_alive_timeout(TestSupport::waitMs / 1000);
    // The logger runs once the answer has been written (or the write failed): the moment a test
    // may take the answer as sent. The count moves on the server object's own thread.
    server.set_logger([this](const httplib::Request &req, const httplib::Response &) {
        const QString path = fromStd(req.path);
        const bool routed = req.has_header(Private::routedMark);
        QMetaObject::invokeMethod(
            this,
            [this, path, routed] {
                d->answers[path] += 1;
                if (routed)
                    ++d->answeredEver;
                emit answered(path, ++d->answerTotal);
            },
            Qt::QueuedConnection);
    });
    const auto handler = [this](const httplib::Request &req, httplib::Response &res) { d->answer(req, res); };
    server.Get(".*", handler);
    server.Post(".*", handler);
    server.Put(".*", handler);
    server.Patch(".*", handler);
    server.Delete(".*", handler);
    server.Options(".*", handler);

    d->port = server.bind_to_any_port("127.0.0.1");
    if (d->port <= 0) {
        d->server.reset();
        d->port = 0;
        return false;
    }
    httplib::Server *raw = d->server.get();
    d->thread = std::thread([raw] { raw->listen_after_bind(); });
    // stop() does nothing before the listening loop runs, so wait for it.
    const QDeadlineTimer deadline(TestSupport::waitMs);
    while (!raw->is_running() && !deadline.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return raw->is_running();
}

void FakeShopServer::stop()
{
    if (!d->server)
        return;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->stopping = true;
    }
    d->stopped.notify_all();
    d->server->stop();
    // A connection still open waits for its first request as long as the keep-alive time allows
    // (a client keeps a spare connection it opened for requests that went another way): ended
    // now, it holds up no worker.
    shutDownConnections(d->port);
    if (d->thread.joinable())
        d->thread.join();
    d->server.reset();
    // What was answered is counted; what the stop cut off will never be.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    d->answeredEver = d->receivedEver;
}

bool FakeShopServer::isRunning() const
{
    return d->server && d->server->is_running();
}

int FakeShopServer::port() const
{
    return d->port;
}

QUrl FakeShopServer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(d->port));
}

QUrl FakeShopServer::url(const QString &path) const
{
    QUrl result = baseUrl();
    result.setPath(path);
    return result;
}

void FakeShopServer::setReply(const QString &path, const FakeReply &reply)
{
    setHandler(path, [reply](const RecordedRequest &) { return reply; });
}

void FakeShopServer::setJson(const QString &path, const QJsonValue &msg, const QString &status)
{
    setReply(path, FakeReply::envelope(msg, status));
}

void FakeShopServer::setHandler(const QString &path, Handler handler)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->handlers.insert(path, std::move(handler));
}

void FakeShopServer::setFallback(Handler handler)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->fallback = std::move(handler);
}

void FakeShopServer::enqueueReply(const QString &path, const FakeReply &reply)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->queues[path].push_back(reply);
}

void FakeShopServer::removeReply(const QString &path)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->handlers.remove(path);
    d->queues.remove(path);
}

void FakeShopServer::serveDirectory(const QString &urlPrefix, const QString &folder)
{
    QString prefix = urlPrefix;
    while (prefix.endsWith('/'))
        prefix.chop(1);
    std::lock_guard<std::mutex> lock(d->mutex);
    d->directories.append({prefix, folder});
}

QList<RecordedRequest> FakeShopServer::requests() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->recorded;
}

QList<RecordedRequest> FakeShopServer::requests(const QString &path) const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    QList<RecordedRequest> matching;
    for (const RecordedRequest &r : d->recorded) {
        if (r.path == path)
            matching.append(r);
    }
    return matching;
}

RecordedRequest FakeShopServer::lastRequest(const QString &path) const
{
    const QList<RecordedRequest> matching = requests(path);
    return matching.isEmpty() ? RecordedRequest() : matching.last();
}

int FakeShopServer::requestCount(const QString &path) const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return int(std::count_if(d->recorded.cbegin(), d->recorded.cend(),
                             [&](const RecordedRequest &r) { return r.path == path; }));
}

int FakeShopServer::requestCount() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return int(d->recorded.size());
}

void FakeShopServer::clearRequests()
{
    // Answers already on their way to this thread belong to the requests cleared here.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    std::lock_guard<std::mutex> lock(d->mutex);
    d->recorded.clear();
    d->answers.clear();
    d->answerTotal = 0;
}

QString FakeShopServer::describeRequests() const
{
    const QList<RecordedRequest> all = requests();
    QStringList seen;
    for (const RecordedRequest &r : all)
        seen.append(r.method + ' ' + r.path);
    return seen.isEmpty() ? QStringLiteral("none") : seen.join(QStringLiteral(", "));
}

bool FakeShopServer::waitForRequest(const QString &path, int timeoutMs, int count) const
{
    if (QTest::qWaitFor([&] { return requestCount(path) >= count; }, timeoutMs))
        return true;
    qWarning("%s", qPrintable(QStringLiteral("waited %1 s for %2 request(s) for %3 and %4 came; the server had: %5")
                                  .arg(timeoutMs / 1000.0).arg(count).arg(path).arg(requestCount(path))
                                  .arg(describeRequests())));
    return false;
}

bool FakeShopServer::waitForRequestCount(int count, int timeoutMs) const
{
    if (QTest::qWaitFor([&] { return requestCount() >= count; }, timeoutMs))
        return true;
    qWarning("%s", qPrintable(QStringLiteral("waited %1 s for %2 request(s) and %3 came: %4")
                                  .arg(timeoutMs / 1000.0).arg(count).arg(requestCount()).arg(describeRequests())));
    return false;
}

int FakeShopServer::answerCount(const QString &path) const
{
    return d->answers.value(path);
}

int FakeShopServer::answerCount() const
{
    return d->answerTotal;
}

bool FakeShopServer::waitForAnswer(const QString &path, int count, int timeoutMs) const
{
    if (QTest::qWaitFor([&] { return answerCount(path) >= count; }, timeoutMs))
        return true;
    qWarning("%s", qPrintable(QStringLiteral("waited %1 s for %2 answer(s) to %3 and %4 went out, to %5 request(s); the "
                                             "server had: %6")
                                  .arg(timeoutMs / 1000.0).arg(count).arg(path).arg(answerCount(path))
                                  .arg(requestCount(path)).arg(describeRequests())));
    return false;
}
