#pragma once

#include "support/OrderList.h"

#include <QPointer>
#include <QtGlobal>

#include <memory>

class CollectionView;
class GoodsListViewController;
class Window;

// The goods list of the benchmarks: the application's own screen (sort bar, grid, refresh header
// and footer, loading indicator) pushed in a phone-sized window, listing a keyword search whose
// every request a CannedServer answers with one generated page of goods.
namespace bench {

class GoodsList
{
public:
    // CLOCK_MONOTONIC times of one load, in ns.
    struct Load
    {
        qint64 asked = 0;         // the first page asked for
        qint64 reloadStarted = 0; // the reply in hand, the grid's reload begins
        qint64 reloaded = 0;      // the screen has reloaded the grid and hidden its loading indicator
        qint64 replyReleased = 0; // the network layer has let the reply go, back in the event loop
        qint64 shown = 0;         // then one turn of the event loop: geometry and the paint of the tiles
        int widgetsPainted = 0;   // paint events widgets got from the reload until shown
    };

    // Shown and loaded once with a page of `items` goods.
    explicit GoodsList(int items);
    ~GoodsList();
    GoodsList(const GoodsList &) = delete;
    GoodsList &operator=(const GoodsList &) = delete;

    // Asks for the first page again, as a pull-down does, and waits until it is shown.
    Load load();

    // Entered as a load's grid fill begins (its reload's first question) and once the fill is
    // shown: never inlined and never merged, so that callgrind can count the fill's instructions
    // between them (`--zero-before`, `--dump-before`).
    static void fillBegins();
    static void fillShown();

    GoodsListViewController *screen() const;
    CollectionView *grid() const;
    int items() const;
    int replyBytes() const { return int(m_reply.size()); }
    // The requests the server answered.
    int requests() const { return m_server.requests(); }
    // Tile widgets that exist, on screen or pooled.
    int liveCells() const;

private:
    class TimedScreen;
    class HiddenWatch;
    class PaintCount;

    QByteArray m_reply;
    CannedServer m_server;
    std::unique_ptr<Window> m_window;
    QPointer<TimedScreen> m_list;
    std::unique_ptr<HiddenWatch> m_indicatorWatch;
    std::unique_ptr<PaintCount> m_paintCount;
};

} // namespace bench
