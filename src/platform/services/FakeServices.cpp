/*
 * Test scope that swaps each service slot of Services for a new fake. The constructor installs the
 * fakes and keeps the clients they replace in Previous. The destructor installs those clients
 * back. The raw pointers returned by the accessors point to fakes owned by Services and stay valid
 * only while this scope lives.
 */
#include "platform/services/FakeServices.h"

#include "platform/services/FakeAlipayClient.h"
#include "platform/services/FakePushService.h"
#include "platform/services/FakeQQClient.h"
#include "platform/services/FakeSecondStatisticsClient.h"
#include "platform/services/FakeShareService.h"
#include "platform/services/FakeStatisticsClient.h"
#include "platform/services/FakeUnionPayClient.h"
#include "platform/services/FakeWeChatClient.h"
#include "platform/services/FakeWeiboClient.h"
#include "platform/services/Services.h"

// Owns the clients that the fakes replaced, possibly null, until the destructor hands them back to
// Services.
struct FakeServices::Previous {
    std::unique_ptr<WeChatClient> weChat;
    std::unique_ptr<QQClient> qq;
    std::unique_ptr<WeiboClient> weibo;
    std::unique_ptr<AlipayClient> alipay;
    std::unique_ptr<UnionPayClient> unionPay;
    std::unique_ptr<ShareService> share;
    std::unique_ptr<PushService> push;
    std::unique_ptr<StatisticsClient> statistics;
    std::unique_ptr<SecondStatisticsClient> secondStatistics;
};

namespace {
// Services::install takes ownership of the fake and returns the client it replaced, which is
// stored in `previous`. The raw pointer remains usable while Services holds the fake.
template <typename Fake, typename Interface>
Fake *installFake(std::unique_ptr<Interface> &previous)
{
    auto fake = std::make_unique<Fake>();
    Fake *raw = fake.get();
    // The fake is converted to the interface's unique_ptr so the call takes the interface pointer
    // type rather than the fake's.
    previous = Services::install(std::unique_ptr<Interface>(std::move(fake)));
    return raw;
}
} // namespace

// m_previous must exist before the installs because installFake writes the replaced clients into
// it.
FakeServices::FakeServices() : m_previous(std::make_unique<Previous>())
{
    m_weChat = installFake<FakeWeChatClient>(m_previous->weChat);
    m_qq = installFake<FakeQQClient>(m_previous->qq);
    m_weibo = installFake<FakeWeiboClient>(m_previous->weibo);
    m_alipay = installFake<FakeAlipayClient>(m_previous->alipay);
    m_unionPay = installFake<FakeUnionPayClient>(m_previous->unionPay);
    m_share = installFake<FakeShareService>(m_previous->share);
    m_push = installFake<FakePushService>(m_previous->push);
    m_statistics = installFake<FakeStatisticsClient>(m_previous->statistics);
    m_secondStatistics = installFake<FakeSecondStatisticsClient>(m_previous->secondStatistics);
}

FakeServices::~FakeServices()
{
    // Each install returns the fake it replaces, and discarding that result destroys the fake. Any
    // reference from the accessors dangles after this.
    Services::install(std::move(m_previous->weChat));
    Services::install(std::move(m_previous->qq));
    Services::install(std::move(m_previous->weibo));
    Services::install(std::move(m_previous->alipay));
    Services::install(std::move(m_previous->unionPay));
    Services::install(std::move(m_previous->share));
    Services::install(std::move(m_previous->push));
    Services::install(std::move(m_previous->statistics));
    Services::install(std::move(m_previous->secondStatistics));
}
