// A goods list reply: what reading it costs (the JSON text alone) against what it takes to hold it
// as a page of goods and to show it in the application's goods list (the grid's first fill with
// its visible tiles, the loading indicator, the refresh header and footer).
#include "catalogue/NewGoodsModel.h"
#include "support/BenchSupport.h"
#include "support/GoodsList.h"
#include "support/Launch.h"

#include <QApplication>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

const int kSizes[] = {20, 1000, 10000};

const QByteArray &replyOf(int count)
{
    static std::map<int, QByteArray> replies;
    auto it = replies.find(count);
    if (it == replies.end())
        it = replies.emplace(count, bench::goodsReply(count)).first;
    return it->second;
}

// The screens exist before their replies come: one goods list a size, already shown, serves
// every run of that size. They live in main(), between the application object's birth and death.
std::map<int, bench::GoodsList *> theLists;

double ms(qint64 fromNs, qint64 toNs)
{
    return (toNs - fromNs) / 1e6;
}

double median(std::vector<double> values)
{
    return bench::summarize(std::move(values)).median;
}

// The three measurements of a reply are taken in turn within one loop, so that load on the machine
// falls on each alike: the JSON alone; the JSON and the page with its items; and the page shown by
// the goods list, which asks for it again as a pull-down does (the request on loopback, the reply
// read and parsed, the page, the grid's reload with the visible tiles filled and the indicator
// hidden, the network layer letting the reply go, then one turn of the event loop: geometry and the
// first paint of the new tiles). The order turns at every iteration, so none always runs first on
// a cold cache. Each counter is the median of its own samples.
void BM_GoodsReply(benchmark::State &state)
{
    const QByteArray &reply = replyOf(int(state.range(0)));
    bench::GoodsList &list = *theLists.at(int(state.range(0)));
    std::vector<double> parseMs, modelsMs, shownMs, reloadMs, releaseMs, eventsMs, painted;
    const std::function<void()> steps[] = {
        [&] {
            const qint64 t0 = bench::monotonicNs();
            QJsonDocument doc = QJsonDocument::fromJson(reply);
            benchmark::DoNotOptimize(doc);
            parseMs.push_back(ms(t0, bench::monotonicNs()));
        },
        [&] {
            const qint64 t0 = bench::monotonicNs();
            const QJsonDocument doc = QJsonDocument::fromJson(reply);
            NewGoodsModel page = NewGoodsModel::fromJson(doc.object().value(QStringLiteral("msg")));
            benchmark::DoNotOptimize(page);
            modelsMs.push_back(ms(t0, bench::monotonicNs()));
        },
        [&] {
            const bench::GoodsList::Load load = list.load();
            shownMs.push_back(ms(load.asked, load.shown));
            reloadMs.push_back(ms(load.reloadStarted, load.reloaded));
            releaseMs.push_back(ms(load.reloaded, load.replyReleased));
            eventsMs.push_back(ms(load.replyReleased, load.shown));
            painted.push_back(load.widgetsPainted);
        },
    };
    int turn = 0;
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i)
            steps[(turn + i) % 3]();
        ++turn;
    }
    state.counters["parse_ms"] = median(parseMs);
    state.counters["models_ms"] = median(modelsMs);
    state.counters["shown_ms"] = median(shownMs);
    state.counters["reload_ms"] = median(reloadMs);
    state.counters["release_ms"] = median(releaseMs);
    state.counters["events_ms"] = median(eventsMs);
    state.counters["painted"] = median(painted);
    if (list.items() != state.range(0))
        state.SkipWithError("the reply did not give every item");
    state.SetBytesProcessed(qint64(state.iterations()) * reply.size() * 3);
}

// Two seconds a size, so that even the largest reply gives a few dozen samples of each.
BENCHMARK(BM_GoodsReply)->Arg(20)->Arg(1000)->Arg(10000)->MinTime(2)->Unit(benchmark::kMillisecond);

