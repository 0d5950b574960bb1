#pragma once

#include "platform/foundation/Keychain.h"

#include <functional>

namespace QKeychain {
class Job;
}

// The desktop's Secret Service through qtkeychain, whose jobs are asynchronous as our calls are: a
// job that has not finished within `timeoutMs` is answered NoKeychain (it may still end later). qtkeychain's insecure fallback (a plain
// settings file) stays off, so without a Secret Service the answer is NoKeychain and nothing is kept.
class SecretServiceKeychain : public Keychain
{
public:
    explicit SecretServiceKeychain(int timeoutMs = 5000);

protected:
    void startSetPassword(const QString &service, const QString &account, const QString &secret,
                          std::function<void(const Result &)> done) override;
    void startPassword(const QString &service, const QString &account,
                       std::function<void(const PasswordResult &)> done) override;
    void startDeletePassword(const QString &service, const QString &account,
                             std::function<void(const Result &)> done) override;

private:
    // Starts the job (which it owns from now on) and maps its outcome; `done` gets the finished job,
    // or null when it did not finish in time or never started.
    void run(QKeychain::Job *job, std::function<void(const QKeychain::Job *, const Result &)> done) const;

    int m_timeoutMs;
};
