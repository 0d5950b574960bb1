#pragma once

#include <memory>

class WeChatClient;
class QQClient;
class WeiboClient;
class AlipayClient;
class UnionPayClient;
class ShareService;
class PushService;
class StatisticsClient;
class SecondStatisticsClient;

// Where the application reaches the outside services' clients. Each is the desktop client
// unless another has been installed (a test installs the fakes through FakeServices).
// Main thread only.
class Services
{
public:
    static WeChatClient &weChat();
    static QQClient &qq();
    static WeiboClient &weibo();
    static AlipayClient &alipay();
    static UnionPayClient &unionPay();
    static ShareService &share();
    static PushService &push();
    static StatisticsClient &statistics();
    static SecondStatisticsClient &secondStatistics();

    // Puts a fresh desktop client in every place.
    static void installDesktop();

    // Puts `client` in its place and returns the one it replaces (null when that place was
    // still unused); a null `client` makes the place fall back to the desktop client.
    static std::unique_ptr<WeChatClient> install(std::unique_ptr<WeChatClient> client);
    static std::unique_ptr<QQClient> install(std::unique_ptr<QQClient> client);
    static std::unique_ptr<WeiboClient> install(std::unique_ptr<WeiboClient> client);
    static std::unique_ptr<AlipayClient> install(std::unique_ptr<AlipayClient> client);
    static std::unique_ptr<UnionPayClient> install(std::unique_ptr<UnionPayClient> client);
    static std::unique_ptr<ShareService> install(std::unique_ptr<ShareService> client);
    static std::unique_ptr<PushService> install(std::unique_ptr<PushService> client);
    static std::unique_ptr<StatisticsClient> install(std::unique_ptr<StatisticsClient> client);
    static std::unique_ptr<SecondStatisticsClient> install(std::unique_ptr<SecondStatisticsClient> client);
};
