#include "platform/foundation/Keychain.h"

#include "BuildConfig.h"
#include "platform/foundation/KeychainSupport.h"
#include "platform/foundation/SystemLog.h"

#include <QFileInfo>
#include <QPluginLoader>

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
    QString reason;
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        reason = QStringLiteral("the keychain module is not at \"%1\"").arg(file);
    } else {
        // Never unloaded: a keychain it made may be in use until the process ends.
        QPluginLoader loader(file);
        QObject *root = loader.instance();
        if (auto *support = qobject_cast<KeychainSupport *>(root))
            return support->secretService(5000);
        reason = root ? QStringLiteral("\"%1\" is not the keychain module").arg(file)
                      : QStringLiteral("the keychain module \"%1\" could not be loaded: %2").arg(file, loader.errorString());
    }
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
