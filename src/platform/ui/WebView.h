#pragma once

#include "platform/ui/WebEngineInterface.h"

#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <functional>

// The platform's web view. The browser engine behind it is large (linked into the application it
// doubles the instructions and memory of the bare window's start), so it lives in a plugin that is
// loaded when the first page opens, off the main thread, and started after the frames waiting to be
// painted; until then, and
// where the plugin cannot be loaded, nothing of it is in the process. Tests install a factory of
// their own to drive pages without an engine.
class WebView : public QWidget
{
    Q_OBJECT
public:
    // Makes a web view as a child of `parent`: the installed factory's, else the engine plugin's,
    // whose every load fails where the engine cannot be loaded. Never null, and never waits for the
    // engine: the first view given a page to show starts it, and shows the page once it runs.
    static WebView *create(QWidget *parent);
    // Whether the browser engine runs in this process.
    static bool engineStarted();
    using Factory = std::function<WebView *(QWidget *parent)>;
    // Replaces the way views are made (tests); an empty factory restores the engine.
    static void setFactory(Factory factory);

    virtual void load(const QUrl &url) = 0;
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
    virtual void setHtml(const QString &html, const QUrl &baseUrl = {}) = 0;
    // Back goes to the nearest earlier page the member saw, passing over one that sent itself on
    // before the member touched it; without one there is no back.
    virtual bool canGoBack() const = 0;
    virtual void back() = 0;
    // Runs `script` in the main frame; `done` (optional) receives its result.
    virtual void runJavaScript(const QString &script, std::function<void(const QVariant &)> done = {}) = 0;

    // The native object a page's script reaches (the script bridge). It is offered only to
    // main-frame documents whose address `allowed` accepts, decided before the navigation commits
    // (and withdrawn when a document that is not allowed commits); `bootstrap` gives the script run
    // at the creation of each such document (see WebEngineInterface.h for how it reaches the
    // object). The object's public slots and Q_INVOKABLE methods are what the page can call.
    virtual void setBridge(QObject *object, std::function<bool(const QUrl &)> allowed,
                           std::function<QString(const QUrl &)> bootstrap) = 0;
    // Takes the bridge away: later calls from the page reach nothing.
    virtual void clearBridge() = 0;

    // For server HTML shown as content (a goods description): the page runs none of its own
    // script, and a link the member follows opens in the desktop's browser instead of navigating
    // inside the view. Scripts the application runs (runJavaScript) still run, apart from the page.
    virtual void setContentOnly(bool on) { m_contentOnly = on; }
    bool isContentOnly() const { return m_contentOnly; }
    // Where followed links of content-only pages go: the desktop's browser unless a test sets
    // another opener (an empty one restores the browser).
    using LinkOpener = std::function<void(const QUrl &url)>;
    static void setExternalLinkOpener(LinkOpener opener);
    static void openExternally(const QUrl &url);
    // For a page sized to its content inside a list (the home's web module): the page does not
    // scroll, and the wheel and drags over it move the view it sits in. A press let go without a
    // drag still reaches the page, as a click, once it is let go.
    void setPassesScrollingOn(bool on);
    bool passesScrollingOn() const { return m_scrollPassing != nullptr; }

    using Navigation = WebEngine::Navigation;
    using NavigationFilter = std::function<bool(const QUrl &url, Navigation kind)>;
    // Asked before each main-frame navigation, load() included; false keeps the page where it is.
    // Without one every navigation goes ahead.
    void setNavigationFilter(NavigationFilter filter) { m_navigationFilter = std::move(filter); }
    // The filter's answer (true without one): what the engine asks, and how a test view plays
    // the page's part.
    bool acceptsNavigation(const QUrl &url, Navigation kind) const
    {
        return !m_navigationFilter || m_navigationFilter(url, kind);
    }

signals:
    void loadStarted();
    // 0 to 100.
    void loadProgress(int percent);
    void loadFinished(bool ok);
    void titleChanged(const QString &title);
    void urlChanged(const QUrl &url);

protected:
    explicit WebView(QWidget *parent = nullptr);

private:
    bool m_contentOnly = false;
    QObject *m_scrollPassing = nullptr;
    NavigationFilter m_navigationFilter;
};
