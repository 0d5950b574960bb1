/*
 * Desktop sharing: registration runs through ShareRegistration and is logged, and every share
 * fails on the next event-loop turn.
 */
#include "platform/services/DesktopShareService.h"

#include "platform/services/BoundCallback.h"
#include "platform/services/ServiceLog.h"

#include <QCoreApplication>
#include <QTimer>

void DesktopShareService::registerApp(const QString &appKey, const QList<SharePlatform> &activePlatforms,
                                      ImportHandler onImport, ConfigurationHandler onConfiguration)
{
    m_registration = ShareRegistration::run(appKey, activePlatforms, onImport, onConfiguration);
    logServiceRegistered("sharing", !appKey.isEmpty());
}

void DesktopShareService::share(SharePlatform, const ShareContent &, StateCallback callback, QObject *context)
{
    logUnavailable("Sharing");
    // The answer waits for the event loop and is dropped when `context` is destroyed first.
    QTimer::singleShot(0, qApp, [bound = BoundCallback<ShareState>(std::move(callback), context)] {
        bound(ShareState::Fail);
    });
}
