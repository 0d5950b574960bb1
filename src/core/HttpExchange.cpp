#include "core/HttpExchange.h"

#include "platform/foundation/NetworkModule.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {
// The status line and headers of an answer; a server that sends more is not speaking HTTP to us.
constexpr qsizetype maxHeadBytes = 64 * 1024;
// A chunk-size line longer than this is malformed.
constexpr qsizetype maxChunkLineBytes = 1024;
} // namespace

QByteArray HttpExchange::Reply::header(const QByteArray &name) const
{
    const QList<QByteArray> values = headerValues(name);
    return values.isEmpty() ? QByteArray() : values.first();
}

QList<QByteArray> HttpExchange::Reply::headerValues(const QByteArray &name) const
{
    QList<QByteArray> values;
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            values.append(value);
    }
    return values;
}

// The connection and what has been read of the answer. The socket and the timer are its own, so
// their signals never outlive it.
struct HttpExchange::State : std::enable_shared_from_this<HttpExchange::State>
{
    enum class Body { Unknown, Length, Chunked, UntilClose };

    QPointer<QObject> receiver;
    Progress progress;
    Done done;
    Request request;

    std::unique_ptr<NetworkConnection> socket;
    QTimer idle; // no byte in or out for timeoutMs
    qint64 headBytes = 0;
    qint64 sentBytes = 0;

    QByteArray in;
    bool headRead = false;
    Body body = Body::Unknown;
    qint64 bodyLeft = 0;   // Length: bytes still to come; Chunked: of the current chunk
    bool chunkTrailer = false; // Chunked: past the last chunk, reading the trailer
    Reply reply;

    bool over = false;
    bool aborted = false;
    bool gone = false; // the exchange was destroyed: nothing more is reported

    void start();
    void fail(const QString &error);
    void succeed();
    void deliver();
    void readAvailable();
    bool readHead();
    bool readBody();
    bool appendBody(const char *data, qint64 length);
};

void HttpExchange::State::start()
{
    const QUrl &url = request.url;
    const bool tls = url.scheme() == QLatin1String("https");
    NetworkStack *stack = NetworkModule::stack();
    if (!stack) {
        fail(QStringLiteral("no network: %1").arg(NetworkModule::error()));
        return;
    }

    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray head = request.method + ' ' + target + " HTTP/1.1\r\n";
    head += "Host: " + url.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded).toLatin1() + "\r\n";
    // One request per connection: an answer ends where the connection does, and nothing is ever
    // queued behind a request that could be sent again.
    head += "Connection: close\r\nAccept-Encoding: identity\r\n";
    for (const auto &[name, value] : std::as_const(request.headers))
        head += name + ": " + value + "\r\n";
    if (request.method == "POST") {
        head += "Content-Type: " + request.contentType + "\r\n";
        head += "Content-Length: " + QByteArray::number(request.body.size()) + "\r\n";
    }
    head += "\r\n";
    headBytes = head.size();

    idle.setSingleShot(true);
    idle.setInterval(std::max(1, request.timeoutMs));
    QObject::connect(&idle, &QTimer::timeout, &idle, [this] { fail(QStringLiteral("timed out")); });

    NetworkConnection::Events events;
    // Over TLS nothing goes out before the handshake has checked the server.
    events.ready = [this, head] {
        if (over)
            return;
        idle.start();
        socket->write(head);
        if (request.method == "POST")
            socket->write(request.body);
    };
    events.written = [this](qint64 written) {
        if (over)
            return;
        idle.start();
        sentBytes += written;
        const qint64 total = request.body.size();
        const qint64 bodySent = std::clamp<qint64>(sentBytes - headBytes, 0, total);
        if (request.method == "POST" && progress && bodySent > 0 && !aborted) {
            // A copy: the block may abort this exchange.
            const Progress report = progress;
            report(bodySent, total);
        }
    };
    events.readable = [this] {
        idle.start();
        readAvailable();
    };
    events.closed = [this] {
        readAvailable();
        if (over)
            return;
        if (headRead && body == Body::UntilClose)
            succeed();
        else
            fail(headRead ? QStringLiteral("connection closed before the whole reply")
                          : QStringLiteral("connection closed before any reply"));
    };
    events.failed = [this](const QString &reason) { fail(reason); };

    idle.start();
    const quint16 port = quint16(url.port(tls ? 443 : 80));
    socket = stack->connection(std::move(events));
    socket->open(url.host(), port, tls);
}

void HttpExchange::State::readAvailable()
{
    if (over)
        return;
    in += socket->readAll();
    if (!headRead && !readHead())
        return;
    if (headRead && !over && readBody())
        succeed();
}

