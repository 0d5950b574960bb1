/*
 * Keeps one process-wide registry with a slot per outside service. Each accessor returns the
 * slot's installed client, or makes the desktop one on first use, and each install swaps a client
 * in and hands back the old one. One macro generates the accessor and install for every service,
 * so every place follows the same rule. installDesktop empties all slots at once, so the next
 * accessor call for each place builds a fresh desktop client.
 */
#include "platform/services/Services.h"

#include "platform/services/DesktopAlipayClient.h"
#include "platform/services/DesktopPushService.h"
#include "platform/services/DesktopQQClient.h"
#include "platform/services/DesktopSecondStatisticsClient.h"
#include "platform/services/DesktopShareService.h"
#include "platform/services/DesktopStatisticsClient.h"
#include "platform/services/DesktopUnionPayClient.h"
#include "platform/services/DesktopWeChatClient.h"
#include "platform/services/DesktopWeiboClient.h"

namespace {

// One place: the installed client, or the desktop one made on first use.
template <typename Interface, typename Desktop>
struct Slot {
    std::unique_ptr<Interface> client;

    Interface &get()
    {
        // A null client, whether at start, after installDesktop or after installing null, is
        // replaced here by a Desktop made on demand.
        if (!client)
            client = std::make_unique<Desktop>();
        return *client;
    }
    std::unique_ptr<Interface> replace(std::unique_ptr<Interface> next)
    {
        // The swap leaves the old client in `next`, which the caller keeps or drops; it is null
        // when the slot had not been used yet.
        client.swap(next);
        return next;
    }
};

struct Registry {
    Slot<WeChatClient, DesktopWeChatClient> weChat;
    Slot<QQClient, DesktopQQClient> qq;
    Slot<WeiboClient, DesktopWeiboClient> weibo;
    Slot<AlipayClient, DesktopAlipayClient> alipay;
    Slot<UnionPayClient, DesktopUnionPayClient> unionPay;
    Slot<ShareService, DesktopShareService> share;
    Slot<PushService, DesktopPushService> push;
    Slot<StatisticsClient, DesktopStatisticsClient> statistics;
    Slot<SecondStatisticsClient, DesktopSecondStatisticsClient> secondStatistics;
};

Registry &registry()
{
    // Function-local static: built on the first call of any accessor and destroyed at program
    // exit.
    static Registry instance;
    return instance;
}

} // namespace

#define ZOV_SERVICE_PLACE(Interface, place)                                                        \
    Interface &Services::place() { return registry().place.get(); }                               \
    std::unique_ptr<Interface> Services::install(std::unique_ptr<Interface> client)                \
    {                                                                                              \
        return registry().place.replace(std::move(client));                                       \
    }

ZOV_SERVICE_PLACE(WeChatClient, weChat)
ZOV_SERVICE_PLACE(QQClient, qq)
ZOV_SERVICE_PLACE(WeiboClient, weibo)
ZOV_SERVICE_PLACE(AlipayClient, alipay)
ZOV_SERVICE_PLACE(UnionPayClient, unionPay)
ZOV_SERVICE_PLACE(ShareService, share)
ZOV_SERVICE_PLACE(PushService, push)
ZOV_SERVICE_PLACE(StatisticsClient, statistics)
ZOV_SERVICE_PLACE(SecondStatisticsClient, secondStatistics)

#undef ZOV_SERVICE_PLACE

void Services::installDesktop()
{
    // Assigning an empty registry destroys every client held, installed or desktop; each place
    // then makes a new desktop client on its next use.
    registry() = Registry{};
}
