#include "support/Launch.h"

#include "support/BenchSupport.h"

#include <QProcess>
#include <QStandardPaths>

namespace bench {

bool parseFirstFrame(const QByteArray &output, double *ms)
{
    return parseReportedMs(output, "first-frame-ms", ms);
}

bool parseReportedMs(const QByteArray &output, const QByteArray &key, double *ms)
{
    for (const QByteArray &line : output.split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() != 2 || parts[0] != key)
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

QStringList withPlatform(QStringList environment, const QString &platform, const QString &display)
{
    environment.removeIf([&](const QString &entry) {
        return entry.startsWith(QLatin1String("QT_QPA_PLATFORM="))
               || (!display.isEmpty() && entry.startsWith(QLatin1String("DISPLAY=")));
    });
    environment << QStringLiteral("QT_QPA_PLATFORM=") + platform;
    if (!display.isEmpty())
        environment << QStringLiteral("DISPLAY=") + display;
    return environment;
}

void endProcess(QProcess &process, int graceMs)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(graceMs)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

std::vector<MeasuredPlatform> platformsToMeasure(const QString &list, const QStringList &environment,
                                                 VirtualDisplay &xvfb, QString *error, int *status)
{
    std::vector<MeasuredPlatform> platforms;
    for (const QString &name : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (name == QLatin1String("offscreen")) {
            platforms.push_back({name, withPlatform(environment, name), {}});
        } else if (name == QLatin1String("xcb")) {
            if (xvfb.start()) {
                platforms.push_back({name, withPlatform(environment, name, xvfb.display()),
                                     QStringLiteral("Xvfb %1 started for this run").arg(xvfb.display())});
            } else if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
                const QString display = qEnvironmentVariable("DISPLAY");
                platforms.push_back({name, withPlatform(environment, name, display),
                                     QStringLiteral("DISPLAY %1 (%2)").arg(display, xvfb.error())});
            } else {
                *error = QStringLiteral("no X display for xcb: %1 (or run with --platforms offscreen)")
                             .arg(xvfb.error());
                *status = 1;
                return {};
            }
        } else {
            *error = QStringLiteral("no platform '%1' (offscreen, xcb)").arg(name);
            *status = 2;
            return {};
        }
    }
    if (platforms.empty()) {
        *error = QStringLiteral("no platform to measure");
        *status = 2;
    }
    return platforms;
}

VirtualDisplay::~VirtualDisplay()
{
    if (m_server)
        endProcess(*m_server);
}

bool VirtualDisplay::start(int timeoutMs)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        m_error = QStringLiteral("Xvfb is not installed (Debian package xvfb)");
        return false;
    }
    m_server = std::make_unique<QProcess>();
    m_server->setProgram(xvfb);
    // -displayfd 1: Xvfb picks a free display number and writes it to its output once it is ready.
    m_server->setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                            QStringLiteral("0"), QStringLiteral("480x760x24"), QStringLiteral("-nolisten"),
                            QStringLiteral("tcp")});
    m_server->setStandardErrorFile(QProcess::nullDevice());
    m_server->start();
    if (!m_server->waitForStarted(timeoutMs)) {
        m_error = QStringLiteral("Xvfb did not start: %1").arg(m_server->errorString());
        return false;
    }
    QByteArray output;
    const qint64 deadline = monotonicNs() + qint64(timeoutMs) * 1000000;
    while (!output.contains('\n') && monotonicNs() < deadline && m_server->state() == QProcess::Running) {
        m_server->waitForReadyRead(100);
        output += m_server->readAllStandardOutput();
    }
    bool ok = false;
    const int number = output.trimmed().toInt(&ok);
    if (!ok) {
        m_error = QStringLiteral("Xvfb reported no display number");
        return false;
    }
    m_display = QStringLiteral(":%1").arg(number);
    return true;
}

} // namespace bench
