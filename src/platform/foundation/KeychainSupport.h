#pragma once

// What the keychain module offers the application: the desktop's Secret Service as a Keychain.
// Header-only: the module shares nothing of ours but this header and Keychain.h, so none of the
// application's classes exists twice. It is a module because qtkeychain is only needed when a
// member signs in or the session renews itself, never for the first frame; Keychain::shared()
// loads it when first asked.

#include "platform/foundation/Keychain.h"

#include <QObject>

#include <memory>

// The module's root object implements this.
class KeychainSupport
{
public:
    virtual ~KeychainSupport() = default;
    // A keychain on the Secret Service whose calls are answered within timeoutMs each.
    virtual std::unique_ptr<Keychain> secretService(int timeoutMs) = 0;
};

#define KeychainSupport_iid "zovmarket.KeychainSupport/2.0"
Q_DECLARE_INTERFACE(KeychainSupport, KeychainSupport_iid)
