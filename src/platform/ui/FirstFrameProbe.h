#pragma once

// Start-up measurement hook for the benchmarks, inert unless ZOV_EXIT_AFTER_FIRST_FRAME is set:
// once every watched widget has had its first paint and the frame is out, it prints the milliseconds since
// ZOV_LAUNCH_MONOTONIC_NS (the launcher's CLOCK_MONOTONIC just before it started this process)
// and quits. Watching the first screen as well as the tab bar makes the figure include the
// screen the member sees, whichever of the two the frame paints last. Header-only, so the
// bare-window floor of the benchmark uses the very same probe.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QSet>

#include <cstdio>
#include <ctime>
#include <functional>

class FirstFrameProbe : public QObject
{
public:
    using QObject::QObject;

    static bool requested() { return qEnvironmentVariableIsSet("ZOV_EXIT_AFTER_FIRST_FRAME"); }

    // Milliseconds from ZOV_LAUNCH_MONOTONIC_NS to now, on the launcher's clock.
    static double msSinceLaunch()
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const double launched = qEnvironmentVariable("ZOV_LAUNCH_MONOTONIC_NS").toDouble();
        return (double(now.tv_sec) * 1e9 + double(now.tv_nsec) - launched) / 1e6;
    }

    // Instead of quitting after the report, `then` runs (a benchmark that goes on measuring).
    void setAfterReport(std::function<void()> then) { m_then = std::move(then); }

    void watch(QObject *widget)
    {
        if (m_waiting.isEmpty() && !m_done)
            QCoreApplication::instance()->installEventFilter(this);
        m_waiting.insert(widget);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_done)
            return false;
        if (event->type() == QEvent::Paint) {
            m_waiting.remove(watched);
            return false;
        }
        // A window paints its widgets and flushes them while it handles an expose or an update
        // request: it handles it here, so the time is taken right after the frame that had every
        // watched widget in it is out, and before anything else the event loop has queued.
        if ((event->type() == QEvent::Expose || event->type() == QEvent::UpdateRequest) && watched->isWindowType()
            && !m_inWindowEvent) {
            m_inWindowEvent = true;
            watched->event(event);
            m_inWindowEvent = false;
            if (m_waiting.isEmpty())
                report();
            return true;
        }
        return false;
    }

private:
    // Never inlined, so that an instruction counter can stop at it by name (the start-up
    // benchmark's callgrind runs dump their counts on entering it).
    Q_NEVER_INLINE void report()
    {
        m_done = true;
        QCoreApplication::instance()->removeEventFilter(this);
        std::printf("first-frame-ms %.2f\n", msSinceLaunch());
        std::fflush(stdout);
        if (m_then)
            m_then();
        else
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    }

    QSet<QObject *> m_waiting;
    std::function<void()> m_then;
    bool m_inWindowEvent = false;
    bool m_done = false;
};
