#include "platform/ui/SingleInstance.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>
#include <QtEndian>

namespace {
constexpr char kAcknowledgement = '\x06';
constexpr int kRecordHeader = 4;
// A socket path must fit the system's limit (108 bytes), with room for the temporary name
// Qt binds first when it sets the socket's permissions.
constexpr int kMaxSocketPath = 90;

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

SingleInstance::SingleInstance(const QString &key, QObject *parent) : QObject(parent), m_serverName(nameFor(key))
{
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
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
        if (path.toLocal8Bit().size() <= kMaxSocketPath)
            return path;
    }
    return file; // Qt puts a bare name in the temporary folder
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

    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(message);

    // An event loop rather than blocking waits: the listener may live in this very thread.
    bool acknowledged = false;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        acknowledged = socket.readAll().contains(kAcknowledgement);
        loop.quit();
    });
    connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    connect(&socket, &QLocalSocket::errorOccurred, &loop, &QEventLoop::quit);
    timeout.start(timeoutMs);
    if (socket.state() == QLocalSocket::ConnectedState)
        loop.exec();
    if (!acknowledged && socket.bytesAvailable() > 0)
        acknowledged = socket.readAll().contains(kAcknowledgement);
    socket.abort();
    return acknowledged;
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

bool SingleInstance::isServerAlive() const
{
    QLocalSocket probe;
    probe.connectToServer(serverName());
    const bool alive = probe.waitForConnected(500);
    probe.abort();
    return alive;
}

bool SingleInstance::listen()
{
    if (isListening())
        return true;
    if (isServerAlive())
        return false;
    // Nobody answers on the name: what is left there is the socket of a run that crashed.
    QLocalServer::removeServer(serverName());

    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(serverName())) {
        delete server;
        return false;
    }
    m_server = server;
    connect(server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return true;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket *socket = m_server ? m_server->nextPendingConnection() : nullptr) {
        m_pending.insert(socket, {});
        connect(socket, &QObject::destroyed, this, [this, socket] { m_pending.remove(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        QTimer::singleShot(connectionTimeoutMs, socket, [socket] { socket->abort(); });
        readFrom(socket);
    }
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

void SingleInstance::readFrom(QLocalSocket *socket)
{
    const auto found = m_pending.find(socket);
    if (found == m_pending.end())
        return;
    // The whole message so far is decoded again at each read: it is small (maxMessageSize at most).
    QByteArray &buffer = found.value();
    buffer += socket->read(maxMessageSize - buffer.size() + 1);
    DecodedMessage decoded = decodeMessage(buffer);
    switch (decoded.state) {
    case DecodedMessage::State::Incomplete:
        return;
    case DecodedMessage::State::Refused:
        m_pending.remove(socket);
        socket->abort();
        return;
    case DecodedMessage::State::Complete:
        break;
    }
    // Acknowledge the message, then deliver what it carried.
    m_pending.remove(socket);
    socket->write(QByteArray(1, kAcknowledgement));
    socket->flush();
    socket->disconnectFromServer();
    emit activationRequested();
    for (const QUrl &url : std::as_const(decoded.urls))
        emit urlReceived(url);
    for (const QByteArray &payload : std::as_const(decoded.pushes))
        emit pushReceived(payload);
}
