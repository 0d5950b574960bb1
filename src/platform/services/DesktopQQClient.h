#pragma once

#include "platform/foundation/DelegateRef.h"
#include "platform/services/QQClient.h"

#include <optional>

// QQ on a desktop: no QQ application, so it is reported as not installed and authorize()
// answers false. Hand-back URLs are read in this format:
//
//   tencent<appid>://login/?ret=<code>[&access_token=<token>][&openid=<id>]
//       ret 0 (needs a token): signed in; -2: cancelled; any other: failed
//   QQ<appid as 8 upper-case hex digits>://share/?ret=<code>
//       a share answer: accepted, and left to the sharing service
class DesktopQQClient : public QQClient
{
public:
    struct LoginAnswer {
        int ret = 0;
        QString accessToken;
        QString openId;
    };

    bool isQQInstalled() const override { return false; }
    void openSession(const QString &appId, QQSessionDelegate *delegate) override;
    bool authorize(const QStringList &permissions) override;
    QString accessToken() const override { return m_accessToken; }
    QString openId() const override { return m_openId; }
    bool handleOpenURL(const QUrl &url) override;

    // The sign-in answer `url` carries for the application `appId`; nullopt for any other URL.
    // The schemes QQ returns with: "tencent<appId>" for sign-in, "QQ<appId in 8 hex digits>" for
    // shares; empty for an empty or unusable id.
    static QString loginScheme(const QString &appId);
    static QString shareScheme(const QString &appId);
    static std::optional<LoginAnswer> parseLoginURL(const QUrl &url, const QString &appId);
    // Whether `url` is a share answer of QQ for `appId`.
    static bool isShareURL(const QUrl &url, const QString &appId);
    static QUrl loginURL(const QString &appId, const LoginAnswer &answer);

protected:
    // Ends the session's sign-in as QQ would: keeps the token of a success and tells the delegate.
    void finishLogin(const LoginAnswer &answer);
    void reportNoNetwork();
    QString appId() const { return m_appId; }

private:
    QString m_appId;
    DelegateRef<QQSessionDelegate> m_delegate;
    QString m_accessToken;
    QString m_openId;
};
