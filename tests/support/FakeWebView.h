#pragma once

// A web view without an engine for the screen tests: it records what it was asked to do, and the
// test plays the page's part (its address, progress, title, history).

#include "platform/ui/WebView.h"

#include <QList>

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
    }
    QUrl url() const override { return m_url; }
    QString title() const override { return pageTitle; }
    void setHtml(const QString &, const QUrl &baseUrl) override { m_url = baseUrl; }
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
            done(script == QLatin1String("document.title") ? QVariant(pageTitle) : QVariant());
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

    QList<QUrl> loads;
    QList<QUrl> history;
    QStringList scripts;
    int backs = 0;
    QString pageTitle;
    QObject *bridge = nullptr;
    bool bridgeCleared = false;
    std::function<bool(const QUrl &)> allowed;
    std::function<QString(const QUrl &)> bootstrap;

private:
    QUrl m_url;
    static inline FakeWebView *s_last = nullptr;
};
