#include "support/Launch.h"

#include "support/BenchSupport.h"

#include <QProcess>

namespace bench {

bool parseFirstFrame(const QByteArray &output, double *ms)
{
    for (const QByteArray &line : output.split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() != 2 || parts[0] != "first-frame-ms")
            continue;
        bool ok = false;
        const double value = parts[1].toDouble(&ok);
        if (!ok || value < 0)
            return false;
        *ms = value;
        return true;
    }
    return false;
}

LaunchResult launchToFirstFrame(const QString &program, QStringList environment, int timeoutMs)
{
    LaunchResult result;
    QProcess process;
    process.setProgram(program);
    environment << QStringLiteral("ZOV_EXIT_AFTER_FIRST_FRAME=1");
    // Taken last, so building the environment is not counted.
    environment << QStringLiteral("ZOV_LAUNCH_MONOTONIC_NS=%1").arg(monotonicNs());
    process.setEnvironment(environment);
    process.start();
    if (!process.waitForStarted(timeoutMs)) {
        result.error = QStringLiteral("%1 did not start: %2").arg(program, process.errorString());
        return result;
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(2000);
        result.error = QStringLiteral("%1 did not quit within %2 ms").arg(program).arg(timeoutMs);
        return result;
    }
    const QByteArray output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        result.error = QStringLiteral("%1 ended with %2: %3")
                           .arg(program)
                           .arg(process.exitCode())
                           .arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed().right(400));
        return result;
    }
    if (!parseFirstFrame(output, &result.firstFrameMs)) {
        result.error = QStringLiteral("%1 reported no first frame").arg(program);
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace bench
