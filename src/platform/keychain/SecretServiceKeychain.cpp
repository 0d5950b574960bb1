#include "platform/keychain/SecretServiceKeychain.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QEventLoop>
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

Keychain::Result SecretServiceKeychain::run(std::unique_ptr<QKeychain::Job> &job) const
{
    if (!secretServiceReachable())
        return kNoKeychain;
    job->setAutoDelete(false);
    job->setInsecureFallback(false);

    QEventLoop loop;
    bool finished = false;
    QObject::connect(job.get(), &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(m_timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (!finished) {
        // The job may still answer later: let it delete itself then rather than under its feet.
        job->setAutoDelete(true);
        job.release();
        qCWarning(lcKeychain, "Keychain: no answer from the Secret Service");
        return {Status::NoKeychain, QStringLiteral("The keychain did not answer in time")};
    }
    const QString text = job->errorString();
    switch (job->error()) {
    case QKeychain::NoError:
        return {Status::Ok, {}};
    case QKeychain::EntryNotFound:
        return {Status::NotFound, text};
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        return {Status::NoKeychain, text};
    default:
        // The service may have gone away between the check and the job.
        if (!secretServiceReachable())
            return kNoKeychain;
        return {Status::Error, text.isEmpty() ? QStringLiteral("Keychain error") : text};
    }
}

Keychain::Result SecretServiceKeychain::setPassword(const QString &service, const QString &account,
                                                    const QString &secret)
{
    auto writer = std::make_unique<QKeychain::WritePasswordJob>(service);
    writer->setKey(account);
    writer->setTextData(secret);
    std::unique_ptr<QKeychain::Job> job = std::move(writer);
    return run(job);
}

Keychain::PasswordResult SecretServiceKeychain::password(const QString &service, const QString &account)
{
    auto reader = std::make_unique<QKeychain::ReadPasswordJob>(service);
    reader->setKey(account);
    QKeychain::ReadPasswordJob *read = reader.get();
    std::unique_ptr<QKeychain::Job> job = std::move(reader);
    PasswordResult result;
    static_cast<Result &>(result) = run(job);
    if (result.ok() && job)
        result.password = read->textData();
    return result;
}

Keychain::Result SecretServiceKeychain::deletePassword(const QString &service, const QString &account)
{
    auto deleter = std::make_unique<QKeychain::DeletePasswordJob>(service);
    deleter->setKey(account);
    std::unique_ptr<QKeychain::Job> job = std::move(deleter);
    return run(job);
}
