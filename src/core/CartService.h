#pragma once

#include "core/BaseService.h"
#include "core/CartServiceGroup.h"
#include "platform/foundation/DelegateRef.h"

#include <QList>

#include <memory>

// Learns how a cart-list request of a CartService ended: success, the server's refusal text
// (empty unless refused) and the groups (empty unless successful).
class CartServiceDelegate
{
public:
    virtual ~CartServiceDelegate() = default;
    virtual void getCartListCompletionWithResult(bool success, const QString &errorMsg,
                                                 const QList<CartServiceGroup> &cartList) = 0;
};

// The cart list through the message-object layer. No screen uses it, and nothing defines the
// cart-list message: getCartList sends only a message that has been given with setCartListHttpMsg.
class CartService : public BaseService
{
    Q_OBJECT
public:
    using BaseService::BaseService;

    CartServiceDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(CartServiceDelegate *delegate) { m_delegate = DelegateRef<CartServiceDelegate>(delegate); }

    const QList<CartServiceGroup> &cartList() const { return m_cartList; }
    void setCartListHttpMsg(std::shared_ptr<HttpMessage> message) { m_cartListHttpMsg = std::move(message); }

    void getCartList();
    void getCartListDidFinish(bool success, const QList<CartServiceGroup> &list);

    void receiveDidFinished(HttpMessage &message) override;
    void receiveDidFailed(HttpMessage &message) override;

private:
    DelegateRef<CartServiceDelegate> m_delegate;
    QList<CartServiceGroup> m_cartList;
    std::shared_ptr<HttpMessage> m_cartListHttpMsg;
};
