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

class FirstFrameProbe : public QObject
{
public:
    using QObject::QObject;

    static bool requested() { return qEnvironmentVariableIsSet("ZOV_EXIT_AFTER_FIRST_FRAME"); }

    void watch(QObject *widget)
    {
        m_waiting.insert(widget);
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The paint event comes before the widget and its children are drawn and the frame is
        // flushed: the time is taken once the event loop is back, when the whole frame is out.
        if (event->type() == QEvent::Paint && m_waiting.remove(watched) && m_waiting.isEmpty() && !m_done) {
            m_done = true;
            QMetaObject::invokeMethod(this, &FirstFrameProbe::report, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void report()
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const double launched = qEnvironmentVariable("ZOV_LAUNCH_MONOTONIC_NS").toDouble();
        std::printf("first-frame-ms %.2f\n", (double(now.tv_sec) * 1e9 + double(now.tv_nsec) - launched) / 1e6);
        std::fflush(stdout);
        QCoreApplication::quit();
    }

    QSet<QObject *> m_waiting;
    bool m_done = false;
};
