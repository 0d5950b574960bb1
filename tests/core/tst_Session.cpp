/*
 * Tests the member session end to end: the settings store's defaults and file round trip, profile
 * mapping, the session cookie, sign-in and sign-out, the silent re-login and the order of keychain
 * answers. Before each test, init swaps in a new fake clock and in-memory keychain, signs the
 * shared Config, cookie store and UserCenter out, and resets the fake server's replies, so no test
 * sees another's state. Helpers build the state a launch would find (storeSession, storePair),
 * drive asynchronous work until its callback runs or TestSupport::waitMs passes (reLogin,
 * nextRequest, keychainAnswered), and Snapshot records everything a session change may touch so
 * that "nothing changed" is one comparison. A message handler installed for the whole run records
 * every log line, so tests can check that no password or token was logged.
 */
#include "support/FakeShopServer.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "BuildConfig.h"
#include "core/AppConfig.h"
#include "core/MainTabs.h"
#include "core/Config.h"
#include "core/MemberSession.h"
#include "core/NetWorking.h"
#include "core/NotificationNames.h"
#include "core/UserCenter.h"
#include "core/UserInfoDTO.h"
#include "platform/foundation/Clock.h"
#include "platform/network/CookieStore.h"
#include "platform/foundation/InMemoryKeychain.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/TabBarController.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>

#include <memory>

namespace {
// The fake clock's time in every test; storeSession adds the seconds left to it, so
// storeSession(type, 600) stores a validity of kNow + 600, which the re-login reads as 600 s left.
constexpr double kNow = 1700000000.0;
// The token a launch finds in the settings; after a re-login, finding it still there rather than
// kFreshToken shows that no renewal happened.
const QString kStoredToken = QStringLiteral("stored-token");
// The token that init makes the fake server answer /user/login with, so a renewed session is told
// apart from the stored one.
const QString kFreshToken = QStringLiteral("fresh-token");
const QString kMobile = QStringLiteral("13800138000");
// Besides being the keychain's password, this text must never appear in the settings file or in
// any recorded log line.
const QString kPassword = QStringLiteral("Pa55-word-never-shown");
// Returned by sessionCookie when the store holds no cookie named token, so "no cookie" differs
// from a cookie holding an empty token.
const QString kNoCookie = QStringLiteral("(no cookie)");

// A function-local static, so the list exists before the handler first writes to it; init clears
// it for each test.
QStringList &loggedLines()
{
    static QStringList lines;
    return lines;
}

// The handler that was installed before initTestCase, kept so that it still receives every message
// after ours has recorded it.
QtMessageHandler previousHandler = nullptr;

void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Recorded before forwarding, so a message is kept even when the previous handler ignores it
    // or stops the run.
    loggedLines() << message;
    if (previousHandler)
        previousHandler(type, context, message);
}

// A member's profile as the server sends it; the first profileMapping row shows what each field
// becomes, such as the number 1001 becoming the text "1001", and its usertel object with a number
// marks the member as bound.
QJsonObject sampleProfile()
{
    return QJsonObject{
        {"id", 1001},
        {"type", "1"},
        {"level", 2},
        {"levelname", "银卡会员"},
        {"userprofile", QJsonObject{{"nickname", "小蜜"}, {"head", "head/sample.jpg"}, {"sex", "女"},
                                    {"babysex", "male"}, {"babybirthday", "2014-05-01"}}},
        {"usertel", QJsonObject{{"tel", "13800138000"}}},
    };
}

QString sessionCookie()
{
    // The first cookie named token wins, whatever its domain; sessionCookieDomain checks domains
    // separately.
    for (const QNetworkCookie &cookie : CookieStore::shared().cookies())
        if (cookie.name() == "token")
            return QString::fromUtf8(cookie.value());
    return kNoCookie;
}

// A second cookie in the store: after a session change the tests count cookies (one after a
// sign-in, none after a sign-out), so this one must have been removed too, not only the token
// cookie.
void addOtherCookie()
{
    QNetworkCookie other("other", "kept-until-the-session-changes");
    other.setDomain(QStringLiteral("127.0.0.1"));
    CookieStore::shared().setCookie(other);
}

QString keychainItem(const QString &account)
{
    // The cast holds because init always installs an InMemoryKeychain as the shared keychain;
    // reading it here is synchronous, and "(missing)" tells a removed item apart from an empty
    // one.
    return static_cast<InMemoryKeychain &>(Keychain::shared())
        .item(MemberSession::keychainService, account)
        .value_or(QStringLiteral("(missing)"));
}

// Everything a re-login may touch, to show that it touched nothing.
struct Snapshot {
    // The mobile and password fields are the keychain's two items as keychainItem reads them,
    // "(missing)" included.
    QString token, userName, mobile, password;
    int loginType = 0;
    double tokenValidity = 0;
    bool isLogin = false;
    QStringList cookies;
    bool hasProfile = false;

    // Reads Config, the keychain, the cookie store and UserCenter at one moment; the profile is
    // only recorded as present or absent.
    static Snapshot take()
    {
        const Config &config = Config::currentConfig();
        // The first four fields are filled in declaration order, the rest get placeholders that
        // the next lines overwrite.
        Snapshot s{config.token(), config.userName(), keychainItem(MemberSession::mobileAccount),
                   keychainItem(MemberSession::passwordAccount), 0, 0, false, {}, false};
        s.loginType = config.loginType();
        s.tokenValidity = config.tokenValidity();
        s.isLogin = config.isLogin();
        for (const QNetworkCookie &cookie : CookieStore::shared().cookies())
            s.cookies << QString::fromUtf8(cookie.toRawForm());
        // Sorted so that two snapshots with the same cookies compare equal whatever order the
        // store returns them in.
        s.cookies.sort();
        s.hasProfile = UserCenter::defaultCenter().userInfoDTO() != nullptr;
        return s;
    }
    // Compares every field, the validity exactly as a double; both sides read it from the same
    // stored value, so no rounding enters.
    bool operator==(const Snapshot &o) const
    {
        return token == o.token && userName == o.userName && mobile == o.mobile && password == o.password
               && loginType == o.loginType && tokenValidity == o.tokenValidity && isLogin == o.isLogin
               && cookies == o.cookies && hasProfile == o.hasProfile;
    }
};

// Takes the flag by reference so the lambda sees a callback's later write; qWaitFor keeps
// processing events until it is true or TestSupport::waitMs runs out, and the result is nodiscard
// so a time-out cannot pass unnoticed.
[[nodiscard]] bool waitFor(const bool &done)
{
    return QTest::qWaitFor([&done] { return done; }, TestSupport::waitMs);
}

// The keychain answers in order: once a question asked now is answered, so is every one asked
// before, and what those answers wrote is stored.
[[nodiscard]] bool keychainAnswered()
{
    bool probed = false;
    // The account and service are arbitrary and the answer's content is ignored; only its arrival
    // matters, as the ordering above makes it mark every earlier question answered.
    Keychain::shared().password("probe", "probe", nullptr, [&probed](const Keychain::PasswordResult &) { probed = true; });
    return waitFor(probed);
}

