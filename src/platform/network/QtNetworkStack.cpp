/*
 * Provides the network stack on Qt: TCP or TLS connections that report through NetworkConnection
 * events, one-off downloads through a lazily created QNetworkAccessManager, cookies through the
 * shared CookieStore, and reachability from QNetworkInformation. Results come back through Qt
 * signal connections; where a context object is given, its destruction ends the delivery. reach()
 * and followReach() depend on a backend loaded by loadNetworkInformation or elsewhere, and without
 * one they return Unknown or do nothing.
 */
#include "platform/network/QtNetworkStack.h"

#include "platform/network/CookieStore.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslSocket>
#include <QTcpSocket>

#include <utility>

Q_LOGGING_CATEGORY(lcNetworkStack, "zov")

namespace {

// A QTcpSocket (QSslSocket for TLS) reporting through the connection's events.
class SocketConnection : public NetworkConnection
{
public:
    explicit SocketConnection(Events events) : m_events(std::move(events)) {}

    // Aborting first disconnects the socket's signals, so no handler runs during the connection's
    // destruction.
    ~SocketConnection() override { abort(); }

    void open(const QString &host, quint16 port, bool tls) override
    {
        // Only the first open takes effect, even after abort, because the socket is kept until the
        // connection is destroyed.
        if (m_socket)
            return;
        m_socket = tls ? std::make_unique<QSslSocket>() : std::make_unique<QTcpSocket>();
        QTcpSocket *s = m_socket.get();
        // Each handler takes a copy of its event: an event may destroy this connection.
        const auto ready = [this] {
            if (const auto event = m_events.ready)
                event();
        };
        // For TLS, ready waits for the finished handshake (encrypted) rather than just the TCP
        // connect.
        if (tls)
            QObject::connect(static_cast<QSslSocket *>(s), &QSslSocket::encrypted, s, ready);
        else
            QObject::connect(s, &QTcpSocket::connected, s, ready);
        QObject::connect(s, &QTcpSocket::bytesWritten, s, [this](qint64 bytes) {
            if (const auto event = m_events.written)
                event(bytes);
        });
        QObject::connect(s, &QTcpSocket::readyRead, s, [this] {
            if (const auto event = m_events.readable)
                event();
        });
        QObject::connect(s, &QTcpSocket::disconnected, s, [this] {
            if (const auto event = m_events.closed)
                event();
        });
        QObject::connect(s, &QTcpSocket::errorOccurred, s, [this](QAbstractSocket::SocketError error) {
            if (error == QAbstractSocket::RemoteHostClosedError)
                return; // told by disconnected(), after the last bytes are read
            if (const auto event = m_events.failed)
                event(m_socket->errorString());
        });
        if (tls)
            static_cast<QSslSocket *>(s)->connectToHostEncrypted(host, port);
        else
            s->connectToHost(host, port);
    }

    void write(const QByteArray &bytes) override
    {
        if (m_socket)
            m_socket->write(bytes);
    }
    QByteArray readAll() override { return m_socket ? m_socket->readAll() : QByteArray(); }
    void abort() override
    {
        if (!m_socket)
            return;
        // Disconnecting before abort keeps abort's own disconnected or error signals from reaching
        // the events.
        QObject::disconnect(m_socket.get(), nullptr, nullptr, nullptr);
        m_socket->abort();
    }

private:
    Events m_events;
    std::unique_ptr<QTcpSocket> m_socket;
};

} // namespace

QtNetworkStack::QtNetworkStack(QObject *parent) : QObject(parent) {}

QtNetworkStack::~QtNetworkStack() = default;

int QtNetworkStack::downloadsInFlight() const
{
    // Replies are direct children of the manager until deleteLater runs, so the count covers
    // transfers started and not yet cleaned up.
    return m_downloads ? int(m_downloads->findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly).size()) : 0;
}

std::unique_ptr<NetworkConnection> QtNetworkStack::connection(NetworkConnection::Events events)
{
    return std::make_unique<SocketConnection>(std::move(events));
}

void QtNetworkStack::download(const QUrl &url, int timeoutMs, QObject *context, Downloaded done)
{
    QNetworkRequest request(url);
    // The transfer timeout fires when no data moves for that long, not when the whole download
    // takes longer.
    request.setTransferTimeout(timeoutMs);
    // The manager is created on the first download, and downloadsInFlight reports 0 until then.
    if (!m_downloads)
        m_downloads = std::make_unique<QNetworkAccessManager>();
    QNetworkReply *reply = m_downloads->get(request);
    // bound tells a null context, where the answer is always delivered, from a given context that
    // has since been destroyed, where nothing is delivered.
    const bool bound = context != nullptr;
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, guard = QPointer<QObject>(context), bound, done = std::move(done)] {
                         reply->deleteLater();
                         if (!done || (bound && guard.isNull()))
                             return;
                         const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
                         // A reply with no HTTP status is judged on its error alone. For HTTP only
                         // 2xx counts, so a 404 with a body gives ok false and empty bytes.
                         const bool ok = reply->error() == QNetworkReply::NoError
                                         && (!status.isValid() || (status.toInt() >= 200 && status.toInt() < 300));
                         done(ok, ok ? reply->readAll() : QByteArray());
                     });
    // Nobody waits for the answer any more: the transfer stops now rather than running on to its
    // end (or past the application's exit) with its connection held.
    if (bound)
        QObject::connect(context, &QObject::destroyed, reply, [reply] { reply->abort(); });
}

