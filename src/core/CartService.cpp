/*
 * Sends the cart-list message and turns its replies into one completion for the delegate. Both
 * reply hooks ignore any message whose command is not the cart list. A refusal passes the server's
 * text, and a transport failure passes empty text.
 */
#include "core/CartService.h"

#include "core/HttpMsgCtrl.h"
#include "core/ReplyEnvelope.h"

void CartService::getCartList()
{
    httpMsgCtrl().sendHttpMsg(m_cartListHttpMsg);
}

void CartService::receiveDidFinished(HttpMessage &message)
{
    if (message.cmdCode != CartListCmd)
        return;
    const ReplyEnvelope envelope = ReplyEnvelope::read(message.responseData);
    if (!envelope.ok) {
        setErrorMsg(envelope.message());
        getCartListDidFinish(false, {});
        return;
    }
    // A success never reports the refusal text of an earlier request.
    setErrorMsg(QString());
    // Only a success replaces the stored groups. After a refusal or failure, m_cartList keeps the
    // last successful groups while the delegate sees an empty list.
    m_cartList = CartServiceGroup::listFromJson(envelope.msg);
    getCartListDidFinish(true, m_cartList);
}

void CartService::receiveDidFailed(HttpMessage &message)
{
    if (message.cmdCode != CartListCmd)
        return;
    setErrorMsg(QString());
    getCartListDidFinish(false, {});
}

void CartService::getCartListDidFinish(bool success, const QList<CartServiceGroup> &list)
{
    if (CartServiceDelegate *delegate = m_delegate.get())
        delegate->getCartListCompletionWithResult(success, errorMsg(), list);
}
