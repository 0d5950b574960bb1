// The keychain module: the Secret Service keychain as a plugin the application loads when first asked.
#include "platform/foundation/KeychainSupport.h"
#include "platform/keychain/SecretServiceKeychain.h"

#include <QtPlugin>

class KeychainPlugin : public QObject, public KeychainSupport
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KeychainSupport_iid)
    Q_INTERFACES(KeychainSupport)
public:
    std::unique_ptr<Keychain> secretService(int timeoutMs) override
    {
        return std::make_unique<SecretServiceKeychain>(timeoutMs);
    }
};

#include "KeychainPlugin.moc"
