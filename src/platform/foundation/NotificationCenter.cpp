#include "platform/foundation/NotificationCenter.h"

#include <algorithm>

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(QObject *owner, const QString &name, Handler handler)
{
    if (!owner || !handler)
        return;
    const bool known = std::any_of(m_entries.begin(), m_entries.end(),
                                   [owner](const Entry &e) { return e.owner == owner; });
    if (!known)
        connect(owner, &QObject::destroyed, this, [this, owner] { ownerDestroyed(owner); });
    m_entries.push_back(Entry{m_nextId++, owner, name, std::move(handler)});
}

void NotificationCenter::removeObserver(QObject *owner)
{
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [owner](const Entry &e) { return e.owner == owner; }),
                    m_entries.end());
}

void NotificationCenter::removeObserver(QObject *owner, const QString &name)
{
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [owner, &name](const Entry &e) {
                                       return e.owner == owner && e.name == name;
                                   }),
                    m_entries.end());
}

void NotificationCenter::ownerDestroyed(QObject *owner)
{
    // The QPointer is already null here, so compare by the entries that lost their owner too.
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [owner](const Entry &e) { return e.owner.isNull() || e.owner == owner; }),
                    m_entries.end());
}

void NotificationCenter::postNotificationName(const QString &name, QObject *object,
                                              const QVariantMap &userInfo)
{
    const Notification note{name, object, userInfo};
    // Handlers may add or remove observers (or destroy their owner): deliver to a snapshot
    // of ids and look each one up again before calling it.
    std::vector<quint64> ids;
    for (const Entry &e : m_entries)
        if (e.name.isEmpty() || e.name == name)
            ids.push_back(e.id);
    for (quint64 id : ids) {
        auto it = std::find_if(m_entries.begin(), m_entries.end(),
                               [id](const Entry &e) { return e.id == id; });
        if (it == m_entries.end() || it->owner.isNull())
            continue;
        Handler handler = it->handler; // the entry may be erased while the handler runs
        handler(note);
    }
}

int NotificationCenter::observerCount(const QString &name) const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(), [&name](const Entry &e) {
        return !e.owner.isNull() && e.name == name;
    }));
}
