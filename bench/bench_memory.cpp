// Resident memory of the application once its window has settled, against the bare window's, and
// of the goods list showing a page of 10,000 goods, its grid scrolled through once.
//
// A launched program runs without the first-frame hook, so it stays open; the launcher reads its
// /proc/<pid>/status until the resident size (VmRSS) has stopped moving, which is its idle memory,
// and then ends it. The first frame is not the moment: start-up's buffers are still held then and
// what the first turns of the event loop allocate is not yet. The grid is measured in this process
// from /proc/self/status.
#include "BuildConfig.h"
#include "platform/ui/CollectionView.h"
#include "support/BenchSupport.h"
#include "support/GoodsList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QImage>

#include <cstdio>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

double mib(qint64 kib)
{
    return kib / 1024.0;
}

// What a launched program holds once settled, in KiB: resident now, and the most it was.
struct Idle
{
    qint64 rssKiB = -1;
    qint64 hwmKiB = -1;
};

// Settled: at least this long after the start, and resident size within kSteadyKiB of what it was
// kSteadyMs before.
constexpr int kLeastMs = 2000;
constexpr int kSteadyMs = 1000;
constexpr qint64 kSteadyKiB = 64;
constexpr int kPollMs = 100;
constexpr int kMostMs = 20000;

// Starts the program, waits for its window to settle, reads its memory and ends it; -1s when it
// could not be started or ended on its own.
Idle idleOfLaunch(const QString &program)
{
    QList<QByteArray> env;
    for (char **e = environ; *e; ++e)
        env.append(QByteArray(*e));
    std::vector<char *> envp;
    for (QByteArray &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    QByteArray path = program.toLocal8Bit();
    char *argv[] = {path.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.constData(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "bench_memory: cannot start %s\n", path.constData());
        return {};
    }

    const QString statusPath = QStringLiteral("/proc/%1/status").arg(pid);
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> rss; // one reading per poll
    Idle idle;
    const int steadyPolls = kSteadyMs / kPollMs;
    while (clock.elapsed() < kMostMs) {
        QThread::msleep(kPollMs);
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "bench_memory: %s ended before it settled\n", path.constData());
            return {};
        }
        QFile status(statusPath);
        if (!status.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = status.readAll();
        rss.push_back(bench::statusFieldKiB(text, "VmRSS"));
        idle = {rss.back(), bench::statusFieldKiB(text, "VmHWM")};
        if (clock.elapsed() >= kLeastMs && int(rss.size()) > steadyPolls
            && qAbs(rss.back() - rss[rss.size() - 1 - size_t(steadyPolls)]) <= kSteadyKiB)
            break;
    }
    if (clock.elapsed() >= kMostMs)
        std::fprintf(stderr, "bench_memory: %s did not settle in %d ms; its last figures are used\n",
                     path.constData(), kMostMs);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return idle;
}

// The median of each figure over `runs` starts.
Idle medianIdleOfLaunches(const QString &program, int runs)
{
    std::vector<double> rss, hwm;
    for (int i = 0; i < runs; ++i) {
        const Idle idle = idleOfLaunch(program);
        if (idle.rssKiB < 0)
            return {};
        rss.push_back(double(idle.rssKiB));
        hwm.push_back(double(idle.hwmKiB));
    }
    return {qint64(bench::summarize(rss).median), qint64(bench::summarize(hwm).median)};
}

} // namespace

int main(int argc, char *argv[])
{
    bench::Profile profile;
    QApplication app(argc, argv);
    profile.writeSignedIn(QString::fromLatin1(BuildConfig::appVersion));

    const int runs = 5;
    // A first start of each fills the caches and writes the profile; not counted.
    idleOfLaunch(QStringLiteral(ZOV_FLOOR_BINARY));
    idleOfLaunch(QStringLiteral(ZOV_APP_BINARY));
    const Idle floor = medianIdleOfLaunches(QStringLiteral(ZOV_FLOOR_BINARY), runs);
    const Idle application = medianIdleOfLaunches(QStringLiteral(ZOV_APP_BINARY), runs);
    if (floor.rssKiB < 0 || application.rssKiB < 0)
        return 1;

    // This process: a QApplication and nothing shown yet, then the goods list.
    const qint64 beforeKiB = bench::ownStatusKiB("VmHWM");
    qint64 gridKiB = -1, gridRssKiB = -1;
    int liveCells = 0;
    {
        // The page keeps the reply's items; the document itself goes once the list has read it.
        bench::GoodsList list(10000);
        CollectionView *view = list.grid();
        QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
        const qreal bottom = view->maximumContentOffset().y();
        for (qreal y = 0;; y = qMin(bottom, y + view->height())) {
            view->setContentOffset(QPointF(0, y));
            QCoreApplication::processEvents();
            view->render(&image);
            if (y >= bottom)
                break;
        }
        gridKiB = bench::ownStatusKiB("VmHWM");
        gridRssKiB = bench::ownStatusKiB("VmRSS");
        liveCells = list.liveCells();
    }

    std::printf("Resident memory, MiB; launches: median of %d, once the window has settled (resident size "
                "steady for %d ms, at least %d ms after the start)\n",
                runs, kSteadyMs, kLeastMs);
    bench::Table table({QStringLiteral("what"), QStringLiteral("idle MiB"), QStringLiteral("peak MiB")});
    table.add({QStringLiteral("bare window"), bench::fixed(mib(floor.rssKiB), 1), bench::fixed(mib(floor.hwmKiB), 1)});
    table.add({QStringLiteral("application, tab bar shown"), bench::fixed(mib(application.rssKiB), 1),
               bench::fixed(mib(application.hwmKiB), 1)});
    table.add({QStringLiteral("bench process before the goods list"), QStringLiteral("-"), bench::fixed(mib(beforeKiB), 1)});
    table.add({QStringLiteral("goods list of 10,000 goods, scrolled through"), bench::fixed(mib(gridRssKiB), 1),
               bench::fixed(mib(gridKiB), 1)});
    table.print();
    const double ratio = double(application.rssKiB) / double(floor.rssKiB);
    std::printf("idle application / bare window: %.2f  (goal <= 1.5: %s)\n", ratio, ratio <= 1.5 ? "met" : "NOT met");
    std::printf("goods list: %d live cell widgets at the end; the list added %.1f MiB to the peak\n", liveCells,
                mib(gridKiB - beforeKiB));
    return 0;
}
