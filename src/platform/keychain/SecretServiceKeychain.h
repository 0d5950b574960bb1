#pragma once

#include "platform/foundation/Keychain.h"

#include <memory>

namespace QKeychain {
class Job;
}

// The desktop's Secret Service through qtkeychain. Its jobs are asynchronous: each call waits for
// its job in a local event loop, at most `timeoutMs`. qtkeychain's insecure fallback (a plain
// settings file) stays off, so without a Secret Service the answer is NoKeychain and nothing is kept.
class SecretServiceKeychain : public Keychain
{
public:
    explicit SecretServiceKeychain(int timeoutMs = 5000);

    Result setPassword(const QString &service, const QString &account, const QString &secret) override;
    PasswordResult password(const QString &service, const QString &account) override;
    Result deletePassword(const QString &service, const QString &account) override;

private:
    // Starts the job, waits for it and maps its outcome. A job that has not finished by the timeout
    // is released to delete itself whenever it ends; `job` is then empty.
    Result run(std::unique_ptr<QKeychain::Job> &job) const;

    int m_timeoutMs;
};
