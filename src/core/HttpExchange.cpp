#include "core/HttpExchange.h"

#include <QObject>

#include <httplib.h>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>

namespace {

std::string toStd(const QByteArray &bytes)
{
    return std::string(bytes.constData(), size_t(bytes.size()));
}

QByteArray fromStd(const std::string &text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

// The library writes without MSG_NOSIGNAL: a write to a connection the server (or abort()) closed
// raises SIGPIPE in the writing thread. Blocked here, it stays pending on this thread and dies with it.
void blockBrokenPipeSignal()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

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

// Shared by the exchange and its worker thread; the worker touches nothing else of ours.
struct HttpExchange::State
{
    QObject *receiver = nullptr;
    Progress progress;
    Done done;

    // Set up before the worker starts, read by it only.
    std::string schemeHostPort;
    httplib::Request request;
    int timeoutMs = 0;
    size_t maxReplyBytes = 0;

    // Written by the worker, read on the receiver's thread once done has been posted.
    Reply reply;

    std::atomic<bool> aborted{false};
    std::mutex socketMutex;
    int socket = -1; // our own duplicate of the connection's descriptor, so abort() never hits a reused one

    void adoptSocket(int fd)
    {
        std::lock_guard<std::mutex> lock(socketMutex);
        if (socket >= 0)
            ::close(socket);
        socket = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (aborted && socket >= 0)
            ::shutdown(socket, SHUT_RDWR);
    }

    void shutDownSocket()
    {
        std::lock_guard<std::mutex> lock(socketMutex);
        if (socket >= 0)
            ::shutdown(socket, SHUT_RDWR);
    }

    void releaseSocket()
    {
        std::lock_guard<std::mutex> lock(socketMutex);
        if (socket >= 0)
            ::close(socket);
        socket = -1;
    }

    void run(const std::shared_ptr<State> &self);
    void postProgress(const std::shared_ptr<State> &self, qint64 sent, qint64 total);
    void postDone(const std::shared_ptr<State> &self);
};

void HttpExchange::State::postProgress(const std::shared_ptr<State> &self, qint64 sent, qint64 total)
{
    if (!progress || aborted)
        return;
    QMetaObject::invokeMethod(
        receiver,
        [self, sent, total] {
            if (!self->aborted)
                self->progress(sent, total);
        },
        Qt::QueuedConnection);
}

void HttpExchange::State::postDone(const std::shared_ptr<State> &self)
{
    QMetaObject::invokeMethod(
        receiver,
        [self] {
            if (self->aborted) {
                self->reply = Reply();
                self->reply.error = QStringLiteral("aborted");
            }
            self->done(self->reply);
        },
        Qt::QueuedConnection);
}

void HttpExchange::State::run(const std::shared_ptr<State> &self)
{
    blockBrokenPipeSignal();
    if (!aborted) {
        httplib::Client client(schemeHostPort);
        const auto timeout = std::chrono::milliseconds(timeoutMs);
        client.set_connection_timeout(timeout);
        client.set_read_timeout(timeout);
        client.set_write_timeout(timeout);
        client.set_keep_alive(false);
        // A redirect would carry our cookies to whatever host it names.
        client.set_follow_location(false);
        client.set_url_encode(false); // the target is encoded already
        client.set_socket_options([this](socket_t fd) { adoptSocket(int(fd)); });

        std::string body;
        request.response_handler = [this](const httplib::Response &response) {
            if (response.get_header_value<uint64_t>("Content-Length") > maxReplyBytes)
                reply.tooLarge = true;
            return !aborted && !reply.tooLarge;
        };
        request.content_receiver = [this, &body](const char *data, size_t length, uint64_t, uint64_t) {
            if (aborted || length > maxReplyBytes - body.size()) {
                reply.tooLarge = !aborted;
                return false;
            }
            body.append(data, length);
            return true;
        };
        httplib::Response response;
        httplib::Error error = httplib::Error::Success;
        const bool answered = client.send(request, response, error);
        releaseSocket();
        request.content_receiver = nullptr; // it holds the body above by reference
        if (reply.tooLarge) {
            reply.error = QStringLiteral("reply larger than %1 bytes").arg(maxReplyBytes);
        } else if (!answered) {
            reply.error = QString::fromStdString(httplib::to_string(error));
        } else {
            reply.status = response.status;
            for (const auto &[name, value] : response.headers)
                reply.headers.append({fromStd(name), fromStd(value)});
            reply.body = fromStd(body);
        }
    }
    postDone(self);
}

HttpExchange::HttpExchange(Request request, QObject *receiver, Progress progress, Done done)
    : m_state(std::make_shared<State>())
{
    State &state = *m_state;
    state.receiver = receiver;
    state.progress = std::move(progress);
    state.done = std::move(done);
    state.timeoutMs = std::max(1, request.timeoutMs);
    state.maxReplyBytes = size_t(std::max<qint64>(0, request.maxReplyBytes));

    const QUrl &url = request.url;
    state.schemeHostPort = toStd(url.toEncoded(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment
                                               | QUrl::RemoveUserInfo));
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();

    httplib::Request &sent = state.request;
    sent.method = toStd(request.method);
    sent.path = toStd(target);
    for (const auto &[name, value] : request.headers)
        sent.headers.emplace(toStd(name), toStd(value));
    if (request.method == "POST") {
        // The body goes out in pieces so the screen can show how far it has got.
        auto body = std::make_shared<const QByteArray>(request.body);
        sent.headers.emplace("Content-Type", toStd(request.contentType));
        sent.content_length_ = size_t(body->size());
        // The provider lives in the state it would otherwise keep alive: a weak reference.
        sent.content_provider_ = [weak = std::weak_ptr<State>(m_state), body](size_t offset, size_t length,
                                                                              httplib::DataSink &sink) {
            const std::shared_ptr<State> self = weak.lock();
            constexpr size_t piece = 16 * 1024;
            const size_t count = std::min(length, piece);
            if (!self || self->aborted || !sink.write(body->constData() + offset, count))
                return false;
            self->postProgress(self, qint64(offset + count), body->size());
            return true;
        };
    }

    const bool usable = url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
                        && !url.host().isEmpty();
    if (!usable) {
        // Reported like any other failure, from the event loop.
        state.reply.error = QStringLiteral("unusable address \"%1\"").arg(url.toString(QUrl::RemoveUserInfo));
        state.postDone(m_state);
        return;
    }
    m_thread = std::thread([self = m_state] { self->run(self); });
}

HttpExchange::~HttpExchange()
{
    abort();
    if (m_thread.joinable())
        m_thread.join();
    m_state->releaseSocket();
}

void HttpExchange::abort()
{
    m_state->aborted = true;
    m_state->shutDownSocket();
}
