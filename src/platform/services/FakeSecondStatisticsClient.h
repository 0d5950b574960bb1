#pragma once

#include "platform/services/SecondStatisticsClient.h"
#include "platform/services/ServiceCallLog.h"

// The second statistics client of the tests: records its calls with their arguments.
class FakeSecondStatisticsClient : public SecondStatisticsClient, public ServiceCallLog
{
public:
    void startWithAppId(const QString &appId, const QString &channel) override
    {
        record(QStringLiteral("startWithAppId"), {appId, channel});
    }
    void setLogEnabled(bool enabled) override { record(QStringLiteral("setLogEnabled"), {enabled}); }
};
