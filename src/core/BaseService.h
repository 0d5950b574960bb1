#pragma once

#include "core/HttpMessage.h"

#include <QObject>
#include <QString>

class HttpMsgCtrl;

// The base of the message-object services: each builds messages with itself as their delegate,
// sends them through the shared controller and reads the replies by command code.
class BaseService : public QObject, public HttpResponseDelegate
{
    Q_OBJECT
public:
    // Command codes of the services' messages.
    enum CmdCode { NewGoodsCmd = 1, CartListCmd = 2 };

    explicit BaseService(QObject *parent = nullptr);

    HttpMsgCtrl &httpMsgCtrl() const { return *m_httpMsgCtrl; }
    // The server's text of the last refusal; empty when the last outcome was not one.
    QString errorMsg() const { return m_errorMsg; }

protected:
    void setErrorMsg(const QString &message) { m_errorMsg = message; }

private:
    HttpMsgCtrl *m_httpMsgCtrl;
    QString m_errorMsg;
};
