#include "platform/services/DesktopPushService.h"

#include "platform/services/ServiceLog.h"

#include <QApplication>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>

void DesktopPushService::startWithAppkey(const QString &appKey, const QVariantMap &)
{
    m_started = !appKey.isEmpty();
    logServiceRegistered("push", m_started);
}

void DesktopPushService::registerForRemoteNotificationTypes(int)
{
    failRegistration();
}

void DesktopPushService::registerUserNotificationSettings(int)
{
    failRegistration();
}

void DesktopPushService::failRegistration()
{
    QTimer::singleShot(0, this, [this] {
        emit didFailToRegisterForRemoteNotifications(QStringLiteral("no push service reaches this computer"));
    });
}

void DesktopPushService::registerDeviceToken(const QByteArray &)
{
    // No device token exists on a desktop; one handed in has nowhere to go.
}

void DesktopPushService::handleRemoteNotification(const QVariantMap &)
{
    // Nothing to acknowledge to a service that is not there; the application routes the payload.
}

bool DesktopPushService::presentLocalNotification(const QString &alertBody, const QVariantMap &userInfo)
{
    rememberPresented(alertBody, userInfo);
    m_lastInTray = QSystemTrayIcon::isSystemTrayAvailable();
    if (!m_lastInTray)
        return false;
    if (!m_tray) {
        // The tray belongs to the application, so it goes before the application does.
        m_tray = new QSystemTrayIcon(qApp);
        QIcon icon = QApplication::windowIcon();
        if (icon.isNull())
            icon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
        m_tray->setIcon(icon);
        // A tray message tells only that it was clicked, so the click belongs to the latest one.
        connect(m_tray, &QSystemTrayIcon::messageClicked, this, [this] { emit notificationClicked(m_trayUserInfo); });
    }
    m_trayUserInfo = userInfo;
    m_tray->show();
    m_tray->showMessage(QApplication::applicationDisplayName(), shownAlert(alertBody));
    return true;
}
