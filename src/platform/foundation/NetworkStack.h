#pragma once

// What the network module offers the application: connections to servers (plain or TLS), picture
// downloads, the cookie store and the state of the network. Header-only and made of Qt Core types:
// the module is loaded into the process at run time and shares nothing of ours but this header, so
// none of the application's classes exists twice. It is a module because Qt Network and what it
// brings (Kerberos, proxy discovery, the resolver) cost the start a few milliseconds to load, and
// the first frame needs none of it. NetworkModule is how the application reaches it.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkCookie;

// One connection to a server, made by NetworkStack::connection(). Destroying it drops the
// connection; no event comes after that.
class NetworkConnection
{
public:
    // Where the connection reports, from the event loop of the thread that made it; each may be
    // empty. An event may destroy the connection.
    struct Events
    {
        std::function<void()> ready;                 // connected; over TLS once the server's certificate checked out
        std::function<void(qint64 bytes)> written;   // bytes handed to the system
        std::function<void()> readable;              // bytes to read
        std::function<void()> closed;                // the server closed it (what it sent is still readable)
        std::function<void(const QString &reason)> failed; // any other end
    };

    virtual ~NetworkConnection() = default;
    // Connects once: the host's name is looked up; over TLS the server's certificate is checked.
    // Events may come before this returns.
    virtual void open(const QString &host, quint16 port, bool tls) = 0;
    virtual void write(const QByteArray &bytes) = 0;
    virtual QByteArray readAll() = 0;
    // Drops the connection at once; nothing is reported for it.
    virtual void abort() = 0;
};

// The module's root object implements this.
class NetworkStack
{
public:
    // How the network reaches out, as the system tells it.
    enum class Reach { Unknown, Offline, Cellular, Other };

    virtual ~NetworkStack() = default;

    // --- connections: one that reports to events, not yet open.
    virtual std::unique_ptr<NetworkConnection> connection(NetworkConnection::Events events) = 0;

    // --- downloads: a GET (redirects followed) whose answer comes to done from the event loop,
    // never after context is gone (its going stops the transfer); ok only for a whole answer of
    // status 2xx. Sends no cookies.
    using Downloaded = std::function<void(bool ok, const QByteArray &body)>;
    virtual void download(const QUrl &url, int timeoutMs, QObject *context, Downloaded done) = 0;

    // --- the application's cookie store (kept across launches in its data folder).
    // The "Cookie" header for a request to url; empty when no cookie goes there.
    virtual QByteArray cookieHeader(const QUrl &url) = 0;
    // The "Set-Cookie" values of an answer from url, with the checks a browser makes.
    virtual void storeCookies(const QList<QByteArray> &setCookieValues, const QUrl &url) = 0;
    // A cookie of this process only, path "/", for domain; the store accepts cookies from now on.
    virtual void setSessionCookie(const QByteArray &name, const QByteArray &value, const QString &domain) = 0;
    virtual void deleteAllCookies() = 0;
    // Calls change(cookie, true) for every cookie held now, then for every cookie stored and
    // change(cookie, false) for every one removed, until context is gone.
    virtual void followCookies(QObject *context, std::function<void(const QNetworkCookie &, bool present)> change) = 0;
    // Whether text is an IPv4 or IPv6 address (cookie domains: an address takes no leading dot).
    virtual bool isHostAddress(const QString &text) = 0;

    // --- the state of the network.
    // Loads the system's network information (once); its name, empty when none loads.
    virtual QString loadNetworkInformation() = 0;
    // Unknown until loadNetworkInformation() found one.
    virtual Reach reach() = 0;
    // changed runs whenever reach() may have changed, until context is gone.
    virtual void followReach(QObject *context, std::function<void()> changed) = 0;
};

#define NetworkStack_iid "zovmarket.NetworkStack/1.0"
Q_DECLARE_INTERFACE(NetworkStack, NetworkStack_iid)
