#pragma once

#include <QString>

#include <memory>

// Generic passwords identified by service and account, the secret as UTF-8 text. Every operation
// answers synchronously with a clear status. Secrets never appear in an error text or a log line.
class Keychain
{
public:
    enum class Status {
        Ok,
        NotFound,   // no item for this service and account
        NoKeychain, // no keychain answered; nothing was stored anywhere
        Error,      // the keychain answered with an error; see errorString
    };

    struct Result {
        Status status = Status::Ok;
        QString errorString;
        bool ok() const { return status == Status::Ok; }
    };

    struct PasswordResult : Result {
        QString password; // meaningful only when ok()
    };

    virtual ~Keychain() = default;

    // Stores the secret, replacing an item of the same service and account.
    virtual Result setPassword(const QString &service, const QString &account, const QString &secret) = 0;
    virtual PasswordResult password(const QString &service, const QString &account) = 0;
    virtual Result deletePassword(const QString &service, const QString &account) = 0;

    // The keychain the application uses: the Secret Service one of the keychain module (loaded at
    // the first call) unless another was installed. Where the module cannot be loaded, one that
    // keeps nothing and answers NoKeychain with the reason.
    static Keychain &shared();
    // Installs another keychain (tests install an InMemoryKeychain); null restores the default.
    static void setShared(std::unique_ptr<Keychain> keychain);
    // Where the build put the keychain module; the environment variable ZOV_KEYCHAIN_MODULE
    // overrides it.
    static QString modulePath();
};
