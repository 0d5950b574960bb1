#pragma once

#include "platform/services/BoundCallback.h"
#include "platform/services/ServiceCallLog.h"
#include "platform/services/ShareService.h"

// The sharing service of the tests: records "registerApp" (key, platforms as ints) and "share"
// (platform, title, text, image, url, throughClient), runs the registration handlers as the
// real service does, and keeps the latest share's callback until the test ends the share.
class FakeShareService : public ShareService, public ServiceCallLog
{
public:
    void registerApp(const QString &appKey, const QList<SharePlatform> &activePlatforms, ImportHandler onImport,
                     ConfigurationHandler onConfiguration) override;
    void share(SharePlatform platform, const ShareContent &content, StateCallback callback,
               QObject *context = nullptr) override;

    const ShareRegistration &registration() const { return m_registration; }
    ShareContent lastContent() const { return m_lastContent; }
    bool hasPendingShare() const { return m_pending.isCallable(); }
    // Reports `state` to the pending share; Begin keeps it pending. False when none is pending.
    bool finishShare(ShareState state);

private:
    ShareRegistration m_registration;
    ShareContent m_lastContent;
    BoundCallback<ShareState> m_pending;
};