QByteArray QtNetworkStack::cookieHeader(const QUrl &url)
{
    QByteArray header;
    // Matching cookies are joined as "a=1; b=2", with names and values only.
    const QList<QNetworkCookie> cookies = CookieStore::shared().cookiesForUrl(url);
    for (const QNetworkCookie &cookie : cookies) {
        if (!header.isEmpty())
            header += "; ";
        header += cookie.toRawForm(QNetworkCookie::NameAndValueOnly);
    }
    return header;
}

void QtNetworkStack::storeCookies(const QList<QByteArray> &setCookieValues, const QUrl &url)
{
    QList<QNetworkCookie> cookies;
    // One Set-Cookie value may hold several cookies, so each parsed list is appended.
    for (const QByteArray &value : setCookieValues)
        cookies += QNetworkCookie::parseCookies(value);
    // Going through setCookiesFromUrl applies the accept policy and Qt's domain checks, as for any
    // response.
    if (!cookies.isEmpty())
        CookieStore::shared().setCookiesFromUrl(cookies, url);
}

void QtNetworkStack::setSessionCookie(const QByteArray &name, const QByteArray &value, const QString &domain)
{
    CookieStore &store = CookieStore::shared();
    // The policy stays Always afterwards, so a store set to Never accepts cookies again from here
    // on, not only this one.
    store.setAcceptPolicy(CookieStore::AcceptPolicy::Always);
    // No expiry is set, so this is a session cookie and is never written to the file.
    QNetworkCookie cookie(name, value);
    cookie.setDomain(domain);
    cookie.setPath(QStringLiteral("/"));
    store.setCookie(cookie);
}

void QtNetworkStack::deleteAllCookies()
{
    CookieStore::shared().deleteAllCookies();
}

void QtNetworkStack::followCookies(QObject *context, std::function<void(const QNetworkCookie &, bool)> change)
{
    if (!change)
        return;
    CookieStore &store = CookieStore::shared();
    // Cookies already held are replayed as additions before subscribing, so the follower starts
    // from the same set.
    for (const QNetworkCookie &cookie : store.cookies())
        change(cookie, true);
    // Without a context the store itself is the receiver, so the connections last as long as the
    // store.
    QObject *receiver = context ? context : &store;
    QObject::connect(&store, &CookieStore::cookieAdded, receiver, [change](const QNetworkCookie &c) { change(c, true); });
    QObject::connect(&store, &CookieStore::cookieRemoved, receiver, [change](const QNetworkCookie &c) { change(c, false); });
}

bool QtNetworkStack::isHostAddress(const QString &text)
{
    return !QHostAddress(text).isNull();
}

QString QtNetworkStack::loadNetworkInformation()
{
    // Tried once per stack: later calls return the first result, which is empty after a failure.
    if (m_informationTried)
        return m_informationBackend;
    m_informationTried = true;
    // A backend already loaded elsewhere in the process is reused as it is.
    if (QNetworkInformation::instance()) {
        m_informationBackend = QNetworkInformation::instance()->backendName();
        return m_informationBackend;
    }
    // The default backend does not load on the machines this runs on; "glib" does. Any other
    // backend is better than none.
    QStringList candidates{QStringLiteral("glib"), QStringLiteral("networkmanager")};
    const QStringList available = QNetworkInformation::availableBackends(); // asked once: it loads plugins
    for (const QString &name : available)
        if (!candidates.contains(name))
            candidates << name;
    // Tries glib, then networkmanager, then every other available backend in the order listed, and
    // stops at the first that loads.
    for (const QString &name : std::as_const(candidates)) {
        if (available.contains(name) && QNetworkInformation::loadBackendByName(name)) {
            m_informationBackend = QNetworkInformation::instance()->backendName();
            return m_informationBackend;
        }
    }
    qCWarning(lcNetworkStack, "Reachability: no network information backend; assuming reachable");
    return {};
}

NetworkStack::Reach QtNetworkStack::reach()
{
    const QNetworkInformation *info = QNetworkInformation::instance();
    if (!info)
        return Reach::Unknown;
    switch (info->reachability()) {
    case QNetworkInformation::Reachability::Disconnected:
    // Local counts as offline, since it means no route beyond the local network.
    case QNetworkInformation::Reachability::Local:
        return Reach::Offline;
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Online:
        // Example: Online over Cellular gives Cellular, while Online over Wi-Fi or Ethernet gives
        // Other.
        return info->transportMedium() == QNetworkInformation::TransportMedium::Cellular ? Reach::Cellular
                                                                                          : Reach::Other;
    case QNetworkInformation::Reachability::Unknown:
        break;
    }
    return Reach::Unknown;
}

void QtNetworkStack::followReach(QObject *context, std::function<void()> changed)
{
    QNetworkInformation *info = QNetworkInformation::instance();
    if (!info || !changed)
        return;
    // Without a context the connections last as long as this stack.
    QObject *receiver = context ? context : this;
    QObject::connect(info, &QNetworkInformation::reachabilityChanged, receiver, changed);
    QObject::connect(info, &QNetworkInformation::transportMediumChanged, receiver, changed);
}
