#pragma once

#include "platform/services/PushService.h"
#include "platform/services/ServiceCallLog.h"

// The push service of the tests: records every call with its arguments and lets the test
// deliver a device token, a received payload or a click on a presented notification.
class FakePushService : public PushService, public ServiceCallLog
{
    Q_OBJECT
public:
    using PushService::PushService;

    void startWithAppkey(const QString &appKey, const QVariantMap &launchOptions) override;
    void registerForRemoteNotificationTypes(int typeMask) override;
    void registerUserNotificationSettings(int types) override;
    void registerDeviceToken(const QByteArray &deviceToken) override;
    void setAutoAlert(bool autoAlert) override;
    void handleRemoteNotification(const QVariantMap &payload) override;
    bool presentLocalNotification(const QString &alertBody, const QVariantMap &userInfo) override;
    // Whether presented notifications are shown (true unless set): false stands for a desktop
    // without a notification area.
    void setCanShowNotifications(bool can) { m_canShow = can; }

    void deliverDeviceToken(const QByteArray &token) { emit didRegisterForRemoteNotifications(token); }
    void receiveRemoteNotification(const QVariantMap &payload) { emit remoteNotificationReceived(payload); }
    // Clicks the presented notification at `index` (the latest by default); false when none.
    bool clickNotification(int index = -1);

private:
    bool m_canShow = true;
};