// Keeps the figures of each run for the summary table, and prints the usual report too.
class CollectingReporter : public benchmark::ConsoleReporter
{
public:
    // Colours only on a terminal, so the report stays readable when it goes to a file.
    CollectingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run &run : reports) {
            // With repetitions, the median of them stands for the benchmark (a burst of load on a
            // shared machine moves a mean); without, the one run does.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !median))
                continue;
            if (run.run_type == Run::RT_Iteration && run.repetitions > 1)
                continue;
            // "BM_GoodsReply/1000", perhaps with more parts after the argument.
            const int items = QString::fromStdString(run.run_name.args).toInt();
            parse[items] = counter(run, "parse_ms");
            models[items] = counter(run, "models_ms");
            shown[items] = counter(run, "shown_ms");
            reload[items] = counter(run, "reload_ms");
            release[items] = counter(run, "release_ms");
            events[items] = counter(run, "events_ms");
            painted[items] = counter(run, "painted");
        }
    }
    std::map<int, double> parse;
    std::map<int, double> models;
    std::map<int, double> shown;
    std::map<int, double> reload;
    std::map<int, double> release;
    std::map<int, double> events;
    std::map<int, double> painted;

    // The grid's first fill: its reload and the events after it; the reply's release between them is
    // the network layer's.
    double fill(int items) { return reload[items] + events[items]; }

private:
    static double counter(const Run &run, const char *name)
    {
        const auto it = run.counters.find(name);
        return it == run.counters.end() ? 0 : double(it->second);
    }
};

QString met(bool goal)
{
    return goal ? QStringLiteral("met") : QStringLiteral("NOT met");
}

// This program's own flags, taken off the line before the benchmark library reads it.
struct Options
{
    // Fills counted under callgrind at each of the two sizes compared (--callgrind-fills=n; 0
    // for none).
    int callgrindFills = 9;
    // The counted copy's work (--fill-child=items:fills): a list of that size shown, then that
    // many loads.
    int childItems = 0;
    int childFills = 0;
    QString error;
};

Options takeOptions(std::vector<char *> &args)
{
    Options options;
    const auto value = [](const char *arg, const char *flag) -> const char * {
        const size_t length = std::strlen(flag);
        return std::strncmp(arg, flag, length) == 0 ? arg + length : nullptr;
    };
    for (auto it = args.begin() + 1; it != args.end();) {
        if (const char *fills = value(*it, "--callgrind-fills=")) {
            bool ok = false;
            options.callgrindFills = QByteArray(fills).toInt(&ok);
            if (!ok || options.callgrindFills < 0 || options.callgrindFills > 100)
                options.error = QStringLiteral("--callgrind-fills takes a number from 0 to 100");
        } else if (const char *child = value(*it, "--fill-child=")) {
            const QList<QByteArray> parts = QByteArray(child).split(':');
            bool itemsOk = false, fillsOk = false;
            options.childItems = parts.size() == 2 ? parts[0].toInt(&itemsOk) : 0;
            options.childFills = parts.size() == 2 ? parts[1].toInt(&fillsOk) : 0;
            if (!itemsOk || !fillsOk || options.childItems < 1 || options.childFills < 1)
                options.error = QStringLiteral("--fill-child takes items:fills, both above 0");
        } else {
            ++it;
            continue;
        }
        it = args.erase(it);
    }
    return options;
}

// The grid's fill in instructions, the two sizes compared: this program started again under
// callgrind for each size, counting the main thread's work in each load from the reload's first
// question to the fill shown (the span of the timed fill, the reply's release by the network
// layer within it; the canned server's thread is left out, as its work falls into a span only by
// its timing). Counts do not move with what the caches hold, which the times of a fill after a
// 1.8 MiB parse do.
void countFills(const bench::Profile &profile, int fills)
{
    const int sizes[] = {20, 10000};
    std::map<int, bench::InstructionSpans> counted;
    for (int items : sizes) {
        counted[items] = bench::countSpans(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--fill-child=%1:%2").arg(items).arg(fills)}, profile.environment(),
            QStringLiteral("*GoodsList::fillBegins*"), QStringLiteral("*GoodsList::fillShown*"));
        if (!counted[items].ok)
            std::fprintf(stderr, "bench_goods_list (callgrind, %d items): %s\n", items,
                         qPrintable(counted[items].error));
    }
    std::printf("\nThe grid's fill in instructions (callgrind, the main thread, from the reload's first question "
                "to the fill shown; %d loads a size)\n",
                fills);
    bench::Table table({QStringLiteral("items"), QStringLiteral("fills"), QStringLiteral("median M"),
                        QStringLiteral("min M"), QStringLiteral("max M")});
    std::map<int, double> medians;
    for (int items : sizes) {
        const bench::InstructionSpans &spans = counted[items];
        if (!spans.ok)
            continue;
        std::vector<double> values(spans.counts.begin(), spans.counts.end());
        const bench::Summary summary = bench::summarize(values);
        medians[items] = summary.median;
        table.add({QString::number(items), QString::number(values.size()), bench::fixed(summary.median / 1e6, 3),
                   bench::fixed(summary.min / 1e6, 3), bench::fixed(summary.max / 1e6, 3)});
    }
    table.print();
    if (medians.count(20) && medians.count(10000) && medians[20] > 0) {
        const double ratio = medians[10000] / medians[20];
        std::printf("grid first fill in instructions, 10,000 / 20 items: %.3f  (goal: the same, 0.75 to 1.25: %s)\n",
                    ratio, qPrintable(met(ratio >= 0.75 && ratio <= 1.25)));
    }
}

