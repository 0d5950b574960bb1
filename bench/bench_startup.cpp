// Start-up: from the start of the process to the first painted frame of the tab bar, against the
// toolkit's floor (a bare Qt Widgets window). Both are started alternately, after warm-ups, so
// the disk cache and the CPU's clock treat them alike.
#include "BuildConfig.h"
#include "support/BenchSupport.h"
#include "support/Launch.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    bench::Profile profile; // before the application object: it sets the environment
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Start-up time of the application against a bare window"));
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Measured starts of each (15)."),
                                       QStringLiteral("n"), QStringLiteral("15"));
    const QCommandLineOption warmupOption(QStringLiteral("warmups"), QStringLiteral("Unmeasured starts of each (2)."),
                                          QStringLiteral("n"), QStringLiteral("2"));
    const QCommandLineOption appOption(QStringLiteral("app"), QStringLiteral("The application binary."),
                                       QStringLiteral("path"), QStringLiteral(ZOV_APP_BINARY));
    const QCommandLineOption floorOption(QStringLiteral("floor"), QStringLiteral("The bare window binary."),
                                         QStringLiteral("path"), QStringLiteral(ZOV_FLOOR_BINARY));
    parser.addOptions({runsOption, warmupOption, appOption, floorOption});
    parser.process(app);
    const int runs = qMax(1, parser.value(runsOption).toInt());
    const int warmups = qMax(0, parser.value(warmupOption).toInt());

    // Signed in and past this version's guide: the tabs and their bar show at once.
    profile.writeSignedIn(QString::fromLatin1(BuildConfig::appVersion));
    const QStringList environment = profile.environment();

    struct Subject
    {
        QString label;
        QString program;
        std::vector<double> ms;
    };
    Subject subjects[] = {{QStringLiteral("floor (bare window)"), parser.value(floorOption), {}},
                          {QStringLiteral("application (tab bar)"), parser.value(appOption), {}}};

    for (int i = 0; i < warmups + runs; ++i) {
        for (Subject &s : subjects) {
            const bench::LaunchResult r = bench::launchToFirstFrame(s.program, environment);
            if (!r.ok) {
                std::fprintf(stderr, "bench_startup: %s\n", qPrintable(r.error));
                return 1;
            }
            if (i >= warmups)
                s.ms.push_back(r.firstFrameMs);
        }
    }

    const bench::Summary floor = bench::summarize(subjects[0].ms);
    const bench::Summary appTimes = bench::summarize(subjects[1].ms);
    std::printf("Start-up to first painted frame (%d runs each, %d warm-ups, platform %s)\n", runs, warmups,
                qgetenv("QT_QPA_PLATFORM").constData());
    bench::Table table({QStringLiteral("program"), QStringLiteral("median ms"), QStringLiteral("mean ms"),
                        QStringLiteral("min ms"), QStringLiteral("max ms")});
    for (const auto &[label, s] : {std::pair{subjects[0].label, floor}, std::pair{subjects[1].label, appTimes}})
        table.add({label, bench::fixed(s.median, 1), bench::fixed(s.mean, 1), bench::fixed(s.min, 1),
                   bench::fixed(s.max, 1)});
    table.print();
    const double ratio = floor.median > 0 ? appTimes.median / floor.median : 0;
    std::printf("ratio application/floor (medians): %.2f  (goal <= 1.30: %s)\n", ratio,
                ratio <= 1.3 ? "met" : "NOT met");
    return 0;
}
