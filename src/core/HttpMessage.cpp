#include "core/HttpMessage.h"

#include <algorithm>
#include <cmath>

HttpMessage::HttpMessage()
{
    setUp();
}

HttpMessage::HttpMessage(HttpResponseDelegate *delegate, const QString &requestUrl, const QVariantMap &parametersDic,
                         int cmdCode)
    : cmdCode(cmdCode), requestUrl(requestUrl), parametersDic(parametersDic), m_delegate(delegate)
{
    setUp();
}

// Both constructors run this, so every message starts as a GET with the 12-second time-out.
void HttpMessage::setUp()
{
    timeout = defaultTimeout;
    requestMethod = Get;
}

int HttpMessage::timeoutMs() const
{
    constexpr double hourMs = 3600.0 * 1000;
    // E.g. 0.0004 seconds rounds up to 1 ms, 7200 seconds is held to 3,600,000, and NaN, infinity
    // or 0 give 12,000.
    if (!std::isfinite(timeout) || timeout <= 0)
        return int(defaultTimeout * 1000);
    return int(std::clamp(std::ceil(timeout * 1000), 1.0, hourMs));
}
