#include "platform/foundation/Keychain.h"

#include "platform/foundation/SecretServiceKeychain.h"

namespace {
std::unique_ptr<Keychain> &active()
{
    static std::unique_ptr<Keychain> keychain;
    return keychain;
}
} // namespace

Keychain &Keychain::shared()
{
    if (!active())
        active() = std::make_unique<SecretServiceKeychain>();
    return *active();
}

void Keychain::setShared(std::unique_ptr<Keychain> keychain)
{
    active() = std::move(keychain);
}
