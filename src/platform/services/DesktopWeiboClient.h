#pragma once

#include "platform/services/WeiboClient.h"

#include <optional>

// Weibo on a desktop: no Weibo application, so it is reported as not installed and no request
// can be sent. Hand-back URLs are read in this format (the scheme is "wb" + the application key):
//
//   wb<key>://authorize/?statusCode=<code>[&access_token=<token>][&uid=<user id>]
//   wb<key>://sendmessage/?statusCode=<code>
class DesktopWeiboClient : public WeiboClient
{
public:
    bool registerApp(const QString &appKey) override;
    bool isWeiboAppInstalled() const override { return false; }
    bool sendAuthorizeRequest(const QString &redirectURI, const QString &scope) override;
    bool handleOpenURL(const QUrl &url, WeiboDelegate *delegate) override;

    static QString scheme(const QString &appKey);
    static std::optional<WeiboResponse> parseResponseURL(const QUrl &url, const QString &appKey);
    static QUrl responseURL(const QString &appKey, const WeiboResponse &response);

private:
    QString m_appKey;
};
