#pragma once

#include "platform/services/StatisticsClient.h"
#include "platform/services/ServiceCallLog.h"

// The first statistics client of the tests: records its calls with their arguments.
class FakeStatisticsClient : public StatisticsClient, public ServiceCallLog
{
public:
    void startWithAppkey(const QString &appKey, int reportPolicy, const QString &channelId) override
    {
        record(QStringLiteral("startWithAppkey"), {appKey, reportPolicy, channelId});
    }
    void setAppVersion(const QString &version) override { record(QStringLiteral("setAppVersion"), {version}); }
};
