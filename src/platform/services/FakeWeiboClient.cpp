/*
 * Weibo test double: records each call, stores the key, answers authorize requests from its
 * installed flag, and parses hand-back URLs with the desktop parser.
 */
#include "platform/services/FakeWeiboClient.h"

#include "platform/services/DesktopWeiboClient.h"

bool FakeWeiboClient::registerApp(const QString &appKey)
{
    record(QStringLiteral("registerApp"), {appKey});
    m_appKey = appKey;
    // Always true, even for an empty key, though an empty key then makes every hand-back URL fail
    // to parse.
    return true;
}

bool FakeWeiboClient::sendAuthorizeRequest(const QString &redirectURI, const QString &scope)
{
    record(QStringLiteral("sendAuthorizeRequest"), {redirectURI, scope});
    // The request is only recorded and not kept.
    return m_installed;
}

bool FakeWeiboClient::handleOpenURL(const QUrl &url, WeiboDelegate *delegate)
{
    record(QStringLiteral("handleOpenURL"), {url});
    const auto response = DesktopWeiboClient::parseResponseURL(url, m_appKey);
    if (!response)
        return false;
    if (delegate)
        delegate->didReceiveWeiboResponse(*response);
    return true;
}
