#include "support/GoodsList.h"

#include "catalogue/GoodsListViewController.h"
#include "catalogue/SearchCell.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Window.h"
#include "support/BenchSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>

#include <functional>

namespace bench {

// The screen as the application has it; it only notes when the grid's reload asks its first
// question (the number of sections), which is where a reply starts to be shown.
class GoodsList::TimedScreen : public GoodsListViewController
{
public:
    std::function<void()> reloading;

    int numberOfSections(CollectionView *collectionView) override
    {
        if (reloading)
            reloading();
        return GoodsListViewController::numberOfSections(collectionView);
    }
};

// Calls `hidden` when the watched widget is hidden.
class GoodsList::HiddenWatch : public QObject
{
public:
    std::function<void()> hidden;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && hidden)
            hidden();
        return QObject::eventFilter(watched, event);
    }
};

// Counts the paint events widgets get while it is on: what a fill draws, whatever the time it takes.
class GoodsList::PaintCount : public QObject
{
public:
    bool on = false;
    int painted = 0;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (on && event->type() == QEvent::Paint && watched->isWidgetType())
            ++painted;
        return QObject::eventFilter(watched, event);
    }
};

namespace {
// Written by the marks, so that they differ and the compiler can neither drop nor merge them.
volatile int lastMark = 0;
} // namespace

Q_NEVER_INLINE void GoodsList::fillBegins()
{
    lastMark = 1;
}

Q_NEVER_INLINE void GoodsList::fillShown()
{
    lastMark = 2;
}

GoodsList::GoodsList(int items) : m_reply(goodsReply(items)), m_server(m_reply)
{
    m_list = new TimedScreen;
    m_list->setSourceType(GoodsListQuery::SourceType::Keyword);
    m_list->setKeyword(QStringLiteral("进口"));
    // The first load is the one the screen makes when it appears.
    m_window = showLoaded(m_server, m_list, [this] { return this->items(); }, items, "goods list");
    // The screen hides its loading indicator right after the grid's reload.
    m_indicatorWatch = std::make_unique<HiddenWatch>();
    if (!m_list->HUD())
        qFatal("the goods list showed no loading indicator");
    m_list->HUD()->installEventFilter(m_indicatorWatch.get());
    m_paintCount = std::make_unique<PaintCount>();
    QCoreApplication::instance()->installEventFilter(m_paintCount.get());
}

GoodsList::~GoodsList() = default;

GoodsList::Load GoodsList::load()
{
    Load times;
    m_paintCount->painted = 0;
    m_list->reloading = [this, &times] {
        if (times.reloadStarted)
            return;
        m_paintCount->on = true;
        fillBegins();
        times.reloadStarted = monotonicNs();
        // Posted before anything the reload posts: it runs once the screen and the network layer
        // are done with the reply.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&times] { times.replyReleased = monotonicNs(); }, Qt::QueuedConnection);
    };
    m_indicatorWatch->hidden = [&times] {
        if (times.reloadStarted && !times.reloaded)
            times.reloaded = monotonicNs();
    };
    // Only this list's requests go to its server; the pictures still fail at once on the closed port.
    qputenv("ZOV_API_BASE_URL", m_server.address().toLatin1());
    times.asked = monotonicNs();
    m_list->requestData();
    const QDeadlineTimer deadline(30000);
    while (!times.replyReleased && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!times.replyReleased || !times.reloaded)
        qFatal("the goods list did not show its page again");
    QCoreApplication::processEvents();
    times.shown = monotonicNs();
    fillShown();
    m_paintCount->on = false;
    times.widgetsPainted = m_paintCount->painted;
    m_list->reloading = nullptr;
    m_indicatorWatch->hidden = nullptr;
    return times;
}

GoodsListViewController *GoodsList::screen() const
{
    return m_list;
}

CollectionView *GoodsList::grid() const
{
    return m_list ? m_list->collectionView() : nullptr;
}

int GoodsList::items() const
{
    return m_list ? m_list->goods().size() : 0;
}

int GoodsList::liveCells() const
{
    return grid() ? int(grid()->findChildren<SearchCell *>().size()) : 0;
}

} // namespace bench
