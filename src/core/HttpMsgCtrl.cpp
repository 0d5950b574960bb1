#include "core/HttpMsgCtrl.h"

#include "core/HttpMessage.h"
#include "core/NetWorking.h"

#include <QJsonValue>

HttpMsgCtrl &HttpMsgCtrl::shareInstance()
{
    static HttpMsgCtrl shared;
    return shared;
}

void HttpMsgCtrl::sendHttpMsg(const std::shared_ptr<HttpMessage> &message)
{
    // A null message or any method but GET returns here, so neither delegate callback runs.
    if (!message || message->requestMethod != HttpMessage::Get)
        return;
    // Bound to the delegate when it is an object, so that its request ends with it.
    QObject *context = dynamic_cast<QObject *>(message->delegate());
    NetWorking::defaultNetWorking().requestAddress(
        message->requestUrl, message->parametersDic, context,
        [message](const QJsonValue &reply) {
            message->responseData = reply;
            if (HttpResponseDelegate *delegate = message->delegate())
                delegate->receiveDidFinished(*message);
        },
        [message] {
            if (HttpResponseDelegate *delegate = message->delegate())
                delegate->receiveDidFailed(*message);
        },
        message->timeoutMs());
}
