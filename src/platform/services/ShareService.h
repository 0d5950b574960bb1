#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <variant>

class WeChatClient;
class WeiboClient;
class QQClient;

// The targets of sharing. WeChat and QQ are the families whose client and settings the
// sharing service asks for; the session, timeline and zone are where a share goes.
enum class SharePlatform { WeChatSession, WeChatTimeline, SinaWeibo, QZone, WeChat, QQ };

enum class ShareState { Begin, Success, Fail, Cancel };

// How a platform signs in for sharing: through its application, its web page, or either.
enum class ShareAuthType { Default, SSO, Web, Both };

// What one share carries.
struct ShareContent {
    QString title;
    QString text;
    QUrl image;
    QUrl url;
    bool throughClient = false; // Weibo: share through the installed Weibo application
};

// The client library a platform family shares through, or none.
using ShareConnector = std::variant<std::monostate, WeChatClient *, WeiboClient *, QQClient *>;

// A platform family's settings. For WeChat and QQ the key is the application identifier.
struct ShareAppInfo {
    QString appKey;
    QString appSecret;
    QString redirectUri;
    ShareAuthType authType = ShareAuthType::Default;

    bool isEmpty() const { return appKey.isEmpty() && appSecret.isEmpty() && redirectUri.isEmpty(); }
};

// What a registration left behind: the key, the platforms in their order, and for each
// platform family (asked once each, in the order of the platforms) what the two handlers gave.
struct ShareRegistration {
    using ImportHandler = std::function<ShareConnector(SharePlatform family)>;
    using ConfigurationHandler = std::function<ShareAppInfo(SharePlatform family)>;

    QString appKey;
    QList<SharePlatform> platforms;
    QList<SharePlatform> families;
    QMap<SharePlatform, ShareConnector> imports;
    QMap<SharePlatform, ShareAppInfo> configurations;

    // Asks the handlers about each family of `platforms` and keeps their answers.
    static ShareRegistration run(const QString &appKey, const QList<SharePlatform> &platforms,
                                 const ImportHandler &onImport, const ConfigurationHandler &onConfiguration);
};

// The social-sharing service.
class ShareService
{
public:
    using ImportHandler = ShareRegistration::ImportHandler;
    using ConfigurationHandler = ShareRegistration::ConfigurationHandler;
    using StateCallback = std::function<void(ShareState state)>;

    virtual ~ShareService() = default;

    // Registers with the service's key and the platforms offered; the handlers are called
    // during the registration, once per platform family.
    virtual void registerApp(const QString &appKey, const QList<SharePlatform> &activePlatforms,
                             ImportHandler onImport, ConfigurationHandler onConfiguration) = 0;
    // Shares `content` to `platform`; the callback learns the state and is dropped once
    // `context` is gone.
    virtual void share(SharePlatform platform, const ShareContent &content, StateCallback callback,
                       QObject *context = nullptr) = 0;

    // WeChat for the session and timeline, QQ for the zone, the platform itself otherwise.
    static SharePlatform family(SharePlatform platform);
};
