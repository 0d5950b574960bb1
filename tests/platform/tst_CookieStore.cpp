/*
 * Tests CookieStore, a cookie jar that keeps cookies in memory and writes the non-session ones to
 * the file given to its constructor. Each test creates a store on a file from freshFile, adds
 * cookies built by makeCookie, and checks the store's list. It also checks the file after a new
 * store reloads it, URL matching, the accept policy, change signals, failed writes and the shared
 * instance. Stores for the same file are opened in nested scopes, so the first is destroyed before
 * the next one reads the file.
 */
#include "support/TestMain.h"

#include "platform/network/CookieStore.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>

namespace {
// An expiresInSeconds of 0 leaves the expiration unset, which makes a session cookie. Any other
// value sets an expiry relative to now in UTC, so a negative value gives a cookie that has already
// expired.
QNetworkCookie makeCookie(const QByteArray &name, const QByteArray &value, const QString &domain,
                          int expiresInSeconds = 0, const QString &path = QStringLiteral("/"))
{
    QNetworkCookie cookie(name, value);
    cookie.setDomain(domain);
    cookie.setPath(path);
    if (expiresInSeconds != 0)
        cookie.setExpirationDate(QDateTime::currentDateTimeUtc().addSecs(expiresInSeconds));
    return cookie;
}

// Sorted, so comparisons do not depend on the order in which the store returns cookies.
QByteArrayList names(const QList<QNetworkCookie> &cookies)
{
    QByteArrayList result;
    for (const QNetworkCookie &c : cookies)
        result << c.name();
    std::sort(result.begin(), result.end());
    return result;
}
} // namespace

class TestCookieStore : public QObject
{
    Q_OBJECT
private:
    // One temporary directory for the whole test object, shared by all tests and data rows.
    QTemporaryDir m_dir;
    // Removes any file left under this name by an earlier test or row; domainMatching, for
    // example, reuses match.json for every row, and each store must start empty.
    QString freshFile(const QString &name) const
    {
        const QString file = m_dir.filePath(name);
        QFile::remove(file);
        return file;
    }

private slots:
    void persistentCookiesSurviveARestartSessionCookiesDoNot()
    {
        const QString file = freshFile("restart.json");
        {
            CookieStore store(file);
            QVERIFY(store.setCookie(makeCookie("token", "session-secret", ".zovmarket.example")));
            QVERIFY(store.setCookie(makeCookie("city", "上海", ".zovmarket.example", 3600)));
            QVERIFY(store.setCookie(makeCookie("gone", "x", ".zovmarket.example", 3600)));
            QVERIFY(!store.setCookie(makeCookie("gone", "x", ".zovmarket.example", -10))); // server's way of deleting
            // Setting the expired cookie returned false and removed the earlier gone, leaving two
            // names.
            QCOMPARE(names(store.cookies()), (QByteArrayList{"city", "token"}));
        }
        QFile raw(file);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray contents = raw.readAll();
        // The token cookie has no expiry, so it must not reach the file, either plain or in base64
        // form.
        QVERIFY(!contents.contains("session-secret"));
        QVERIFY(!contents.contains(QByteArray("session-secret").toBase64()));

        CookieStore restarted(file);
        const QList<QNetworkCookie> cookies = restarted.cookies();
        QCOMPARE(names(cookies), QByteArrayList{"city"});
        // The non-ASCII value checks that the bytes survive the file as UTF-8, and its expiry
        // keeps it a persistent cookie.
        QCOMPARE(cookies.first().value(), QStringLiteral("上海").toUtf8());
        QCOMPARE(cookies.first().domain(), QStringLiteral(".zovmarket.example"));
        QVERIFY(!cookies.first().isSessionCookie());
    }

