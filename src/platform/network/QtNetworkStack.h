#pragma once

#include "platform/foundation/NetworkStack.h"

#include <QObject>

#include <memory>

class QNetworkAccessManager;

// The network stack on Qt Network: sockets and TLS, the downloads' access manager, the shared
// CookieStore and QNetworkInformation. The network module's root object is one; a program that
// links this library (the tests) makes one and hands it to NetworkModule::useLinked().
class QtNetworkStack : public QObject, public NetworkStack
{
    Q_OBJECT
    Q_INTERFACES(NetworkStack)
public:
    explicit QtNetworkStack(QObject *parent = nullptr);
    ~QtNetworkStack() override;

    std::unique_ptr<NetworkConnection> connection(NetworkConnection::Events events) override;
    void download(const QUrl &url, int timeoutMs, QObject *context, Downloaded done) override;
    QByteArray cookieHeader(const QUrl &url) override;
    void storeCookies(const QList<QByteArray> &setCookieValues, const QUrl &url) override;
    void setSessionCookie(const QByteArray &name, const QByteArray &value, const QString &domain) override;
    void deleteAllCookies() override;
    void followCookies(QObject *context, std::function<void(const QNetworkCookie &, bool present)> change) override;
    bool isHostAddress(const QString &text) override;
    QString loadNetworkInformation() override;
    Reach reach() override;
    void followReach(QObject *context, std::function<void()> changed) override;

    // Downloads whose reply still exists (running, or finished and not yet deleted): a test waits
    // for none before it ends, so nothing of a transfer is still being taken down at exit.
    int downloadsInFlight() const;

private:
    // Made at the first download: most starts never download anything before the first frame.
    std::unique_ptr<QNetworkAccessManager> m_downloads;
    bool m_informationTried = false;
    QString m_informationBackend;
};
