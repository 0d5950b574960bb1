#pragma once

#include "app/HandBackSource.h"

#include <QString>

// The keys and identifiers the outside services are registered with at launch. They are build
// settings (empty unless the build is given them); a test hands in its own.
struct ServiceKeys {
    QString weChatAppId;
    QString weChatAppSecret;
    QString weiboAppKey;
    QString weiboAppSecret;
    QString qqAppId;
    QString qqAppKey;
    QString pushAppKey; // also the first statistics client's
    QString statisticsAppId; // the second statistics client's
    QString shareAppKey;

    // The keys of the build.
    static ServiceKeys fromBuild();
    // The identifiers that name the outside applications' hand-back URLs.
    OutsideAppIds appIds() const { return {weChatAppId, qqAppId, weiboAppKey}; }
};
