/*
 * WeChat test double. It records each call, keeps the latest requests and the registered
 * identifier, and answers sends with the result the test set. It parses hand-back URLs with the
 * desktop parser against the stored identifier. respond is the common path by which a parsed or
 * test-built answer reaches a delegate.
 */
#include "platform/services/FakeWeChatClient.h"

#include "platform/services/DesktopWeChatClient.h"

bool FakeWeChatClient::registerApp(const QString &appId, const QString &description)
{
    record(QStringLiteral("registerApp"), {appId, description});
    m_appId = appId;
    // Always succeeds, even with an empty identifier, unlike the desktop client.
    return true;
}

bool FakeWeChatClient::sendAuthRequest(const WeChatAuthRequest &request)
{
    record(QStringLiteral("sendAuthRequest"), {request.scope, request.state});
    m_lastAuth = request;
    // Gives the value from setSendResult if one was set, otherwise the installed flag.
    return sendResult();
}

bool FakeWeChatClient::sendPayRequest(const WeChatPayRequest &request)
{
    record(QStringLiteral("sendPayRequest"),
           {request.appId, request.partnerId, request.prepayId, request.nonceStr, request.timeStamp,
            request.package, request.sign});
    m_lastPay = request;
    return sendResult();
}

bool FakeWeChatClient::handleOpenURL(const QUrl &url, WeChatResponseDelegate *delegate)
{
    record(QStringLiteral("handleOpenURL"), {url});
    // Before registerApp, m_appId is empty and no URL parses, so the call returns false.
    const auto response = DesktopWeChatClient::parseResponseURL(url, m_appId);
    if (!response)
        return false;
    respond(delegate, *response);
    return true;
}

void FakeWeChatClient::respond(WeChatResponseDelegate *delegate, const WeChatResponse &response)
{
    // A null delegate makes the answer a no-op.
    if (delegate)
        delegate->onResponse(response);
}
