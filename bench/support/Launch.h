#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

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
// The same for any "<key> <n>" line of a program's report.
bool parseReportedMs(const QByteArray &output, const QByteArray &key, double *ms);

// The instructions a program executes from its start (the dynamic loader included) to its first
// frame, counted by valgrind's callgrind: steady where times move with the machine's load.
struct InstructionCount
{
    bool ok = false;
    qint64 instructions = 0;
    QString error;
};

// Starts `program` under callgrind with `environment` plus the measurement variables and counts to
// the moment its first-frame probe reports.
InstructionCount countToFirstFrame(const QString &program, QStringList environment, int timeoutMs = 600000);

// Instructions counted by callgrind in spans of a program's run: from an entry of the function
// named by `fromFunction` to the next entry of the one named by `toFunction` (callgrind's
// patterns, so "*Class::name*" names a member function whatever its parameters), in the main
// thread (the one that enters them); one count per span, in their order.
struct InstructionSpans
{
    bool ok = false;
    std::vector<qint64> counts;
    QString error;
};

// Starts `program` with `arguments` and exactly `environment` under callgrind and counts its spans.
InstructionSpans countSpans(const QString &program, const QStringList &arguments, const QStringList &environment,
                            const QString &fromFunction, const QString &toFunction, int timeoutMs = 600000);

// The spans' counts in `folder`, as callgrind wrote them there (the main thread's dumps
// callgrind.out.1-01, .2-01 and so on, up to the first missing); not ok when there is none, with
// an error when a dump holds no total.
InstructionSpans readSpans(const QString &folder);

// The instructions counted in a callgrind output file (its "summary:" or "totals:" line); -1 when
// there is none.
qint64 parseCallgrindTotal(const QByteArray &text);

// `environment` with QT_QPA_PLATFORM set to `platform` and, when `display` is not empty, DISPLAY
// set to it (earlier values of both replaced).
QStringList withPlatform(QStringList environment, const QString &platform, const QString &display = {});

// A virtual X display of its own (Xvfb, phone-sized screen, no TCP), ended with this object.
class VirtualDisplay
{
public:
    VirtualDisplay() = default;
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    // Starts Xvfb on a free display number; false with error() when it could not.
    bool start(int timeoutMs = 10000);
    QString display() const { return m_display; } // ":<n>"
    QString error() const { return m_error; }

private:
    std::unique_ptr<QProcess> m_server;
    QString m_display;
    QString m_error;
};

// Ends a started helper program: asked to end, then killed when it does not within `graceMs`.
void endProcess(QProcess &process, int graceMs = 3000);

// A platform the programs are started on, with the environment they get there.
struct MeasuredPlatform
{
    QString name;            // "offscreen" or "xcb"
    QStringList environment; // `environment` of platformsToMeasure() for this platform
    QString note;            // where the X display came from, for the report
};

// The platforms of a comma-separated list ("offscreen,xcb"), each with `environment` made for it; xcb
// runs on `xvfb`, started here, or on DISPLAY where Xvfb is missing. Empty, with `error` and
// `status` (1: no X display, 2: a name that is no platform), when one of them cannot be measured.
std::vector<MeasuredPlatform> platformsToMeasure(const QString &list, const QStringList &environment,
                                                 VirtualDisplay &xvfb, QString *error, int *status);

} // namespace bench
