// Peak resident memory (the kernel's high-water mark, VmHWM): the application once its first
// frame is painted, the bare window for comparison, and a window showing a grid of 10,000 goods
// scrolled through once.
//
// A launched program's peak is read from the launcher: wait4() returns the child's rusage, whose
// ru_maxrss is that process's VmHWM at exit (KiB). The programs quit right after their first
// frame, so that is the peak of starting up. The grid is measured in this process from
// /proc/self/status.
#include "BuildConfig.h"
#include "catalogue/NewGoodsModel.h"
#include "support/BenchSupport.h"

#include <QApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

double mib(qint64 kib)
{
    return kib / 1024.0;
}

// Runs the program to its first frame; its peak resident memory in KiB, or -1.
qint64 peakOfLaunch(const QString &program)
{
    QList<QByteArray> env;
    for (char **e = environ; *e; ++e)
        env.append(QByteArray(*e));
    env.append("ZOV_EXIT_AFTER_FIRST_FRAME=1");
    env.append("ZOV_LAUNCH_MONOTONIC_NS=" + QByteArray::number(bench::monotonicNs()));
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
        return -1;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench_memory: %s did not end normally\n", path.constData());
        return -1;
    }
    return usage.ru_maxrss;
}

qint64 medianPeakOfLaunches(const QString &program, int runs)
{
    std::vector<double> peaks;
    for (int i = 0; i < runs; ++i) {
        const qint64 kib = peakOfLaunch(program);
        if (kib < 0)
            return -1;
        peaks.push_back(double(kib));
    }
    return qint64(bench::summarize(peaks).median);
}

} // namespace

int main(int argc, char *argv[])
{
    bench::Profile profile;
    QApplication app(argc, argv);
    profile.writeSignedIn(QString::fromLatin1(BuildConfig::appVersion));

    const int runs = 5;
    // A first start of each fills the caches and writes the profile; not counted.
    peakOfLaunch(QStringLiteral(ZOV_FLOOR_BINARY));
    peakOfLaunch(QStringLiteral(ZOV_APP_BINARY));
    const qint64 floorKiB = medianPeakOfLaunches(QStringLiteral(ZOV_FLOOR_BINARY), runs);
    const qint64 appKiB = medianPeakOfLaunches(QStringLiteral(ZOV_APP_BINARY), runs);
    if (floorKiB < 0 || appKiB < 0)
        return 1;

    // This process: a QApplication and nothing shown yet, then the grid.
    const qint64 beforeKiB = bench::ownStatusKiB("VmHWM");
    qint64 gridKiB = -1, gridRssKiB = -1;
    int liveCells = 0;
    {
        bench::GoodsGrid grid;
        {
            const QJsonDocument doc = QJsonDocument::fromJson(bench::goodsReply(10000));
            grid.setModels(NewGoodsModel::fromJson(doc.object().value(QStringLiteral("msg"))).list());
        }
        grid.reloadAndLayOut();
        CollectionView *view = grid.view();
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
        liveCells = grid.liveCellWidgets();
    }

    std::printf("Peak resident memory (VmHWM), MiB; launches: median of %d\n", runs);
    bench::Table table({QStringLiteral("what"), QStringLiteral("peak MiB"), QStringLiteral("resident at end MiB")});
    table.add({QStringLiteral("bare window, first frame"), bench::fixed(mib(floorKiB), 1), QStringLiteral("-")});
    table.add({QStringLiteral("application, first frame of the tab bar"), bench::fixed(mib(appKiB), 1),
               QStringLiteral("-")});
    table.add({QStringLiteral("bench process before the grid"), bench::fixed(mib(beforeKiB), 1), QStringLiteral("-")});
    table.add({QStringLiteral("grid of 10,000 goods, scrolled through"), bench::fixed(mib(gridKiB), 1),
               bench::fixed(mib(gridRssKiB), 1)});
    table.print();
    std::printf("grid: %d live cell widgets at the end; the grid added %.1f MiB to the peak\n", liveCells,
                mib(gridKiB - beforeKiB));
    return 0;
}
