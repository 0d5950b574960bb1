#pragma once

#include <QObject>
#include <QPointer>

class NewHomeViewController;
class QWidget;
class WebView;

// Measurement hook for the home benchmark, inert unless ZOV_REPORT_HOME_CONTENT is set: once the
// window has shown the home's first channel with its content, it prints the milliseconds since
// ZOV_LAUNCH_MONOTONIC_NS ("home-content-ms <n>") and what the channel was ("home-content web" or
// "native"); the application then goes on running, so its memory can be read once idle.
// Content means: a web channel's page has finished loading (its document and its pictures) and
// the engine's drawing of it has been painted since; a native channel has its reply, its rows have
// been painted since, and no picture the application asked for is still on its way. The time is
// taken when the window has flushed that frame.
class HomeContentProbe : public QObject
{
public:
    static bool requested() { return qEnvironmentVariableIsSet("ZOV_REPORT_HOME_CONTENT"); }

    explicit HomeContentProbe(NewHomeViewController *home, QObject *parent = nullptr);
    // Starts watching; call after the first frame, so the first frame's own probe sees its window
    // events first.
    void start();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void findChannel();
    bool painted(QObject *watched) const;
    void report(const char *kind);

    QPointer<NewHomeViewController> m_home;
    QPointer<QWidget> m_native; // the native channel's list
    QPointer<WebView> m_web;
    bool m_loaded = false;        // the web page's load finished well
    bool m_contentPainted = false; // painted since the content arrived
    bool m_inWindowEvent = false;
    bool m_done = false;
};
