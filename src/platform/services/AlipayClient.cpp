#include "platform/services/AlipayClient.h"

bool AlipayClient::handleOpenURL(const QUrl &url, ResultCallback callback)
{
    if (url.host().compare(QLatin1String("safepay"), Qt::CaseInsensitive) == 0)
        return processOrderWithPaymentResult(url, std::move(callback));
    if (url.host().compare(QLatin1String("platformapi"), Qt::CaseInsensitive) == 0)
        return processAuthResult(url, std::move(callback));
    return false;
}
