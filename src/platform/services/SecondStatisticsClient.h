#pragma once

#include <QString>

// The second usage-statistics client: started with its application identifier and a channel;
// its own log output can be switched off.
class SecondStatisticsClient
{
public:
    virtual ~SecondStatisticsClient() = default;
    virtual void startWithAppId(const QString &appId, const QString &channel) = 0;
    virtual void setLogEnabled(bool enabled) = 0;
};
