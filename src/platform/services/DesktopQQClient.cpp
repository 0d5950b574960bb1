/*
 * Desktop QQ client: sign-in cannot start here, but hand-back URLs in the tencent<appId> and
 * QQ<hex appId> schemes are read, and a sign-in answer updates the session's token and tells the
 * delegate. openSession() must come first, since both URL checks use the app id it stores.
 */
#include "platform/services/DesktopQQClient.h"

#include "platform/services/HandBackUrl.h"
#include "platform/services/ServiceLog.h"

namespace {
const QString kLogin = QStringLiteral("login");
const QString kShare = QStringLiteral("share");
const QString kRet = QStringLiteral("ret");
const QString kAccessToken = QStringLiteral("access_token");
const QString kOpenId = QStringLiteral("openid");
constexpr int kCancelled = -2;

} // namespace

QString DesktopQQClient::loginScheme(const QString &appId)
{
    return appId.isEmpty() ? QString() : QStringLiteral("tencent") + appId;
}

QString DesktopQQClient::shareScheme(const QString &appId)
{
    bool numeric = false;
    const qulonglong number = appId.toULongLong(&numeric);
    if (!numeric)
        return {};
    // The id is written as upper-case hex, padded to at least eight digits: "255" gives
    // "QQ000000FF", and an empty or non-numeric id gives an empty scheme.
    return QStringLiteral("QQ") + QStringLiteral("%1").arg(number, 8, 16, QLatin1Char('0')).toUpper();
}

void DesktopQQClient::openSession(const QString &appId, QQSessionDelegate *delegate)
{
    m_appId = appId;
    m_delegate = DelegateRef<QQSessionDelegate>(delegate);
    // Clearing the token and openid keeps a previous session's sign-in from showing through a new
    // one.
    m_accessToken.clear();
    m_openId.clear();
}

bool DesktopQQClient::authorize(const QStringList &)
{
    return logUnavailable("QQ sign-in");
}

bool DesktopQQClient::handleOpenURL(const QUrl &url)
{
    // Share answers are checked first and accepted whatever their ret code.
    if (isShareURL(url, m_appId))
        return true;
    const auto answer = parseLoginURL(url, m_appId);
    if (!answer)
        return false;
    finishLogin(*answer);
    return true;
}

void DesktopQQClient::finishLogin(const LoginAnswer &answer)
{
    // Only ret 0 replaces the token and openid; a failure or cancellation leaves the earlier
    // values in place.
    if (answer.ret == 0) {
        m_accessToken = answer.accessToken;
        m_openId = answer.openId;
    }
    QQSessionDelegate *delegate = m_delegate.get();
    if (!delegate)
        return;
    if (answer.ret == 0)
        delegate->qqDidLogin();
    else
        delegate->qqDidNotLogin(answer.ret == kCancelled);
}

void DesktopQQClient::reportNoNetwork()
{
    if (QQSessionDelegate *delegate = m_delegate.get())
        delegate->qqDidNotNetWork();
}

std::optional<DesktopQQClient::LoginAnswer> DesktopQQClient::parseLoginURL(const QUrl &url, const QString &appId)
{
    const auto f = HandBackUrl::fields(url, loginScheme(appId), kLogin);
    if (!f)
        return std::nullopt;
    const auto ret = HandBackUrl::intField(*f, kRet);
    if (!ret)
        return std::nullopt;
    LoginAnswer answer{*ret, f->value(kAccessToken), f->value(kOpenId)};
    // A success without a token is not taken as an answer: "ret=0" alone yields nullopt, while
    // "ret=-2" with no token is a cancellation.
    if (answer.ret == 0 && answer.accessToken.isEmpty())
        return std::nullopt;
    return answer;
}

bool DesktopQQClient::isShareURL(const QUrl &url, const QString &appId)
{
    const auto f = HandBackUrl::fields(url, shareScheme(appId), kShare);
    return f && HandBackUrl::intField(*f, kRet);
}

QUrl DesktopQQClient::loginURL(const QString &appId, const LoginAnswer &answer)
{
    return HandBackUrl::make(loginScheme(appId), kLogin,
                             {{kRet, QString::number(answer.ret)}, {kAccessToken, answer.accessToken}, {kOpenId, answer.openId}});
}
