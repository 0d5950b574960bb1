#pragma once

#include "platform/services/SecondStatisticsClient.h"

// The second statistics client on a desktop: the start is noted, nothing is ever sent.
class DesktopSecondStatisticsClient : public SecondStatisticsClient
{
public:
    void startWithAppId(const QString &appId, const QString &channel) override;
    void setLogEnabled(bool enabled) override { m_logEnabled = enabled; }

    bool isStarted() const { return m_started; }
    bool isLogEnabled() const { return m_logEnabled; }

private:
    bool m_started = false;
    bool m_logEnabled = true;
};
