// Scrolling the goods grid and the order list: one frame is a step of one screen height, the
// layout it causes (rows or tiles leave for the pool, others come back filled with new items) and a
// render of the view. Each list goes down to its end and back up to the top, again and again until
// both lists of a pair have done the frames asked for and a whole way down and up, so every item is
// shown (and its model built) at least once. The two lists of a pair take their frames in turn, so
// that load on the machine falls on both alike. The cost should not depend on how many items the
// list holds, since only the rows in view exist; in the order list only they run a countdown.
#include "platform/ui/CollectionView.h"
#include "platform/ui/TableView.h"
#include "support/BenchSupport.h"
#include "support/GoodsList.h"
#include "support/OrderList.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QImage>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A list under measurement: its view and what it keeps alive.
class Subject
{
public:
    virtual ~Subject() = default;
    virtual ScrollView *view() const = 0;
    virtual int liveCells() const = 0;
    // Rows whose countdown timer runs; -1 for a list without countdowns.
    virtual int runningTimers() const { return -1; }
    // The requests its server answered: one, for the one page.
    virtual int requests() const = 0;
};

class GoodsSubject : public Subject
{
public:
    explicit GoodsSubject(int items) : m_list(items) {}
    ScrollView *view() const override { return m_list.grid(); }
    int liveCells() const override { return m_list.liveCells(); }
    int requests() const override { return m_list.requests(); }

private:
    bench::GoodsList m_list;
};

class OrdersSubject : public Subject
{
public:
    explicit OrdersSubject(int orders) : m_list(orders) {}
    ScrollView *view() const override { return m_list.table(); }
    int liveCells() const override { return m_list.liveCells(); }
    int runningTimers() const override { return m_list.runningTimers(); }
    int requests() const override { return m_list.requests(); }

private:
    bench::OrderList m_list;
};

struct FrameFigures
{
    int items = 0;
    qreal contentHeight = 0;
    bench::Summary ms;
    // Means of the parts of a frame: the offset with the layout it causes, the posted events
    // (geometry, picture loads, countdown ticks), the render.
    double layoutMs = 0;
    double eventsMs = 0;
    double renderMs = 0;
    int liveCells = 0;
    int maxLiveCells = 0;
    int timers = 0;
    int maxTimers = 0;
    int frames = 0;     // measured
    int roundTrips = 0; // to the end of the list and back
};

// One list scrolled a frame at a time.
class Scroller
{
public:
    Scroller(std::unique_ptr<Subject> subject, int items, int frames)
        : m_subject(std::move(subject)), m_frames(frames)
    {
        ScrollView *view = m_subject->view();
        m_step = view->height();
        m_top = view->minimumContentOffset().y();
        m_bottom = view->maximumContentOffset().y();
        m_y = m_top;
        m_image = QImage(view->size(), QImage::Format_ARGB32_Premultiplied);
        m_figures.items = items;
        m_figures.contentHeight = view->contentSize().height();
    }

    // Down a screen, or up one once the end was reached, until the top again.
    void frame(bool measured)
    {
        if (m_down && m_y >= m_bottom)
            m_down = false;
        else if (!m_down && m_y <= m_top)
            m_down = true;
        m_y = m_down ? qMin(m_bottom, m_y + m_step) : qMax(m_top, m_y - m_step);
        if (!m_down && m_y <= m_top)
            ++m_figures.roundTrips;
        ScrollView *view = m_subject->view();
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
        m_figures.maxLiveCells = qMax(m_figures.maxLiveCells, m_subject->liveCells());
        m_figures.maxTimers = qMax(m_figures.maxTimers, m_subject->runningTimers());
        // Done once the frames asked for are in and a whole way down and up has ended at the top.
        m_complete = m_complete || (int(m_ms.size()) >= m_frames && m_figures.roundTrips > 0 && m_y <= m_top);
    }

    bool complete() const { return m_complete; }
    const Subject &subject() const { return *m_subject; }

    FrameFigures figures() const
    {
        FrameFigures f = m_figures;
        f.frames = int(m_ms.size());
        f.ms = bench::summarize(m_ms);
        const int n = qMax(1, f.frames);
        f.layoutMs /= n;
        f.eventsMs /= n;
        f.renderMs /= n;
        f.liveCells = m_subject->liveCells();
        f.timers = m_subject->runningTimers();
        return f;
    }

private:
    std::unique_ptr<Subject> m_subject;
    const int m_frames;
    bool m_complete = false;
    QImage m_image;
    qreal m_step = 0;
    qreal m_top = 0;
    qreal m_bottom = 0;
    qreal m_y = 0;
    bool m_down = true;
    std::vector<double> m_ms;
    FrameFigures m_figures;
};