    void deleteAllEmptiesTheFileToo()
    {
        const QString file = freshFile("clear.json");
        {
            CookieStore store(file);
            store.setCookie(makeCookie("a", "1", "zovmarket.example", 3600));
            store.setCookie(makeCookie("b", "2", "zovmarket.example", 3600));
            // The value given to deleteCookie differs from the stored one, yet the delete
            // succeeds.
            QVERIFY(store.deleteCookie(makeCookie("a", "", "zovmarket.example")));
        }
        {
            CookieStore store(file);
            QCOMPARE(names(store.cookies()), QByteArrayList{"b"});
            store.deleteAllCookies();
        }
        // A third store on the same file finds nothing, so deleteAllCookies also rewrote the file.
        QVERIFY(CookieStore(file).cookies().isEmpty());
    }

    void domainMatching_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("secure");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("sent");
        const QString dotted = QStringLiteral(".zovmarket.example");
        QTest::newRow("dotted, bare domain") << dotted << "/" << false << "http://zovmarket.example/" << true;
        QTest::newRow("dotted, subdomain") << dotted << "/" << false << "http://m.zovmarket.example/a" << true;
        QTest::newRow("dotted, deeper host") << dotted << "/" << false << "https://a.api.zovmarket.example:8443/x" << true;
        // Matching is on a label boundary: a host that only ends in the same letters, or that has
        // the domain as a prefix, gets nothing.
        QTest::newRow("dotted, same suffix other domain") << dotted << "/" << false << "http://evilzovmarket.example/" << false;
        QTest::newRow("dotted, domain as prefix") << dotted << "/" << false << "http://zovmarket.example.evil/" << false;
        QTest::newRow("host only, same host") << "zovmarket.example" << "/" << false << "http://zovmarket.example/" << true;
        // Without the leading dot the cookie is host-only and is not sent to subdomains.
        QTest::newRow("host only, subdomain") << "zovmarket.example" << "/" << false << "http://m.zovmarket.example/" << false;
        QTest::newRow("path, below") << dotted << "/member" << false << "http://m.zovmarket.example/member/x" << true;
        QTest::newRow("path, elsewhere") << dotted << "/member" << false << "http://m.zovmarket.example/cart" << false;
        QTest::newRow("secure over http") << dotted << "/" << true << "http://m.zovmarket.example/" << false;
        QTest::newRow("secure over https") << dotted << "/" << true << "https://m.zovmarket.example/" << true;
        // An IP address is matched as a host.
        QTest::newRow("loopback") << "127.0.0.1" << "/" << false << "http://127.0.0.1:5000/api" << true;
    }
    void domainMatching()
    {
        QFETCH(QString, domain);
        QFETCH(QString, path);
        QFETCH(bool, secure);
        QFETCH(QString, url);
        QFETCH(bool, sent);
        CookieStore store(freshFile("match.json"));
        QNetworkCookie cookie = makeCookie("token", "t", domain, 0, path);
        cookie.setSecure(secure);
        QVERIFY(store.setCookie(cookie));
        // The store accepted every cookie, so only the URL check decides whether it is sent.
        QCOMPARE(store.cookiesForUrl(QUrl(url)).size(), sent ? 1 : 0);
    }

    void acceptPolicy()
    {
        CookieStore store(freshFile("policy.json"));
        store.setAcceptPolicy(CookieStore::AcceptPolicy::Never);
        QVERIFY(!store.setCookie(makeCookie("token", "t", ".zovmarket.example")));
        // Never also blocks cookies that arrive from a response.
        QVERIFY(!store.setCookiesFromUrl(QNetworkCookie::parseCookies("a=1; Path=/"),
                                         QUrl("http://m.zovmarket.example/")));
        QVERIFY(store.cookies().isEmpty());

        store.setAcceptPolicy(CookieStore::AcceptPolicy::Always);
        QVERIFY(store.setCookie(makeCookie("token", "t", ".zovmarket.example")));
        // Responses: a host may set cookies for its parent domain, never for another domain.
        QVERIFY(store.setCookiesFromUrl(QNetworkCookie::parseCookies("a=1; Domain=zovmarket.example; Path=/"),
                                        QUrl("http://m.zovmarket.example/")));
        QVERIFY(!store.setCookiesFromUrl(QNetworkCookie::parseCookies("b=1; Domain=other.example"),
                                         QUrl("http://m.zovmarket.example/")));
        // Both the explicitly set dotted cookie and the one set by the response are sent to a
        // sibling host.
        QCOMPARE(names(store.cookiesForUrl(QUrl("http://api.zovmarket.example/"))), (QByteArrayList{"a", "token"}));
        // Without a domain an explicit cookie has nowhere to go.
        QVERIFY(!store.setCookie(makeCookie("nodomain", "x", QString())));
    }

    void signalsFollowEveryChange()
    {
        CookieStore store(freshFile("signals.json"));
        QSignalSpy added(&store, &CookieStore::cookieAdded);
        QSignalSpy removed(&store, &CookieStore::cookieRemoved);
        QSignalSpy changed(&store, &CookieStore::cookiesChanged);

        store.setCookie(makeCookie("token", "one", ".zovmarket.example"));
        store.setCookie(makeCookie("token", "two", ".zovmarket.example")); // replaces
        // Replacing a cookie with the same name and domain counts as one more add and one remove
        // of the old value.
        QCOMPARE(added.size(), 2);
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.at(0).at(0).value<QNetworkCookie>().value(), QByteArray("one"));
        QCOMPARE(store.cookies().size(), 1);
        QCOMPARE(store.cookies().first().value(), QByteArray("two"));

        QVERIFY(!store.deleteCookie(makeCookie("absent", "", ".zovmarket.example")));
        QCOMPARE(removed.size(), 1);
        store.setCookie(makeCookie("other", "x", "m.zovmarket.example"));
        store.deleteAllCookies();
        QCOMPARE(removed.size(), 3);
        // removed reaches 3 because deleteAllCookies removes both remaining cookies; changed
        // counts one per setCookie (three) plus one for deleteAllCookies, and the failed delete
        // adds nothing.
        QCOMPARE(changed.size(), 4);
    }

    void failedWriteIsReportedAndKeepsCookiesInMemory()
    {
        // A plain file where the store's folder should be makes creating that folder, and so every
        // write, fail.
        QFile blocker(m_dir.filePath("file-not-folder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        CookieStore store(m_dir.filePath("file-not-folder/Cookies.json"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot write"));
        // setCookie still succeeds and logs the warning expected above; save reports the failure,
        // and the cookie stays in memory.
        QVERIFY(store.setCookie(makeCookie("city", "x", ".zovmarket.example", 3600)));
        QVERIFY(!store.save());
        QCOMPARE(store.cookies().size(), 1);
    }

    void sharedStaysWithTheApplicationWhenGivenToAManager()
    {
        // The default file lies under the XDG_DATA_HOME location.
        QVERIFY(CookieStore::defaultFilePath().startsWith(qEnvironmentVariable("XDG_DATA_HOME")));
        QCOMPARE(CookieStore::shared().parent(), QCoreApplication::instance());
        QPointer<CookieStore> shared = &CookieStore::shared();
        {
            QNetworkAccessManager manager;
            // Attaching makes the store the manager's jar but keeps the application as its parent,
            // so destroying the manager at the end of this block leaves the shared store alive.
            shared->attachTo(manager);
            QCOMPARE(manager.cookieJar(), shared.data());
            QCOMPARE(shared->parent(), QCoreApplication::instance());
        }
        QVERIFY(!shared.isNull());
        QVERIFY(shared->setCookie(makeCookie("token", "t", ".zovmarket.example")));
        QCOMPARE(CookieStore::shared().cookies().size(), 1);
    }
};

// The class is declared in this .cpp, so its Q_OBJECT code comes from the generated
// tst_CookieStore.moc included below.
ZOV_TEST_MAIN(TestCookieStore)
#include "tst_CookieStore.moc"
