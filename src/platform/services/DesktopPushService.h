#pragma once

#include "platform/services/PushService.h"

#include <QPointer>

class QSystemTrayIcon;

// Push on a desktop: no push service reaches a desktop, so registration fails (reported after
// the caller has returned) and no payload arrives through this client; a payload from outside
// comes as an argument of a start (`--push`), handed to the running instance. A notification presented
// while the application is active is shown as a tray message when the desktop has a tray,
// and a click on the message reports that notification; without a tray it is kept and reported
// as not shown.
class DesktopPushService : public PushService
{
    Q_OBJECT
public:
    using PushService::PushService;

    void startWithAppkey(const QString &appKey, const QVariantMap &launchOptions) override;
    void registerForRemoteNotificationTypes(int typeMask) override;
    void registerUserNotificationSettings(int types) override;
    void registerDeviceToken(const QByteArray &deviceToken) override;
    void setAutoAlert(bool autoAlert) override { m_autoAlert = autoAlert; }
    void handleRemoteNotification(const QVariantMap &payload) override;
    bool presentLocalNotification(const QString &alertBody, const QVariantMap &userInfo) override;

    bool isStarted() const { return m_started; }
    bool autoAlert() const { return m_autoAlert; }
    // Whether the last presented notification went to the tray.
    bool lastShownInTray() const { return m_lastInTray; }

private:
    void failRegistration();

    bool m_started = false;
    bool m_autoAlert = true;
    bool m_lastInTray = false;
    QPointer<QSystemTrayIcon> m_tray;
    QVariantMap m_trayUserInfo;
};
