#include "platform/ui/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
constexpr char kAcknowledgement = '\x06';
constexpr int kRecordHeader = 4;
// A socket path must fit the system's limit (sun_path, 108 bytes with its end).
constexpr int kMaxSocketPath = int(sizeof(sockaddr_un::sun_path)) - 1;

// The address of the socket file at path; false when the path does not fit.
bool socketAddress(const QString &path, sockaddr_un &address)
{
    const QByteArray bytes = QFile::encodeName(path);
    if (bytes.isEmpty() || bytes.size() > kMaxSocketPath)
        return false;
    address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    return true;
}

// A descriptor closed when it goes out of scope, unless taken.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    int take() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// Whether the process at the other end of a connected socket runs as this user.
bool peerIsThisUser(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

// Whether a listener answers at a path, and the connection to it when one did.
struct Contact
{
    enum class Answer {
        None, // no file, a file left by a run that ended, or another user's listener
        Busy, // a listener of this user that takes no more connections now
        Connected,
    };
    Answer answer = Answer::None;
    int fd = -1; // non-blocking; the caller closes it
};

Contact connectTo(const QString &path)
{
    sockaddr_un address;
    if (!socketAddress(path, address))
        return {};
    Descriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (fd.get() < 0)
        return {};
    int result;
    do {
        result = ::connect(fd.get(), reinterpret_cast<const sockaddr *>(&address), sizeof address);
    } while (result != 0 && errno == EINTR);
    // A Unix socket connects at once or not at all; EAGAIN says its queue is full.
    if (result != 0)
        return {errno == EAGAIN ? Contact::Answer::Busy : Contact::Answer::None, -1};
    if (!peerIsThisUser(fd.get()))
        return {};
    return {Contact::Answer::Connected, fd.take()};
}

// Sends what it can of bytes from `at` on a non-blocking socket; false when the connection broke.
bool sendSome(int fd, const QByteArray &bytes, qsizetype &at)
{
    while (at < bytes.size()) {
        const ssize_t sent = ::send(fd, bytes.constData() + at, size_t(bytes.size() - at), MSG_NOSIGNAL);
        if (sent > 0) {
            at += sent;
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else {
            return sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
    }
    return true;
}

// The text `bytes` spell, or an empty one when they are not UTF-8. A byte order mark is kept as
// text: a record is taken as sent.
QString utf8Text(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder.decode(bytes);
    return decoder.hasError() ? QString() : text;
}

// The URL `bytes` spell, or an invalid QUrl when they are not UTF-8 or not an absolute URL.
QUrl urlFromRecord(QByteArrayView bytes)
{
    const QString text = utf8Text(bytes);
    if (text.isEmpty())
        return {};
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return {};
    return url;
}
} // namespace

// The listening socket and the file it is bound to.
struct SingleInstance::Listener
{
    int fd = -1;
    QSocketNotifier *accepting = nullptr; // a child of the instance
    // The socket file as this listener made it: removed at the end only while it is still that
    // file, so a later instance's socket is never taken away.
    dev_t device = 0;
    ino_t inode = 0;
};

// One later start's connection, until its message is complete.
class SingleInstance::Connection : public QObject
{
public:
    Connection(int fd, QObject *parent) : QObject(parent), fd(fd), reading(new QSocketNotifier(fd, QSocketNotifier::Read, this))
    {
    }
    ~Connection() override { close(); }
    void close()
    {
        if (fd < 0)
            return;
        reading->setEnabled(false);
        ::close(std::exchange(fd, -1));
    }

    int fd;
    QSocketNotifier *reading;
    QByteArray buffer; // what it has sent so far
};

SingleInstance::SingleInstance(const QString &key, QObject *parent) : QObject(parent), m_serverName(nameFor(key))
{
}

SingleInstance::~SingleInstance()
{
    for (Connection *connection : m_connections)
        connection->close();
    if (!m_listener)
        return;
    m_listener->accepting->setEnabled(false);
    ::close(m_listener->fd);
    struct stat file{};
    const QByteArray path = QFile::encodeName(m_serverName);
    if (::lstat(path.constData(), &file) == 0 && file.st_dev == m_listener->device && file.st_ino == m_listener->inode)
        ::unlink(path.constData());
}

QString SingleInstance::defaultKey()
{
    return QStringLiteral("zovmarket:") + QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

QString SingleInstance::serverName() const
{
    return m_serverName;
}

QString SingleInstance::nameFor(const QString &key)
{
    const QString file = QStringLiteral("zovmarket-%1.sock")
                             .arg(QString::fromLatin1(
                                 QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(24)));
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty()) {
        const QString path = runtime + QLatin1Char('/') + file;
        if (QFile::encodeName(path).size() <= kMaxSocketPath)
            return path;
    }
    return QDir::tempPath() + QLatin1Char('/') + file;
}

QByteArray SingleInstance::encodeMessage(const QStringList &urls, const QStringList &pushes)
{
    QByteArray message;
    const auto append = [&message](const QByteArray &record) {
        char header[kRecordHeader];
        qToBigEndian<quint32>(quint32(record.size()), header);
        message.append(header, kRecordHeader);
        message.append(record);
    };
    // An empty text is neither a URL nor a payload: it is not sent.
    const auto appendAll = [&append](char kind, const QStringList &texts) {
        for (const QString &text : texts) {
            if (!text.isEmpty())
                append(kind + text.toUtf8());
        }
    };
    appendAll(urlRecord, urls);
    appendAll(pushRecord, pushes);
    append({});
    return message;
}

bool SingleInstance::handOff(const QStringList &urls, const QStringList &pushes, int timeoutMs)
{
    const QByteArray message = encodeMessage(urls, pushes);
    if (message.size() > maxMessageSize)
        return false;
    Descriptor fd(connectTo(serverName()).fd);
    if (fd.get() < 0)
        return false;

    // An event loop rather than blocking waits: the listener may live in this very thread.
    qsizetype sent = 0;
    bool broken = false;
    bool acknowledged = false;
    QEventLoop loop;
    QSocketNotifier writable(fd.get(), QSocketNotifier::Write);
    QSocketNotifier readable(fd.get(), QSocketNotifier::Read);
    const auto send = [&] {
        broken = !sendSome(fd.get(), message, sent);
        writable.setEnabled(!broken && sent < message.size());
        if (broken)
            loop.quit();
    };
    connect(&writable, &QSocketNotifier::activated, &loop, send);
    connect(&readable, &QSocketNotifier::activated, &loop, [&] {
        char answer = 0;
        const ssize_t got = ::recv(fd.get(), &answer, 1, 0);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        acknowledged = got == 1 && answer == kAcknowledgement;
        loop.quit();
    });
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(timeoutMs);
    send();
    if (broken)
        return false;
    loop.exec();
    return acknowledged;
}

bool SingleInstance::isListening() const
{
    return m_listener != nullptr;
}

bool SingleInstance::listen()
{
    if (isListening())
        return true;
    sockaddr_un address;
    const QByteArray path = QFile::encodeName(serverName());
    if (!socketAddress(serverName(), address))
        return false;
    const Contact contact = connectTo(serverName());
    Descriptor alive(contact.fd);
    if (contact.answer != Contact::Answer::None)
        return false;
    // Nobody of this user answers on the name: what is left there is the socket of a run that
    // ended without cleaning up. Only a socket is taken away, never another kind of file.
    struct stat left{};
    if (::lstat(path.constData(), &left) == 0) {
        if (!S_ISSOCK(left.st_mode) || left.st_uid != ::getuid())
            return false;
        ::unlink(path.constData());
    }
    Descriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (fd.get() < 0 || ::bind(fd.get(), reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        return false;
    // Owner only, before anyone can connect (a socket takes connections once it listens).
    struct stat made{};
    if (::chmod(path.constData(), S_IRUSR | S_IWUSR) != 0 || ::lstat(path.constData(), &made) != 0
        || ::listen(fd.get(), SOMAXCONN) != 0) {
        ::unlink(path.constData());
        return false;
    }
    m_listener = std::make_unique<Listener>();
    m_listener->fd = fd.take();
    m_listener->device = made.st_dev;
    m_listener->inode = made.st_ino;
    m_listener->accepting = new QSocketNotifier(m_listener->fd, QSocketNotifier::Read, this);
    connect(m_listener->accepting, &QSocketNotifier::activated, this, &SingleInstance::acceptConnections);
    return true;
}

void SingleInstance::acceptConnections()
{
    while (m_listener) {
        const int fd = ::accept4(m_listener->fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return; // EAGAIN: none left; anything else: try at the next notification
        }
        if (!peerIsThisUser(fd)) {
            ::close(fd);
            continue;
        }
        auto *connection = new Connection(fd, this);
        m_connections.push_back(connection);
        connect(connection->reading, &QSocketNotifier::activated, this, [this, connection] { readFrom(connection); });
        QTimer::singleShot(connectionTimeoutMs, connection, [this, connection] { drop(connection); });
        readFrom(connection);
    }
}

void SingleInstance::drop(Connection *connection)
{
    const auto found = std::find(m_connections.begin(), m_connections.end(), connection);
    if (found == m_connections.end())
        return;
    m_connections.erase(found);
    // Closed now, deleted once the notification or time-out that got here has returned.
    connection->close();
    connection->deleteLater();
}

SingleInstance::DecodedMessage SingleInstance::decodeMessage(const QByteArray &bytes)
{
    DecodedMessage decoded;
    if (bytes.size() > maxMessageSize) {
        decoded.state = DecodedMessage::State::Refused;
        return decoded;
    }
    qsizetype at = 0;
    while (bytes.size() - at >= kRecordHeader) {
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + at);
        if (length > quint32(maxMessageSize)) {
            decoded.state = DecodedMessage::State::Refused;
            return decoded;
        }
        if (bytes.size() - at - kRecordHeader < qsizetype(length))
            return decoded;
        const QByteArrayView record(bytes.constData() + at + kRecordHeader, qsizetype(length));
        at += kRecordHeader + qsizetype(length);
        if (length == 0) {
            decoded.state = DecodedMessage::State::Complete;
            return decoded;
        }
        // A record that is not what its kind says, or of an unknown kind, is skipped; the rest of
        // the message still counts.
        const QByteArrayView text = record.sliced(1);
        if (record.front() == urlRecord) {
            const QUrl url = urlFromRecord(text);
            if (url.isValid())
                decoded.urls << url;
        } else if (record.front() == pushRecord) {
            if (!utf8Text(text).isEmpty())
                decoded.pushes << text.toByteArray();
        }
    }
    return decoded;
}

void SingleInstance::readFrom(Connection *connection)
{
    if (connection->fd < 0)
        return;
    // The whole message so far is decoded again at each read: it is small (maxMessageSize at most).
    QByteArray &buffer = connection->buffer;
    bool ended = false;
    while (buffer.size() <= maxMessageSize) {
        char chunk[4096];
        const ssize_t got = ::recv(connection->fd, chunk, sizeof chunk, 0);
        if (got > 0) {
            buffer.append(chunk, qsizetype(got));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        ended = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    DecodedMessage decoded = decodeMessage(buffer);
    switch (decoded.state) {
    case DecodedMessage::State::Incomplete:
        if (ended)
            drop(connection); // it went away before its message was whole
        return;
    case DecodedMessage::State::Refused:
        drop(connection);
        return;
    case DecodedMessage::State::Complete:
        break;
    }
    // Acknowledge the message, then deliver what it carried.
    ::send(connection->fd, &kAcknowledgement, 1, MSG_NOSIGNAL);
    drop(connection);
    emit activationRequested();
    for (const QUrl &url : std::as_const(decoded.urls))
        emit urlReceived(url);
    for (const QByteArray &payload : std::as_const(decoded.pushes))
        emit pushReceived(payload);

}
