/*
 * Maps sharing targets to their platform family and builds a registration record by asking the two
 * handlers once per distinct family, in the order the families first appear.
 */
#include "platform/services/ShareService.h"

SharePlatform ShareService::family(SharePlatform platform)
{
    switch (platform) {
    case SharePlatform::WeChatSession:
    case SharePlatform::WeChatTimeline:
        return SharePlatform::WeChat;
    case SharePlatform::QZone:
        return SharePlatform::QQ;
    default:
        return platform;
    }
}

ShareRegistration ShareRegistration::run(const QString &appKey, const QList<SharePlatform> &platforms,
                                         const ImportHandler &onImport, const ConfigurationHandler &onConfiguration)
{
    ShareRegistration registration;
    registration.appKey = appKey;
    registration.platforms = platforms;
    // With [WeChatSession, WeChatTimeline, QZone] the families become [WeChat, QQ]: the timeline
    // is skipped because WeChat was already asked, so each handler runs twice.
    for (SharePlatform platform : platforms) {
        const SharePlatform family = ShareService::family(platform);
        if (registration.families.contains(family))
            continue;
        registration.families << family;
        // A missing handler is not called; an empty connector (monostate) or empty settings are
        // recorded for the family instead.
        registration.imports.insert(family, onImport ? onImport(family) : ShareConnector{});
        registration.configurations.insert(family, onConfiguration ? onConfiguration(family) : ShareAppInfo{});
    }
    return registration;
}
