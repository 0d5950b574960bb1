#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <vector>

// A named notification: the name, the object that posted it (may be null) and its user info.
struct Notification {
    QString name;
    QObject *object = nullptr;
    QVariantMap userInfo;
};

// Delivers named notifications to observers on the main thread, in the order they registered.
// Every observer belongs to an owner QObject and is removed when that owner is destroyed,
// so a handler never runs for a screen that is gone.
class NotificationCenter : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(const Notification &)>;

    static NotificationCenter &defaultCenter();

    NotificationCenter() = default;

    // Adds one observer of `name` for `owner`; an empty name observes every notification.
    void addObserver(QObject *owner, const QString &name, Handler handler);
    void removeObserver(QObject *owner);
    void removeObserver(QObject *owner, const QString &name);

    void postNotificationName(const QString &name, QObject *object = nullptr,
                              const QVariantMap &userInfo = {});

    int observerCount(const QString &name) const;

private:
    struct Entry {
        quint64 id;
        QPointer<QObject> owner;
        QString name;
        Handler handler;
    };
    void ownerDestroyed(QObject *owner);

    std::vector<Entry> m_entries;
    quint64 m_nextId = 1;
};
