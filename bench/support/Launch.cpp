/*
 * Runs helper and measured programs as child processes and turns what they report into numbers.
 * There are two kinds: first-frame times read from "<key> <n>" lines on standard output, and
 * instruction counts read from the files valgrind's callgrind writes into a temporary folder.
 * runToEnd is the shared start, wait and check step, and runMeasured adds the two ZOV_ variables
 * before calling it. prepareCallgrind only rewrites the program and arguments, so callgrind runs
 * go through the same path. Platform selection builds one environment per platform with
 * withPlatform and may start a VirtualDisplay, whose Xvfb server lives as long as that object and
 * is ended through endProcess.
 */
#include "support/Launch.h"

#include "support/BenchSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>

namespace bench {

bool parseFirstFrame(const QByteArray &output, double *ms)
{
    return parseReportedMs(output, "first-frame-ms", ms);
}

// Stops at the first line whose key matches. simplified() trims the line and collapses runs of
// spaces, so "  first-frame-ms   12.5 " splits into exactly two parts and yields 12.5. A line with
// extra words is skipped. A matching line with an unreadable or negative value returns false at
// once, without looking for a later valid line.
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

namespace {
// Starts `process` with `environment` and waits for it to end. Returns what went wrong, naming
// `what`, or nothing when it quit by itself with status 0.
QString runToEnd(QProcess &process, const QString &what, const QStringList &environment, int timeoutMs)
{
    process.setEnvironment(environment);
    process.start();
    if (!process.waitForStarted(timeoutMs))
        return QStringLiteral("%1 did not start: %2").arg(what, process.errorString());
    // On timeout the child is killed and reaped with a short wait, so no process outlives the
    // call.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(2000);
        return QStringLiteral("%1 did not quit within %2 ms").arg(what).arg(timeoutMs);
    }
    // A crash counts as failure even when its exit code reads 0. Only the last 400 characters of
    // standard error are kept, which hold the final messages while keeping the error short.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("%1 ended with %2: %3")
            .arg(what)
            .arg(process.exitCode())
            .arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed().right(400));
    return {};
}

// The same with the measurement variables added, for a program that reports its first frame.
QString runMeasured(QProcess &process, const QString &what, QStringList environment, int timeoutMs)
{
    // runToEnd waits for the program to exit, so the measured program must be told to quit by
    // itself once its first frame is out.
    environment << QStringLiteral("ZOV_EXIT_AFTER_FIRST_FRAME=1");
    // Taken last, so building the environment is not counted.
    environment << QStringLiteral("ZOV_LAUNCH_MONOTONIC_NS=%1").arg(monotonicNs());
    return runToEnd(process, what, environment, timeoutMs);
}

// Readies `process` to run `program arguments` under callgrind with `options`, writing its
// counts to files named from `folder`'s "callgrind.out"; returns what is missing for that.
QString prepareCallgrind(QProcess &process, const QTemporaryDir &folder, const QString &program,
                         const QStringList &options, const QStringList &arguments)
{
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty())
        return QStringLiteral("valgrind is not installed (Debian package valgrind)");
    if (!folder.isValid())
        return QStringLiteral("no temporary folder for callgrind's output");
    process.setProgram(valgrind);
    // The program and its arguments come after every valgrind option, because valgrind treats
    // everything after the program name as the program's own arguments. For example:
    // --tool=callgrind, --callgrind-out-file=<folder>/callgrind.out, --dump-before=..., program.
    process.setArguments(QStringList{QStringLiteral("--tool=callgrind"),
                                     QStringLiteral("--callgrind-out-file=") + folder.filePath(QStringLiteral("callgrind.out"))}
                         + options + QStringList{program} + arguments);
    return {};
}

// The instructions in the callgrind dump at `path`: none when there is no such file, -1 when the
// file holds no total.
std::optional<qint64> dumpTotal(const QString &path)
{
    // A file that cannot be opened gives nullopt, while a file without a total gives -1. This lets
    // callers tell "never dumped" apart from "dumped but unreadable".
    QFile dump(path);
    if (!dump.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parseCallgrindTotal(dump.readAll());
}
} // namespace

