// The home as a member sees it: the application started against the sandbox shop on 127.0.0.1, timed
// from the start of the process to its first frame and to the home's first frame with its content,
// then left to settle and its resident memory read over every process it runs (the main one and
// the web engine's renderers and helpers, found as its descendants). Two homes: the sandbox as it
// is, whose home opens on its activity channel (a web page), and the same shop without an
// activity channel, whose home opens on the native "推荐" channel. Offscreen and on a virtual X
// display, in turn, with the load average beside every figure; with --baseline, another build of
// the application (of main, say) in the same rounds.
#include "BuildConfig.h"
#include "support/BenchSupport.h"
#include "support/HomeLaunch.h"
#include "support/Launch.h"
#include "support/ProcessTree.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

double mib(double kib)
{
    return kib / 1024.0;
}

bool copyFolder(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target))
            return false;
    }
    return true;
}

// A home measured: the sandbox's data it is served from, and the sandbox serving it.
struct Home
{
    QString name;
    QString data; // the sandbox's data folder for it
    std::unique_ptr<bench::SandboxShop> shop;
};

// A build of the application measured: this one, or a baseline it is compared with.
struct Program
{
    QString label;
    QString path;
    QStringList environment; // added to every start's
};

// Which platform, home and program a row of the report is about.
struct RowKey
{
    QString platform;
    QString home;
    QString program;
};

// The order a process kind is listed in, then by name.
int kindRank(const QString &kind)
{
    static const QStringList known = {QStringLiteral("main"), QStringLiteral("renderer"), QStringLiteral("gpu-process"),
                                      QStringLiteral("utility"), QStringLiteral("zygote")};
    const int i = int(known.indexOf(kind));
    return i < 0 ? int(known.size()) : i;
}

// The rows of one platform, home and program: the times, the memory by kind of process and over all
// of them, and the goals' lines.
void report(const std::vector<bench::HomeRun> &measured, const RowKey &key, bench::Table &times, bench::Table &memory,
            QStringList &goals)
{
    std::vector<double> first, content, gap, load, rss, pss, unique;
    QMap<QString, int> kinds; // kind -> rank, for the order
    std::vector<QMap<QString, double>> runRss, runPss, runCount;
    QStringList contentKinds;
    for (const bench::HomeRun &run : measured) {
        first.push_back(run.firstMs);
        content.push_back(run.contentMs);
        gap.push_back(run.contentMs - run.firstMs);
        load.push_back(run.load);
        if (!contentKinds.contains(run.contentKind))
            contentKinds << run.contentKind;
        QMap<QString, double> r, s, c;
        double allRss = 0, allPss = 0;
        for (const bench::ProcessMemory &m : run.memory) {
            kinds.insert(m.kind, kindRank(m.kind));
            r[m.kind] += double(m.rssKiB);
            s[m.kind] += double(qMax<qint64>(0, m.pssKiB));
            c[m.kind] += 1;
            allRss += double(m.rssKiB);
            allPss += double(qMax<qint64>(0, m.pssKiB));
        }
        rss.push_back(allRss);
        pss.push_back(allPss);
        unique.push_back(double(run.uniqueKiB));
        runRss.push_back(r);
        runPss.push_back(s);
        runCount.push_back(c);
    }
    // A kind a run did not have counts as none in that run.
    const auto medianOf = [](const std::vector<QMap<QString, double>> &perRun, const QString &kind) {
        std::vector<double> values;
        for (const QMap<QString, double> &run : perRun)
            values.push_back(run.value(kind));
        return bench::summarize(values).median;
    };
    const QString loadText = bench::fixed(bench::summarize(load).mean, 1);
    const bench::Summary gapSummary = bench::summarize(gap);
    times.add({key.platform, key.home, key.program, contentKinds.join(QLatin1Char('/')),
               bench::fixed(bench::summarize(first).median, 1), bench::fixed(bench::summarize(content).median, 1),
               bench::fixed(gapSummary.median, 1), bench::fixed(gapSummary.min, 1), bench::fixed(gapSummary.max, 1),
               loadText});
    QStringList order = kinds.keys();
    std::sort(order.begin(), order.end(), [&](const QString &a, const QString &b) {
        return kinds.value(a) != kinds.value(b) ? kinds.value(a) < kinds.value(b) : a < b;
    });
    int processes = 0;
    for (const QString &kind : order) {
        const double count = medianOf(runCount, kind);
        processes += int(count);
        memory.add({key.platform, key.home, key.program, kind, bench::fixed(count, 0),
                    bench::fixed(mib(medianOf(runRss, kind)), 1), bench::fixed(mib(medianOf(runPss, kind)), 1),
                    QStringLiteral("-"), loadText});
    }
    const double allRss = mib(bench::summarize(rss).median);
    const double allPss = mib(bench::summarize(pss).median);
    // Each page once where the kernel shows which pages are shared, else the proportional sum.
    const bool counted = std::all_of(unique.cbegin(), unique.cend(), [](double v) { return v >= 0; });
    const double allOnce = counted ? mib(bench::summarize(unique).median) : -1;
    memory.add({key.platform, key.home, key.program, QStringLiteral("all processes"), QString::number(processes),
                bench::fixed(allRss, 1), bench::fixed(allPss, 1),
                counted ? bench::fixed(allOnce, 1) : QStringLiteral("-"), loadText});
    if (key.home != QLatin1String("activity"))
        return;
    const double judged = counted ? allOnce : allPss;
    goals << QStringLiteral("%1, activity home, %2: all processes %3 MiB, %4 (goal <= 160: %5); summed resident sizes "
                            "%6 MiB, proportional %7 MiB")
                 .arg(key.platform, key.program, bench::fixed(judged, 1),
                      counted ? QStringLiteral("each page once") : QStringLiteral("proportional"),
                      judged <= 160 ? QStringLiteral("met") : QStringLiteral("NOT met"), bench::fixed(allRss, 1),
                      bench::fixed(allPss, 1));
    if (key.platform == QLatin1String("xcb"))
        goals << QStringLiteral("xcb, activity home, %1: content %2 ms after the first frame (goal <= 300: %3)")
                     .arg(key.program, bench::fixed(gapSummary.median, 1),
                          gapSummary.median <= 300 ? QStringLiteral("met") : QStringLiteral("NOT met"));
}

} // namespace

