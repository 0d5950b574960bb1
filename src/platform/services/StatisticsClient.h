#pragma once

#include <QString>

// The first usage-statistics client: started with the application key, a report policy and a
// channel, then told the application's version. The application reports no events itself.
class StatisticsClient
{
public:
    virtual ~StatisticsClient() = default;
    virtual void startWithAppkey(const QString &appKey, int reportPolicy, const QString &channelId) = 0;
    virtual void setAppVersion(const QString &version) = 0;
};
