/*
 * Runs the application against a sandbox shop on the loopback and measures its start up to the
 * home content. SandboxShop::start runs the shop on a port the shop picks itself and reads that
 * port back from a file. withShop puts the resulting addresses into a child's environment in place
 * of any existing entries. launchToHomeContent starts the application with reporting variables and
 * reads its output until a "home-content " line appears, then parses the first-frame and content
 * times. If asked, it then polls the resident size of the process tree until that size holds
 * steady, before taking the unique memory. endWithHelpers ends the application together with the
 * processes below it.
 */
#include "support/HomeLaunch.h"

#include "support/BenchSupport.h"
#include "support/Launch.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <vector>

namespace bench {

namespace {
// Settled: at least kLeastMs after the content showed, and the resident size of all processes
// together within kSteadyKiB of what it was kSteadyMs before (the engine's processes move a little
// for a while after a page has loaded).
constexpr int kLeastMs = 2000;
constexpr int kSteadyMs = 1000;
constexpr qint64 kSteadyKiB = 256;
constexpr int kPollMs = 100;
constexpr int kMostSettleMs = 20000;
// The content wait is capped at 60 s. The settling figures give 1000 / 100 = 10 polls between the
// two totals that are compared.
constexpr int kContentTimeoutMs = 60000;

qint64 totalRss(const QList<ProcessMemory> &tree)
{
    qint64 sum = 0;
    for (const ProcessMemory &p : tree)
        sum += p.rssKiB;
    return sum;
}

bool alive(qint64 pid)
{
    // Signal 0 sends nothing. It only checks that the pid still exists.
    return ::kill(pid_t(pid), 0) == 0;
}

// Ends the application and whatever it started that outlives it.
void endWithHelpers(QProcess &process)
{
    // The helpers are collected while the application still runs, so its process id still leads to
    // them.
    const QList<ProcessEntry> helpers = descendantsOf(process.processId());
    endProcess(process, 5000);
    // The engine's helpers go by themselves once their browser has gone; any left are ended.
    QElapsedTimer clock;
    // One 3 s clock covers all the helpers together, not 3 s for each one.
    clock.start();
    for (const ProcessEntry &helper : helpers) {
        while (alive(helper.pid) && clock.elapsed() < 3000)
            QThread::msleep(20);
        if (alive(helper.pid))
            ::kill(pid_t(helper.pid), SIGKILL);
    }
}

} // namespace

QString sandboxToken()
{
    return QStringLiteral("sandbox-token");
}

double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // The first field is the one-minute load average. A file that cannot be read gives -1.
    return file.readAll().split(' ').value(0).toDouble();
}

SandboxShop::~SandboxShop()
{
    // A shop that was started is ended together with this object.
    if (m_process)
        endProcess(*m_process);
}