// Any error from the run is returned unchanged. ok is set only when the program exited cleanly and
// its standard output, read after exit, holds a valid first-frame-ms line.
LaunchResult launchToFirstFrame(const QString &program, QStringList environment, int timeoutMs)
{
    LaunchResult result;
    QProcess process;
    process.setProgram(program);
    result.error = runMeasured(process, program, std::move(environment), timeoutMs);
    if (!result.error.isEmpty())
        return result;
    if (!parseFirstFrame(process.readAllStandardOutput(), &result.firstFrameMs)) {
        result.error = QStringLiteral("%1 reported no first frame").arg(program);
        return result;
    }
    result.ok = true;
    return result;
}

// Earlier entries are removed before the new ones are appended, so each variable appears once.
// DISPLAY is left alone when `display` is empty. For example, ["DISPLAY=:0",
// "QT_QPA_PLATFORM=xcb"] with platform "offscreen" becomes ["DISPLAY=:0",
// "QT_QPA_PLATFORM=offscreen"].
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
    // A process that was never started, or has already ended, needs nothing.
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    // The extra 3 s wait after kill reaps the process, so it does not linger once this returns.
    if (!process.waitForFinished(graceMs)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

std::vector<MeasuredPlatform> platformsToMeasure(const QString &list, const QStringList &environment,
                                                 VirtualDisplay &xvfb, QString *error, int *status)
{
    std::vector<MeasuredPlatform> platforms;
    // Names are handled in list order, and SkipEmptyParts makes "offscreen,,xcb," behave like
    // "offscreen,xcb". The first name that cannot be measured ends the loop with an empty vector,
    // even if earlier platforms were already collected.
    for (const QString &name : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (name == QLatin1String("offscreen")) {
            platforms.push_back({name, withPlatform(environment, name), {}});
        } else if (name == QLatin1String("xcb")) {
            // A private Xvfb is tried first. Only when it fails does xcb fall back to the DISPLAY
            // of this process's own environment, not `environment`. In that case Xvfb's error is
            // kept in the note for the report.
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
    // An empty or all-comma list yields status 2 here.
    if (platforms.empty()) {
        *error = QStringLiteral("no platform to measure");
        *status = 2;
    }
    return platforms;
}

VirtualDisplay::~VirtualDisplay()
{
    // m_server exists only once start() got past finding Xvfb.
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
    // Standard error is never read, so it is sent to the null device instead of a pipe.
    m_server->setStandardErrorFile(QProcess::nullDevice());
    m_server->start();
    if (!m_server->waitForStarted(timeoutMs)) {
        m_error = QStringLiteral("Xvfb did not start: %1").arg(m_server->errorString());
        return false;
    }
    QByteArray output;
    // This deadline covers waiting for the display number, separately from the start wait. The
    // loop ends on the first newline, at the deadline, or when Xvfb exits, and polls in 100 ms
    // steps so all three are checked often.
    const qint64 deadline = monotonicNs() + qint64(timeoutMs) * 1000000;
    while (!output.contains('\n') && monotonicNs() < deadline && m_server->state() == QProcess::Running) {
        m_server->waitForReadyRead(100);
        output += m_server->readAllStandardOutput();
    }
    bool ok = false;
    // For example, output "99\n" trims to "99" and gives the display ":99". An empty output, as
    // when Xvfb exits early, fails toInt.
    const int number = output.trimmed().toInt(&ok);
    if (!ok) {
        m_error = QStringLiteral("Xvfb reported no display number");
        return false;
    }
    m_display = QStringLiteral(":%1").arg(number);
    return true;
}

qint64 parseCallgrindTotal(const QByteArray &text)
{
    // The header's "summary:" and the closing "totals:" carry the same counts, the instructions first.
    for (const QByteArray &line : text.split('\n')) {
        // Returns at the first summary: or totals: line. A matching line without a readable
        // non-negative number gives -1 without looking at the other line. For example, "summary:
        // 123456 789" yields 123456.
        if (!line.startsWith("summary:") && !line.startsWith("totals:"))
            continue;
        const QList<QByteArray> parts = line.simplified().split(' ');
        bool ok = false;
        const qint64 value = parts.size() >= 2 ? parts[1].toLongLong(&ok) : -1;
        return ok && value >= 0 ? value : -1;
    }
    return -1;
}

InstructionCount countToFirstFrame(const QString &program, QStringList environment, int timeoutMs)
{
    InstructionCount result;
    QTemporaryDir folder;
    QProcess process;
    // The probe's report is entered once, right after the first frame is out: callgrind writes
    // what was counted until then to out.1, and the rest (the quit) to out.
    result.error =
        prepareCallgrind(process, folder, program, {QStringLiteral("--dump-before=FirstFrameProbe::report*")}, {});
    if (!result.error.isEmpty())
        return result;
    result.error =
        runMeasured(process, program + QStringLiteral(" under callgrind"), std::move(environment), timeoutMs);
    if (!result.error.isEmpty())
        return result;
    // Only the dump made at the probe's entry is read; the quit's counts in callgrind.out are
    // ignored.
    const QString dump = folder.filePath(QStringLiteral("callgrind.out.1"));
    const std::optional<qint64> total = dumpTotal(dump);
    if (!total) {
        result.error = QStringLiteral("%1 under callgrind reached no first frame (no %2)").arg(program, dump);
        return result;
    }
    result.instructions = *total;
    if (result.instructions < 0) {
        result.error = QStringLiteral("%1: no total in %2").arg(program, dump);
        return result;
    }
    result.ok = true;
    return result;
}

InstructionSpans countSpans(const QString &program, const QStringList &arguments, const QStringList &environment,
                            const QString &fromFunction, const QString &toFunction, int timeoutMs)
{
    InstructionSpans result;
    QTemporaryDir folder;
    QProcess process;
    // Every entry of the first function zeroes the counts and every entry of the second writes
    // them out; with the threads counted apart, the main thread's go to out.1-01, out.2-01 and so
    // on (other threads' work, such as a server's, falls into a span only by its timing).
    result.error = prepareCallgrind(process, folder, program,
                                    {QStringLiteral("--separate-threads=yes"),
                                     QStringLiteral("--zero-before=") + fromFunction,
                                     QStringLiteral("--dump-before=") + toFunction},
                                    arguments);
    if (!result.error.isEmpty())
        return result;
    // Unlike countToFirstFrame, the environment is passed exactly as given, without the
    // measurement variables.
    result.error = runToEnd(process, program + QStringLiteral(" under callgrind"), environment, timeoutMs);
    if (!result.error.isEmpty())
        return result;
    // The whole result is replaced. When readSpans found no dump, its error is empty, so a message
    // naming toFunction is put in its place.
    result = readSpans(folder.path());
    if (!result.ok && result.error.isEmpty())
        result.error = QStringLiteral("%1 under callgrind never reached %2").arg(program, toFunction);
    return result;
}

InstructionSpans readSpans(const QString &folder)
{
    InstructionSpans result;
    const QDir dir(folder);
    // Counts upward from 1 until the first missing file, so a gap in the numbering ends the list.
    for (int n = 1;; ++n) {
        const QString dump = dir.filePath(QStringLiteral("callgrind.out.%1-01").arg(n));
        const std::optional<qint64> count = dumpTotal(dump);
        if (!count)
            break;
        if (*count < 0) {
            // A single dump without a total discards every count collected so far and leaves the
            // result not ok.
            result.counts.clear();
            result.error = QStringLiteral("no total in %1").arg(dump);
            return result;
        }
        result.counts.push_back(*count);
    }
    result.ok = !result.counts.empty();
    return result;
}

} // namespace bench
