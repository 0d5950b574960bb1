#include "core/AppConfig.h"

#include "BuildConfig.h"
#include "core/Config.h"
#include "core/MainTabs.h"
#include "core/MemberSession.h"
#include "core/NotificationNames.h"
#include "core/StringExtension.h"
#include "core/UserCenter.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/NetworkModule.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Reachability.h"

bool AppConfig::isLogin()
{
    return !StringExtension::stringUtils(Config::currentConfig().token()).isEmpty();
}

bool AppConfig::logout()
{
    // A failed delete leaves nothing the member could act on; the session ends all the same.
    Keychain::shared().deletePassword(MemberSession::keychainService, MemberSession::passwordAccount);
    Config &config = Config::currentConfig();
    config.setToken(QString());
    config.setUserName(QString());
    config.setLoginType(MemberSession::NoSession);
    config.setTokenValidity(0);
    UserCenter::defaultCenter().clearUserInfo();
    // The cart count is the member's: whatever ends the session (the settings' sign-out, a refused
    // profile, a refused re-login) leaves no badge of the member before.
    config.setCartGoodsCount(0);
    MainTabs::showBadgeValue(0);
    NetworkModule::whenLoaded([](NetworkStack &stack) { stack.deleteAllCookies(); });
    NotificationCenter::defaultCenter().postNotificationName(
        QString::fromLatin1(NotificationName::RefreshMyViewControlHead));
    return true;
}

bool AppConfig::connectedToNetwork()
{
    return Reachability::shared().isReachable();
}

bool AppConfig::isFirstComeIn()
{
    return Config::currentConfig().appVersion() != QLatin1String(BuildConfig::appVersion);
}
