/*
 * Stores passwords in a map keyed by service and account and routes every operation through run.
 * run either performs an operation at once or, while the keychain is held, appends it to a queue
 * that setHeld(false) drains in order. Availability is checked when an operation actually runs,
 * not when it was started.
 */
#include "platform/foundation/InMemoryKeychain.h"

namespace {
const Keychain::Result kUnavailable{Keychain::Status::NoKeychain, QStringLiteral("No keychain is available")};
const Keychain::Result kNotFound{Keychain::Status::NotFound, QStringLiteral("No such item")};
} // namespace

void InMemoryKeychain::setHeld(bool held)
{
    m_held = held;
    // An answer may hold the keychain again: what is still queued then waits for the next release.
    while (!m_held && !m_pending.empty()) {
        // Moved out and popped before it runs, so the queue is already consistent if the operation
        // starts more work or holds the keychain again.
        const std::function<void()> operation = std::move(m_pending.front());
        m_pending.pop_front();
        operation();
    }
}

std::optional<QString> InMemoryKeychain::item(const QString &service, const QString &account) const
{
    const auto it = m_items.find({service, account});
    if (it == m_items.end())
        return std::nullopt;
    return it->second;
}

void InMemoryKeychain::run(std::function<void()> operation)
{
    if (m_held)
        m_pending.push_back(std::move(operation));
    else
        operation();
}

void InMemoryKeychain::startSetPassword(const QString &service, const QString &account, const QString &secret,
                                        std::function<void(const Result &)> done)
{
    run([this, service, account, secret, done = std::move(done)] {
        if (!m_available) {
            done(kUnavailable);
            return;
        }
        m_items[{service, account}] = secret;
        done({});
    });
}

void InMemoryKeychain::startPassword(const QString &service, const QString &account,
                                     std::function<void(const PasswordResult &)> done)
{
    run([this, service, account, done = std::move(done)] {
        PasswordResult result;
        const auto it = m_items.find({service, account});
        // An unavailable keychain answers NoKeychain even when the item exists.
        if (!m_available)
            static_cast<Result &>(result) = kUnavailable;
        else if (it == m_items.end())
            static_cast<Result &>(result) = kNotFound;
        else
            result.password = it->second;
        done(result);
    });
}

void InMemoryKeychain::startDeletePassword(const QString &service, const QString &account,
                                           std::function<void(const Result &)> done)
{
    run([this, service, account, done = std::move(done)] {
        if (!m_available) {
            done(kUnavailable);
            return;
        }
        // erase returns how many items it removed, so deleting an item that is not there answers
        // NotFound.
        done(m_items.erase({service, account}) ? Result{} : kNotFound);
    });
}