// The copy that callgrind counts: the list shown, then `fills` loads, each marked.
int runChild(int items, int fills)
{
    bench::GoodsList list(items);
    for (int i = 0; i < fills; ++i)
        list.load();
    return list.items() == items ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    bench::Profile profile;
    QApplication app(argc, argv);
    // The sizes' repetitions in a random order rather than one size after the other, so that a
    // change of load during the run falls on every size alike: with the sizes one after the other,
    // the ratio of the grid's fill at 10,000 and at 20 items moved between 1.07 and 3.43 over five
    // runs. An explicit --benchmark_enable_random_interleaving later on the line still decides.
    std::vector<char *> args(argv, argv + argc);
    const Options options = takeOptions(args);
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "bench_goods_list: %s\n", qPrintable(options.error));
        return 2;
    }
    if (options.childItems > 0)
        return runChild(options.childItems, options.childFills);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int argCount = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&argCount, args.data());
    if (benchmark::ReportUnrecognizedArguments(argCount, args.data()))
        return 1;
    CollectingReporter reporter;
    {
        std::vector<std::unique_ptr<bench::GoodsList>> lists;
        for (int items : kSizes) {
            lists.push_back(std::make_unique<bench::GoodsList>(items));
            theLists[items] = lists.back().get();
        }
        benchmark::RunSpecifiedBenchmarks(&reporter);
        theLists.clear();
    }
    benchmark::Shutdown();

    std::printf("\nGoods list reply: parse alone, parse + page of goods, and the page asked for and shown by the "
                "goods list (medians, measured in turn)\n");
    bench::Table table({QStringLiteral("items"), QStringLiteral("reply KiB"), QStringLiteral("parse ms"),
                        QStringLiteral("parse+models ms"), QStringLiteral("models/parse"),
                        QStringLiteral("asked to shown ms"), QStringLiteral("grid fill ms"), QStringLiteral("of it reload"),
                        QStringLiteral("of it events"), QStringLiteral("reply released ms"),
                        QStringLiteral("widgets painted")});
    for (int items : kSizes) {
        if (!reporter.parse.count(items))
            continue;
        const double parse = reporter.parse[items];
        table.add({QString::number(items), bench::fixed(replyOf(items).size() / 1024.0, 1), bench::fixed(parse, 3),
                   bench::fixed(reporter.models[items], 3),
                   bench::fixed(parse > 0 ? reporter.models[items] / parse : 0, 2), bench::fixed(reporter.shown[items], 3),
                   bench::fixed(reporter.fill(items), 3), bench::fixed(reporter.reload[items], 3),
                   bench::fixed(reporter.events[items], 3), bench::fixed(reporter.release[items], 3),
                   bench::fixed(reporter.painted[items], 0)});
    }
    table.print();
    if (reporter.parse.count(10000) && reporter.parse[10000] > 0) {
        const double ratio = reporter.models[10000] / reporter.parse[10000];
        std::printf("parse+models / parse at 10,000 items: %.2f  (goal <= 1.3: %s)\n", ratio,
                    qPrintable(met(ratio <= 1.3)));
    }
    if (reporter.parse.count(20) && reporter.parse.count(10000) && reporter.fill(20) > 0) {
        // The same means within a quarter either way, as for scrolling.
        const double ratio = reporter.fill(10000) / reporter.fill(20);
        std::printf("grid first fill 10,000 / 20 items: %.2f  (goal: the same, 0.75 to 1.25: %s); widgets painted "
                    "%.0f and %.0f\n",
                    ratio, qPrintable(met(ratio >= 0.75 && ratio <= 1.25)), reporter.painted[10000],
                    reporter.painted[20]);
    }
    if (options.callgrindFills > 0)
        countFills(profile, options.callgrindFills);
    return 0;
}
