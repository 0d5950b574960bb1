#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

// The push service client: started at launch, registered for notifications, given the
// device token and each received payload. A notification shown while the application is
// active reports its click back through notificationClicked.
class PushService : public QObject
{
    Q_OBJECT
public:
    enum NotificationType { Badge = 1, Sound = 2, Alert = 4 };
    static constexpr int allTypes = Badge | Sound | Alert;
    // The longest alert text shown; a payload's text is outside input of any length.
    static constexpr int maxShownAlertLength = 240;
    // The alert as shown: trimmed, and, when longer than maxShownAlertLength, cut to end in "…"
    // within it. The cut falls where a line may break (between words, or between Chinese
    // characters) when one is near its end, else between two characters as the member sees them,
    // never inside a surrogate pair or before a combining mark.
    static QString shownAlert(const QString &alert);

    // A notification shown by presentLocalNotification.
    struct Presented {
        QString alertBody;
        QVariantMap userInfo;
    };

    using QObject::QObject;

    virtual void startWithAppkey(const QString &appKey, const QVariantMap &launchOptions) = 0;
    // The two ways of registering: by a mask of NotificationType, or by a settings object of
    // those types (without categories).
    virtual void registerForRemoteNotificationTypes(int typeMask) = 0;
    virtual void registerUserNotificationSettings(int types) = 0;
    virtual void registerDeviceToken(const QByteArray &deviceToken) = 0;
    // Whether the service shows its own alert for a payload handed to it.
    virtual void setAutoAlert(bool autoAlert) = 0;
    virtual void handleRemoteNotification(const QVariantMap &payload) = 0;
    // Shows a notification at once with `alertBody`; a click emits notificationClicked(userInfo).
    // False when nothing can show it (a desktop without a notification area): the caller then
    // shows the text itself rather than lose it.
    virtual bool presentLocalNotification(const QString &alertBody, const QVariantMap &userInfo) = 0;

    const QList<Presented> &presentedNotifications() const { return m_presented; }

signals:
    void didRegisterForRemoteNotifications(const QByteArray &deviceToken);
    void didFailToRegisterForRemoteNotifications(const QString &error);
    void remoteNotificationReceived(const QVariantMap &payload);
    void notificationClicked(const QVariantMap &userInfo);

protected:
    void rememberPresented(const QString &alertBody, const QVariantMap &userInfo)
    {
        m_presented.append({alertBody, userInfo});
    }

private:
    QList<Presented> m_presented;
};
