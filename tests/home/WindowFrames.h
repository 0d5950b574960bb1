#pragma once

// Every frame a window puts out, as the screen has it (the offscreen platform keeps the pixels a
// window flushed), each with a note of what was true when it went out: what a member saw, frame by
// frame, rather than what the widgets would paint if asked again.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <functional>

template <typename Note>
class WindowFrames : public QObject
{
public:
    struct Frame
    {
        QImage image;
        Note note{};
    };

    explicit WindowFrames(QWidget *window, std::function<Note()> note = {})
        : m_window(window), m_note(std::move(note))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~WindowFrames() override { QCoreApplication::instance()->removeEventFilter(this); }

    const QList<Frame> &frames() const { return m_frames; }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool frame = event->type() == QEvent::UpdateRequest || event->type() == QEvent::Expose;
        if (!frame || m_inside || (watched != m_window && watched != m_window->windowHandle()))
            return false;
        // The window paints and flushes now; the frame is read right after.
        m_inside = true;
        watched->event(event);
        m_inside = false;
        const QPixmap shown = QGuiApplication::primaryScreen()->grabWindow(m_window->winId());
        m_frames.append({shown.toImage(), m_note ? m_note() : Note{}});
        return true;
    }

private:
    QWidget *m_window;
    std::function<Note()> m_note;
    QList<Frame> m_frames;
    bool m_inside = false;
};
