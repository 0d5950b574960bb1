#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// Learns how a QQ sign-in ended. The sign-in screen is the delegate of its session.
class QQSessionDelegate
{
public:
    virtual ~QQSessionDelegate() = default;
    virtual void qqDidLogin() = 0;
    virtual void qqDidNotLogin(bool cancelled) = 0;
    virtual void qqDidNotNetWork() = 0;
};

// The client of the QQ application. A screen that signs in with QQ opens a session with the
// application's QQ identifier and itself as delegate; the session lasts until another screen
// opens one or the delegate is destroyed.
class QQClient
{
public:
    virtual ~QQClient() = default;

    virtual bool isQQInstalled() const = 0;
    virtual void openSession(const QString &appId, QQSessionDelegate *delegate) = 0;
    // Switches to QQ to sign in with `permissions`; false when it could not be asked.
    virtual bool authorize(const QStringList &permissions) = 0;
    // The access token and user of the last successful sign-in of the session, "" before one.
    virtual QString accessToken() const = 0;
    virtual QString openId() const = 0;
    // True when `url` is QQ's answer to this application; a sign-in answer reaches the
    // session's delegate.
    virtual bool handleOpenURL(const QUrl &url) = 0;
};
