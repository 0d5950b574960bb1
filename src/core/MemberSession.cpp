#include "core/MemberSession.h"

#include "BuildConfig.h"
#include "core/AppConfig.h"
#include "core/Config.h"
#include "core/MainTabs.h"
#include "core/NetWorking.h"
#include "core/NotificationNames.h"
#include "core/ReplyEnvelope.h"
#include "core/ScreenLoad.h"
#include "core/ServerConfig.h"
#include "core/StringExtension.h"
#include "core/UserCenter.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/NetworkModule.h"
#include "platform/foundation/NotificationCenter.h"

#include <QPointer>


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
    const ReplyEnvelope envelope = ReplyEnvelope::read(reply);
    ReLoginReply read;
    // No answer of the shop (no text "status") refuses nothing: it fails like a dropped request.
    if (!envelope.wellFormed)
        return read;
    if (!envelope.ok) {
        read.refused = true;
        return read;
    }
    read.renewed = readSignIn(Json::object(envelope.msg));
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
        storeCredentials(*credentials, token);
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

void MemberSession::requestUserInfo(const SignIn &signIn, int kind, const std::optional<Credentials> &credentials,
                                    std::function<void(const Outcome &)> done)
{
    // Bound to no screen: the session step outlives the screen that started it.
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(QStringLiteral("/member/user")), {{QStringLiteral("token"), signIn.token}}, nullptr,
        [signIn, kind, credentials, done](const QJsonValue &reply) {
            const ScreenLoad::Reading reading = ScreenLoad::read(reply, ScreenLoad::Payload::Object);
            if (reading.kind == ScreenLoad::Reading::Refused) {
                done({Outcome::Refused, reading.text});
                return;
            }
            if (reading.kind != ScreenLoad::Reading::Accepted
                || !establish(kind, signIn.token, signIn.expire, signIn.nickname, reading.msg.toObject(),
                              credentials)) {
                done({Outcome::Failed, {}}); // no usable profile or token
                return;
            }
            MainTabs::showBadgeValue(Config::currentConfig().cartGoodsCount());
            NotificationCenter::defaultCenter().postNotificationName(
                QString::fromLatin1(NotificationName::RefreshMyViewControlHead));
            done({Outcome::Established, {}});
            submitDeviceToken();
        },
        [done] { done({Outcome::Failed, {}}); });
}

void MemberSession::submitDeviceToken()
{
    const Config &config = Config::currentConfig();
    const QString deviceToken = StringExtension::stringUtils(config.deviceToken());
    if (deviceToken.isEmpty())
        return;
    NetWorking::defaultNetWorking().requestAddress(NetWorking::apiAddress(QStringLiteral("/devicetoken/add")),
                                                   {{QStringLiteral("source"), QStringLiteral("ios")},
                                                    {QStringLiteral("token"), config.token()},
                                                    {QStringLiteral("device_token"), deviceToken}},
                                                   nullptr, {}, {});
}

void MemberSession::storeCredentials(const Credentials &credentials)
{
    storeCredentials(credentials, Config::currentConfig().token());
}

void MemberSession::storeCredentials(const Credentials &credentials, const QString &forSession)
{
    if (!AppConfig::isLogin() || Config::currentConfig().token() != forSession)
        return;
    Keychain::shared().setPassword(keychainService, mobileAccount, credentials.mobile);
    Keychain::shared().setPassword(keychainService, passwordAccount, credentials.password);
}

void MemberSession::passwordChanged(const QString &mobile, const QString &password)
{
    if (!AppConfig::isLogin())
        return;
    // The re-login signs in with the stored pair: when it is this telephone's, the old password
    // would now be refused and end the session. Another account's pair (or none) is left alone.
    // Bound to no screen: the screen that asked closes before the keychain answers.
    const QString session = Config::currentConfig().token();
    Keychain::shared().password(keychainService, mobileAccount, nullptr,
                                [session, mobile, password](const Keychain::PasswordResult &stored) {
                                    if (stored.ok() && stored.password == mobile)
                                        storeCredentials({mobile, password}, session);
                                });
}

void MemberSession::storedCredentials(QObject *context,
                                      std::function<void(const std::optional<Credentials> &)> answer)
{
    // The second read is made for the same context as the first, so a context that goes
    // between the two hears nothing.
    const QPointer<QObject> guard(context);
    Keychain::shared().password(
        keychainService, mobileAccount, context, [guard, answer](const Keychain::PasswordResult &mobile) {
            if (!mobile.ok() || mobile.password.isEmpty()) {
                answer(std::nullopt);
                return;
            }
            Keychain::shared().password(keychainService, passwordAccount, guard.data(),
                                        [mobile = mobile.password, answer](const Keychain::PasswordResult &password) {
                                            if (!password.ok() || password.password.isEmpty())
                                                answer(std::nullopt);
                                            else
                                                answer(Credentials{mobile, password.password});
                                        });
        });
}

void MemberSession::restoreAtLaunch()
{
    reinstallStoredCookie();
}

void MemberSession::autoLogin(QObject *context, std::function<void(bool sent)> finished)
{
    const auto done = [finished](bool sent) {
        if (finished)
            finished(sent);
    };
    // Signed out, a pair the keychain still holds is no session to keep alive.
    if (!AppConfig::isLogin()) {
        done(false);
        return;
    }
    Config &config = Config::currentConfig();
    const double left = config.tokenValidity() - Clock::now();
    if (left > reuseAbove) {
        reinstallStoredCookie();
        done(false);
        return;
    }

    // A keychain answer or a reply that arrives after the session changed (a sign-in by hand, a
    // sign-out) answers for a session that is gone: it must neither end nor replace the current one.
    const QString sentFor = config.token();
    const int loginType = config.loginType();
    const QPointer<QObject> guard(context);
    storedCredentials(context, [guard, sentFor, loginType, left, done](const std::optional<Credentials> &credentials) {
        if (Config::currentConfig().token() != sentFor) {
            done(false);
            return;
        }
        if (!credentials) {
            if (isThirdParty(loginType) && left < thirdPartyEndBelow)
                AppConfig::logout();
            else
                reinstallStoredCookie(); // the server decides whether the stored session is still good
            done(false);
            return;
        }
        const QVariantMap parameters{
            {QStringLiteral("username"), credentials->mobile},
            {QStringLiteral("password"), credentials->password},
            {QStringLiteral("source"), QStringLiteral("iosapp")},
            {QStringLiteral("channel"), QString::fromUtf8(BuildConfig::channel)},
        };
        NetWorking::defaultNetWorking().requestAddress(
            NetWorking::apiAddress(QStringLiteral("/user/login")), parameters, guard.data(),
            [sentFor, done](const QJsonValue &reply) {
                Config &current = Config::currentConfig();
                if (current.token() != sentFor) {
                    done(true);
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
                done(true);
            },
            // No network, a time-out, a server error: the stored pair was not refused, keep the session.
            [done] { done(true); });
    });
}
