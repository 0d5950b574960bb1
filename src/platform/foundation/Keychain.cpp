/*
 * Gives the application one process-wide password store and runs every operation through it
 * without the caller ever being called back during the call itself. The public operations wrap the
 * subclass's start functions in startBound, which holds back an answer given at once until the
 * event loop runs and drops answers whose context object has been destroyed. shared() loads the
 * keychain module through PluginFile on first use and keeps the result. If the module cannot be
 * loaded, it falls back to a keychain that stores nothing and reports the load failure.
 */
#include "platform/foundation/Keychain.h"

#include "BuildConfig.h"
#include "platform/foundation/KeychainSupport.h"
#include "platform/foundation/PluginFile.h"
#include "platform/foundation/SystemLog.h"

#include <QCoreApplication>
#include <QPointer>

namespace {
std::unique_ptr<Keychain> &active()
{
    // Created empty on first use and kept until exit; whatever it holds is destroyed when it is
    // replaced or at shutdown.
    static std::unique_ptr<Keychain> keychain;
    return keychain;
}

// Where the keychain module cannot be loaded nothing is kept, and every call says why.
class UnavailableKeychain : public Keychain
{
public:
    explicit UnavailableKeychain(QString reason) : m_reason(std::move(reason)) {}

protected:
    void startSetPassword(const QString &, const QString &, const QString &,
                          std::function<void(const Result &)> done) override
    {
        done(fail());
    }
    void startPassword(const QString &, const QString &, std::function<void(const PasswordResult &)> done) override
    {
        PasswordResult result;
        // Assigns only the Result part of the answer, so password stays empty.
        static_cast<Result &>(result) = fail();
        done(result);
    }
    void startDeletePassword(const QString &, const QString &, std::function<void(const Result &)> done) override
    {
        done(fail());
    }

private:
    Result fail() const { return Result{Status::NoKeychain, m_reason}; }
    QString m_reason;
};

// Starts an operation and hands its answer to `answer` while `context` lives (always without a
// context), never before this returns: an answer given at once is passed on from the event loop.
template <typename R, typename Start>
void startBound(QObject *context, std::function<void(const R &)> answer, Start start)
{
    // Holds whether a context was given at all, since guard is null both for no context and for a
    // destroyed one.
    const bool bound = context != nullptr;
    const QPointer<QObject> guard(context);
    const auto deliver = [bound, guard, answer = std::move(answer)](const R &result) {
        // answer may be empty because the public operations default it to {}.
        if (answer && (!bound || guard))
            answer(result);
    };
    // Shared because the implementation may keep done and call it long after startBound has
    // returned.
    const auto returned = std::make_shared<bool>(false);
    start([returned, deliver](const R &result) {
        if (*returned) {
            deliver(result);
            return;
        }
        // An answer given before start returns is queued on the application object; without an
        // application instance it is not passed on.
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [deliver, result] { deliver(result); }, Qt::QueuedConnection);
    });
    *returned = true;
}

std::unique_ptr<Keychain> loadSecretService()
{
    const QString file = Keychain::modulePath();
    const auto plugin = PluginFile<KeychainSupport>::load(file);
    // Returns whatever the module's secretService gives, with a 5000 ms limit on each call.
    if (plugin.instance)
        return plugin.instance->secretService(5000);
    const QString reason = plugin.reason(file, QStringLiteral("the keychain module"));
    SystemLog::warning(QStringLiteral("%1; passwords are not kept").arg(reason));
    return std::make_unique<UnavailableKeychain>(reason);
}
} // namespace

void Keychain::setPassword(const QString &service, const QString &account, const QString &secret, QObject *context,
                           Answer answer)
{
    // Capturing by reference is enough because startBound calls start before it returns; only done
    // outlives this call.
    startBound<Result>(context, std::move(answer), [&](std::function<void(const Result &)> done) {
        startSetPassword(service, account, secret, std::move(done));
    });
}

void Keychain::password(const QString &service, const QString &account, QObject *context, PasswordAnswer answer)
{
    startBound<PasswordResult>(context, std::move(answer), [&](std::function<void(const PasswordResult &)> done) {
        startPassword(service, account, std::move(done));
    });
}

void Keychain::deletePassword(const QString &service, const QString &account, QObject *context, Answer answer)
{
    startBound<Result>(context, std::move(answer), [&](std::function<void(const Result &)> done) {
        startDeletePassword(service, account, std::move(done));
    });
}

Keychain &Keychain::shared()
{
    // A failed load still leaves an UnavailableKeychain here, so the module is tried only once.
    if (!active())
        active() = loadSecretService();
    return *active();
}

void Keychain::setShared(std::unique_ptr<Keychain> keychain)
{
    // A null keychain empties the slot, so the next shared() loads the module again; the keychain
    // being replaced is destroyed here.
    active() = std::move(keychain);
}

QString Keychain::modulePath()
{
    if (qEnvironmentVariableIsSet("ZOV_KEYCHAIN_MODULE"))
        return qEnvironmentVariable("ZOV_KEYCHAIN_MODULE");
    return QString::fromUtf8(BuildConfig::keychainModulePath);
}
