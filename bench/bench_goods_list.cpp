// A goods list reply: what reading it costs (the JSON text alone) against everything it takes to
// show it (JSON, the item models, and the grid laid out with its visible tiles filled).
#include "catalogue/NewGoodsModel.h"
#include "support/BenchSupport.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>
#include <map>
#include <memory>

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

// The screen exists before its reply comes: one grid, already shown, serves every run. It lives
// in main(), between the application object's birth and death.
bench::GoodsGrid *theGrid = nullptr;

bench::GoodsGrid &grid()
{
    return *theGrid;
}

void BM_Parse(benchmark::State &state)
{
    const QByteArray &reply = replyOf(int(state.range(0)));
    for (auto _ : state) {
        QJsonDocument doc = QJsonDocument::fromJson(reply);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * reply.size());
}

void BM_ParseModels(benchmark::State &state)
{
    const QByteArray &reply = replyOf(int(state.range(0)));
    for (auto _ : state) {
        const QJsonDocument doc = QJsonDocument::fromJson(reply);
        NewGoodsModel page = NewGoodsModel::fromJson(doc.object().value(QStringLiteral("msg")));
        benchmark::DoNotOptimize(page);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * reply.size());
}

void BM_ParseModelsLayout(benchmark::State &state)
{
    const QByteArray &reply = replyOf(int(state.range(0)));
    bench::GoodsGrid &g = grid();
    // Where the grid's share goes: reloadData itself (frames, tiles filled) and the posted events
    // after it (geometry, the first paint of the new tiles).
    double reloadMs = 0, eventsMs = 0;
    for (auto _ : state) {
        const QJsonDocument doc = QJsonDocument::fromJson(reply);
        const NewGoodsModel page = NewGoodsModel::fromJson(doc.object().value(QStringLiteral("msg")));
        g.setModels(page.list());
        const qint64 t0 = bench::monotonicNs();
        g.view()->reloadData();
        const qint64 t1 = bench::monotonicNs();
        QCoreApplication::processEvents();
        const qint64 t2 = bench::monotonicNs();
        reloadMs += (t1 - t0) / 1e6;
        eventsMs += (t2 - t1) / 1e6;
    }
    state.counters["reload_ms"] = benchmark::Counter(reloadMs, benchmark::Counter::kAvgIterations);
    state.counters["events_ms"] = benchmark::Counter(eventsMs, benchmark::Counter::kAvgIterations);
    if (g.models().size() != state.range(0))
        state.SkipWithError("the reply did not give every item");
    state.SetBytesProcessed(qint64(state.iterations()) * reply.size());
}

BENCHMARK(BM_Parse)->Arg(20)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseModels)->Arg(20)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseModelsLayout)->Arg(20)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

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
            // "BM_Parse/1000", perhaps with more parts after the argument.
            const QString function = QString::fromStdString(run.run_name.function_name);
            const int items = QString::fromStdString(run.run_name.args).toInt();
            // Unit is milliseconds for every benchmark here.
            if (function == QLatin1String("BM_ParseModelsLayout")) {
                reload[items] = counter(run, "reload_ms");
                events[items] = counter(run, "events_ms");
            }
            (function == QLatin1String("BM_Parse")         ? parse
             : function == QLatin1String("BM_ParseModels") ? models
                                                           : full)[items] = run.GetAdjustedRealTime();
        }
    }
    std::map<int, double> parse;
    std::map<int, double> models;
    std::map<int, double> full;
    std::map<int, double> reload;
    std::map<int, double> events;

private:
    static double counter(const Run &run, const char *name)
    {
        const auto it = run.counters.find(name);
        return it == run.counters.end() ? 0 : double(it->second);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    bench::Profile profile;
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CollectingReporter reporter;
    {
        bench::GoodsGrid grid;
        theGrid = &grid;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        theGrid = nullptr;
    }
    benchmark::Shutdown();

    std::printf("\nGoods list reply: parse alone against parse + models + grid layout\n");
    bench::Table table({QStringLiteral("items"), QStringLiteral("reply KiB"), QStringLiteral("parse ms"),
                        QStringLiteral("parse+models ms"), QStringLiteral("parse+models+layout ms"), QStringLiteral("of it reload"),
                        QStringLiteral("of it events"), QStringLiteral("ratio"),
                        QStringLiteral("goal <= 2")});
    for (int items : kSizes) {
        if (!reporter.parse.count(items) || !reporter.full.count(items))
            continue;
        const double parse = reporter.parse[items], full = reporter.full[items];
        const double ratio = parse > 0 ? full / parse : 0;
        table.add({QString::number(items), bench::fixed(replyOf(items).size() / 1024.0, 1), bench::fixed(parse, 3),
                   reporter.models.count(items) ? bench::fixed(reporter.models[items], 3) : QStringLiteral("-"),
                   bench::fixed(full, 3), bench::fixed(reporter.reload[items], 3),
                   bench::fixed(reporter.events[items], 3), bench::fixed(ratio, 2), ratio <= 2 ? QStringLiteral("met")
                                                                               : QStringLiteral("NOT met")});
    }
    table.print();
    return 0;
}