QByteArray settingsFileBytes()
{
    // Synchronised first so values still held in memory are in the file before it is read.
    UserDefaults::standard().synchronize();
    QFile file(UserDefaults::defaultFilePath());
    // An unreadable or missing file gives an empty array, which passwordIsKeptOnlyInTheKeychain
    // rejects before searching it.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestSession : public QObject
{
    Q_OBJECT

    FakeShopServer m_server;
    // Recreated at kNow in init and dropped in cleanup; tests move time only through advance, and
    // each advance adds to the last.
    std::unique_ptr<FakeClock> m_clock;
    // Not owned: Keychain::setShared holds the object, and this pointer stays valid until the next
    // init installs a new one.
    InMemoryKeychain *m_keychain = nullptr;
    // The context for re-logins and requests; it lives as long as the test object, so unlike the
    // asker in aSlowKeychainAnswerForAChangedSessionSendsNothing it never goes away and its
    // callbacks always run.
    QObject m_context;

    // A session as a launch finds it in the settings.
    void storeSession(int loginType, double secondsLeft, const QString &token = kStoredToken)
    {
        // Written straight into Config, as a stored session would be, without going through
        // MemberSession; restoreAtLaunch or autoLogin then reads it.
        Config &config = Config::currentConfig();
        config.setLoginType(loginType);
        // The validity is absolute: kNow plus the seconds left, so a negative secondsLeft stores a
        // session that has already run out.
        config.setTokenValidity(kNow + secondsLeft);
        config.setToken(token);
        config.setUserName(QStringLiteral("stored-name"));
    }

    // The keychain pair as a launch finds it, whoever left it there.
    void storePair()
    {
        // Written straight into the in-memory keychain, synchronously and without MemberSession's
        // checks for a signed-in member.
        m_keychain->setPassword(MemberSession::keychainService, MemberSession::mobileAccount, kMobile);
        m_keychain->setPassword(MemberSession::keychainService, MemberSession::passwordAccount, kPassword);
    }

    // NotSent means the callback ran with false; Unanswered means it never ran within
    // TestSupport::waitMs.
    enum class ReLogin { NotSent, Answered, Unanswered };

    // Runs the re-login and waits until it is over: the keychain's answer and, when it sent a
    // request, its reply were handled.
    ReLogin reLogin()
    {
        bool done = false;
        bool sent = false;
        // The callback's argument tells whether a sign-in request was sent; both flags live on
        // this frame, which is safe because reLogin waits for the callback before returning.
        MemberSession::autoLogin(&m_context, [&done, &sent](bool requested) {
            done = true;
            sent = requested;
        });
        if (!waitFor(done))
            return ReLogin::Unanswered;
        return sent ? ReLogin::Answered : ReLogin::NotSent;
    }

    // A request of some screen after the session work, as the server receives it; a request
    // without a method when none came back in time.
    RecordedRequest nextRequest()
    {
        // Cleared first so lastRequest returns this request and not one left from the session work
        // before it.
        m_server.clearRequests();
        bool done = false;
        // Success and failure both end the wait: only the request as the server saw it matters
        // here, and init set /member/user to answer with sampleProfile.
        NetWorking::defaultNetWorking().requestAddress(NetWorking::apiAddress("/member/user"), {}, &m_context,
                                                       [&done](const QJsonValue &) { done = true; },
                                                       [&done] { done = true; });
        // A default RecordedRequest has an empty method, which callers check so that a time-out is
        // not read as "no token cookie sent".
        return waitFor(done) ? m_server.lastRequest("/member/user") : RecordedRequest();
    }

private slots:
    void initTestCase()
    {
        // Installed once for the whole run; init clears the recorded lines for each test.
        previousHandler = qInstallMessageHandler(recordMessage);
        QVERIFY(TestSupport::serveShop(m_server));
        qputenv("ZOV_COOKIE_DOMAIN", "127.0.0.1");
    }

    void init()
    {
        // Every test starts at kNow, whatever the last one advanced to.
        m_clock = std::make_unique<FakeClock>(kNow);
        auto keychain = std::make_unique<InMemoryKeychain>();
        // The raw pointer is taken before ownership moves into setShared.
        m_keychain = keychain.get();
        Keychain::setShared(std::move(keychain));
        // The signed-out state as the settings defaults read: no token or name, loginType -1, no
        // validity, isLogin false.
        Config &config = Config::currentConfig();
        config.setToken(QString());
        config.setUserName(QString());
        config.setLoginType(-1);
        config.setTokenValidity(0);
        config.setIsLogin(false);
        CookieStore::shared().deleteAllCookies();
        UserCenter::defaultCenter().clearUserInfo();
        UserCenter::defaultCenter().setIsBoundTel(false);
        // reLoginOutcomes shortens the time-out to 200 ms; the default comes back for every other
        // test here.
        NetWorking::defaultNetWorking().setTimeoutMs(NetWorking::defaultTimeoutMs);
        m_server.clearRequests();
        // The default re-login reply: a new token, a nickname and an expiry; tests that need
        // another reply set it themselves.
        m_server.setJson("/user/login",
                         QJsonObject{{"token", kFreshToken}, {"nickname", "悦选小蜜"}, {"expire", 86400}});
        m_server.setJson("/member/user", sampleProfile());
        // Cleared so the log check in passwordIsKeptOnlyInTheKeychain sees only this test's lines.
        loggedLines().clear();
    }

    // Dropping the clock after each test lets init start the next one from kNow.
    void cleanup() { m_clock.reset(); }

    // --- the settings store -----------------------------------------------------------------

    void freshStoreReadsItsDefaults()
    {
        // Every key the settings store registers a default for; removing them makes the store
        // answer with the registered defaults alone.
        const char *keys[] = {"isLogin",    "loginType",      "token",       "userName",           "tokenValidity",
                              "appVersion", "cartGoodsCount", "deviceToken", "enterBackgroundTime"};
        for (const char *key : keys)
            UserDefaults::standard().removeObject(QString::fromLatin1(key));
        // With every key removed the session reads as signed out (loginType -1, empty token) and
        // the cart count reads 0.
        const Config &config = Config::currentConfig();
        QCOMPARE(config.isLogin(), false);
        QCOMPARE(config.loginType(), -1);
        QCOMPARE(config.token(), QString());
        QCOMPARE(config.userName(), QString());
        QCOMPARE(config.tokenValidity(), 0.0);
        QCOMPARE(config.appVersion(), QString());
        QCOMPARE(config.cartGoodsCount().toInt(), 0);
        QCOMPARE(config.deviceToken(), QString());
        QCOMPARE(config.enterBackgroundTime(), 0.0);
        QVERIFY(!AppConfig::isLogin());
        QVERIFY(AppConfig::isFirstComeIn());
        // Registered, not written: the file holds none of them.
        const QByteArray file = settingsFileBytes();
        for (const char *key : keys)
            QVERIFY2(!file.contains(QByteArray(key) + "="), key);
    }

    // Covers a number, a number held as text (it must come back as text, not converted), nested
    // arrays, a one-element array, and a dictionary with a nested map, an empty list and non-ASCII
    // keys and values.
    void valuesRoundTripThroughTheSettingsFile_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("number") << QVariant(7);
        QTest::newRow("number sent as text") << QVariant(QStringLiteral("12"));
        QTest::newRow("array") << QVariant(QVariantList{1, QStringLiteral("二"), QVariantList{true}});
        QTest::newRow("one-element array") << QVariant(QVariantList{QStringLiteral("only")});
        QTest::newRow("dictionary") << QVariant(QVariantMap{{"goods", QVariantMap{{"id", 42}, {"名", "奶粉"}}},
                                                            {"empty", QVariantList{}}});
    }
    void valuesRoundTripThroughTheSettingsFile()
    {
        QFETCH(QVariant, value);
        // The in-memory store must give the value back unchanged before the file is checked.
        Config::currentConfig().setCartGoodsCount(value);
        QCOMPARE(Config::currentConfig().cartGoodsCount(), value);
        // What the next launch reads from the file.
        QVERIFY(UserDefaults::standard().synchronize());
        // A second store opened on the same file path reads it as the next launch would.
        const UserDefaults nextLaunch(UserDefaults::defaultFilePath());
        QCOMPARE(nextLaunch.value("cartGoodsCount"), value);
    }

    void signedInFollowsTheToken_data()
    {
        // AppConfig::isLogin follows only the stored token: empty and the two null placeholders
        // read as signed out, while a lone blank is not trimmed and counts as signed in.
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank counts as signed in") << " " << true;
        QTest::newRow("(null)") << "(null)" << false;
        QTest::newRow("<null>") << "<null>" << false;
        QTest::newRow("a real token") << "a1b2c3" << true;
    }
    void signedInFollowsTheToken()
    {
        QFETCH(QString, token);
        QFETCH(bool, signedIn);
        Config::currentConfig().setToken(token);
        QCOMPARE(AppConfig::isLogin(), signedIn);
        // A stored session, and only that, carries its cookie after a launch.
        MemberSession::restoreAtLaunch();
        QCOMPARE(sessionCookie(), signedIn ? token : kNoCookie);
    }

    // --- the profile --------------------------------------------------------------------------

    void profileMapping_data()
    {
        QTest::addColumn<QJsonObject>("payload");
        // Only the fields named are checked; "usertel": null means "left unset".
        QTest::addColumn<QJsonObject>("expected");
        // Whether the payload marks the member as having a bound telephone; profileMapping first
        // sets UserCenter to the opposite.
        QTest::addColumn<bool>("boundTel");

        // Numbers become text (1001 becomes "1001", 2 becomes "2") and the sex text is mapped to
        // "female"; the usertel object with a number binds the telephone.
        QTest::newRow("sample member") << sampleProfile()
                                       << QJsonObject{{"ID", "1001"},          {"type", "1"},
                                                      {"level", "2"},          {"levelname", "银卡会员"},
                                                      {"nickname", "小蜜"},    {"head", "head/sample.jpg"},
                                                      {"sex", "female"},       {"babysex", "male"},
                                                      {"babybirthday", "2014-05-01"}, {"usertel", "13800138000"}}
                                       << true;
        QTest::newRow("男 is male") << QJsonObject{{"userprofile", QJsonObject{{"sex", "男"}}}}
                                    << QJsonObject{{"sex", "male"}} << false;
        QTest::newRow("other sex text kept") << QJsonObject{{"userprofile", QJsonObject{{"sex", "保密"}}}}
                                             << QJsonObject{{"sex", "保密"}} << false;
        // Empty texts do not stay empty: both sexes become "unknow" and the birthday becomes
        // "0000-00-00".
        QTest::newRow("empty texts")
            << QJsonObject{{"userprofile", QJsonObject{{"sex", ""}, {"babysex", ""}, {"babybirthday", ""}}}}
            << QJsonObject{{"sex", "unknow"}, {"babysex", "unknow"}, {"babybirthday", "0000-00-00"}} << false;
        // A JSON null and the "<null>" and "(null)" placeholders read like empty text: an empty
        // ID, nickname and head, and the same defaults as the row above.
        QTest::newRow("nulls and placeholders")
            << QJsonObject{{"id", QJsonValue()},
                           {"userprofile", QJsonObject{{"nickname", QJsonValue()}, {"head", "<null>"},
                                                       {"sex", "(null)"}, {"babybirthday", QJsonValue()}}}}
            << QJsonObject{{"ID", ""}, {"nickname", ""}, {"head", ""}, {"sex", "unknow"},
                           {"babybirthday", "0000-00-00"}}
            << false;
        // With no profile at all the texts take their defaults, usertel stays unset rather than
        // empty, and the telephone is not bound.
        QTest::newRow("no profile at all")
            << QJsonObject{}
            << QJsonObject{{"nickname", ""}, {"sex", "unknow"}, {"babysex", "unknow"},
                           {"babybirthday", "0000-00-00"}, {"usertel", QJsonValue()}}
            << false;
        // A userprofile that is not an object and a usertel that is an array are both ignored, as
        // if absent.
        QTest::newRow("profile of the wrong type")
            << QJsonObject{{"userprofile", "小蜜"}, {"usertel", QJsonArray{"13800138000"}}}
            << QJsonObject{{"nickname", ""}, {"sex", "unknow"}, {"usertel", QJsonValue()}} << false;
        // Values convert both ways: 2.5 becomes "2.5", the nickname 520 becomes "520", and the
        // telephone number sent as the double 13800138000.0 becomes "13800138000" with no exponent
        // or decimals.
        QTest::newRow("numbers as text, text as numbers")
            << QJsonObject{{"id", "1001"}, {"level", 3}, {"type", 2.5},
                           {"userprofile", QJsonObject{{"nickname", 520}}}, {"usertel", QJsonObject{{"tel", 13800138000.0}}}}
            << QJsonObject{{"ID", "1001"}, {"level", "3"}, {"type", "2.5"}, {"nickname", "520"},
                           {"usertel", "13800138000"}}
            << true;
        // Only a usertel object counts: the same number as plain text leaves usertel unset and the
        // telephone unbound.
        QTest::newRow("usertel text is not a binding") << QJsonObject{{"usertel", "13800138000"}}
                                                       << QJsonObject{{"usertel", QJsonValue()}} << false;
        // A usertel object with an empty or null number sets usertel to empty text but does not
        // bind the telephone, so binding needs a number.
        QTest::newRow("usertel object without a number")
            << QJsonObject{{"usertel", QJsonObject{{"tel", ""}}}} << QJsonObject{{"usertel", ""}} << false;
        QTest::newRow("usertel object with a null number")
            << QJsonObject{{"usertel", QJsonObject{{"tel", QJsonValue()}}}} << QJsonObject{{"usertel", ""}} << false;
    }
    void profileMapping()
    {
        QFETCH(QJsonObject, payload);
        QFETCH(QJsonObject, expected);
        QFETCH(bool, boundTel);
        // Starting from the opposite value means a row passes only if encodeFromDictionary itself
        // sets the flag.
        UserCenter::defaultCenter().setIsBoundTel(!boundTel); // shows the payload decides it either way
        UserInfoDTO dto;
        dto.encodeFromDictionary(payload);
        // Every text field reachable by the key that expected uses for it; usertel is read apart
        // because it is optional.
        const QMap<QString, QString> fields{
            {"ID", dto.ID()},           {"type", dto.type()},   {"level", dto.level()},
            {"levelname", dto.levelname()}, {"nickname", dto.nickname()}, {"head", dto.head()},
            {"sex", dto.sex()},         {"babysex", dto.babysex()}, {"babybirthday", dto.babybirthday()},
        };
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            if (it.key() == QLatin1String("usertel")) {
                // A null in expected stands for "unset", so the optional must be empty exactly
                // when the expected value is null.
                QCOMPARE(dto.usertel().has_value(), !it.value().isNull());
                if (dto.usertel())
                    QCOMPARE(*dto.usertel(), it.value().toString());
            } else {
                // A key in expected with no field here fails loudly instead of being skipped, so a
                // misspelt row cannot pass unchecked.
                QVERIFY2(fields.contains(it.key()), qPrintable(it.key()));
                QCOMPARE(fields.value(it.key()), it.value().toString());
            }
        }
        // The bound flag is set in UserCenter as a side effect of reading the payload.
        QCOMPARE(UserCenter::defaultCenter().isBoundTel(), boundTel);
    }

    // --- the session cookie -------------------------------------------------------------------

    void sessionCookieDomain_data()
    {
        QTest::addColumn<QByteArray>("configured");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QStringList>("receivers");
        QTest::addColumn<QStringList>("others");
        // A plain host gets a leading dot so its subdomains receive the cookie too, while hosts
        // that only share letters with it, in front or behind, do not.
        QTest::newRow("shop domain gets a leading dot")
            << QByteArray("shop.example") << ".shop.example"
            << QStringList{"http://shop.example/", "https://m.shop.example/x", "http://api.shop.example/"}
            << QStringList{"http://evilshop.example/", "http://shop.example.evil/"};
        QTest::newRow("leading dot already there") << QByteArray(".shop.example") << ".shop.example"
                                                   << QStringList{"http://m.shop.example/"} << QStringList{};
        QTest::newRow("IP address as it is") << QByteArray("127.0.0.1") << "127.0.0.1"
                                             << QStringList{"http://127.0.0.1:8080/"}
                                             << QStringList{"http://27.0.0.1/"};
        // For an IPv6 address only the stored domain is checked.
        QTest::newRow("IPv6 address as it is") << QByteArray("::1") << "::1" << QStringList{} << QStringList{};
    }
    void sessionCookieDomain()
    {
        QFETCH(QByteArray, configured);
        QFETCH(QString, domain);
        QFETCH(QStringList, receivers);
        QFETCH(QStringList, others);
        qputenv("ZOV_COOKIE_DOMAIN", configured);
        // The guard puts the usual domain back even when a failed check returns from this function
        // early.
        const auto restore = qScopeGuard([] { qputenv("ZOV_COOKIE_DOMAIN", "127.0.0.1"); });

        CookieStore &store = CookieStore::shared();
        // Set to Never first, so the check below shows that installing the session cookie turns
        // acceptance back on.
        store.setAcceptPolicy(CookieStore::AcceptPolicy::Never);
        QSignalSpy added(&store, &CookieStore::cookieAdded);
        MemberSession::installSessionCookie(kStoredToken);
        QCOMPARE(store.acceptPolicy(), CookieStore::AcceptPolicy::Always);
        QCOMPARE(added.count(), 1); // the web engine's store follows through this signal
        const QList<QNetworkCookie> cookies = store.cookies();
        QCOMPARE(cookies.size(), 1);
        QCOMPARE(cookies[0].domain(), domain);
        QCOMPARE(cookies[0].path(), QStringLiteral("/"));
        // A session cookie carries no expiry, so it does not outlive the process; restoreAtLaunch
        // recreates it from the stored token.
        QVERIFY(cookies[0].isSessionCookie());
        // Each receiver must get exactly this one cookie, and each other URL none.
        for (const QString &url : receivers)
            QVERIFY2(store.cookiesForUrl(QUrl(url)).size() == 1, qPrintable(url));
        for (const QString &url : others)
            QVERIFY2(store.cookiesForUrl(QUrl(url)).isEmpty(), qPrintable(url));
    }

    void sessionCookieTravelsWithRequests()
    {
        // The arguments are the session type, the token, its lifetime in seconds, the nickname,
        // the profile and the pair to store.
        QVERIFY(MemberSession::establish(MemberSession::PasswordSession, kStoredToken, 86400, "小蜜", sampleProfile(),
                                         MemberSession::Credentials{kMobile, kPassword}));
        RecordedRequest sent = nextRequest();
        // An empty method means the request timed out, which would make the cookie check below
        // meaningless.
        QVERIFY(!sent.method.isEmpty());
        QCOMPARE(sent.cookies.value("token"), kStoredToken);

        // A new launch: session cookies did not survive the last process.
        CookieStore::shared().deleteAllCookies();
        sent = nextRequest();
        QVERIFY(!sent.method.isEmpty());
        QVERIFY(!sent.cookies.contains("token"));
        // The token is still in the settings, so the launch restores the cookie from it.
        MemberSession::restoreAtLaunch();
        sent = nextRequest();
        QVERIFY(!sent.method.isEmpty());
        QCOMPARE(sent.cookies.value("token"), kStoredToken);

        // Signing out removes the token, and with it the cookie from the store.
        AppConfig::logout();
        sent = nextRequest();
        QVERIFY(!sent.method.isEmpty());
        QVERIFY(!sent.cookies.contains("token"));
        MemberSession::restoreAtLaunch(); // signed out: nothing to restore
        sent = nextRequest();
        QVERIFY(!sent.method.isEmpty());
        QVERIFY(!sent.cookies.contains("token"));
    }

    // --- sign-in and sign-out -----------------------------------------------------------------

    void establishLeavesTheSignedInState()
    {
        // Present before the sign-in so that the single cookie counted afterwards shows it was
        // removed.
        addOtherCookie();
        // The expiry arrives as the text "3600" and is still read as a number of seconds.
        QVERIFY(MemberSession::establishFromReply(
            MemberSession::PasswordSession, QJsonObject{{"token", kFreshToken}, {"expire", "3600"}, {"nickname", "小蜜"}},
            sampleProfile(), MemberSession::Credentials{kMobile, kPassword}));
        const Config &config = Config::currentConfig();
        // A password session is stored as login type 0, and the second sign-in below as type 1.
        QCOMPARE(config.loginType(), 0);
        // The validity is the clock's time plus the expiry: kNow + 3600.
        QCOMPARE(config.tokenValidity(), kNow + 3600);
        QCOMPARE(config.token(), kFreshToken);
        QCOMPARE(config.userName(), QStringLiteral("小蜜"));
        QVERIFY(config.isLogin());
        QCOMPARE(Snapshot::take().cookies.size(), 1); // the old session's cookies are gone
        QCOMPARE(sessionCookie(), kFreshToken);
        QVERIFY(UserCenter::defaultCenter().userInfoDTO());
        QCOMPARE(UserCenter::defaultCenter().userInfoDTO()->nickname(), QStringLiteral("小蜜"));
        // Bound because sampleProfile carries a telephone number under usertel.
        QVERIFY(UserCenter::defaultCenter().isBoundTel());
        QCOMPARE(keychainItem(MemberSession::mobileAccount), kMobile);
        QCOMPARE(keychainItem(MemberSession::passwordAccount), kPassword);

        // A WeChat sign-in stores no pair and leaves the number for the sign-in form alone.
        QVERIFY(MemberSession::establish(MemberSession::WeChatSession, "wx-token", 7200, "微信", {}));
        // The second sign-in replaces the first session's token and cookie, yet the keychain's
        // mobile item stays from the first.
        QCOMPARE(Config::currentConfig().loginType(), 1);
        QCOMPARE(keychainItem(MemberSession::mobileAccount), kMobile);
        QCOMPARE(sessionCookie(), QStringLiteral("wx-token"));
        // Its empty profile has no usertel, so the telephone is no longer bound.
        QVERIFY(!UserCenter::defaultCenter().isBoundTel());
    }

    // Every way a sign-in reply's token can be unusable: absent, not text, null, empty or a null
    // placeholder.
    void malformedSignInReplyChangesNothing_data()
    {
        QTest::addColumn<QJsonValue>("token");
        QTest::newRow("no token") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("token a number") << QJsonValue(12345);
        QTest::newRow("token null") << QJsonValue();
        QTest::newRow("empty token") << QJsonValue("");
        QTest::newRow("placeholder token") << QJsonValue("<null>");
        QTest::newRow("other placeholder token") << QJsonValue("(null)");
    }
    void malformedSignInReplyChangesNothing()
    {
        QFETCH(QJsonValue, token);
        // A restored session, with its token, cookie and settings, gives the snapshot something a
        // failed sign-in could wrongly overwrite.
        storeSession(MemberSession::WeChatSession, 5000);
        MemberSession::restoreAtLaunch();
        const Snapshot before = Snapshot::take();
        QJsonObject signIn{{"expire", 3600}, {"nickname", "小蜜"}};
        // The Undefined row leaves the key out instead of storing a null.
        if (!token.isUndefined())
            signIn.insert("token", token);
        const MemberSession::Credentials pair{kMobile, kPassword};
        QVERIFY(!MemberSession::establishFromReply(MemberSession::PasswordSession, signIn, sampleProfile(), pair));
        // QJsonValue::toString gives empty text for anything that is not a string, so the absent
        // and null rows hand establish an empty token as well.
        if (!token.isDouble()) // the same token handed over as text
            QVERIFY(!MemberSession::establish(MemberSession::PasswordSession, token.toString(), 3600, "小蜜",
                                              sampleProfile(), pair));
        // A refused sign-in writes nothing: no setting, cookie, keychain item or profile changes.
        QVERIFY(Snapshot::take() == before);
    }

    // The sign-in payload's other fields, read null-safe.
    void signInPayloadReading_data()
    {
        QTest::addColumn<QJsonObject>("payload");
        QTest::addColumn<double>("expire");
        QTest::addColumn<QString>("nickname");
        QTest::newRow("as sent") << QJsonObject{{"token", "t"}, {"expire", 86400}, {"nickname", "小蜜"}} << 86400.0
                                 << "小蜜";
        // Text is trimmed before it is read as a number, and a numeric nickname is turned into
        // text.
        QTest::newRow("numbers as text") << QJsonObject{{"token", "t"}, {"expire", " 3600 "}, {"nickname", 42}}
                                         << 3600.0 << "42";
        // A null expiry reads as 0 and the "<null>" placeholder nickname as empty text.
        QTest::newRow("nulls") << QJsonObject{{"token", "t"}, {"expire", QJsonValue::Null}, {"nickname", "<null>"}}
                               << 0.0 << "";
        // An expiry or nickname of the wrong JSON type reads like a null one.
        QTest::newRow("wrong types") << QJsonObject{{"token", "t"}, {"expire", QJsonArray{1}}, {"nickname", QJsonObject{}}}
                                     << 0.0 << "";
        // "1e400" overflows a double; it is read as 0 rather than as infinity.
        QTest::newRow("beyond a double") << QJsonObject{{"token", "t"}, {"expire", "1e400"}} << 0.0 << "";
    }
    void signInPayloadReading()
    {
        QFETCH(QJsonObject, payload);
        QFETCH(double, expire);
        QFETCH(QString, nickname);
        // Every row has the valid token "t", so reading must succeed and only the other fields
        // vary.
        const std::optional<MemberSession::SignIn> signIn = MemberSession::readSignIn(payload);
        QVERIFY(signIn);
        QCOMPARE(signIn->token, QStringLiteral("t"));
        QCOMPARE(signIn->expire, expire);
        QCOMPARE(signIn->nickname, nickname);
    }

    void signOutInItsOrder()
    {
        QVERIFY(MemberSession::establish(MemberSession::PasswordSession, kStoredToken, 86400, "小蜜", sampleProfile(),
                                         MemberSession::Credentials{kMobile, kPassword}));
        addOtherCookie();
        // A count of 3 is stored so the sign-out visibly resets it to 0.
        Config::currentConfig().setCartGoodsCount(3);
        TabBarController tabs;
        QVariantList badges;
        // The second member of the installed struct receives each badge value, and badges records
        // them in order.
        MainTabs::install(&tabs, {{}, [&badges](const QVariant &value) { badges << value; }});
        QObject observer;
        QList<Snapshot> atPost;
        // The snapshot is taken inside the notification, so it shows what an observer of this name
        // sees at that moment.
        NotificationCenter::defaultCenter().addObserver(&observer, NotificationName::RefreshMyViewControlHead,
                                                        [&atPost](const Notification &) { atPost << Snapshot::take(); });

        QVERIFY(AppConfig::logout());

        // The notification is posted exactly once per sign-out.
        QCOMPARE(atPost.size(), 1);
        // Posted last: whoever redraws on it already sees the signed-out state.
        const Snapshot after = Snapshot::take();
        QVERIFY(atPost[0] == after);
        QCOMPARE(after.token, QString());
        QCOMPARE(after.userName, QString());
        QCOMPARE(after.loginType, -1);
        QCOMPARE(after.tokenValidity, 0.0);
        // AppConfig::isLogin follows the token, not this flag, so the member reads as signed out
        // even though the flag still says true.
        QVERIFY(after.isLogin); // left as it was
        QVERIFY(after.cookies.isEmpty());
        QVERIFY(!after.hasProfile);
        QCOMPARE(after.mobile, kMobile); // kept for the next sign-in form
        // The password item is removed while the mobile item stays.
        QCOMPARE(after.password, QStringLiteral("(missing)"));
        // The cart's count went with the member, stored and shown.
        QCOMPARE(Config::currentConfig().cartGoodsCount().toInt(), 0);
        // The tab badge received 0 exactly once.
        QCOMPARE(badges, QVariantList{0});

        // The next re-login finds no pair and does nothing.
        QCOMPARE(reLogin(), ReLogin::NotSent);
        // The re-login after a sign-out changes none of the signed-out state.
        QVERIFY(Snapshot::take() == after);
        // The fake server never received a sign-in request.
        QCOMPARE(m_server.requestCount("/user/login"), 0);
    }

    // --- the silent re-login ------------------------------------------------------------------

    void validityWindows_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("loginType");
        QTest::addColumn<double>("secondsLeft");
        QTest::addColumn<bool>("pair");
        QTest::addColumn<bool>("request");
        // The token the settings hold afterwards; an empty one means the session was signed out.
        QTest::addColumn<QString>("token");
        // The token cookie's value afterwards, or kNoCookie.
        QTest::addColumn<QString>("cookie");

        const QString t = kStoredToken;
        // Password session with the pair: more than 7200 s left keeps the stored cookie and sends
        // nothing.
        QTest::newRow("7201 s: cookie only") << t << 0 << 7201.0 << true << false << t << t;
        // At exactly 7200 s left the pair is sent, and its reply's token replaces the stored one
        // in the settings and the cookie.
        QTest::newRow("7200 s: keychain sign-in") << t << 0 << 7200.0 << true << true << kFreshToken << kFreshToken;
        // A type 1 session with the pair is renewed through the pair as well, at 100 s left.
        QTest::newRow("WeChat with the pair, 100 s: keychain sign-in")
            << t << 1 << 100.0 << true << true << kFreshToken << kFreshToken;
        // A type 1 session without the pair has nothing to send: with 7201 s left it keeps its
        // cookie.
        QTest::newRow("WeChat, 7201 s: cookie only") << t << 1 << 7201.0 << false << false << t << t;
        // Types 2 and 3 without the pair are signed out below 2400 s left: at 2399 s the token and
        // cookie go and the login type returns to -1.
        QTest::newRow("QQ without the pair, 2399 s: signed out") << t << 2 << 2399.0 << false << false << "" << kNoCookie;
        QTest::newRow("Weibo without the pair, 0 s: signed out") << t << 3 << 0.0 << false << false << "" << kNoCookie;
        // At 2400 s left the same session keeps its token and cookie, so 2400 is the lowest value
        // that is kept.
        QTest::newRow("Weibo without the pair, 2400 s: cookie") << t << 3 << 2400.0 << false << false << t << t;
        // Type 1 without the pair keeps its cookie at 7200 s left, where type 2 or 3 would have
        // been signed out below 2400 s.
        QTest::newRow("WeChat without the pair, 7200 s: cookie") << t << 1 << 7200.0 << false << false << t << t;
        // A password session without the pair keeps its cookie whatever is left, even after
        // running out.
        QTest::newRow("password without the pair, 100 s: cookie only") << t << 0 << 100.0 << false << false << t << t;
        QTest::newRow("password without the pair, run out: cookie only") << t << 0 << -60.0 << false << false << t << t;
        // Nobody is signed in who did not sign in, whatever the keychain holds.
        QTest::newRow("signed out with the pair: nothing") << "" << -1 << -kNow << true << false << "" << kNoCookie;
        // kNow plus -kNow stores a validity of 0, as init leaves it for a signed-out member.
        QTest::newRow("signed out without the pair: nothing") << "" << -1 << -kNow << false << false << "" << kNoCookie;
    }
    void validityWindows()
    {
        QFETCH(QString, stored);
        QFETCH(int, loginType);
        QFETCH(double, secondsLeft);
        QFETCH(bool, pair);
        QFETCH(bool, request);
        QFETCH(QString, token);
        QFETCH(QString, cookie);
        storeSession(loginType, secondsLeft, stored);
        // The pair is written directly, so each row controls whether the re-login finds one.
        if (pair)
            storePair();

        QCOMPARE(reLogin(), request ? ReLogin::Answered : ReLogin::NotSent);
        // Exactly one sign-in request reaches the server when one is expected, and none otherwise.
        QCOMPARE(m_server.requestCount("/user/login"), request ? 1 : 0);
        QCOMPARE(Config::currentConfig().token(), token);
        QCOMPARE(sessionCookie(), cookie);
        if (token.isEmpty())
            QCOMPARE(Config::currentConfig().loginType(), -1);
    }

    void reLoginOutcomes_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("outcome");
        // The same reply as init sets, wrapped by FakeReply::envelope.
        const QJsonObject fresh{{"token", kFreshToken}, {"nickname", "悦选小蜜"}, {"expire", 86400}};

        // A renewal replaces token and user name from the reply and stores login type 0, though
        // the session was type 1.
        QTest::newRow("ok") << FakeReply::envelope(fresh) << "renewed";
        // Any text status other than the one of the ok row signs the member out.
        QTest::newRow("refused") << FakeReply::envelope("密码错误", "fail") << "signed out";
        QTest::newRow("any other text status") << FakeReply::envelope("", "error") << "signed out";
        // A status that is not text is no answer of the shop: it fails like a dropped request.
        QTest::newRow("status a number") << FakeReply::json(QJsonObject{{"status", 0}, {"msg", "x"}}) << "kept";
        QTest::newRow("status null") << FakeReply::json(QJsonObject{{"status", QJsonValue()}}) << "kept";
        QTest::newRow("status an object")
            << FakeReply::json(QJsonObject{{"status", QJsonObject{{"ok", 1}}}}) << "kept";
        // A server error with a text status still counts as no answer, so the session is kept.
        QTest::newRow("HTTP 500") << FakeReply::json(QJsonObject{{"status", "fail"}}, 500) << "kept";
        QTest::newRow("connection dropped") << FakeReply::dropped() << "kept";
        // The reply arrives after 1000 ms, past the 200 ms time-out set in the test, so it counts
        // as a time-out.
        QTest::newRow("time-out") << FakeReply::envelope(fresh).withDelay(1000) << "kept";
        QTest::newRow("not JSON") << FakeReply::text("<html>busy</html>", "text/html") << "kept";
        QTest::newRow("JSON without a status") << FakeReply::json(QJsonObject{{"msg", "?"}}) << "kept";
        QTest::newRow("JSON array") << FakeReply::json(QJsonArray{}) << "kept";
        // An ok reply whose token is missing, not text, empty or not in an object is refused like
        // a malformed sign-in, and keeps the session.
        QTest::newRow("ok without a token") << FakeReply::envelope(QJsonObject{{"nickname", "x"}}) << "kept";
        QTest::newRow("ok with a number token") << FakeReply::envelope(QJsonObject{{"token", 12345}}) << "kept";
        QTest::newRow("ok with an empty token") << FakeReply::envelope(QJsonObject{{"token", ""}}) << "kept";
        QTest::newRow("ok with a text payload") << FakeReply::envelope(kFreshToken) << "kept";
    }
    void reLoginOutcomes()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, outcome);
        m_server.setReply("/user/login", reply);
        // Short enough for the delayed row to time out, yet long enough for the other replies to
        // arrive.
        NetWorking::defaultNetWorking().setTimeoutMs(200);
        // A type 1 session with 600 s left, together with the pair, sends a sign-in request in
        // every row.
        storeSession(MemberSession::WeChatSession, 600);
        storePair();
        MemberSession::restoreAtLaunch();
        // Added after the restore, so the cookie store holds two cookies before the re-login.
        addOtherCookie();
        // An empty profile is set only so the snapshot records one, and a sign-out can be seen to
        // remove it.
        UserCenter::defaultCenter().setUserInfoDTO(std::make_shared<UserInfoDTO>());
        const Snapshot before = Snapshot::take();

        // Answered in every row, the dropped and timed-out ones included: the callback runs once
        // the reply, or its absence, was handled.
        QCOMPARE(reLogin(), ReLogin::Answered);
        const RecordedRequest sent = m_server.lastRequest("/user/login");
        // The request sends the stored pair as username and password, along with the source and
        // the channel the build was configured with.
        QCOMPARE(sent.query.value("username"), kMobile);
        QCOMPARE(sent.query.value("password"), kPassword);
        QCOMPARE(sent.query.value("source"), QStringLiteral("iosapp"));
        QCOMPARE(sent.query.value("channel"), QString::fromUtf8(BuildConfig::channel));

        const Snapshot after = Snapshot::take();
        if (outcome == "kept") {
            QVERIFY(after == before);
        } else if (outcome == "renewed") {
            QCOMPARE(after.token, kFreshToken);
            QCOMPARE(after.userName, QStringLiteral("悦选小蜜"));
            QCOMPARE(after.loginType, 0);
            // A renewal leaves the stored validity as it was: before kNow + 600, after kNow + 600.
            QCOMPARE(after.tokenValidity, before.tokenValidity);
            // The other cookie went, so only the new token cookie is left.
            QCOMPARE(after.cookies.size(), 1); // the old session's cookies went with it
            QCOMPARE(sessionCookie(), kFreshToken);
            QCOMPARE(after.mobile, kMobile);
            QCOMPARE(after.password, kPassword);
            QVERIFY(after.hasProfile);
        } else {
            QCOMPARE(after.token, QString());
            QCOMPARE(after.loginType, -1);
            QCOMPARE(after.tokenValidity, 0.0);
            // A refusal clears every cookie and removes the password item, but keeps the mobile
            // item for the sign-in form.
            QVERIFY(after.cookies.isEmpty());
            QCOMPARE(after.mobile, kMobile);
            QCOMPARE(after.password, QStringLiteral("(missing)"));
        }
    }

    // A reply answers for the session it was sent for; by the time it arrives the member may have
    // signed in by hand or signed out.
    void replyForAReplacedSessionIsIgnored_data()
    {
        QTest::addColumn<bool>("signInByHand");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("token");
        // The refusal arrives 300 ms after the request, by which time a sign-in by hand has stored
        // "by-hand"; that token must survive.
        QTest::newRow("refusal after a sign-in by hand")
            << true << FakeReply::envelope("密码错误", "fail").withDelay(300) << "by-hand";
        // The new token arrives after a sign-out, and the member must stay signed out.
        QTest::newRow("new token after a sign-out")
            << false << FakeReply::envelope(QJsonObject{{"token", kFreshToken}}).withDelay(300) << "";
    }
    void replyForAReplacedSessionIsIgnored()
    {
        QFETCH(bool, signInByHand);
        QFETCH(FakeReply, reply);
        QFETCH(QString, token);
        m_server.setReply("/user/login", reply);
        // A password session with 600 s left and the pair sends a sign-in request.
        storeSession(MemberSession::PasswordSession, 600);
        storePair();
        bool done = false;
        bool sent = false;
        MemberSession::autoLogin(&m_context, [&done, &sent](bool requested) {
            done = true;
            sent = requested;
        });
        // Waiting for the request, not for the reply, puts the change between the two.
        QVERIFY(m_server.waitForRequest("/user/login")); // the reply comes 300 ms later
        if (signInByHand)
            MemberSession::establish(MemberSession::PasswordSession, "by-hand", 86400, "小蜜", {},
                                     MemberSession::Credentials{kMobile, kPassword});
        else
            AppConfig::logout();
        // Taken after the change but before the reply is handled, so any change afterwards could
        // only come from the stale reply.
        const Snapshot before = Snapshot::take();
        QVERIFY(waitFor(done));
        // The callback still reports that a request was sent, though its reply was not applied.
        QVERIFY(sent);
        QCOMPARE(Config::currentConfig().token(), token);
        QVERIFY(Snapshot::take() == before);
    }

    // The re-login asks the keychain without waiting for it. What happens before the keychain
    // answers wins: a sign-in by hand or a sign-out meanwhile, or the asker going away, and the
    // stored pair is not sent.
    void aSlowKeychainAnswerForAChangedSessionSendsNothing_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("nothing") << "";
        QTest::newRow("sign-in by hand") << "sign-in";
        QTest::newRow("sign-out") << "sign-out";
        QTest::newRow("asker gone") << "gone";
    }
    void aSlowKeychainAnswerForAChangedSessionSendsNothing()
    {
        QFETCH(QString, meanwhile);
        storeSession(MemberSession::PasswordSession, 600);
        storePair();
        // While held, the keychain answers no question, so autoLogin's read of the pair stays
        // pending.
        m_keychain->setHeld(true);
        // Owned here so the "gone" row can destroy the context before the keychain answers.
        auto asker = std::make_unique<QObject>();
        bool done = false;
        bool sent = false;
        MemberSession::autoLogin(asker.get(), [&done, &sent](bool requested) {
            done = true;
            sent = requested;
        });
        // One pass of the event loop: if autoLogin had waited for the keychain, the callback could
        // already have run.
        QCoreApplication::processEvents();
        QVERIFY(!done); // nothing waited for the keychain
        if (meanwhile == "sign-in")
            MemberSession::establish(MemberSession::PasswordSession, "by-hand", 86400, "小蜜", {});
        else if (meanwhile == "sign-out")
            AppConfig::logout();
        else if (meanwhile == "gone")
            asker.reset();
        // Recorded after the change, so the checks below compare against the state the change
        // left.
        const QString token = Config::currentConfig().token();
        // Counts requests NetWorking has started; it must not move if the pair is not sent.
        const quint64 started = NetWorking::defaultNetWorking().startedCount();
        m_keychain->setHeld(false);
        // With nothing in between, the re-login goes ahead once the keychain answers and stores
        // the new token.
        if (meanwhile.isEmpty()) {
            QVERIFY(waitFor(done));
            QVERIFY(sent);
            QCOMPARE(Config::currentConfig().token(), kFreshToken);
            return;
        }
        // The probe is answered after every earlier question, the re-login's read of the pair
        // among them, so every check after this sees its outcome.
        QVERIFY(keychainAnswered()); // and with them the re-login's questions
        QCOMPARE(NetWorking::defaultNetWorking().startedCount(), started);
        QVERIFY(!sent);
        // For a sign-in or sign-out the callback still runs, reporting that nothing was sent; for
        // a destroyed asker it never runs.
        QCOMPARE(done, meanwhile != "gone");
        QCOMPARE(Config::currentConfig().token(), token);
    }

    // --- nobody is signed in who did not sign in ------------------------------------------------

    // Signed out with the telephone kept for the sign-in form (and a whole pair too, whatever left
    // it), no re-login signs in: not at once, not after hours, not at any later activation.
    void aSignedOutMemberIsNeverReLoggedIn_data()
    {
        QTest::addColumn<bool>("password");
        QTest::newRow("telephone kept") << false;
        QTest::newRow("pair left whole") << true;
    }
    void aSignedOutMemberIsNeverReLoggedIn()
    {
        QFETCH(bool, password);
        // A session of 600 s that every later advance of the clock outlives.
        QVERIFY(MemberSession::establish(MemberSession::PasswordSession, kStoredToken, 600, "小蜜", sampleProfile(),
                                         MemberSession::Credentials{kMobile, kPassword}));
        QVERIFY(AppConfig::logout());
        // The password item is put back directly, as if some other code had left it there.
        if (password)
            storePair();
        const Snapshot after = Snapshot::take();
        QCOMPARE(after.mobile, kMobile);
        // Advances add up: the re-logins run at 0, 2, 5 and 53 hours after kNow.
        for (double hours : {0.0, 2.0, 3.0, 48.0}) {
            m_clock->advance(hours * 3600);
            QCOMPARE(reLogin(), ReLogin::NotSent);
        }
        // A round trip to the server first lets any request sent in the background arrive before
        // the count is read.
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/user/login"), 0);
        QVERIFY(Snapshot::take() == after);
        QVERIFY(!AppConfig::isLogin());
    }

    // The pair is written for a signed-in member only, and for the session it was meant for: a
    // sign-in, a binding or a new password that answers after a sign-out (or another sign-in)
    // leaves the keychain as the sign-out left it.
    void thePairIsWrittenOnlyForASignedInMember_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("state");
        // The password item afterwards, "(missing)" when removed.
        QTest::addColumn<QString>("password"); // what the keychain holds after
        // A pair written for the signed-in member replaces the password with the new one.
        QTest::newRow("pair, signed in") << "pair" << "signed in" << "new";
        QTest::newRow("pair, signed out") << "pair" << "signed out" << "(missing)";
        // A pair tied to the token of a session that has since been replaced leaves the old
        // password.
        QTest::newRow("pair for a session that ended") << "pair for the session before" << "signed in again" << kPassword;
        QTest::newRow("new password, signed in") << "password" << "signed in" << "new";
        QTest::newRow("new password, signed out") << "password" << "signed out" << "(missing)";
        // A new password for a telephone other than the stored mobile changes nothing.
        QTest::newRow("new password, another telephone") << "password of another" << "signed in" << kPassword;
        // A sign-out or another sign-in after the write was asked for but before the keychain
        // answers decides the outcome, as in the rows above.
        QTest::newRow("new password, signed out before the keychain answers")
            << "password" << "signed out meanwhile" << "(missing)";
        QTest::newRow("new password, signed in again before the keychain answers")
            << "password" << "signed in again meanwhile" << kPassword;
    }
    void thePairIsWrittenOnlyForASignedInMember()
    {
        QFETCH(QString, write);
        QFETCH(QString, state);
        QFETCH(QString, password);
        const QString fresh = QStringLiteral("new");
        QVERIFY(MemberSession::establish(MemberSession::PasswordSession, kStoredToken, 600, "小蜜", sampleProfile(),
                                         MemberSession::Credentials{kMobile, kPassword}));
        // The token of this sign-in, kept so a later write can name the session it was meant for.
        const QString session = Config::currentConfig().token();
        if (state == "signed out")
            AppConfig::logout();
        else if (state == "signed in again")
            MemberSession::establish(MemberSession::PasswordSession, "by-hand", 600, "小蜜", {});

        if (write == "pair")
            MemberSession::storeCredentials({kMobile, fresh});
        else if (write == "pair for the session before")
            MemberSession::storeCredentials({kMobile, fresh}, session);
        else
            MemberSession::passwordChanged(write == "password" ? kMobile : QStringLiteral("13900139000"), fresh);

        // The keychain's answer comes later, as a real keychain's does.
        if (state == "signed out meanwhile")
            AppConfig::logout();
        else if (state == "signed in again meanwhile")
            MemberSession::establish(MemberSession::PasswordSession, "by-hand", 600, "小蜜", {});
        // Every write has been answered before the keychain is read.
        QVERIFY(keychainAnswered());
        QCOMPARE(keychainItem(MemberSession::passwordAccount), password);
        // No row changes the mobile item: the sign-out keeps it and every write uses the same
        // number or is refused.
        QCOMPARE(keychainItem(MemberSession::mobileAccount), kMobile);

        // The re-login signs in with what is stored, and only a signed-in member.
        m_clock->advance(3 * 3600);
        // Whether a token remains, by the same rule signedInFollowsTheToken checks.
        const bool signedIn = AppConfig::isLogin();
        QCOMPARE(reLogin(), signedIn ? ReLogin::Answered : ReLogin::NotSent);
        QCOMPARE(m_server.requestCount("/user/login"), signedIn ? 1 : 0);
        if (signedIn)
            QCOMPARE(m_server.lastRequest("/user/login").query.value("password"), password);
    }

    // --- the password stays in the keychain ---------------------------------------------------

    void passwordIsKeptOnlyInTheKeychain_data()
    {
        QTest::addColumn<bool>("keychainAnswers");
        QTest::newRow("keychain") << true;
        QTest::newRow("no keychain") << false;
    }
    void passwordIsKeptOnlyInTheKeychain()
    {
        QFETCH(bool, keychainAnswers);
        // An unavailable keychain stores nothing, so the sign-in below has no pair.
        m_keychain->setAvailable(keychainAnswers);
        QVERIFY(MemberSession::establish(MemberSession::PasswordSession, kStoredToken, 600, "小蜜", sampleProfile(),
                                         MemberSession::Credentials{kMobile, kPassword}));
        // The re-login is refused, signing the member out before the session is established again.
        m_server.setJson("/user/login", QJsonObject{{"status", "fail"}});
        // With the keychain, the refusal removes the password, so the second sign-in below stores
        // the pair afresh.
        QCOMPARE(reLogin(), keychainAnswers ? ReLogin::Answered : ReLogin::NotSent); // without a keychain there is no pair to send
        QVERIFY(MemberSession::establish(MemberSession::PasswordSession, kStoredToken, 600, "小蜜", sampleProfile(),
                                         MemberSession::Credentials{kMobile, kPassword}));
        // kPassword is a prefix of the new password, so the search for kPassword in the file and
        // the log also catches the new one.
        MemberSession::passwordChanged(kMobile, kPassword + "2");
        QVERIFY(keychainAnswered());

        const QByteArray file = settingsFileBytes();
        QVERIFY(!file.isEmpty());
        QVERIFY(file.contains("token")); // the file that was read is the settings file
        // The file is printed when the check fails, which is only the case when it holds
        // kPassword.
        QVERIFY2(!file.contains(kPassword.toUtf8()), file.constData());
        // Neither the password nor the stored token may appear in any message recorded since init.
        for (const QString &line : loggedLines())
            QVERIFY2(!line.contains(kPassword) && !line.contains(kStoredToken), qPrintable(line));

        // Made available again only so that its items can be counted.
        m_keychain->setAvailable(true);
        // Two items, mobile and password, when the keychain answered; none otherwise, so nothing
        // written while unavailable shows up later.
        QCOMPARE(m_keychain->count(), keychainAnswers ? 2 : 0);
    }
};

ZOV_TEST_MAIN(TestSession)
#include "tst_Session.moc"
