// Scrolling the goods grid: one frame is a step of one screen height, the layout it causes (tiles
// leave for the pool, others come back filled with new items) and a render of the view. Each grid
// goes down to the end of its list and back up to the top, again and again until both have done
// the frames asked for and a whole way down and up, so every item is shown (and its model built)
// at least once. The two grids take their frames in turn, so that load on the machine falls on
// both alike. The cost should not depend on how many goods the list holds, since only the tiles in
// view exist.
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
#include <vector>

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

// One grid scrolled a frame at a time.
class Scroller
{
public:
    Scroller(int items, int frames) : m_frames(frames)
    {
        const QJsonDocument doc = QJsonDocument::fromJson(bench::goodsReply(items));
        m_grid.setItems(NewGoodsModel::fromJson(doc.object().value(QStringLiteral("msg"))).items());
        m_grid.reloadAndLayOut();
        CollectionView *view = m_grid.view();
        m_step = view->height();
        m_bottom = view->maximumContentOffset().y();
        m_image = QImage(view->size(), QImage::Format_ARGB32_Premultiplied);
        m_figures.items = items;
        m_figures.contentHeight = view->contentSize().height();
    }

    // Down a screen, or up one once the end was reached, until the top again.
    void frame(bool measured)
    {
        if (m_down && m_y >= m_bottom)
            m_down = false;
        else if (!m_down && m_y <= 0)
            m_down = true;
        m_y = m_down ? qMin(m_bottom, m_y + m_step) : qMax<qreal>(0, m_y - m_step);
        if (!m_down && m_y <= 0)
            ++m_figures.roundTrips;
        CollectionView *view = m_grid.view();
        QElapsedTimer timer;
        timer.start();
        view->setContentOffset(QPointF(0, m_y));
        const qint64 laidOut = timer.nsecsElapsed();
        QCoreApplication::processEvents();
        const qint64 eventsDone = timer.nsecsElapsed();
        view->render(&m_image);
        const qint64 ns = timer.nsecsElapsed();
        if (measured) {
            m_ms.push_back(ns / 1e6);
            m_figures.layoutMs += laidOut / 1e6;
            m_figures.eventsMs += (eventsDone - laidOut) / 1e6;
            m_figures.renderMs += (ns - eventsDone) / 1e6;
        }
        m_figures.maxLiveCells = qMax(m_figures.maxLiveCells, m_grid.liveCellWidgets());
        // Done once the frames asked for are in and a whole way down and up has ended at the top.
        m_complete = m_complete || (int(m_ms.size()) >= m_frames && m_figures.roundTrips > 0 && m_y <= 0);
    }

    bool complete() const { return m_complete; }

    FrameFigures figures() const
    {
        FrameFigures f = m_figures;
        f.frames = int(m_ms.size());
        f.ms = bench::summarize(m_ms);
        const int n = qMax(1, f.frames);
        f.layoutMs /= n;
        f.eventsMs /= n;
        f.renderMs /= n;
        f.liveCells = m_grid.liveCellWidgets();
        return f;
    }

private:
    LazyGoodsGrid m_grid;
    const int m_frames;
    bool m_complete = false;
    QImage m_image;
    qreal m_step = 0;
    qreal m_bottom = 0;
    qreal m_y = 0;
    bool m_down = true;
    std::vector<double> m_ms;
    FrameFigures m_figures;
};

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
        QStringLiteral("Measured frames of each grid at the least (1000)."),
        QStringLiteral("n"), QStringLiteral("1000"));
    parser.addOption(framesOption);
    parser.process(app);
    const int frames = qMax(1, parser.value(framesOption).toInt());
    const int warmups = 30;

    Scroller smallList(100, frames), largeList(10000, frames);
    for (int i = 0; i < warmups; ++i) {
        smallList.frame(false);
        largeList.frame(false);
    }
    // The list done first goes on with its turns until the other is done too.
    while (!smallList.complete() || !largeList.complete()) {
        smallList.frame(true);
        largeList.frame(true);
    }
    const FrameFigures small = smallList.figures();
    const FrameFigures large = largeList.figures();

    std::printf("Scrolling the goods grid to the end and back: one screen-height step + layout + render, the two "
                "grids in turn, at least %d frames each\n",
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
