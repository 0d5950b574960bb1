/*
 * Records and logs whether the statistics client started, which needs a non-empty app key.
 */
#include "platform/services/DesktopStatisticsClient.h"

#include "platform/services/ServiceLog.h"

void DesktopStatisticsClient::startWithAppkey(const QString &appKey, int, const QString &)
{
    m_started = !appKey.isEmpty();
    logServiceRegistered("statistics", m_started);
}
