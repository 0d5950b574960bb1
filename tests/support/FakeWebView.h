#pragma once

// A web view without an engine for the screen tests: it records what it was asked to do, and the
// test plays the page's part (its address, progress, title, history).

#include "platform/ui/WebView.h"

#include <QHash>
#include <QList>
#include <QMouseEvent>
#include <QWheelEvent>

// What the engine puts into the view once a page shows: a widget over the whole view that takes
// every wheel turn and press (the page scrolls and clicks), counted here.
class FakePageSurface : public QWidget
{
public:
    explicit FakePageSurface(QWidget *parent) : QWidget(parent)
    {
        setGeometry(parent->rect());
        show();
    }
    int wheels = 0;
    int presses = 0;
    QList<QPoint> clicks; // where a press was let go without leaving the spot

protected:
    void wheelEvent(QWheelEvent *event) override
    {
        ++wheels;
        event->accept();
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        ++presses;
        m_pressAt = event->position().toPoint();
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->position().toPoint() == m_pressAt)
            clicks.append(m_pressAt);
        event->accept();
    }

private:
    QPoint m_pressAt;
};

class FakeWebView : public WebView
{
    Q_OBJECT
public:
    explicit FakeWebView(QWidget *parent) : WebView(parent) { s_last = this; }
    ~FakeWebView() override
    {
        if (s_last == this)
            s_last = nullptr;
    }

    // The view made last (null once it is gone); install() makes the factory give these.
    static FakeWebView *last() { return s_last; }
    static void install()
    {
        WebView::setFactory([](QWidget *parent) -> WebView * { return new FakeWebView(parent); });
    }

    // As the engine does, a load the navigation filter refuses does not happen.
    void load(const QUrl &url) override
    {
        if (!acceptsNavigation(url, Navigation::Load))
            return;
        loads.append(url);
        history.append(url);
        m_url = url;
        showSurface();
    }
    QUrl url() const override { return m_url; }
    QString title() const override { return pageTitle; }
    void setHtml(const QString &, const QUrl &baseUrl) override
    {
        m_url = baseUrl;
        showSurface();
    }
    bool canGoBack() const override { return history.size() > 1; }
    void back() override
    {
        ++backs;
        if (history.size() > 1) {
            history.removeLast();
            m_url = history.last();
        }
    }
    void runJavaScript(const QString &script, std::function<void(const QVariant &)> done) override
    {
        scripts.append(script);
        if (done)
            done(scriptAnswers.contains(script)                  ? scriptAnswers.value(script)
                 : script == QLatin1String("document.title") ? QVariant(pageTitle)
                                                             : QVariant());
    }
    void setBridge(QObject *object, std::function<bool(const QUrl &)> allowed,
                   std::function<QString(const QUrl &)> bootstrap) override
    {
        bridge = object;
        this->allowed = std::move(allowed);
        this->bootstrap = std::move(bootstrap);
        bridgeCleared = false;
    }
    void clearBridge() override
    {
        bridge = nullptr;
        bridgeCleared = true;
    }

    // The page's part.
    void finish(const QString &title, bool ok = true)
    {
        pageTitle = title;
        emit loadFinished(ok);
    }
    void navigate(const QUrl &url)
    {
        history.append(url);
        m_url = url;
    }
    // A navigation of the page's own (a followed link, a redirect, a script): it happens when the
    // navigation filter lets it; false when refused.
    bool navigate(const QUrl &url, Navigation kind)
    {
        if (!acceptsNavigation(url, kind))
            return false;
        navigate(url);
        return true;
    }

    // The page's widget, made with the first page as the engine makes it; null before.
    FakePageSurface *surface() const { return m_surface; }

    QList<QUrl> loads;
    QList<QUrl> history;
    QStringList scripts;
    // What the page answers to a script (its height, say); document.title is its title.
    QHash<QString, QVariant> scriptAnswers;
    int backs = 0;
    QString pageTitle;
    QObject *bridge = nullptr;
    bool bridgeCleared = false;
    std::function<bool(const QUrl &)> allowed;
    std::function<QString(const QUrl &)> bootstrap;

protected:
    void resizeEvent(QResizeEvent *) override
    {
        if (m_surface)
            m_surface->setGeometry(rect());
    }

private:
    void showSurface()
    {
        if (!m_surface)
            m_surface = new FakePageSurface(this);
    }
    QUrl m_url;
    FakePageSurface *m_surface = nullptr;
    static inline FakeWebView *s_last = nullptr;
};
