#pragma once

#include "platform/foundation/Keychain.h"

#include <QString>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <utility>

// A keychain held in memory only, for tests. It answers as a quick keychain does (each operation
// takes effect at once, its answer comes from the event loop), can play a slow keychain (held:
// operations wait, neither applied nor answered, until released) and a machine without a keychain.
class InMemoryKeychain : public Keychain
{
public:
    // While unavailable every operation answers NoKeychain and the stored items are left alone.
    void setAvailable(bool available) { m_available = available; }
    int count() const { return int(m_items.size()); }

    // While held, operations wait in order; releasing applies and answers them, in that order, and
    // answers the later ones as usual.
    void setHeld(bool held);
    int pendingCount() const { return int(m_pending.size()); }

    // The item as it is stored now (operations still held are not applied), for tests' checks.
    std::optional<QString> item(const QString &service, const QString &account) const;

protected:
    void startSetPassword(const QString &service, const QString &account, const QString &secret,
                          std::function<void(const Result &)> done) override;
    void startPassword(const QString &service, const QString &account,
                       std::function<void(const PasswordResult &)> done) override;
    void startDeletePassword(const QString &service, const QString &account,
                             std::function<void(const Result &)> done) override;

private:
    void run(std::function<void()> operation);

    std::map<std::pair<QString, QString>, QString> m_items;
    std::deque<std::function<void()>> m_pending;
    bool m_available = true;
    bool m_held = false;
};
