#pragma once

#include <memory>

class HttpMessage;

// Sends the messages of the message-object layer down the application's one network road
// (NetWorking, with its cookies) and tells each message's delegate how it ended, on the main thread.
class HttpMsgCtrl
{
public:
    static HttpMsgCtrl &shareInstance();

    // GETs the message's address with its parameters as query, within the message's time-out. On a
    // JSON reply the message's responseData is set and its delegate's receiveDidFinished runs;
    // on any failure receiveDidFailed. A method other than GET sends and reports nothing. The
    // message is kept until its request is over; a delegate gone by then is not called.
    void sendHttpMsg(const std::shared_ptr<HttpMessage> &message);
};
