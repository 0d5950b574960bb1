#pragma once

#include "platform/foundation/Keychain.h"

#include <QString>

#include <map>
#include <utility>

// A keychain held in memory only, for tests. It can also play a machine without a keychain.
class InMemoryKeychain : public Keychain
{
public:
    Result setPassword(const QString &service, const QString &account, const QString &secret) override;
    PasswordResult password(const QString &service, const QString &account) override;
    Result deletePassword(const QString &service, const QString &account) override;

    // While unavailable every operation answers NoKeychain and the stored items are left alone.
    void setAvailable(bool available) { m_available = available; }
    int count() const { return int(m_items.size()); }

private:
    std::map<std::pair<QString, QString>, QString> m_items;
    bool m_available = true;
};
