/*
 * Reads and builds Weibo hand-back URLs on a desktop, where no request can be sent. registerApp
 * stores the application key, scheme turns it into "wb" plus the key, and handleOpenURL parses
 * incoming URLs against that scheme before passing them to the delegate. parseResponseURL and
 * responseURL share the hosts and field names through the constants below.
 */
#include "platform/services/DesktopWeiboClient.h"

#include "platform/services/HandBackUrl.h"
#include "platform/services/ServiceLog.h"

namespace {
const QString kAuthorize = QStringLiteral("authorize");
const QString kSendMessage = QStringLiteral("sendmessage");
const QString kStatusCode = QStringLiteral("statusCode");
const QString kAccessToken = QStringLiteral("access_token");
const QString kUid = QStringLiteral("uid");
} // namespace

bool DesktopWeiboClient::registerApp(const QString &appKey)
{
    m_appKey = appKey;
    logServiceRegistered("Weibo", !appKey.isEmpty());
    // An empty key is stored but yields an empty scheme, so handleOpenURL then never matches a
    // URL.
    return !appKey.isEmpty();
}

bool DesktopWeiboClient::sendAuthorizeRequest(const QString &, const QString &)
{
    // The request is dropped; the answer is whatever logUnavailable returns.
    return logUnavailable("Weibo sign-in");
}

bool DesktopWeiboClient::handleOpenURL(const QUrl &url, WeiboDelegate *delegate)
{
    // A URL that does not parse returns false without calling the delegate; a null delegate still
    // counts a parsed URL as handled.
    const auto response = parseResponseURL(url, m_appKey);
    if (!response)
        return false;
    if (delegate)
        delegate->didReceiveWeiboResponse(*response);
    return true;
}

QString DesktopWeiboClient::scheme(const QString &appKey)
{
    // Without a key there is no scheme: "wb" alone must not match anything.
    return appKey.isEmpty() ? QString() : QStringLiteral("wb") + appKey;
}

std::optional<WeiboResponse> DesktopWeiboClient::parseResponseURL(const QUrl &url, const QString &appKey)
{
    const QString ownScheme = scheme(appKey);
    WeiboResponse response;
    // authorize is tried before sendmessage. A missing access_token or uid becomes an empty string
    // rather than a failure.
    std::optional<HandBackUrl::Fields> f = HandBackUrl::fields(url, ownScheme, kAuthorize);
    if (f) {
        response.kind = WeiboResponse::Kind::Authorize;
        response.accessToken = f->value(kAccessToken);
        response.userID = f->value(kUid);
    } else if ((f = HandBackUrl::fields(url, ownScheme, kSendMessage))) {
        response.kind = WeiboResponse::Kind::SendMessage;
    } else {
        return std::nullopt;
    }
    // statusCode is required for both kinds. Example: "statusCode=0" gives 0; a missing value or
    // "12345678901" (over nine digits) gives nullopt.
    const auto status = HandBackUrl::intField(*f, kStatusCode);
    if (!status)
        return std::nullopt;
    response.statusCode = *status;
    return response;
}

QUrl DesktopWeiboClient::responseURL(const QString &appKey, const WeiboResponse &response)
{
    const QString status = QString::number(response.statusCode);
    switch (response.kind) {
    case WeiboResponse::Kind::Authorize:
        // access_token and uid are always written, even when empty, so parsing the URL back yields
        // the same empty strings.
        return HandBackUrl::make(scheme(appKey), kAuthorize,
                                 {{kStatusCode, status}, {kAccessToken, response.accessToken}, {kUid, response.userID}});
    case WeiboResponse::Kind::SendMessage:
        return HandBackUrl::make(scheme(appKey), kSendMessage, {{kStatusCode, status}});
    case WeiboResponse::Kind::Other:
        break;
    }
    // Kind::Other has no URL form and gives an empty QUrl.
    return {};
}
