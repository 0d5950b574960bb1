#include "platform/keychain/SecretServiceKeychain.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QLoggingCategory>
#include <QTimer>

#include <qt6keychain/keychain.h>

// The module links none of our libraries: it logs under the application's own category name.
Q_LOGGING_CATEGORY(lcKeychain, "zov")

SecretServiceKeychain::SecretServiceKeychain(int timeoutMs) : m_timeoutMs(timeoutMs) {}

namespace {
const QString kSecretsService = QStringLiteral("org.freedesktop.secrets");

// Whether a Secret Service can answer at all: a session bus with the service running or startable.
// Asked first so a machine without one gets its answer at once, and after an error to tell
// "no keychain" from a keychain that refused.
bool secretServiceReachable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    if (bus.interface()->isServiceRegistered(kSecretsService))
        return true;
    const QDBusReply<QStringList> activatable = bus.interface()->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(kSecretsService);
}

const Keychain::Result kNoKeychain{Keychain::Status::NoKeychain,
                                   QStringLiteral("No Secret Service is available")};
} // namespace

namespace {
// What a finished job says, as our status.
Keychain::Result outcome(const QKeychain::Job &job)
{
    const QString text = job.errorString();
    switch (job.error()) {
    case QKeychain::NoError:
        return {Keychain::Status::Ok, {}};
    case QKeychain::EntryNotFound:
        return {Keychain::Status::NotFound, text};
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        return {Keychain::Status::NoKeychain, text};
    default:
        // The service may have gone away between the check and the job.
        if (!secretServiceReachable())
            return kNoKeychain;
        return {Keychain::Status::Error, text.isEmpty() ? QStringLiteral("Keychain error") : text};
    }
}
} // namespace

void SecretServiceKeychain::run(QKeychain::Job *job, std::function<void(const QKeychain::Job *, const Result &)> done) const
{
    if (!secretServiceReachable()) {
        delete job;
        done(nullptr, kNoKeychain);
        return;
    }
    // qtkeychain runs its jobs one after the other, in the order they were started. The job
    // deletes itself once it has finished, also after its time is up.
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    auto answered = std::make_shared<bool>(false);
    QObject::connect(job, &QKeychain::Job::finished, job, [answered, done](QKeychain::Job *finished) {
        if (*answered)
            return;
        *answered = true;
        done(finished, outcome(*finished));
    });
    QTimer::singleShot(m_timeoutMs, job, [answered, done] {
        if (*answered)
            return;
        *answered = true;
        qCWarning(lcKeychain, "Keychain: no answer from the Secret Service");
        done(nullptr, {Status::NoKeychain, QStringLiteral("The keychain did not answer in time")});
    });
    job->start();
}

void SecretServiceKeychain::startSetPassword(const QString &service, const QString &account, const QString &secret,
                                             std::function<void(const Result &)> done)
{
    auto *writer = new QKeychain::WritePasswordJob(service);
    writer->setKey(account);
    writer->setTextData(secret);
    run(writer, [done](const QKeychain::Job *, const Result &result) { done(result); });
}

void SecretServiceKeychain::startPassword(const QString &service, const QString &account,
                                          std::function<void(const PasswordResult &)> done)
{
    auto *reader = new QKeychain::ReadPasswordJob(service);
    reader->setKey(account);
    run(reader, [done](const QKeychain::Job *job, const Result &outcome) {
        PasswordResult result;
        static_cast<Result &>(result) = outcome;
        if (outcome.ok() && job)
            result.password = static_cast<const QKeychain::ReadPasswordJob *>(job)->textData();
        done(result);
    });
}

void SecretServiceKeychain::startDeletePassword(const QString &service, const QString &account,
                                                std::function<void(const Result &)> done)
{
    auto *deleter = new QKeychain::DeletePasswordJob(service);
    deleter->setKey(account);
    run(deleter, [done](const QKeychain::Job *, const Result &result) { done(result); });
}
