#pragma once

#include <memory>

class FakeWeChatClient;
class FakeQQClient;
class FakeWeiboClient;
class FakeAlipayClient;
class FakeUnionPayClient;
class FakeShareService;
class FakePushService;
class FakeStatisticsClient;
class FakeSecondStatisticsClient;

// A test's scope of fake outside services: installs a fresh fake in every place of Services
// and puts the clients of before back when it ends. The fakes belong to Services; do not
// install other clients while the scope lives.
class FakeServices
{
public:
    FakeServices();
    ~FakeServices();
    FakeServices(const FakeServices &) = delete;
    FakeServices &operator=(const FakeServices &) = delete;

    FakeWeChatClient &weChat() const { return *m_weChat; }
    FakeQQClient &qq() const { return *m_qq; }
    FakeWeiboClient &weibo() const { return *m_weibo; }
    FakeAlipayClient &alipay() const { return *m_alipay; }
    FakeUnionPayClient &unionPay() const { return *m_unionPay; }
    FakeShareService &share() const { return *m_share; }
    FakePushService &push() const { return *m_push; }
    FakeStatisticsClient &statistics() const { return *m_statistics; }
    FakeSecondStatisticsClient &secondStatistics() const { return *m_secondStatistics; }

private:
    struct Previous;
    std::unique_ptr<Previous> m_previous;
    FakeWeChatClient *m_weChat = nullptr;
    FakeQQClient *m_qq = nullptr;
    FakeWeiboClient *m_weibo = nullptr;
    FakeAlipayClient *m_alipay = nullptr;
    FakeUnionPayClient *m_unionPay = nullptr;
    FakeShareService *m_share = nullptr;
    FakePushService *m_push = nullptr;
    FakeStatisticsClient *m_statistics = nullptr;
    FakeSecondStatisticsClient *m_secondStatistics = nullptr;
};
