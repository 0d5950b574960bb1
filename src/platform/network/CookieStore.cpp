/*
 * Holds the application's cookies in a QNetworkCookieJar and mirrors the persistent ones, those
 * with an expiry, to a JSON file. The constructor loads that file and drops expired entries. Every
 * insert, replace or delete goes through changed(), which rewrites the file when a persistent
 * cookie was involved and then emits cookiesChanged. insertCookie is where cookies enter:
 * setCookie and updateCookie call it, and setCookiesFromUrl reaches it through the base class. It
 * emits cookieAdded and cookieRemoved so that another store can follow. shared() lazily creates
 * the one store owned by the application object.
 */
#include "platform/network/CookieStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <optional>

// The module links none of our libraries: it logs under the application's own category name.
Q_LOGGING_CATEGORY(lcCookies, "zov")

namespace {
bool isExpired(const QNetworkCookie &cookie, const QDateTime &now)
{
    // Session cookies never expire here. A dated cookie counts as expired once its date is at or
    // before now, so one dated exactly now is already expired.
    return !cookie.isSessionCookie() && cookie.expirationDate() <= now;
}

// Name and value are bytes that may hold anything the server sent: keep them as base64.
QJsonObject toJson(const QNetworkCookie &cookie)
{
    return QJsonObject{
        {"name", QString::fromLatin1(cookie.name().toBase64())},
        {"value", QString::fromLatin1(cookie.value().toBase64())},
        {"domain", cookie.domain()},
        {"path", cookie.path()},
        {"expires", cookie.expirationDate().toMSecsSinceEpoch()},
        {"secure", cookie.isSecure()},
        {"httpOnly", cookie.isHttpOnly()},
        {"sameSite", int(cookie.sameSitePolicy())},
    };
}

std::optional<QNetworkCookie> fromJson(const QJsonObject &o)
{
    const QByteArray name = QByteArray::fromBase64(o.value("name").toString().toLatin1());
    const QString domain = o.value("domain").toString();
    // Entries without a name, a domain or a numeric expiry are skipped rather than loaded
    // half-formed; a missing path becomes "/".
    if (name.isEmpty() || domain.isEmpty() || !o.value("expires").isDouble())
        return std::nullopt;
    QNetworkCookie cookie(name, QByteArray::fromBase64(o.value("value").toString().toLatin1()));
    cookie.setDomain(domain);
    cookie.setPath(o.value("path").toString(QStringLiteral("/")));
    // Expiry is kept as milliseconds since the epoch and read back as UTC; the JSON number arrives
    // as a double.
    cookie.setExpirationDate(QDateTime::fromMSecsSinceEpoch(qint64(o.value("expires").toDouble()), Qt::UTC));
    cookie.setSecure(o.value("secure").toBool());
    cookie.setHttpOnly(o.value("httpOnly").toBool());
    cookie.setSameSitePolicy(QNetworkCookie::SameSite(o.value("sameSite").toInt()));
    return cookie;
}
} // namespace

CookieStore &CookieStore::shared()
{
    // The QPointer becomes null when the store is deleted, for example together with a manager
    // that took it over, and that is what isNull detects.
    static QPointer<CookieStore> store;
    if (store.isNull()) {
        // Only after a manager took the store over and was destroyed: start again from the file
        // rather than hand out a dangling store. Session cookies are lost then, so say so.
        static bool created = false;
        if (created)
            qCWarning(lcCookies, "CookieStore: the shared store was destroyed; recreated from its file");
        created = true;
        // QCoreApplication::instance() is null if no application object exists yet, and the store
        // then has no parent.
        store = new CookieStore(QCoreApplication::instance());
    }
    return *store;
}

void CookieStore::attachTo(QNetworkAccessManager &manager)
{
    // setCookieJar reparents the jar to the manager; putting the previous parent back keeps the
    // manager from deleting the shared store.
    QObject *owner = parent();
    manager.setCookieJar(this);
    setParent(owner);
}

QString CookieStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
           + QStringLiteral("/Cookies.json");
}

CookieStore::CookieStore(QObject *parent) : CookieStore(defaultFilePath(), parent) {}

CookieStore::CookieStore(const QString &filePath, QObject *parent)
    : QNetworkCookieJar(parent), m_filePath(filePath)
{
    load();
}

void CookieStore::load()
{
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<QNetworkCookie> loaded;
    // A missing, unreadable or non-array file yields an empty array, so the store starts empty
    // instead of failing.
    const QJsonArray entries = QJsonDocument::fromJson(file.readAll()).array();
    for (const QJsonValue &entry : entries) {
        const std::optional<QNetworkCookie> cookie = fromJson(entry.toObject());
        if (cookie && !isExpired(*cookie, now))
            loaded.append(*cookie);
    }
    // Replaces whatever the jar held without emitting cookieAdded for the loaded cookies.
    setAllCookies(loaded);
}

