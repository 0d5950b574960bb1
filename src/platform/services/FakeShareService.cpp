/*
 * Sharing-service test double. registerApp records its call, runs the registration through
 * ShareRegistration::run and keeps the result. share records its content and keeps the callback
 * bound to the context. finishShare reports states to that callback until one other than Begin
 * ends it.
 */
#include "platform/services/FakeShareService.h"

void FakeShareService::registerApp(const QString &appKey, const QList<SharePlatform> &activePlatforms,
                                   ImportHandler onImport, ConfigurationHandler onConfiguration)
{
    QVariantList platforms;
    // Platforms are recorded as ints so they fit in the QVariant argument list.
    for (SharePlatform platform : activePlatforms)
        platforms << int(platform);
    record(QStringLiteral("registerApp"), {appKey, platforms});
    m_registration = ShareRegistration::run(appKey, activePlatforms, onImport, onConfiguration);
}

void FakeShareService::share(SharePlatform platform, const ShareContent &content, StateCallback callback,
                             QObject *context)
{
    record(QStringLiteral("share"),
           {int(platform), content.title, content.text, content.image, content.url, content.throughClient});
    m_lastContent = content;
    // A later share replaces an earlier pending callback.
    m_pending = BoundCallback<ShareState>(std::move(callback), context);
}

bool FakeShareService::finishShare(ShareState state)
{
    if (!m_pending.isCallable())
        return false;
    // Begin copies the callback so it stays pending; any other state takes it out. Example: Begin
    // then Success calls it twice, after which hasPendingShare is false.
    const auto pending = state == ShareState::Begin ? m_pending : std::exchange(m_pending, {});
    pending(state);
    return true;
}
