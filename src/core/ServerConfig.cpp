/*
 * Resolves each server setting: a non-blank environment variable, trimmed, wins over the value
 * built in; base addresses also lose their trailing slashes before becoming a QUrl.
 */
#include "core/ServerConfig.h"

#include "BuildConfig.h"

namespace {

QString setting(const char *environmentName, const char *built)
{
    QString value = qEnvironmentVariable(environmentName).trimmed();
    if (value.isEmpty())
        value = QString::fromUtf8(built);
    return value;
}

QUrl baseUrl(const char *environmentName, const char *built)
{
    QString value = setting(environmentName, built);
    // Every trailing slash goes, so "…/api//" becomes "…/api" and join(base, "/x") yields
    // "…/api/x" with a single slash.
    while (value.endsWith(QLatin1Char('/')))
        value.chop(1);
    return QUrl(value);
}

} // namespace

QUrl ServerConfig::apiBaseUrl()
{
    return baseUrl("ZOV_API_BASE_URL", BuildConfig::apiBaseUrl);
}

QUrl ServerConfig::imageBaseUrl()
{
    return baseUrl("ZOV_IMAGE_BASE_URL", BuildConfig::imageBaseUrl);
}

QUrl ServerConfig::uploadBaseUrl()
{
    return baseUrl("ZOV_UPLOAD_BASE_URL", BuildConfig::uploadBaseUrl);
}

QUrl ServerConfig::mobileWebBaseUrl()
{
    return baseUrl("ZOV_MOBILE_WEB_BASE_URL", BuildConfig::mobileWebBaseUrl);
}

QUrl ServerConfig::webSiteUrl()
{
    return baseUrl("ZOV_WEB_SITE_URL", BuildConfig::webSiteUrl);
}

QUrl ServerConfig::appStoreUrl()
{
    return QUrl(setting("ZOV_APP_STORE_URL", BuildConfig::appStoreUrl));
}

QString ServerConfig::cookieDomain()
{
    return setting("ZOV_COOKIE_DOMAIN", BuildConfig::cookieDomain);
}

QUrl ServerConfig::join(const QUrl &base, const QString &path)
{
    QUrl url = base;
    // The paths are joined as plain strings, so the path should start with "/"; the scheme, host
    // and query of base are kept.
    url.setPath(base.path() + path);
    return url;
}