// Warm-ups, then the two lists' frames in turn; the one done first goes on with its turns until
// the other is done too. The two swap places every round: a frame's turn of the event loop also
// takes what the other list's frame before it left behind (its pictures' failed loads, its
// countdowns' ticks), which would otherwise always fall on the same list.
std::pair<FrameFigures, FrameFigures> scrollInTurn(Scroller &small, Scroller &large)
{
    const int warmups = 30;
    for (int i = 0; i < warmups; ++i) {
        small.frame(false);
        large.frame(false);
    }
    for (bool smallFirst = true; !small.complete() || !large.complete(); smallFirst = !smallFirst) {
        Scroller &first = smallFirst ? small : large;
        Scroller &second = smallFirst ? large : small;
        first.frame(true);
        second.frame(true);
    }
    return {small.figures(), large.figures()};
}

// The table of a pair and its ratio line; true when the goal (flat) is met.
bool report(const char *what, const FrameFigures &small, const FrameFigures &large, bool timers)
{
    QStringList header{QStringLiteral("items"), QStringLiteral("content px"), QStringLiteral("frames"),
                       QStringLiteral("down and up"), QStringLiteral("mean ms"), QStringLiteral("median ms"),
                       QStringLiteral("min ms"), QStringLiteral("max ms"), QStringLiteral("offset+layout"),
                       QStringLiteral("events"), QStringLiteral("render"), QStringLiteral("live cells"),
                       QStringLiteral("most live cells")};
    if (timers)
        header << QStringLiteral("running timers") << QStringLiteral("most running timers");
    bench::Table table(header);
    for (const FrameFigures &f : {small, large}) {
        QStringList row{QString::number(f.items), bench::fixed(f.contentHeight, 0), QString::number(f.frames),
                        QString::number(f.roundTrips), bench::fixed(f.ms.mean, 3), bench::fixed(f.ms.median, 3),
                        bench::fixed(f.ms.min, 3), bench::fixed(f.ms.max, 3), bench::fixed(f.layoutMs, 3),
                        bench::fixed(f.eventsMs, 3), bench::fixed(f.renderMs, 3), QString::number(f.liveCells),
                        QString::number(f.maxLiveCells)};
        if (timers)
            row << QString::number(f.timers) << QString::number(f.maxTimers);
        table.add(row);
    }
    table.print();
    const double ratio = small.ms.mean > 0 ? large.ms.mean / small.ms.mean : 0;
    const double medianRatio = small.ms.median > 0 ? large.ms.median / small.ms.median : 0;
    // Flat means within a quarter either way.
    const bool met = medianRatio >= 0.75 && medianRatio <= 1.25;
    std::printf("ratio %d/%d %s: mean %.2f, median %.2f  (goal: flat, near 1: %s)\n", large.items, small.items, what,
                ratio, medianRatio, met ? "met" : "NOT met");
    return met;
}

// Scrolls a small and a large list of one kind in turn and prints their table; false when either
// asked for more than its one page, since a reload would show in the figures.
template <typename Kind>
bool scrollPair(int smallItems, int largeItems, int frames, const char *what, const char *list, const char *title)
{
    Scroller smallList(std::make_unique<Kind>(smallItems), smallItems, frames);
    Scroller largeList(std::make_unique<Kind>(largeItems), largeItems, frames);
    const auto [small, large] = scrollInTurn(smallList, largeList);
    std::printf("%s, the two lists in turn, at least %d frames each\n", title, frames);
    report(what, small, large, smallList.subject().runningTimers() >= 0);
    const int requests = smallList.subject().requests() + largeList.subject().requests();
    std::printf("%s requests: %d (one per list expected)\n", list, requests);
    return requests == 2;
}

} // namespace

int main(int argc, char *argv[])
{
    bench::Profile profile;
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Cost of one frame of scrolling the goods grid and the order list"));
    parser.addHelpOption();
    const QCommandLineOption framesOption(
        QStringLiteral("frames"),
        QStringLiteral("Measured frames of each list at the least (1000)."),
        QStringLiteral("n"), QStringLiteral("1000"));
    parser.addOption(framesOption);
    const QCommandLineOption onlyOption(QStringLiteral("only"),
                                        QStringLiteral("Measure only this list: goods or orders."),
                                        QStringLiteral("list"));
    parser.addOption(onlyOption);
    parser.process(app);
    const int frames = qMax(1, parser.value(framesOption).toInt());
    const QString only = parser.value(onlyOption);
    if (!only.isEmpty() && only != QLatin1String("goods") && only != QLatin1String("orders")) {
        std::fprintf(stderr, "--only is goods or orders\n");
        return 2;
    }

    if (only.isEmpty() || only == QLatin1String("goods")) {
        if (!scrollPair<GoodsSubject>(100, 10000, frames, "items", "goods list",
                                      "Scrolling the goods list's grid to the end and back: one screen-height step + "
                                      "layout + render"))
            return 1;
    }
    if (only.isEmpty() || only == QLatin1String("orders")) {
        if (only.isEmpty())
            std::printf("\n");
        if (!scrollPair<OrdersSubject>(20, 1000, frames, "orders", "order list",
                                       "Scrolling the order list (待付款, every row counting down) to the end and back: "
                                       "one screen-height step + layout + render"))
            return 1;
    }
    return 0;
}
