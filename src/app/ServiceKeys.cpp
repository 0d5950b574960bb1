/*
 * Builds the keys from the build settings, each read as Latin-1 text; the braced values must
 * follow the struct's field order.
 */
#include "app/ServiceKeys.h"

#include "BuildConfig.h"

ServiceKeys ServiceKeys::fromBuild()
{
    const auto text = [](const char *value) { return QString::fromLatin1(value); };
    return {text(BuildConfig::weChatAppId),  text(BuildConfig::weChatAppSecret), text(BuildConfig::weiboAppKey),
            text(BuildConfig::weiboAppSecret), text(BuildConfig::qqAppId),         text(BuildConfig::qqAppKey),
            text(BuildConfig::pushAppKey),     text(BuildConfig::statisticsAppId), text(BuildConfig::shareAppKey)};
}
