#pragma once

#include <QString>
#include <QStringList>

namespace bench {

// One start of a program that reports its first painted frame ("first-frame-ms <n>") and quits.
struct LaunchResult
{
    bool ok = false;
    double firstFrameMs = 0; // from just before the start to the first paint, as the program measured it
    QString error;
};

// Starts `program` with `environment` plus the measurement variables and waits for it to end.
LaunchResult launchToFirstFrame(const QString &program, QStringList environment, int timeoutMs = 30000);

// Reads "first-frame-ms <n>" from a program's output; false when absent or not a number.
bool parseFirstFrame(const QByteArray &output, double *ms);

} // namespace bench
