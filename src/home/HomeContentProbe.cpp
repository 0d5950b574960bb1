/*
 * Times the home's first real content, once, by filtering every application event after start. A
 * paint inside the first channel's view, either a web activity page or the native recommend table,
 * marks content as painted once that channel has data. After each window expose or update request
 * the window paints first. Then "web" is reported once the page has loaded and painted, or
 * "native" once the table has painted with a model and no image load is running.
 */
#include "home/HomeContentProbe.h"

#include "home/HomeIndexActivityViewController.h"
#include "home/NewHomeViewController.h"
#include "home/RecommendViewController.h"
#include "platform/foundation/ImageLoader.h"
#include "platform/ui/FirstFrameProbe.h"
#include "platform/ui/TableView.h"
#include "platform/ui/WebView.h"

#include <QCoreApplication>
#include <QEvent>

#include <cstdio>

HomeContentProbe::HomeContentProbe(NewHomeViewController *home, QObject *parent) : QObject(parent), m_home(home) {}

void HomeContentProbe::start()
{
    QCoreApplication::instance()->installEventFilter(this);
}

void HomeContentProbe::findChannel()
{
    // Runs on every paint until a view is held, so a home whose channel list is still empty is
    // tried again at its next paint.
    if (m_web || m_native || !m_home || m_home->channels().isEmpty())
        return;
    ViewController *first = m_home->channels().first();
    if (auto *activity = qobject_cast<HomeIndexActivityViewController *>(first); activity && activity->webView()) {
        m_web = activity->webView();
        // A finished load repaints the view, so a page drawn before it is counted in the next frame.
        connect(m_web, &WebView::loadFinished, this, [this](bool ok) {
            // A failed load leaves m_loaded as it was; the painted flag is cleared so that only a
            // paint after this load counts.
            m_loaded = m_loaded || ok;
            m_contentPainted = false;
            if (m_web)
                for (QWidget *w : m_web->findChildren<QWidget *>())
                    w->update();
        });
    } else if (auto *recommend = qobject_cast<RecommendViewController *>(first); recommend && recommend->tableView()) {
        m_native = recommend->tableView();
    }
}

bool HomeContentProbe::painted(QObject *watched) const
{
    if (!watched->isWidgetType())
        return false;
    QWidget *root = m_web ? static_cast<QWidget *>(m_web.data()) : m_native.data();
    auto *widget = static_cast<QWidget *>(watched);
    return root && (widget == root || root->isAncestorOf(widget));
}

bool HomeContentProbe::eventFilter(QObject *watched, QEvent *event)
{
    if (m_done)
        return false;
    if (event->type() == QEvent::Paint) {
        findChannel();
        if (!painted(watched))
            return false;
        if (m_web) {
            // Stays set until the next finished load clears it.
            m_contentPainted = m_contentPainted || m_loaded;
        } else if (m_home) {
            if (auto *recommend = qobject_cast<RecommendViewController *>(m_home->channels().value(0)))
                m_contentPainted = m_contentPainted || recommend->recommendModel() != nullptr;
        }
        return false;
    }
    // As the first frame's probe does: the window's paint and flush run here, then the check. Later
    // frames come from the top-level widget's update requests.
    const bool window =
        watched->isWindowType() || (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow());
    if ((event->type() == QEvent::Expose || event->type() == QEvent::UpdateRequest) && window && !m_inWindowEvent) {
        m_inWindowEvent = true;
        // The window's event is delivered here directly, and the guard keeps this nested delivery
        // out of this branch, so the check below sees this frame's paints.
        watched->event(event);
        m_inWindowEvent = false;
        if (m_web && m_loaded && m_contentPainted)
            report("web");
        else if (m_native && m_contentPainted && ImageLoader::shared().loadsInFlight() == 0)
            report("native");
        // The event was already handled by the call above; returning true keeps it from being
        // delivered a second time.
        return true;
    }
    return false;
}

void HomeContentProbe::report(const char *kind)
{
    m_done = true;
    QCoreApplication::instance()->removeEventFilter(this);
    std::printf("home-content-ms %.2f\nhome-content %s\n", FirstFrameProbe::msSinceLaunch(), kind);
    std::fflush(stdout);
}
