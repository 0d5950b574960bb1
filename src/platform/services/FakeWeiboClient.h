#pragma once

#include "platform/services/ServiceCallLog.h"
#include "platform/services/WeiboClient.h"

// The Weibo client of the tests: records "registerApp", "sendAuthorizeRequest" and
// "handleOpenURL", and reads hand-back URLs in the desktop format (DesktopWeiboClient).
class FakeWeiboClient : public WeiboClient, public ServiceCallLog
{
public:
    bool registerApp(const QString &appKey) override;
    bool isWeiboAppInstalled() const override { return m_installed; }
    bool sendAuthorizeRequest(const QString &redirectURI, const QString &scope) override;
    bool handleOpenURL(const QUrl &url, WeiboDelegate *delegate) override;

    void setInstalled(bool installed) { m_installed = installed; }
    QString appKey() const { return m_appKey; }

private:
    QString m_appKey;
    bool m_installed = true;
};