bool CookieStore::save()
{
    QJsonArray entries;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Session cookies are never written, so they end with the process.
    for (const QNetworkCookie &cookie : allCookies())
        if (!cookie.isSessionCookie() && !isExpired(cookie, now))
            entries.append(toJson(cookie));

    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file untouched.
    QSaveFile file(m_filePath);
    const bool ok = file.open(QIODevice::WriteOnly)
                    && file.write(QJsonDocument(entries).toJson(QJsonDocument::Compact)) >= 0
                    && file.commit();
    if (!ok && m_lastSaveOk) // once per failure streak, and never a cookie's value
        qCWarning(lcCookies).noquote() << QStringLiteral("CookieStore: cannot write %1: %2").arg(m_filePath, file.errorString());
    m_lastSaveOk = ok;
    return ok;
}

void CookieStore::changed(bool persistentTouched)
{
    if (persistentTouched)
        save();
    emit cookiesChanged();
}

bool CookieStore::setCookie(const QNetworkCookie &cookie)
{
    // Both a name and a domain are needed to match the cookie to hosts later, so a cookie missing
    // either is refused.
    if (cookie.name().isEmpty() || cookie.domain().isEmpty())
        return false;
    QNetworkCookie normalized = cookie;
    if (normalized.path().isEmpty())
        normalized.setPath(QStringLiteral("/"));
    return insertCookie(normalized);
}

QList<QNetworkCookie> CookieStore::cookies() const
{
    QList<QNetworkCookie> result = allCookies();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    result.erase(std::remove_if(result.begin(), result.end(),
                                [&now](const QNetworkCookie &c) { return isExpired(c, now); }),
                 result.end());
    return result;
}

bool CookieStore::setCookiesFromUrl(const QList<QNetworkCookie> &cookieList, const QUrl &url)
{
    if (m_policy == AcceptPolicy::Never)
        return false;
    // The base class normalises each cookie against the URL, refuses cookies for other domains
    // and stores the rest through insertCookie.
    return QNetworkCookieJar::setCookiesFromUrl(cookieList, url);
}

bool CookieStore::insertCookie(const QNetworkCookie &cookie)
{
    if (m_policy == AcceptPolicy::Never)
        return false;
    QList<QNetworkCookie> all = allCookies();
    std::optional<QNetworkCookie> replaced;
    // A match has the same name, domain and path; the first one found is taken out and the loop
    // stops there.
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (it->hasSameIdentifier(cookie)) {
            replaced = *it;
            all.erase(it);
            break;
        }
    }
    // An already expired cookie is how a server deletes one: it removes the match and is not
    // stored itself.
    const bool deletion = isExpired(cookie, QDateTime::currentDateTimeUtc());
    if (!deletion)
        all.append(cookie);
    // An expired cookie with nothing to remove changes nothing, so there is no save and no signal.
    if (!replaced && deletion)
        return false;
    setAllCookies(all);
    if (replaced)
        emit cookieRemoved(*replaced);
    if (!deletion)
        emit cookieAdded(cookie);
    // Example: replacing a session cookie with another session cookie skips the file write but
    // still emits cookiesChanged; a dated cookie on either side writes the file.
    changed((replaced && !replaced->isSessionCookie()) || !cookie.isSessionCookie());
    // A deletion returns false even when it removed a cookie.
    return !deletion;
}

bool CookieStore::updateCookie(const QNetworkCookie &cookie)
{
    const QList<QNetworkCookie> all = allCookies();
    // Only a cookie already held can be updated; an unknown one is refused rather than added.
    const bool known = std::any_of(all.begin(), all.end(),
                                   [&cookie](const QNetworkCookie &c) { return c.hasSameIdentifier(cookie); });
    return known && insertCookie(cookie);
}

bool CookieStore::deleteCookie(const QNetworkCookie &cookie)
{
    QList<QNetworkCookie> all = allCookies();
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (it->hasSameIdentifier(cookie)) {
            const QNetworkCookie removed = *it;
            all.erase(it);
            setAllCookies(all);
            emit cookieRemoved(removed);
            // Removing a session cookie leaves the file as it is.
            changed(!removed.isSessionCookie());
            return true;
        }
    }
    return false;
}

void CookieStore::deleteAllCookies()
{
    const QList<QNetworkCookie> all = allCookies();
    setAllCookies({});
    for (const QNetworkCookie &cookie : all)
        emit cookieRemoved(cookie);
    // Written even when nothing was held, so a file left by an earlier launch is emptied too.
    changed(true);
}
