/*
 * Reads and builds the URLs through which WeChat hands an answer back to the application, on a
 * desktop where no request can be sent. registerApp stores the application identifier, and
 * handleOpenURL later passes it to parseResponseURL as the only scheme to accept. A URL that
 * parses becomes a WeChatResponse for the delegate. parseResponseURL and responseURL share the
 * hosts and the "ret" field through the constants below, so URLs built by one are in the shape the
 * other reads.
 */
#include "platform/services/DesktopWeChatClient.h"

#include "platform/services/HandBackUrl.h"
#include "platform/services/ServiceLog.h"

namespace {
const QString kOAuth = QStringLiteral("oauth");
const QString kPay = QStringLiteral("pay");
const QString kSendMessage = QStringLiteral("sendmessage");
const QString kRet = QStringLiteral("ret");
} // namespace

bool DesktopWeChatClient::registerApp(const QString &appId, const QString &description)
{
    Q_UNUSED(description)
    m_appId = appId;
    // An empty identifier is still stored, but no URL will parse afterwards, because
    // HandBackUrl::fields rejects an empty scheme.
    logServiceRegistered("WeChat", !appId.isEmpty());
    return !appId.isEmpty();
}

bool DesktopWeChatClient::sendAuthRequest(const WeChatAuthRequest &)
{
    // The request is dropped; the answer is whatever logUnavailable returns.
    return logUnavailable("WeChat sign-in");
}

bool DesktopWeChatClient::sendPayRequest(const WeChatPayRequest &)
{
    return logUnavailable("WeChat payment");
}

bool DesktopWeChatClient::handleOpenURL(const QUrl &url, WeChatResponseDelegate *delegate)
{
    // A URL for another application, host or format returns false and leaves the delegate
    // untouched; a null delegate still counts a parsed URL as handled.
    const auto response = parseResponseURL(url, m_appId);
    if (!response)
        return false;
    if (delegate)
        delegate->onResponse(*response);
    return true;
}

std::optional<WeChatResponse> DesktopWeChatClient::parseResponseURL(const QUrl &url, const QString &appId)
{
    WeChatResponse response;
    // Hosts are tried in the order oauth, pay, sendmessage; the first that matches fixes the kind,
    // and f keeps its query fields.
    std::optional<HandBackUrl::Fields> f = HandBackUrl::fields(url, appId, kOAuth);
    if (f)
        response.kind = WeChatResponse::Kind::Authorisation;
    else if ((f = HandBackUrl::fields(url, appId, kPay)))
        response.kind = WeChatResponse::Kind::Payment;
    else if ((f = HandBackUrl::fields(url, appId, kSendMessage)))
        response.kind = WeChatResponse::Kind::SendMessage;
    else
        return std::nullopt;

    // A sign-in answer may leave out its code of success; the others must say how they ended.
    const bool isAuth = response.kind == WeChatResponse::Kind::Authorisation;
    // Example: "<appid>://oauth/?code=abc" has no ret and reads as 0. "ret=abc", or a pay URL
    // without ret, gives nullopt because intField needs one to nine digits.
    const auto ret = (isAuth && !f->contains(kRet)) ? std::optional<int>(0) : HandBackUrl::intField(*f, kRet);
    if (!ret)
        return std::nullopt;
    response.errCode = *ret;
    if (isAuth) {
        response.code = f->value(QStringLiteral("code"));
        response.state = f->value(QStringLiteral("state"));
        // A success without a code is rejected, while a failure such as ret=-2 with no code is
        // accepted.
        if (response.errCode == 0 && response.code.isEmpty())
            return std::nullopt;
    }
    if (response.kind == WeChatResponse::Kind::Payment)
        response.returnKey = f->value(QStringLiteral("returnKey"));
    return response;
}

QUrl DesktopWeChatClient::responseURL(const QString &appId, const WeChatResponse &response)
{
    const QString ret = QString::number(response.errCode);
    switch (response.kind) {
    case WeChatResponse::Kind::Authorisation:
        return HandBackUrl::make(appId, kOAuth, {{kRet, ret}, {"code", response.code}, {"state", response.state}});
    case WeChatResponse::Kind::Payment:
        return HandBackUrl::make(appId, kPay, {{kRet, ret}, {"returnKey", response.returnKey}});
    case WeChatResponse::Kind::SendMessage:
        return HandBackUrl::make(appId, kSendMessage, {{kRet, ret}});
    case WeChatResponse::Kind::Other:
        break;
    }
    // Kind::Other has no URL form, so the result is an empty QUrl.
    return {};
}
