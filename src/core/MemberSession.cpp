#include "core/MemberSession.h"

#include "BuildConfig.h"
#include "core/AppConfig.h"
#include "core/Config.h"
#include "core/NetWorking.h"
#include "core/ServerConfig.h"
#include "core/StringExtension.h"
#include "core/UserCenter.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/NetworkModule.h"


const QString MemberSession::keychainService = QStringLiteral("zovmarket");
const QString MemberSession::mobileAccount = QStringLiteral("zovTel");
const QString MemberSession::passwordAccount = QStringLiteral("zovPassWord");

namespace {

// A new session token replaces every cookie of the old session.
void replaceCookies(const QString &token)
{
    NetworkModule::whenLoaded([](NetworkStack &stack) { stack.deleteAllCookies(); });
    MemberSession::installSessionCookie(token);
}

// A stored session goes on carrying its cookie; signed out there is nothing to carry.
void reinstallStoredCookie()
{
    if (AppConfig::isLogin())
        MemberSession::installSessionCookie(Config::currentConfig().token());
}

QString sessionCookieDomain(NetworkStack &stack)
{
    const QString domain = ServerConfig::cookieDomain();
    if (domain.isEmpty())
        return ServerConfig::apiBaseUrl().host();
    if (domain.startsWith(QLatin1Char('.')) || stack.isHostAddress(domain))
        return domain;
    return QLatin1Char('.') + domain;
}

bool isThirdParty(int loginType)
{
    return loginType == MemberSession::WeChatSession || loginType == MemberSession::QQSession
           || loginType == MemberSession::WeiboSession;
}

} // namespace

std::optional<MemberSession::SignIn> MemberSession::readSignIn(const QJsonObject &payload)
{
    const QJsonValue token = payload.value(QLatin1String("token"));
    if (!token.isString() || StringExtension::stringUtils(token).isEmpty())
        return std::nullopt;
    return SignIn{token.toString(), Json::number(payload, QStringLiteral("expire")),
                  StringExtension::stringUtils(payload.value(QLatin1String("nickname")))};
}

MemberSession::ReLoginReply MemberSession::readReLogin(const QJsonValue &reply)
{
    const QJsonObject envelope = reply.toObject();
    const QJsonValue status = envelope.value(QLatin1String("status"));
    ReLoginReply read;
    if (status.isUndefined())
        return read;
    if (status != QJsonValue(QStringLiteral("ok"))) {
        read.refused = true;
        return read;
    }
    read.renewed = readSignIn(Json::object(envelope, QStringLiteral("msg")));
    return read;
}

void MemberSession::installSessionCookie(const QString &token)
{
    NetworkModule::whenLoaded([token](NetworkStack &stack) {
        stack.setSessionCookie(QByteArrayLiteral("token"), token.toUtf8(), sessionCookieDomain(stack));
    });
}

bool MemberSession::establish(int kind, const QString &token, double expireSeconds, const QString &nickname,
                              const QJsonObject &profile, const std::optional<Credentials> &credentials)
{
    if (StringExtension::stringUtils(token).isEmpty())
        return false;
    Config &config = Config::currentConfig();
    config.setLoginType(kind);
    config.setTokenValidity(Clock::now() + expireSeconds);
    config.setToken(token);
    config.setUserName(nickname);
    config.setIsLogin(true);
    replaceCookies(token);

    auto dto = std::make_shared<UserInfoDTO>();
    dto->encodeFromDictionary(profile);
    UserCenter::defaultCenter().setUserInfoDTO(std::move(dto));

    if (credentials)
        storeCredentials(*credentials);
    return true;
}

bool MemberSession::establishFromReply(int kind, const QJsonObject &signIn, const QJsonObject &profile,
                                       const std::optional<Credentials> &credentials)
{
    const std::optional<SignIn> read = readSignIn(signIn);
    if (!read)
        return false;
    return establish(kind, read->token, read->expire, read->nickname, profile, credentials);
}

void MemberSession::storeCredentials(const Credentials &credentials)
{
    Keychain::shared().setPassword(keychainService, mobileAccount, credentials.mobile);
    storePassword(credentials.password);
}

void MemberSession::storePassword(const QString &password)
{
    Keychain::shared().setPassword(keychainService, passwordAccount, password);
}

std::optional<MemberSession::Credentials> MemberSession::storedCredentials()
{
    Keychain &keychain = Keychain::shared();
    const Keychain::PasswordResult mobile = keychain.password(keychainService, mobileAccount);
    if (!mobile.ok() || mobile.password.isEmpty())
        return std::nullopt;
    const Keychain::PasswordResult password = keychain.password(keychainService, passwordAccount);
    if (!password.ok() || password.password.isEmpty())
        return std::nullopt;
    return Credentials{mobile.password, password.password};
}

void MemberSession::restoreAtLaunch()
{
    reinstallStoredCookie();
}

bool MemberSession::autoLogin(QObject *context, std::function<void()> finished)
{
    Config &config = Config::currentConfig();
    const double left = config.tokenValidity() - Clock::now();
    if (left > reuseAbove) {
        reinstallStoredCookie();
        return false;
    }

    const std::optional<Credentials> credentials = storedCredentials();
    if (!credentials) {
        if (isThirdParty(config.loginType()) && left < thirdPartyEndBelow)
            AppConfig::logout();
        else
            reinstallStoredCookie(); // the server decides whether the stored session is still good
        return false;
    }

    // A reply that arrives after the session changed (a sign-in by hand, a sign-out) answers for
    // a session that is gone: it must neither end nor replace the current one.
    const QString sentFor = config.token();
    const QVariantMap parameters{
        {QStringLiteral("username"), credentials->mobile},
        {QStringLiteral("password"), credentials->password},
        {QStringLiteral("source"), QStringLiteral("iosapp")},
        {QStringLiteral("channel"), QString::fromUtf8(BuildConfig::channel)},
    };
    const auto done = [finished] {
        if (finished)
            finished();
    };
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(QStringLiteral("/user/login")), parameters, context,
        [sentFor, done](const QJsonValue &reply) {
            Config &current = Config::currentConfig();
            if (current.token() != sentFor) {
                done();
                return;
            }
            const ReLoginReply read = readReLogin(reply);
            if (read.refused) {
                AppConfig::logout(); // the server refused the stored pair
            } else if (read.renewed) {
                current.setToken(read.renewed->token);
                current.setUserName(read.renewed->nickname);
                current.setLoginType(PasswordSession);
                replaceCookies(read.renewed->token);
            }
            done();
        },
        // No network, a time-out, a server error: the stored pair was not refused, keep the session.
        done);
    return true;
}
