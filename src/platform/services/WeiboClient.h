#pragma once

#include <QString>
#include <QUrl>

// An answer of the Weibo application, as it comes back to this application.
struct WeiboResponse {
    enum class Kind { SendMessage, Authorize, Other };
    Kind kind = Kind::Other;
    int statusCode = 0;  // 0: success; negative: cancelled or failed
    QString accessToken; // Authorize: the access token, "" when absent
    QString userID;      // Authorize: the Weibo user id, "" when absent
};

// Receives each answer that handleOpenURL finds in a hand-back URL.
class WeiboDelegate
{
public:
    virtual ~WeiboDelegate() = default;
    virtual void didReceiveWeiboResponse(const WeiboResponse &response) = 0;
};

// The client of the Weibo application: registration, sign-in and the hand-back.
class WeiboClient
{
public:
    virtual ~WeiboClient() = default;

    virtual bool registerApp(const QString &appKey) = 0;
    virtual bool isWeiboAppInstalled() const = 0;
    // Switches to Weibo with a sign-in request; false when it could not be sent.
    virtual bool sendAuthorizeRequest(const QString &redirectURI, const QString &scope) = 0;
    // True when `url` is Weibo's answer to this application; then the delegate has been told.
    virtual bool handleOpenURL(const QUrl &url, WeiboDelegate *delegate) = 0;
};
