#pragma once

#include <QString>
#include <QUrl>

// An answer of the WeChat application, as it comes back to this application.
struct WeChatResponse {
    enum class Kind { Payment, Authorisation, SendMessage, Other };
    Kind kind = Kind::Other;
    int errCode = 0;    // 0: success; negative: cancelled or failed
    QString code;       // Authorisation: the authorisation code
    QString state;      // Authorisation: the state sent with the request, "" when none came back
    QString returnKey;  // Payment: the key the payment service returned, may be empty
};

// Receives each answer that handleOpenURL finds in a hand-back URL.
class WeChatResponseDelegate
{
public:
    virtual ~WeChatResponseDelegate() = default;
    virtual void onResponse(const WeChatResponse &response) = 0;
};

// A sign-in request: the scope asked for and a state that comes back with the answer.
struct WeChatAuthRequest {
    QString scope;
    QString state;
};

// A payment request, filled from the payment data of the API server.
struct WeChatPayRequest {
    QString appId;
    QString partnerId;
    QString prepayId;
    QString nonceStr;
    quint32 timeStamp = 0;
    QString package;
    QString sign;
};

// The client of the WeChat application: registration, sign-in, payment and the hand-back.
class WeChatClient
{
public:
    virtual ~WeChatClient() = default;

    // Registers the application identifier ("wx" + 16 hex digits) and a description.
    virtual bool registerApp(const QString &appId, const QString &description) = 0;
    virtual bool isWeChatInstalled() const = 0;
    // Switches to WeChat with the request; false when it could not be sent.
    virtual bool sendAuthRequest(const WeChatAuthRequest &request) = 0;
    virtual bool sendPayRequest(const WeChatPayRequest &request) = 0;
    // True when `url` is WeChat's answer to this application; then the delegate has been told.
    virtual bool handleOpenURL(const QUrl &url, WeChatResponseDelegate *delegate) = 0;
};
