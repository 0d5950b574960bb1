/*
 * QQ test double: records each call, forwards session opening and URL handling to the desktop
 * client, and answers authorize from its installed flag.
 */
#include "platform/services/FakeQQClient.h"

void FakeQQClient::openSession(const QString &appId, QQSessionDelegate *delegate)
{
    record(QStringLiteral("openSession"), {appId});
    DesktopQQClient::openSession(appId, delegate);
}

bool FakeQQClient::authorize(const QStringList &permissions)
{
    record(QStringLiteral("authorize"), {permissions});
    // The base authorize is not called, so nothing else happens beyond the record.
    return m_installed;
}

bool FakeQQClient::handleOpenURL(const QUrl &url)
{
    record(QStringLiteral("handleOpenURL"), {url});
    return DesktopQQClient::handleOpenURL(url);
}
