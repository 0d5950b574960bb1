// Start-up: from the start of the process to the first painted frame of the home and the tab bar,
// against the toolkit's floor (a bare Qt Widgets window), on the offscreen platform and on a virtual X display
// side by side. The starts of each round alternate (platform by platform, floor and application
// in turn), after warm-ups, so the disk cache, the CPU's clock and the machine's load treat them alike.
#include "BuildConfig.h"
#include "support/BenchSupport.h"
#include "support/Launch.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <array>
#include <cstdio>
#include <vector>

namespace {
struct Platform
{
    QString name;
    double goal; // most the application's median may be, as a multiple of the floor's
    QStringList environment;
    QString note;
};

struct Subject
{
    QString label;
    QString program;
};
// The instructions of each program to its first frame under callgrind, on each platform, in the
// same turns as the timed starts; prints their table and returns the exit status.
int countInstructions(const std::vector<Platform> &platforms, const Subject (&subjects)[2], int countRuns)
{
    if (countRuns == 0)
        return 0;
    constexpr double goal = 1.05;
    // counts[platform][subject]
    std::vector<std::array<std::vector<double>, 2>> counts(platforms.size());
    for (int i = 0; i < countRuns; ++i) {
        for (size_t k = 0; k < 2; ++k) {
            const size_t s = (k + size_t(i)) % 2;
            for (size_t p = 0; p < platforms.size(); ++p) {
                const bench::InstructionCount c = bench::countToFirstFrame(subjects[s].program, platforms[p].environment);
                if (!c.ok) {
                    std::fprintf(stderr, "bench_startup (%s, callgrind): %s\n", qPrintable(platforms[p].name),
                                 qPrintable(c.error));
                    return 1;
                }
                counts[p][s].push_back(double(c.instructions));
            }
        }
    }
    std::printf("\nInstructions to the first frame (callgrind, from the start of the process, the dynamic loader "
                "included; median of %d each)\n",
                countRuns);
    bench::Table table({QStringLiteral("platform"), QStringLiteral("program"), QStringLiteral("instructions M")});
    std::vector<double> ratios;
    for (size_t p = 0; p < platforms.size(); ++p) {
        double medians[2] = {};
        for (size_t s = 0; s < 2; ++s) {
            medians[s] = bench::summarize(counts[p][s]).median;
            table.add({platforms[p].name, subjects[s].label, bench::fixed(medians[s] / 1e6, 2)});
        }
        ratios.push_back(medians[0] > 0 ? medians[1] / medians[0] : 0);
    }
    table.print();
    for (size_t p = 0; p < platforms.size(); ++p)
        std::printf("%s: instructions application/floor %.3f  (goal <= %.2f: %s)\n", qPrintable(platforms[p].name),
                    ratios[p], goal, ratios[p] <= goal ? "met" : "NOT met");
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    bench::Profile profile; // before the application object: it sets the environment
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Start-up time of the application against a bare window, "
                                                    "offscreen and on a virtual X display"));
    parser.addHelpOption();
    // A hundred: single starts on a virtual machine swing by a third, and the goal is a tenth; with
    // 25 or 40 starts the X ratio moved between 1.08 and 1.16 from one run to the next.
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Measured starts of each (100)."),
                                       QStringLiteral("n"), QStringLiteral("100"));
    const QCommandLineOption warmupOption(QStringLiteral("warmups"), QStringLiteral("Unmeasured starts of each (2)."),
                                          QStringLiteral("n"), QStringLiteral("2"));
    const QCommandLineOption platformsOption(
        QStringLiteral("platforms"),
        QStringLiteral("Platforms, comma-separated (offscreen,xcb). xcb runs on an Xvfb display started for "
                       "the run, or on DISPLAY where Xvfb is missing."),
        QStringLiteral("list"), QStringLiteral("offscreen,xcb"));
    const QCommandLineOption appOption(QStringLiteral("app"), QStringLiteral("The application binary."),
                                       QStringLiteral("path"), QStringLiteral(ZOV_APP_BINARY));
    const QCommandLineOption floorOption(QStringLiteral("floor"), QStringLiteral("The bare window binary."),
                                         QStringLiteral("path"), QStringLiteral(ZOV_FLOOR_BINARY));
    // Instructions do not move with the machine's load as times do: one count each is enough.
    const QCommandLineOption countsOption(
        QStringLiteral("callgrind-runs"),
        QStringLiteral("Starts of each program on each platform counted by callgrind to the first frame (1; 0 for "
                       "none)."),
        QStringLiteral("n"), QStringLiteral("1"));
    parser.addOptions({runsOption, warmupOption, platformsOption, appOption, floorOption, countsOption});
    parser.process(app);
    const int runs = qMax(1, parser.value(runsOption).toInt());
    const int warmups = qMax(0, parser.value(warmupOption).toInt());
    const int countRuns = qMax(0, parser.value(countsOption).toInt());

    // Signed in and past this version's guide: the tabs and their bar show at once.
    profile.writeSignedIn(QString::fromLatin1(BuildConfig::appVersion));
    const QStringList environment = profile.environment();

    bench::VirtualDisplay xvfb;
    QString error;
    int status = 0;
    std::vector<Platform> platforms;
    for (bench::MeasuredPlatform &measured :
         bench::platformsToMeasure(parser.value(platformsOption), environment, xvfb, &error, &status)) {
        const double goal = measured.name == QLatin1String("xcb") ? 1.1 : 1.3;
        platforms.push_back({measured.name, goal, std::move(measured.environment), std::move(measured.note)});
    }
    if (status != 0) {
        std::fprintf(stderr, "bench_startup: %s\n", qPrintable(error));
        return status;
    }

    const Subject subjects[] = {{QStringLiteral("floor (bare window)"), parser.value(floorOption)},
                                {QStringLiteral("application (home, tab bar)"), parser.value(appOption)}};
    // times[platform][subject]
    std::vector<std::array<std::vector<double>, 2>> times(platforms.size());
    // A start on the X display right after another one there waits for the server to finish with
    // the one before, so platforms take turns start by start; and the floor and the application
    // swap places every round, so each follows the same kinds of start as the other.
    for (int i = 0; i < warmups + runs; ++i) {
        for (size_t k = 0; k < 2; ++k) {
            const size_t s = (k + size_t(i)) % 2;
            for (size_t p = 0; p < platforms.size(); ++p) {
                const bench::LaunchResult r = bench::launchToFirstFrame(subjects[s].program, platforms[p].environment);
                if (!r.ok) {
                    std::fprintf(stderr, "bench_startup (%s): %s\n", qPrintable(platforms[p].name),
                                 qPrintable(r.error));
                    return 1;
                }
                if (i >= warmups)
                    times[p][s].push_back(r.firstFrameMs);
            }
        }
    }

    std::printf("Start-up to first painted frame (%d runs each, %d warm-ups, platforms measured in turn)\n", runs,
                warmups);
    bench::Table table({QStringLiteral("platform"), QStringLiteral("program"), QStringLiteral("median ms"),
                        QStringLiteral("mean ms"), QStringLiteral("min ms"), QStringLiteral("max ms")});
    std::vector<double> ratios;
    for (size_t p = 0; p < platforms.size(); ++p) {
        bench::Summary summaries[2];
        for (size_t s = 0; s < 2; ++s) {
            summaries[s] = bench::summarize(times[p][s]);
            const bench::Summary &m = summaries[s];
            table.add({platforms[p].name, subjects[s].label, bench::fixed(m.median, 1), bench::fixed(m.mean, 1),
                       bench::fixed(m.min, 1), bench::fixed(m.max, 1)});
        }
        ratios.push_back(summaries[0].median > 0 ? summaries[1].median / summaries[0].median : 0);
    }
    table.print();
    for (size_t p = 0; p < platforms.size(); ++p) {
        const Platform &platform = platforms[p];
        std::printf("%s: ratio application/floor (medians) %.2f  (goal <= %.2f: %s)%s%s\n", qPrintable(platform.name),
                    ratios[p], platform.goal, ratios[p] <= platform.goal ? "met" : "NOT met",
                    platform.note.isEmpty() ? "" : "; ", qPrintable(platform.note));
    }
    return countInstructions(platforms, subjects, countRuns);
}
