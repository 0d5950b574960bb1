/*
 * Push-service test double. Every override only records its call and arguments, and
 * presentLocalNotification also remembers what was presented. The delivery methods in the header
 * emit the base class's signals directly. clickNotification replays a remembered notification's
 * userInfo through notificationClicked.
 */
#include "platform/services/FakePushService.h"

void FakePushService::startWithAppkey(const QString &appKey, const QVariantMap &launchOptions)
{
    record(QStringLiteral("startWithAppkey"), {appKey, launchOptions});
}

void FakePushService::registerForRemoteNotificationTypes(int typeMask)
{
    record(QStringLiteral("registerForRemoteNotificationTypes"), {typeMask});
}

void FakePushService::registerUserNotificationSettings(int types)
{
    record(QStringLiteral("registerUserNotificationSettings"), {types});
}

void FakePushService::registerDeviceToken(const QByteArray &deviceToken)
{
    record(QStringLiteral("registerDeviceToken"), {deviceToken});
}

void FakePushService::setAutoAlert(bool autoAlert)
{
    record(QStringLiteral("setAutoAlert"), {autoAlert});
}

void FakePushService::handleRemoteNotification(const QVariantMap &payload)
{
    record(QStringLiteral("handleRemoteNotification"), {payload});
}

bool FakePushService::presentLocalNotification(const QString &alertBody, const QVariantMap &userInfo)
{
    record(QStringLiteral("presentLocalNotification"), {alertBody, userInfo});
    // The notification is remembered even when m_canShow is false, so a test can still click it.
    rememberPresented(alertBody, userInfo);
    return m_canShow;
}

bool FakePushService::clickNotification(int index)
{
    const auto &presented = presentedNotifications();
    // Any negative index means the latest. Example: with three presented, -1 becomes 2; with none,
    // it becomes -1 and the call returns false.
    if (index < 0)
        index = int(presented.size()) - 1;
    if (index < 0 || index >= presented.size())
        return false;
    emit notificationClicked(presented.at(index).userInfo);
    return true;
}