bool SandboxShop::start(const QString &program, const QString &data, const QString &portFile)
{
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(program);
    // Port 0 lets the shop choose a free port, which it writes to portFile.
    m_process->setArguments({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--port-file"), portFile,
                             QStringLiteral("--data"), data});
    // One line per request: not wanted in the benchmark's messages.
    m_process->setStandardErrorFile(QProcess::nullDevice());
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->start();
    if (!m_process->waitForStarted(10000)) {
        m_error = QStringLiteral("the sandbox shop did not start: %1").arg(m_process->errorString());
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    // The loop polls every 20 ms for up to 10 s and stops early if the shop exits. An empty or
    // half-written file fails toInt, so polling goes on.
    while (clock.elapsed() < 10000 && m_process->state() == QProcess::Running) {
        QFile file(portFile);
        if (file.open(QIODevice::ReadOnly)) {
            bool ok = false;
            const int port = file.readAll().trimmed().toInt(&ok);
            if (ok && port > 0) {
                m_base = QStringLiteral("http://127.0.0.1:%1").arg(port);
                return true;
            }
        }
        QThread::msleep(20);
    }
    m_error = QStringLiteral("the sandbox shop reported no port");
    return false;
}

// The addresses scripts/run gives the application, on `base`.
QStringList withShop(QStringList environment, const QString &base)
{
    const QList<QPair<QString, QString>> addresses = {
        {QStringLiteral("ZOV_API_BASE_URL"), base},
        {QStringLiteral("ZOV_IMAGE_BASE_URL"), base + QStringLiteral("/images")},
        {QStringLiteral("ZOV_UPLOAD_BASE_URL"), base},
        {QStringLiteral("ZOV_MOBILE_WEB_BASE_URL"), base + QStringLiteral("/m")},
        {QStringLiteral("ZOV_WEB_SITE_URL"), base},
        {QStringLiteral("ZOV_COOKIE_DOMAIN"), QStringLiteral("127.0.0.1")},
    };
    for (const auto &[name, value] : addresses) {
        environment.removeIf(
            [&name = name](const QString &entry) { return entry.startsWith(name + QLatin1Char('=')); });
        environment << name + QLatin1Char('=') + value;
    }
    return environment;
}

HomeRun launchToHomeContent(const QString &program, QStringList environment, bool settleMemory)
{
    HomeRun run;
    run.load = loadAverage();
    QProcess process;
    process.setProgram(program);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    environment << QStringLiteral("ZOV_REPORT_HOME_CONTENT=1");
    // The launch time is read on the shared monotonic clock, so the child can measure from before
    // its own process started.
    environment << QStringLiteral("ZOV_LAUNCH_MONOTONIC_NS=%1").arg(monotonicNs());
    process.setEnvironment(environment);
    process.start();
    if (!process.waitForStarted(10000)) {
        run.error = QStringLiteral("%1 did not start: %2").arg(program, process.errorString());
        return run;
    }
    QByteArray output;
    QElapsedTimer clock;
    clock.start();
    while (!output.contains("home-content ") && process.state() == QProcess::Running
           && clock.elapsed() < kContentTimeoutMs) {
        process.waitForReadyRead(100);
        output += process.readAllStandardOutput();
    }
    // This final read picks up output that arrived after the loop's last check.
    output += process.readAllStandardOutput();
    if (!parseFirstFrame(output, &run.firstMs) || !parseReportedMs(output, "home-content-ms", &run.contentMs)) {
        // A child that is still running means the wait timed out. A child that has exited means it
        // ended before reporting its content.
        run.error = process.state() == QProcess::Running
                        ? QStringLiteral("no content within %1 s (reported: %2)")
                              .arg(kContentTimeoutMs / 1000)
                              .arg(QString::fromLocal8Bit(output).simplified())
                        : QStringLiteral("the application ended (%1) before its content showed")
                              .arg(process.exitCode());
        endWithHelpers(process);
        return run;
    }
    for (const QByteArray &line : output.split('\n'))
        if (line.startsWith("home-content "))
            run.contentKind = QString::fromLatin1(line.mid(13).trimmed());

    if (!settleMemory) {
        endWithHelpers(process);
        run.ok = true;
        return run;
    }
    // Idle: the resident size of all processes has stopped moving.
    QElapsedTimer idle;
    idle.start();
    std::vector<qint64> totals;
    const size_t steadyPolls = kSteadyMs / kPollMs;
    while (idle.elapsed() < kMostSettleMs) {
        QThread::msleep(kPollMs);
        if (process.state() != QProcess::Running) {
            run.error = QStringLiteral("the application ended before it settled");
            return run;
        }
        run.memory = memoryOfTree(process.processId());
        totals.push_back(totalRss(run.memory));
        // Settled means at least 2000 ms have passed, there are more than 10 samples, and the
        // newest total is within 256 KiB of the total 10 polls (about 1 s) earlier.
        if (idle.elapsed() >= kLeastMs && totals.size() > steadyPolls
            && qAbs(totals.back() - totals[totals.size() - 1 - steadyPolls]) <= kSteadyKiB)
            break;
    }
    // When the loop runs out of time, the last memory sample is kept and only a warning is
    // printed.
    if (idle.elapsed() >= kMostSettleMs)
        std::fprintf(stderr, "the memory did not settle in %d ms; its last figures are used\n",
                     kMostSettleMs);
    QList<qint64> pids;
    for (const ProcessMemory &m : run.memory)
        pids.append(m.pid);
    // The unique resident size is taken over the pids of the last sample.
    run.uniqueKiB = uniqueResidentKiB(pids);
    endWithHelpers(process);
    run.ok = true;
    return run;
}

} // namespace bench
