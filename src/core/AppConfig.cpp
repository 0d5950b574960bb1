#include "core/AppConfig.h"

#include "BuildConfig.h"
#include "core/Config.h"
#include "core/StringExtension.h"
#include "platform/foundation/Reachability.h"

bool AppConfig::isLogin()
{
    return !StringExtension::stringUtils(Config::currentConfig().token()).isEmpty();
}

bool AppConfig::connectedToNetwork()
{
    return Reachability::shared().isReachable();
}

bool AppConfig::isFirstComeIn()
{
    return Config::currentConfig().appVersion() != QLatin1String(BuildConfig::appVersion);
}
