// The search history's cost as it fills: storing a keyword and reading the history back with the
// table at 10 rows, at its bound of 100, and at 100 again after it has taken 10,000 keywords.
// One database and its queue serve every size (each queue has a thread of its own, and a thread's
// wake-up on a loaded machine differs more between threads than the sizes do), in phases that
// come round again and again, so that load on the machine falls on each size alike.
#include "catalogue/SearchHistoryDAO.h"
#include "core/DAO.h"
#include "core/DatabaseManager.h"
#include "support/BenchSupport.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct Phase
{
    QString name;
    int rows = 0;          // rows the table holds between measurements
    qint64 taken = 0;      // keywords the table had taken when the phase began, last time
    std::vector<double> storeMs, newestMs, allMs;
};

double ms(qint64 fromNs, qint64 toNs)
{
    return (toNs - fromNs) / 1e6;
}

QString keyword(qint64 n)
{
    return QStringLiteral("关键词 %1").arg(n);
}

// One measurement: a new keyword stored, then the ten shown and the hundred kept read back. Below
// the bound the new keyword goes again (not timed), so the table keeps its size.
bool measure(SearchHistoryDAO &dao, Phase &phase, qint64 &taken, bool keep)
{
    const QString word = keyword(taken++);
    qint64 t0 = bench::monotonicNs();
    if (!dao.addKeywordToDB(word))
        return false;
    const double store = ms(t0, bench::monotonicNs());
    t0 = bench::monotonicNs();
    const std::optional<QStringList> newest = dao.getLastestTwentyKeywords();
    const double read = ms(t0, bench::monotonicNs());
    t0 = bench::monotonicNs();
    const std::optional<QStringList> all = dao.getAllKeywords();
    const double readAll = ms(t0, bench::monotonicNs());
    if (!newest || newest->value(0) != word || !all)
        return false;
    if (keep) {
        phase.storeMs.push_back(store);
        phase.newestMs.push_back(read);
        phase.allMs.push_back(readAll);
    }
    if (phase.rows < SearchHistoryDAO::maxStoredKeywords)
        return dao.deleteKeywordFromDB(word);
    return all->size() == SearchHistoryDAO::maxStoredKeywords;
}

} // namespace

int main(int argc, char *argv[])
{
    bench::Profile profile;
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Cost of storing and reading the search history by table size."));
    parser.addHelpOption();
    const QCommandLineOption roundsOption(QStringLiteral("rounds"),
                                          QStringLiteral("Measurements of each size per cycle (100)."),
                                          QStringLiteral("n"), QStringLiteral("100"));
    const QCommandLineOption cyclesOption(QStringLiteral("cycles"),
                                          QStringLiteral("Times the three sizes come round (20)."), QStringLiteral("n"),
                                          QStringLiteral("20"));
    parser.addOption(roundsOption);
    parser.addOption(cyclesOption);
    parser.process(app);
    const int rounds = qMax(1, parser.value(roundsOption).toInt());
    const int cycles = qMax(1, parser.value(cyclesOption).toInt());
    const int warmups = 20;

    // The database file where the application keeps its own.
    const QString folder = DatabaseManager::databaseDirectory();
    auto manager = std::make_shared<DatabaseManager>(QDir(folder).filePath(QString::fromLatin1(DatabaseManager::fileName)));
    if (!manager->isDatabaseOpened() || !DAO::createTablesNeeded(*manager)) {
        std::fprintf(stderr, "bench_search_history: cannot open a database in %s\n", qPrintable(folder));
        return 1;
    }
    SearchHistoryDAO dao(manager);
    std::vector<Phase> phases{{QStringLiteral("10 rows"), 10}, {QStringLiteral("100 rows"), 100},
                              {QStringLiteral("after 10,000"), 100}};
    // Keywords taken in all before the last phase measures: 10,000 (the measured ones included).
    const qint64 lastPhaseTaken = 10000;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        if (!dao.deleteAllSearchKeywordsFromDB())
            return 1;
        qint64 taken = 0;
        int rows = 0;
        for (size_t p = 0; p < phases.size(); ++p) {
            const bool last = p + 1 == phases.size();
            while (rows < phases[p].rows || (last && taken < lastPhaseTaken)) {
                if (!dao.addKeywordToDB(keyword(taken++)))
                    return 1;
                rows = qMin(rows + 1, int(SearchHistoryDAO::maxStoredKeywords));
            }
            phases[p].taken = taken;
            for (int round = 0; round < warmups + rounds; ++round)
                if (!measure(dao, phases[p], taken, round >= warmups)) {
                    std::fprintf(stderr, "bench_search_history: a measurement at %s failed\n", qPrintable(phases[p].name));
                    return 1;
                }
        }
    }

    std::printf("Search history: a new keyword stored (one transaction: its removal, insert and the trim "
                "to %d rows), the %d newest read, all kept read; %d cycles of the three sizes, %d measurements "
                "of each per cycle after %d warm-ups; database under %s\n",
                SearchHistoryDAO::maxStoredKeywords, SearchHistoryDAO::shownKeywords, cycles, rounds, warmups,
                qPrintable(folder));
    bench::Table out({QStringLiteral("table"), QStringLiteral("rows"), QStringLiteral("keywords taken before"),
                      QStringLiteral("store median ms"), QStringLiteral("store mean ms"), QStringLiteral("store max ms"),
                      QStringLiteral("read 10 median ms"), QStringLiteral("read 100 median ms")});
    std::vector<double> storeMedian, readMedian;
    for (const Phase &t : phases) {
        const bench::Summary store = bench::summarize(t.storeMs);
        const bench::Summary newest = bench::summarize(t.newestMs);
        const bench::Summary all = bench::summarize(t.allMs);
        storeMedian.push_back(store.median);
        readMedian.push_back(newest.median);
        out.add({t.name, QString::number(t.rows), QString::number(t.taken), bench::fixed(store.median, 4),
                 bench::fixed(store.mean, 4), bench::fixed(store.max, 4), bench::fixed(newest.median, 4),
                 bench::fixed(all.median, 4)});
    }
    out.print();
    // At its bound the table is as large as it gets: storing and reading cost the same there after
    // 10,000 keywords as when it first reached 100 rows. The 10-row table shows what the size
    // itself costs below the bound.
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0; };
    const double store = ratio(storeMedian[2], storeMedian[1]);
    const double read = ratio(readMedian[2], readMedian[1]);
    std::printf("after 10,000 / 100 rows: store %.2f, read %.2f  (goal flat, 0.75 to 1.25: %s)\n", store, read,
                store >= 0.75 && store <= 1.25 && read >= 0.75 && read <= 1.25 ? "met" : "NOT met");
    std::printf("100 rows / 10 rows: store %.2f, read %.2f\n", ratio(storeMedian[1], storeMedian[0]),
                ratio(readMedian[1], readMedian[0]));
    return 0;
}
