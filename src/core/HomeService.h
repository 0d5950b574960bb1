#pragma once

#include "core/BaseService.h"
#include "platform/foundation/DelegateRef.h"

#include <memory>

// What a HomeService reports to; it reports nothing yet.
class HomeServiceDelegate
{
public:
    virtual ~HomeServiceDelegate() = default;
};

// The home page's new goods through the message-object layer. No screen uses it.
class HomeService : public BaseService
{
    Q_OBJECT
public:
    using BaseService::BaseService;

    HomeServiceDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(HomeServiceDelegate *delegate) { m_delegate = DelegateRef<HomeServiceDelegate>(delegate); }

    // Sends "/active/newgood" without parameters, command code 1; the outcome changes nothing.
    void getNewGoodsList();
    // The message getNewGoodsList built last; null before.
    std::shared_ptr<HttpMessage> newGoodsHttpMsg() const { return m_newGoodsHttpMsg; }

private:
    DelegateRef<HomeServiceDelegate> m_delegate;
    std::shared_ptr<HttpMessage> m_newGoodsHttpMsg;
};
