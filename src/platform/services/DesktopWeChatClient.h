#pragma once

#include "platform/services/WeChatClient.h"

#include <optional>

// WeChat on a desktop: there is no WeChat application to switch to, so it is reported as not
// installed and no request can be sent. Hand-back URLs are still read, in this format (the
// scheme is the registered application identifier, which already starts with "wx"):
//
//   <appid>://oauth/?code=<code>&state=<state>[&ret=<errCode>]   sign-in; ret 0 needs a code
//   <appid>://pay/?ret=<errCode>[&returnKey=<key>]                payment
//   <appid>://sendmessage/?ret=<errCode>                          share
class DesktopWeChatClient : public WeChatClient
{
public:
    bool registerApp(const QString &appId, const QString &description) override;
    bool isWeChatInstalled() const override { return false; }
    bool sendAuthRequest(const WeChatAuthRequest &request) override;
    bool sendPayRequest(const WeChatPayRequest &request) override;
    bool handleOpenURL(const QUrl &url, WeChatResponseDelegate *delegate) override;

    // The answer carried by `url` for the application `appId`; nullopt for any other URL.
    static std::optional<WeChatResponse> parseResponseURL(const QUrl &url, const QString &appId);
    // The hand-back URL that carries `response`: what a desktop bridge of WeChat would open.
    static QUrl responseURL(const QString &appId, const WeChatResponse &response);

private:
    QString m_appId;
};
