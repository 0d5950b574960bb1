#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

// What the version check's reply ("/version/check") offers: a newer version's note, and whether
// the update is forced.
struct VersionOffer
{
    QString info;        // the note shown in the alert; empty when absent or null
    bool forced = false; // "upgrade": the alert has no cancel button

    // None when the reply is refused or malformed, names no version (null: no newer one), or
    // names the running one.
    static std::optional<VersionOffer> read(const QJsonValue &reply, const QString &runningVersion);
};
