#pragma once

#include "platform/foundation/DelegateRef.h"

#include <QJsonValue>
#include <QString>
#include <QVariantMap>

class HttpMessage;

// Learns how a message's request ended. Both operations do nothing unless overridden.
class HttpResponseDelegate
{
public:
    virtual ~HttpResponseDelegate() = default;
    virtual void receiveDidFinished(HttpMessage &message) { Q_UNUSED(message) }
    virtual void receiveDidFailed(HttpMessage &message) { Q_UNUSED(message) }
};

// One request of the message-object layer: an address with its query, a command code that tells
// the service which request it is, a time-out, and the delegate told of the outcome (held without
// owning it: a delegate that is also a QObject and is gone is never called).
class HttpMessage
{
public:
    enum Method { Get = 1 };
    static constexpr double defaultTimeout = 12; // seconds

    HttpMessage();
    HttpMessage(HttpResponseDelegate *delegate, const QString &requestUrl, const QVariantMap &parametersDic,
                int cmdCode);

    // The defaults: a time-out of 12 seconds and GET.
    void setUp();

    int cmdCode = 0;
    double timeout = defaultTimeout;
    QString requestUrl;
    QVariantMap parametersDic;
    int requestMethod = Get; // only GET is ever sent
    QJsonValue responseData; // the parsed reply, set on success

    HttpResponseDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(HttpResponseDelegate *delegate) { m_delegate = DelegateRef<HttpResponseDelegate>(delegate); }

    // The time-out as the network road takes it: whole milliseconds, at least 1, at most an hour;
    // a time-out that is not a positive number gives the default.
    int timeoutMs() const;

private:
    DelegateRef<HttpResponseDelegate> m_delegate;
};