int main(int argc, char *argv[])
{
    bench::Profile profile; // before the application object: it sets the environment
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The home with its content against the sandbox shop: time to the "
                                                    "first frame and to the content, and the memory of every process"));
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Measured starts of each home on each "
                                                                               "platform (10)."),
                                       QStringLiteral("n"), QStringLiteral("10"));
    const QCommandLineOption warmupOption(QStringLiteral("warmups"), QStringLiteral("Unmeasured starts of each (1)."),
                                          QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption platformsOption(
        QStringLiteral("platforms"),
        QStringLiteral("Platforms, comma-separated (offscreen,xcb). xcb runs on an Xvfb display started for the run, "
                       "or on DISPLAY where Xvfb is missing."),
        QStringLiteral("list"), QStringLiteral("offscreen,xcb"));
    const QCommandLineOption homesOption(QStringLiteral("homes"),
                                         QStringLiteral("Homes, comma-separated: activity (the sandbox's, opening on "
                                                        "its web channel), native (no activity channel: \"推荐\")."),
                                         QStringLiteral("list"), QStringLiteral("activity,native"));
    const QCommandLineOption appOption(QStringLiteral("app"), QStringLiteral("The application binary."),
                                       QStringLiteral("path"), QStringLiteral(ZOV_APP_BINARY));
    const QCommandLineOption shopOption(QStringLiteral("shop"), QStringLiteral("The sandbox shop binary."),
                                        QStringLiteral("path"), QStringLiteral(ZOV_SANDBOX_BINARY));
    const QCommandLineOption baselineOption(
        QStringLiteral("baseline"),
        QStringLiteral("Another build of the application (of main, say), measured in the same rounds for comparison."),
        QStringLiteral("path"));
    const QCommandLineOption baselinePluginOption(
        QStringLiteral("baseline-plugin"),
        QStringLiteral("The baseline's web engine plugin, where it is not where its build put it."),
        QStringLiteral("path"));
    parser.addOptions({runsOption, warmupOption, platformsOption, homesOption, appOption, shopOption, baselineOption,
                       baselinePluginOption});
    parser.process(app);
    const int runs = qMax(1, parser.value(runsOption).toInt());
    const int warmups = qMax(0, parser.value(warmupOption).toInt());

    // Signed in as the sandbox's member and past this version's guide: the home shows at once.
    profile.writeSignedIn(QString::fromLatin1(BuildConfig::appVersion), bench::sandboxToken());

    QTemporaryDir work;
    std::vector<Home> homes;
    for (const QString &name : parser.value(homesOption).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString sandboxData = QStringLiteral(ZOV_SANDBOX_DATA);
        if (name == QLatin1String("activity")) {
            homes.push_back({name, sandboxData, nullptr});
        } else if (name == QLatin1String("native")) {
            // The sandbox's own way to a home without an activity channel: its alternative reply.
            const QString data = work.path() + QStringLiteral("/native-data");
            const QString reply = data + QStringLiteral("/api/mobile/indexactivity.json");
            if (!copyFolder(sandboxData, data) || !QFile::remove(reply)
                || !QFile::copy(sandboxData + QStringLiteral("/alternatives/mobile/indexactivity.none.json"), reply)) {
                std::fprintf(stderr, "bench_home: cannot prepare the shop without an activity channel in %s\n",
                             qPrintable(data));
                return 1;
            }
            homes.push_back({name, data, nullptr});
        } else {
            std::fprintf(stderr, "bench_home: no home '%s' (activity, native)\n", qPrintable(name));
            return 2;
        }
    }
    for (Home &home : homes) {
        home.shop = std::make_unique<bench::SandboxShop>();
        if (!home.shop->start(parser.value(shopOption), home.data,
                              work.path() + QStringLiteral("/port-") + home.name)) {
            std::fprintf(stderr, "bench_home: %s\n", qPrintable(home.shop->error()));
            return 1;
        }
    }

    const QStringList environment = profile.environment();
    bench::VirtualDisplay xvfb;
    QString error;
    int status = 0;
    const std::vector<bench::MeasuredPlatform> platforms =
        bench::platformsToMeasure(parser.value(platformsOption), environment, xvfb, &error, &status);
    if (platforms.empty()) {
        std::fprintf(stderr, "bench_home: %s\n", qPrintable(error));
        return status;
    }
    if (homes.empty()) {
        std::fprintf(stderr, "bench_home: no home to measure\n");
        return 2;
    }

    // The application, and the baseline build it is compared with when one is given.
    std::vector<Program> programs{{QStringLiteral("this build"), parser.value(appOption), {}}};
    if (parser.isSet(baselineOption)) {
        QStringList extra;
        if (parser.isSet(baselinePluginOption))
            extra << QStringLiteral("ZOV_WEBENGINE_PLUGIN=") + parser.value(baselinePluginOption);
        programs.insert(programs.begin(), {QStringLiteral("baseline"), parser.value(baselineOption), extra});
    }

    // figures[platform][home][program]
    std::vector<std::vector<std::vector<std::vector<bench::HomeRun>>>> figures(
        platforms.size(), std::vector<std::vector<std::vector<bench::HomeRun>>>(
                              homes.size(), std::vector<std::vector<bench::HomeRun>>(programs.size())));
    // Platforms take turns start by start (an X start right after another waits for the server to
    // finish with the first); the homes, and the programs, swap places every round.
    for (int i = 0; i < warmups + runs; ++i) {
        for (size_t k = 0; k < homes.size(); ++k) {
            const size_t h = (k + size_t(i)) % homes.size();
            for (size_t j = 0; j < programs.size(); ++j) {
                const size_t g = (j + size_t(i)) % programs.size();
                const Program &program = programs[g];
                for (size_t p = 0; p < platforms.size(); ++p) {
                    const QStringList startEnvironment =
                        bench::withShop(platforms[p].environment, homes[h].shop->base()) + program.environment;
                    bench::HomeRun run = bench::launchToHomeContent(program.path, startEnvironment, true);
                    if (!run.ok) {
                        std::fprintf(stderr, "bench_home (%s, %s home, %s): %s\n", qPrintable(platforms[p].name),
                                     qPrintable(homes[h].name), qPrintable(program.label), qPrintable(run.error));
                        return 1;
                    }
                    if (i >= warmups)
                        figures[p][h][g].push_back(std::move(run));
                }
            }
        }
    }

    std::printf("The home with its content, against the sandbox shop (%d runs each, %d warm-ups; medians; "
                "load: the 1-minute load average at the starts, mean)\n\n",
                runs, warmups);
    bench::Table times({QStringLiteral("platform"), QStringLiteral("home"), QStringLiteral("program"),
                        QStringLiteral("content"), QStringLiteral("first frame ms"), QStringLiteral("content ms"),
                        QStringLiteral("content - first ms"), QStringLiteral("min"), QStringLiteral("max"),
                        QStringLiteral("load")});
    bench::Table memory({QStringLiteral("platform"), QStringLiteral("home"), QStringLiteral("program"),
                         QStringLiteral("process"), QStringLiteral("count"), QStringLiteral("RSS MiB"),
                         QStringLiteral("PSS MiB"), QStringLiteral("once MiB"), QStringLiteral("load")});
    QStringList goals;
    for (size_t p = 0; p < platforms.size(); ++p)
        for (size_t h = 0; h < homes.size(); ++h)
            for (size_t j = 0; j < programs.size(); ++j)
                report(figures[p][h][j], {platforms[p].name, homes[h].name, programs[j].label}, times, memory, goals);
    std::printf("Start to the first frame and to the home's content:\n");
    times.print();
    std::printf("\nResident memory once idle (each kind summed over its processes):\n");
    memory.print();
    std::printf("\n");
    for (const QString &goal : goals)
        std::printf("%s\n", qPrintable(goal));
    for (const bench::MeasuredPlatform &platform : platforms)
        if (!platform.note.isEmpty())
            std::printf("%s: %s\n", qPrintable(platform.name), qPrintable(platform.note));
    return 0;
}
