#pragma once

// A person's mouse over a window: presses and releases at a point of the window, delivered as the
// window system delivers them (Qt finds the widget under the point and tells a double click from two
// clicks by the events' timestamps), at the times the test names. The times run on the clock of
// QTest's own mouse events, after them and kept before QTest's next ones, so no real time passes and
// a QTest click that follows is never read as the end of a double click.

#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

namespace TestSupport {

class HandMouse
{
public:
    HandMouse() : m_start(QTest::lastMouseTimestamp + 1000) {}

    // The centre of a widget, in its window.
    static QPoint centreOf(const QWidget *widget) { return widget->mapTo(widget->window(), widget->rect().center()); }

    // A click (press and release) at `at` in the window of `widget`, `atMs` after this mouse began.
    void click(QWidget *widget, QPoint at, int atMs)
    {
        send(widget->window(), QEvent::MouseButtonPress, at, Qt::LeftButton, atMs);
        send(widget->window(), QEvent::MouseButtonRelease, at, Qt::NoButton, atMs);
    }
    // A click on the centre of a widget (whatever is on top there gets it).
    void click(QWidget *widget, int atMs) { click(widget, centreOf(widget), atMs); }

    // A wheel notch (angleY 120 pulls the content down, -120 pushes it up) at `at` in the window of
    // `widget`, `atMs` after this mouse began: the window finds the widget under the pointer and
    // passes the notch up its parents while they ignore it. True when someone took it.
    bool wheel(QWidget *widget, QPoint at, int angleY, int atMs)
    {
        QWidget *window = widget->window();
        QWindow *handle = window->windowHandle();
        if (!handle)
            return false;
        QWheelEvent event(QPointF(at), handle->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, angleY), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        event.setTimestamp(ulong(m_start + atMs));
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(handle, &event);
        return event.isAccepted();
    }

private:
    void send(QWidget *window, QEvent::Type type, QPoint at, Qt::MouseButtons state, int atMs)
    {
        QWindow *handle = window->windowHandle();
        QVERIFY(handle);
        const int timestamp = m_start + atMs;
        qt_handleMouseEvent(handle, at, handle->mapToGlobal(at), state, Qt::LeftButton, type, Qt::NoModifier,
                            timestamp);
        // QTest's next click comes well after, as its own clicks do after each other.
        QTest::lastMouseTimestamp = qMax(QTest::lastMouseTimestamp, timestamp + QTest::mouseDoubleClickInterval);
    }

    int m_start;
};

} // namespace TestSupport