bool HttpExchange::State::readHead()
{
    for (;;) {
        const qsizetype end = in.indexOf("\r\n\r\n");
        if (end < 0) {
            if (in.size() > maxHeadBytes)
                fail(QStringLiteral("reply head too large"));
            return false;
        }
        const QList<QByteArray> lines = in.left(end).split('\n');
        in.remove(0, end + 4);
        const QList<QByteArray> status = lines.first().trimmed().split(' ');
        bool numeric = false;
        const int code = status.value(1).toInt(&numeric);
        if (!status.first().startsWith("HTTP/1.") || !numeric || code < 100 || code > 999) {
            fail(QStringLiteral("not an HTTP reply"));
            return false;
        }
        if (code >= 100 && code < 200)
            continue; // an interim answer; the real one follows
        reply.status = code;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                reply.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        break;
    }
    headRead = true;
    const QByteArray coding = reply.header("Transfer-Encoding").toLower();
    const QByteArray length = reply.header("Content-Length");
    if (coding.contains("chunked")) {
        body = Body::Chunked;
    } else if (!length.isEmpty()) {
        bool ok = false;
        bodyLeft = length.toLongLong(&ok);
        if (!ok || bodyLeft < 0) {
            fail(QStringLiteral("malformed Content-Length"));
            return false;
        }
        if (bodyLeft > request.maxReplyBytes) {
            reply.tooLarge = true;
            fail(QStringLiteral("reply larger than %1 bytes").arg(request.maxReplyBytes));
            return false;
        }
        body = Body::Length;
    } else if (reply.status == 204 || reply.status == 304) {
        body = Body::Length;
        bodyLeft = 0;
    } else {
        body = Body::UntilClose;
    }
    return true;
}

bool HttpExchange::State::appendBody(const char *data, qint64 length)
{
    if (length > request.maxReplyBytes - reply.body.size()) {
        reply.tooLarge = true;
        fail(QStringLiteral("reply larger than %1 bytes").arg(request.maxReplyBytes));
        return false;
    }
    reply.body.append(data, length);
    return true;
}

// True once the whole body is in.
bool HttpExchange::State::readBody()
{
    switch (body) {
    case Body::Unknown:
        return false;
    case Body::UntilClose:
        // Whole only when the server closes the connection.
        if (appendBody(in.constData(), in.size()))
            in.clear();
        return false;
    case Body::Length: {
        const qint64 take = std::min<qint64>(bodyLeft, in.size());
        if (!appendBody(in.constData(), take))
            return false;
        in.remove(0, take);
        bodyLeft -= take;
        return bodyLeft == 0;
    }
    case Body::Chunked:
        for (;;) {
            if (bodyLeft > 0) {
                const qint64 take = std::min<qint64>(bodyLeft, in.size());
                if (!appendBody(in.constData(), take))
                    return false;
                in.remove(0, take);
                bodyLeft -= take;
                if (bodyLeft > 0)
                    return false;
                chunkTrailer = false;
                bodyLeft = -2; // the CRLF after the chunk's data
            }
            if (bodyLeft == -2) {
                if (in.size() < 2)
                    return false;
                if (!in.startsWith("\r\n")) {
                    fail(QStringLiteral("malformed chunked reply"));
                    return false;
                }
                in.remove(0, 2);
                bodyLeft = 0;
            }
            const qsizetype eol = in.indexOf("\r\n");
            if (eol < 0) {
                if (in.size() > maxChunkLineBytes)
                    fail(QStringLiteral("malformed chunked reply"));
                return false;
            }
            const QByteArray line = in.left(eol);
            in.remove(0, eol + 2);
            if (chunkTrailer) {
                if (line.isEmpty())
                    return true; // the end of the trailer: the reply is whole
                continue;        // a trailer field, not kept
            }
            bool ok = false;
            const qint64 size = line.split(';').first().trimmed().toLongLong(&ok, 16);
            if (!ok || size < 0) {
                fail(QStringLiteral("malformed chunked reply"));
                return false;
            }
            if (size == 0) {
                chunkTrailer = true;
                continue;
            }
            if (size > request.maxReplyBytes) {
                reply.tooLarge = true;
                fail(QStringLiteral("reply larger than %1 bytes").arg(request.maxReplyBytes));
                return false;
            }
            bodyLeft = size;
        }
    }
    return false;
}

void HttpExchange::State::fail(const QString &error)
{
    if (over)
        return;
    const bool tooLarge = reply.tooLarge;
    reply = Reply();
    reply.tooLarge = tooLarge;
    reply.error = error;
    deliver();
}

void HttpExchange::State::succeed()
{
    if (!over)
        deliver();
}

void HttpExchange::State::deliver()
{
    over = true;
    idle.stop();
    if (socket)
        socket->abort();
    if (!receiver)
        return;
    // From the event loop, so that done never runs inside a caller of ours; not at all once the
    // exchange is gone.
    QMetaObject::invokeMethod(
        receiver.data(),
        [weak = weak_from_this()] {
            const std::shared_ptr<State> self = weak.lock();
            if (!self || self->gone)
                return;
            const Done report = self->done; // a copy: done may destroy the exchange
            report(self->reply);
        },
        Qt::QueuedConnection);
}

HttpExchange::HttpExchange(Request request, QObject *receiver, Progress progress, Done done)
    : m_state(std::make_shared<State>())
{
    State &state = *m_state;
    state.receiver = receiver;
    state.progress = std::move(progress);
    state.done = std::move(done);
    state.request = std::move(request);
    const QUrl &url = state.request.url;
    const bool usable = url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
                        && !url.host().isEmpty();
    if (!usable) {
        // Reported like any other failure, from the event loop.
        state.fail(QStringLiteral("unusable address \"%1\"").arg(url.toString(QUrl::RemoveUserInfo)));
        return;
    }
    state.start();
}

HttpExchange::~HttpExchange()
{
    m_state->gone = true;
    m_state->over = true;
    m_state->idle.stop();
    if (m_state->socket)
        m_state->socket->abort();
}

void HttpExchange::abort()
{
    if (m_state->over)
        return;
    m_state->aborted = true;
    m_state->fail(QStringLiteral("aborted"));
}
