#pragma once

#include "platform/services/DesktopQQClient.h"
#include "platform/services/ServiceCallLog.h"

// The QQ client of the tests: records "openSession", "authorize" and "handleOpenURL", reads
// hand-back URLs as the desktop client does, and lets a test end a sign-in.
class FakeQQClient : public DesktopQQClient, public ServiceCallLog
{
public:
    bool isQQInstalled() const override { return m_installed; }
    void openSession(const QString &appId, QQSessionDelegate *delegate) override;
    bool authorize(const QStringList &permissions) override;
    bool handleOpenURL(const QUrl &url) override;

    void setInstalled(bool installed) { m_installed = installed; }

    void completeLogin(const QString &accessToken, const QString &openId = {}) { finishLogin({0, accessToken, openId}); }
    void failLogin(bool cancelled) { finishLogin({cancelled ? -2 : -1, {}, {}}); }
    void failNoNetwork() { reportNoNetwork(); }

private:
    bool m_installed = true;
};
