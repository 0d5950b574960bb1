// A URL handed back from outside is read by the sender recognition and by each client's reader;
// none may crash or hang on any text.
#include "app/HandBackSource.h"
#include "platform/services/DesktopAlipayClient.h"
#include "platform/services/DesktopQQClient.h"
#include "platform/services/DesktopWeChatClient.h"
#include "platform/services/DesktopWeiboClient.h"

#include <QString>
#include <QUrl>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QUrl url(text);
    const OutsideAppIds ids{QStringLiteral("wx1234567890abcdef"), QStringLiteral("1104567890"),
                            QStringLiteral("2045436852")};
    (void)HandBackSource::sourceApplication(url, ids);
    (void)HandBackSource::sourceApplication(url, OutsideAppIds{});
    (void)DesktopWeChatClient::parseResponseURL(url, ids.weChatAppId);
    (void)DesktopWeiboClient::parseResponseURL(url, ids.weiboAppKey);
    (void)DesktopQQClient::parseLoginURL(url, ids.qqAppId);
    (void)DesktopQQClient::isShareURL(url, ids.qqAppId);
    (void)DesktopAlipayClient::parseResultURL(url, QStringLiteral("zovmarket"), QStringLiteral("safepay"));
    (void)DesktopAlipayClient::parseResultURL(url, QStringLiteral("zovmarket"), QStringLiteral("platformapi"));
    return 0;
}
