#pragma once

#include <QList>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;

// The shared cookie storage of every request the application makes. Cookies with an expiry date
// are kept across launches in a file of the data folder; session cookies (no expiry, such as the
// shop's "token") live only as long as the process. A domain with a leading dot matches the domain
// and every host under it; a domain without one matches that host only.
class CookieStore : public QNetworkCookieJar
{
    Q_OBJECT
public:
    enum class AcceptPolicy {
        // Cookies from responses always go through Qt's domain checks (a host cannot set a cookie
        // for another domain); the policy decides whether anything is accepted at all.
        Always,                     // responses and setCookie
        Never,                      // nothing: responses and setCookie are both refused
        OnlyFromMainDocumentDomain, // as Always: responses only for their own host or its parents
    };
    Q_ENUM(AcceptPolicy)

    // The one store; it belongs to the application object. Give it to a network access manager
    // with attachTo(): QNetworkAccessManager::setCookieJar makes itself the jar's parent (whatever
    // parent the jar had) and would delete the shared store with the manager.
    static CookieStore &shared();

    // The file the shared store uses: "Cookies.json" in the application's data folder.
    static QString defaultFilePath();

    explicit CookieStore(QObject *parent = nullptr);
    // A store over its own file, loading the persistent cookies found there.
    explicit CookieStore(const QString &filePath, QObject *parent = nullptr);

    QString filePath() const { return m_filePath; }

    // Makes this store the manager's cookie jar while keeping its own parent.
    void attachTo(QNetworkAccessManager &manager);

    AcceptPolicy acceptPolicy() const { return m_policy; }
    void setAcceptPolicy(AcceptPolicy policy) { m_policy = policy; }

    // Installs a cookie as given; it needs a domain, an empty path becomes "/". Replaces a cookie of
    // the same name, domain and path; one already expired deletes it. False when refused.
    bool setCookie(const QNetworkCookie &cookie);
    // Every cookie that has not expired.
    QList<QNetworkCookie> cookies() const;
    bool deleteCookie(const QNetworkCookie &cookie) override;
    void deleteAllCookies();

    // Writes the persistent cookies now; false when the file cannot be written (the previous file
    // stays as it was). Every change writes by itself; this reports the outcome.
    bool save();

    // QNetworkCookieJar: what QNetworkAccessManager calls for responses.
    bool setCookiesFromUrl(const QList<QNetworkCookie> &cookieList, const QUrl &url) override;
    bool insertCookie(const QNetworkCookie &cookie) override;
    bool updateCookie(const QNetworkCookie &cookie) override;

signals:
    // One cookie stored (new or replacing another) or removed: lets another cookie store (the web
    // engine's) follow this one. cookiesChanged follows every change.
    void cookieAdded(const QNetworkCookie &cookie);
    void cookieRemoved(const QNetworkCookie &cookie);
    void cookiesChanged();

private:
    void load();
    void changed(bool persistentTouched);

    QString m_filePath;
    AcceptPolicy m_policy = AcceptPolicy::Always;
    bool m_lastSaveOk = true;
};
