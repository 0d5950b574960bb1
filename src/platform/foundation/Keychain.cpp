#include "platform/foundation/Keychain.h"

#include "BuildConfig.h"
#include "platform/foundation/KeychainSupport.h"
#include "platform/foundation/PluginFile.h"
#include "platform/foundation/SystemLog.h"

namespace {
std::unique_ptr<Keychain> &active()
{
    static std::unique_ptr<Keychain> keychain;
    return keychain;
}

// Where the keychain module cannot be loaded nothing is kept, and every call says why.
class UnavailableKeychain : public Keychain
{
public:
    explicit UnavailableKeychain(QString reason) : m_reason(std::move(reason)) {}
    Result setPassword(const QString &, const QString &, const QString &) override { return fail(); }
    PasswordResult password(const QString &, const QString &) override
    {
        PasswordResult result;
        static_cast<Result &>(result) = fail();
        return result;
    }
    Result deletePassword(const QString &, const QString &) override { return fail(); }

private:
    Result fail() const { return Result{Status::NoKeychain, m_reason}; }
    QString m_reason;
};

std::unique_ptr<Keychain> loadSecretService()
{
    const QString file = Keychain::modulePath();
    const auto plugin = PluginFile<KeychainSupport>::load(file);
    if (plugin.instance)
        return plugin.instance->secretService(5000);
    const QString reason = plugin.reason(file, QStringLiteral("the keychain module"));
    SystemLog::warning(QStringLiteral("%1; passwords are not kept").arg(reason));
    return std::make_unique<UnavailableKeychain>(reason);
}
} // namespace

Keychain &Keychain::shared()
{
    if (!active())
        active() = loadSecretService();
    return *active();
}

void Keychain::setShared(std::unique_ptr<Keychain> keychain)
{
    active() = std::move(keychain);
}

QString Keychain::modulePath()
{
    if (qEnvironmentVariableIsSet("ZOV_KEYCHAIN_MODULE"))
        return qEnvironmentVariable("ZOV_KEYCHAIN_MODULE");
    return QString::fromUtf8(BuildConfig::keychainModulePath);
}
