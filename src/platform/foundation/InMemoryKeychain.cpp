#include "platform/foundation/InMemoryKeychain.h"

namespace {
const Keychain::Result kUnavailable{Keychain::Status::NoKeychain, QStringLiteral("No keychain is available")};
const Keychain::Result kNotFound{Keychain::Status::NotFound, QStringLiteral("No such item")};
} // namespace

Keychain::Result InMemoryKeychain::setPassword(const QString &service, const QString &account,
                                               const QString &secret)
{
    if (!m_available)
        return kUnavailable;
    m_items[{service, account}] = secret;
    return {};
}

Keychain::PasswordResult InMemoryKeychain::password(const QString &service, const QString &account)
{
    PasswordResult result;
    const auto it = m_items.find({service, account});
    if (!m_available)
        static_cast<Result &>(result) = kUnavailable;
    else if (it == m_items.end())
        static_cast<Result &>(result) = kNotFound;
    else
        result.password = it->second;
    return result;
}

Keychain::Result InMemoryKeychain::deletePassword(const QString &service, const QString &account)
{
    if (!m_available)
        return kUnavailable;
    return m_items.erase({service, account}) ? Result{} : kNotFound;
}
