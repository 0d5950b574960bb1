#pragma once

#include "platform/services/StatisticsClient.h"

// Usage statistics on a desktop: the start is noted and nothing is ever sent, since neither
// service collects from desktops.
class DesktopStatisticsClient : public StatisticsClient
{
public:
    void startWithAppkey(const QString &appKey, int reportPolicy, const QString &channelId) override;
    void setAppVersion(const QString &version) override { m_version = version; }

    bool isStarted() const { return m_started; }
    QString appVersion() const { return m_version; }

private:
    bool m_started = false;
    QString m_version;
};
