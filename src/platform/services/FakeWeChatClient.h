#pragma once

#include "platform/services/ServiceCallLog.h"
#include "platform/services/WeChatClient.h"

// The WeChat client of the tests: records every call ("registerApp", "sendAuthRequest",
// "sendPayRequest", "handleOpenURL"), answers with what the test set, and reads hand-back URLs
// in the desktop format (DesktopWeChatClient), so a test drives an answer by handing back the
// URL that DesktopWeChatClient::responseURL builds, or calls respond() directly.
class FakeWeChatClient : public WeChatClient, public ServiceCallLog
{
public:
    bool registerApp(const QString &appId, const QString &description) override;
    bool isWeChatInstalled() const override { return m_installed; }
    bool sendAuthRequest(const WeChatAuthRequest &request) override;
    bool sendPayRequest(const WeChatPayRequest &request) override;
    bool handleOpenURL(const QUrl &url, WeChatResponseDelegate *delegate) override;

    void setInstalled(bool installed) { m_installed = installed; }
    // What sendAuthRequest and sendPayRequest answer; by default whether WeChat is installed.
    void setSendResult(bool result) { m_sendResult = result; m_sendResultSet = true; }

    QString appId() const { return m_appId; }
    WeChatAuthRequest lastAuthRequest() const { return m_lastAuth; }
    WeChatPayRequest lastPayRequest() const { return m_lastPay; }

    // Hands `response` to `delegate` as WeChat's answer would reach it.
    static void respond(WeChatResponseDelegate *delegate, const WeChatResponse &response);

private:
    bool sendResult() const { return m_sendResultSet ? m_sendResult : m_installed; }

    QString m_appId;
    bool m_installed = true;
    bool m_sendResult = false;
    bool m_sendResultSet = false;
    WeChatAuthRequest m_lastAuth;
    WeChatPayRequest m_lastPay;
};
