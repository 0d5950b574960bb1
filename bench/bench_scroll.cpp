// Scrolling the goods grid: one frame is a step of one screen height, the layout it causes (tiles
// leave for the pool, others come back filled with new items) and a render of the view. The grid
// goes down to the end of the list and back up to the top, as often as it takes to reach the
// frames asked for, so every item of the list is shown (and its model built) at least once. The
// cost should not depend on how many goods the list holds, since only the tiles in view exist.
#include "LazyGoodsGrid.h"
#include "catalogue/NewGoodsModel.h"
#include "support/BenchSupport.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

struct FrameFigures
{
    int items = 0;
    qreal contentHeight = 0;
    bench::Summary ms;
    // Means of the parts of a frame: the offset with the layout it causes, the posted events
    // (geometry, picture loads), the render.
    double layoutMs = 0;
    double eventsMs = 0;
    double renderMs = 0;
    int liveCells = 0;
    int maxLiveCells = 0;
    int frames = 0;     // measured
    int roundTrips = 0; // to the end of the list and back
};

FrameFigures measure(int items, int frames, int warmups)
{
    LazyGoodsGrid grid;
    const QJsonDocument doc = QJsonDocument::fromJson(bench::goodsReply(items));
    grid.setItems(NewGoodsModel::fromJson(doc.object().value(QStringLiteral("msg"))).items());
    grid.reloadAndLayOut();

    CollectionView *view = grid.view();
    const qreal step = view->height();
    const qreal bottom = view->maximumContentOffset().y();
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);

    FrameFigures figures;
    figures.items = items;
    figures.contentHeight = view->contentSize().height();
    std::vector<double> ms;
    ms.reserve(size_t(frames));
    qreal y = 0;
    bool down = true;
    int roundTrips = 0;
    // The warm-up frames are the first of the first way down; measuring goes on until the frames
    // asked for are in and the grid is back at the top after at least one whole way down and up.
    for (int i = 0; i < warmups + frames || roundTrips == 0 || y > 0; ++i) {
        if (down && y >= bottom)
            down = false;
        else if (!down && y <= 0)
            down = true;
        y = down ? qMin(bottom, y + step) : qMax<qreal>(0, y - step);
        if (!down && y <= 0)
            ++roundTrips;
        QElapsedTimer timer;
        timer.start();
        view->setContentOffset(QPointF(0, y));
        const qint64 laidOut = timer.nsecsElapsed();
        QCoreApplication::processEvents();
        const qint64 eventsDone = timer.nsecsElapsed();
        view->render(&image);
        const qint64 ns = timer.nsecsElapsed();
        if (i >= warmups) {
            ms.push_back(ns / 1e6);
            figures.layoutMs += laidOut / 1e6;
            figures.eventsMs += (eventsDone - laidOut) / 1e6;
            figures.renderMs += (ns - eventsDone) / 1e6;
        }
        figures.maxLiveCells = qMax(figures.maxLiveCells, grid.liveCellWidgets());
    }
    figures.frames = int(ms.size());
    figures.roundTrips = roundTrips;
    figures.layoutMs /= qMax(1, figures.frames);
    figures.eventsMs /= qMax(1, figures.frames);
    figures.renderMs /= qMax(1, figures.frames);
    figures.ms = bench::summarize(ms);
    figures.liveCells = grid.liveCellWidgets();
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    bench::Profile profile;
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Cost of one frame of scrolling the goods grid"));
    parser.addHelpOption();
    const QCommandLineOption framesOption(
        QStringLiteral("frames"),
        QStringLiteral("Measured frames at the least (1000); the last way down and up is finished."),
        QStringLiteral("n"), QStringLiteral("1000"));
    parser.addOption(framesOption);
    parser.process(app);
    const int frames = qMax(1, parser.value(framesOption).toInt());
    const int warmups = 30;

    const FrameFigures small = measure(100, frames, warmups);
    const FrameFigures large = measure(10000, frames, warmups);

    std::printf("Scrolling the goods grid to the end and back: one screen-height step + layout + render, at least "
                "%d frames each\n",
                frames);
    bench::Table table({QStringLiteral("items"), QStringLiteral("content px"), QStringLiteral("frames"),
                        QStringLiteral("down and up"), QStringLiteral("mean ms"),
                        QStringLiteral("median ms"), QStringLiteral("min ms"), QStringLiteral("max ms"),
                        QStringLiteral("offset+layout"), QStringLiteral("events"), QStringLiteral("render"),
                        QStringLiteral("live cells"), QStringLiteral("most live cells")});
    for (const FrameFigures &f : {small, large})
        table.add({QString::number(f.items), bench::fixed(f.contentHeight, 0), QString::number(f.frames),
                   QString::number(f.roundTrips), bench::fixed(f.ms.mean, 3),
                   bench::fixed(f.ms.median, 3), bench::fixed(f.ms.min, 3), bench::fixed(f.ms.max, 3),
                   bench::fixed(f.layoutMs, 3), bench::fixed(f.eventsMs, 3), bench::fixed(f.renderMs, 3),
                   QString::number(f.liveCells), QString::number(f.maxLiveCells)});
    table.print();
    const double ratio = small.ms.mean > 0 ? large.ms.mean / small.ms.mean : 0;
    const double medianRatio = small.ms.median > 0 ? large.ms.median / small.ms.median : 0;
    // Flat means within a quarter either way.
    std::printf("ratio 10000/100 items: mean %.2f, median %.2f  (goal: flat, near 1: %s)\n", ratio, medianRatio,
                medianRatio >= 0.75 && medianRatio <= 1.25 ? "met" : "NOT met");
    return 0;
}
