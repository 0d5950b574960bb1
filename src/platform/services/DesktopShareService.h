#pragma once

#include "platform/services/ShareService.h"

// Sharing on a desktop: the registration is kept (never logged), but every platform shares
// through its phone application, which a desktop does not have, so each share ends in
// ShareState::Fail after the caller has returned. Copying a link is the application's own.
class DesktopShareService : public ShareService
{
public:
    void registerApp(const QString &appKey, const QList<SharePlatform> &activePlatforms, ImportHandler onImport,
                     ConfigurationHandler onConfiguration) override;
    void share(SharePlatform platform, const ShareContent &content, StateCallback callback,
               QObject *context = nullptr) override;

    const ShareRegistration &registration() const { return m_registration; }

private:
    ShareRegistration m_registration;
};
