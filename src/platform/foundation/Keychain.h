#pragma once

#include <QString>

#include <functional>
#include <memory>

class QObject;

// Generic passwords identified by service and account, the secret as UTF-8 text. Every operation
// is asynchronous: it returns at once and its answer, with a clear status, comes later on the main
// thread, never before the call has returned, so no caller waits on a slow keyring and no caller's
// code runs re-entrantly. Operations take effect in the order they were made. Secrets never
// appear in an error text or a log line.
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

    using Answer = std::function<void(const Result &)>;
    using PasswordAnswer = std::function<void(const PasswordResult &)>;

    virtual ~Keychain() = default;

    // The answer reaches `answer` only while `context` lives, as NetWorking's blocks do; a null
    // context binds it to nothing. The operation itself goes on whether or not anyone hears the
    // answer: a write made for a screen that closes meanwhile is not lost.

    // Stores the secret, replacing an item of the same service and account.
    void setPassword(const QString &service, const QString &account, const QString &secret,
                     QObject *context = nullptr, Answer answer = {});
    void password(const QString &service, const QString &account, QObject *context, PasswordAnswer answer);
    void deletePassword(const QString &service, const QString &account, QObject *context = nullptr,
                        Answer answer = {});

    // The keychain the application uses: the Secret Service one of the keychain module (loaded at
    // the first call) unless another was installed. Where the module cannot be loaded, one that
    // keeps nothing and answers NoKeychain with the reason.
    static Keychain &shared();
    // Installs another keychain (tests install an InMemoryKeychain); null restores the default.
    static void setShared(std::unique_ptr<Keychain> keychain);
    // Where the build put the keychain module; the environment variable ZOV_KEYCHAIN_MODULE
    // overrides it.
    static QString modulePath();

protected:
    // What a keychain implements: start the operation and call `done` exactly once, on the main
    // thread, in the order the operations were started. Calling it before returning is allowed:
    // the public operations pass such an answer on only after the call has returned.
    virtual void startSetPassword(const QString &service, const QString &account, const QString &secret,
                                  std::function<void(const Result &)> done) = 0;
    virtual void startPassword(const QString &service, const QString &account,
                               std::function<void(const PasswordResult &)> done) = 0;
    virtual void startDeletePassword(const QString &service, const QString &account,
                                     std::function<void(const Result &)> done) = 0;
};
