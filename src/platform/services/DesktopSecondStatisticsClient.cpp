/*
 * Records and logs whether the second statistics client started, which needs a non-empty app id.
 */
#include "platform/services/DesktopSecondStatisticsClient.h"

#include "platform/services/ServiceLog.h"

void DesktopSecondStatisticsClient::startWithAppId(const QString &appId, const QString &)
{
    m_started = !appId.isEmpty();
    logServiceRegistered("second statistics", m_started);
}
