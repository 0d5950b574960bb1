#pragma once

#include <QString>
#include <QUrl>

// The addresses of the shop's servers. Each comes from the build settings and can be replaced at
// run time by the environment variable of the same name (tests and the sandbox shop do that).
// A trailing "/" of a base address is dropped, so callers append paths that start with "/".
class ServerConfig
{
public:
    static QUrl apiBaseUrl();       // ZOV_API_BASE_URL
    static QUrl imageBaseUrl();     // ZOV_IMAGE_BASE_URL
    static QUrl uploadBaseUrl();    // ZOV_UPLOAD_BASE_URL
    static QUrl mobileWebBaseUrl(); // ZOV_MOBILE_WEB_BASE_URL
    static QUrl webSiteUrl();       // ZOV_WEB_SITE_URL
    static QString cookieDomain();  // ZOV_COOKIE_DOMAIN
    static QUrl appStoreUrl();      // ZOV_APP_STORE_URL: where a newer version is offered

    // base + path, the path kept as given ("/version/check").
    static QUrl join(const QUrl &base, const QString &path);
};
