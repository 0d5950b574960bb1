#include "core/HttpExchange.h"

#include "core/HttpReplyReader.h"
#include "platform/foundation/NetworkModule.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>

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
    QPointer<QObject> receiver;
    Progress progress;
    Done done;
    Request request;

    std::unique_ptr<NetworkConnection> socket;
    QTimer idle;     // no byte in or out for timeoutMs
    QTimer deadline; // the whole exchange took deadlineMs
    qint64 headBytes = 0;
    qint64 sentBytes = 0;

    HttpReplyReader reader;
    Reply reply; // what is handed to done

    bool over = false;
    bool aborted = false;
    bool gone = false; // the exchange was destroyed: nothing more is reported

    void start();
    void fail(const QString &error, bool timedOut = false);
    void deliver();
    void readAvailable();
    void readerDone(HttpReplyReader::State state);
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
    HttpReplyReader::Limits limits;
    limits.maxBodyBytes = request.maxReplyBytes;
    reader = HttpReplyReader(limits);

    idle.setSingleShot(true);
    idle.setInterval(std::max(1, request.timeoutMs));
    QObject::connect(&idle, &QTimer::timeout, &idle, [this] { fail(QStringLiteral("timed out"), true); });
    if (request.deadlineMs > 0) {
        deadline.setSingleShot(true);
        deadline.setInterval(request.deadlineMs);
        QObject::connect(&deadline, &QTimer::timeout, &deadline,
                         [this] { fail(QStringLiteral("timed out: no whole answer within the deadline"), true); });
        deadline.start();
    }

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
        if (!over)
            readerDone(reader.closed());
    };
    events.failed = [this](const QString &reason) { fail(reason); };

    idle.start();
    const quint16 port = quint16(url.port(tls ? 443 : 80));
    socket = stack->connection(std::move(events));
    socket->open(url.host(), port, tls);
}

void HttpExchange::State::readAvailable()
{
    if (!over)
        readerDone(reader.read(socket->readAll()));
}

void HttpExchange::State::readerDone(HttpReplyReader::State state)
{
    if (state == HttpReplyReader::State::Reading || over)
        return;
    reply = reader.reply();
    deliver();
}

// A failure of the connection itself (not of what it brought): unreachable, timed out, aborted.
void HttpExchange::State::fail(const QString &error, bool timedOut)
{
    if (over)
        return;
    reply = Reply();
    reply.error = error;
    reply.timedOut = timedOut;
    deliver();
}

void HttpExchange::State::deliver()
{
    over = true;
    idle.stop();
    deadline.stop();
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
    m_state->deadline.stop();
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
