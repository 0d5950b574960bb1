#include "platform/ui/WebView.h"

#include "platform/foundation/NetworkModule.h"
#include "platform/ui/WebEngineInterface.h"

#include <QDesktopServices>
#include <QLibrary>
#include <QTimer>

namespace {

// Where no engine can be loaded: loads nothing and says so, so a screen takes its failure path.
class NoEngineWebView final : public WebView
{
public:
    explicit NoEngineWebView(QWidget *parent) : WebView(parent) {}

    void load(const QUrl &url) override { fail(url); }
    QUrl url() const override { return m_url; }
    QString title() const override { return {}; }
    void setHtml(const QString &, const QUrl &baseUrl) override { fail(baseUrl); }
    bool canGoBack() const override { return false; }
    void back() override {}
    void runJavaScript(const QString &, std::function<void(const QVariant &)> done) override
    {
        if (done)
            QTimer::singleShot(0, this, [done] { done(QVariant()); });
    }
    void setBridge(QObject *, std::function<bool(const QUrl &)>, std::function<QString(const QUrl &)>) override {}
    void clearBridge() override {}

private:
    void fail(const QUrl &url)
    {
        m_url = url;
        QTimer::singleShot(0, this, [this] {
            emit loadStarted();
            emit loadFinished(false);
        });
    }
    QUrl m_url;
};

// A view over a page of the engine plugin.
class EngineWebView final : public WebView
{
public:
    EngineWebView(WebEngine::Engine &engine, QWidget *parent) : WebView(parent)
    {
        WebEngine::PageEvents events;
        events.started = [this] { emit loadStarted(); };
        events.progress = [this](int percent) { emit loadProgress(percent); };
        events.finished = [this](bool ok) { emit loadFinished(ok); };
        events.titleChanged = [this](const QString &title) { emit titleChanged(title); };
        events.urlChanged = [this](const QUrl &url) { emit urlChanged(url); };
        events.externalLink = [](const QUrl &url) { WebView::openExternally(url); };
        events.navigation = [this](const QUrl &url, Navigation kind) { return acceptsNavigation(url, kind); };
        // The page's widget is our child: it and the page go with this view.
        m_page = engine.createPage(this, std::move(events));
    }

    void load(const QUrl &url) override { m_page->load(url); }
    QUrl url() const override { return m_page->url(); }
    QString title() const override { return m_page->title(); }
    void setHtml(const QString &html, const QUrl &baseUrl) override { m_page->setHtml(html, baseUrl); }
    bool canGoBack() const override { return m_page->canGoBack(); }
    void back() override { m_page->back(); }
    void runJavaScript(const QString &script, std::function<void(const QVariant &)> done) override
    {
        m_page->runJavaScript(script, std::move(done));
    }
    void setBridge(QObject *object, std::function<bool(const QUrl &)> allowed,
                   std::function<QString(const QUrl &)> bootstrap) override
    {
        m_page->setBridge(object, std::move(allowed), std::move(bootstrap));
    }
    void clearBridge() override { m_page->clearBridge(); }
    void setContentOnly(bool on) override
    {
        WebView::setContentOnly(on);
        m_page->setContentOnly(on);
    }

protected:
    void resizeEvent(QResizeEvent *) override { m_page->widget()->setGeometry(rect()); }

private:
    WebEngine::Page *m_page;
};

// The engine, loaded at the first call and kept; null where it cannot be loaded.
WebEngine::Engine *engine()
{
    static WebEngine::Engine *loaded = [] () -> WebEngine::Engine * {
        const QString path = qEnvironmentVariableIsSet("ZOV_WEBENGINE_PLUGIN") ? qEnvironmentVariable("ZOV_WEBENGINE_PLUGIN")
                                                                              : QStringLiteral(ZOV_WEBENGINE_PLUGIN_PATH);
        QLibrary library(path);
        const auto entry = reinterpret_cast<WebEngine::EntryPoint>(library.resolve(WebEngine::entryPointName));
        WebEngine::Engine *engine = entry ? entry() : nullptr;
        if (!engine) {
            qWarning("web view: the browser engine could not be loaded from %s (%s); pages will not load",
                     qPrintable(path), qPrintable(entry ? QStringLiteral("it did not start") : library.errorString()));
            return nullptr;
        }
        // The engine keeps cookies of its own: it follows the application's store from now on.
        if (NetworkStack *stack = NetworkModule::stack()) {
            stack->followCookies(nullptr, [engine](const QNetworkCookie &cookie, bool present) {
                if (present)
                    engine->setCookie(cookie);
                else
                    engine->deleteCookie(cookie);
            });
        }
        return engine;
    }();
    return loaded;
}

WebView::Factory &installedFactory()
{
    static WebView::Factory factory;
    return factory;
}

} // namespace

static WebView::LinkOpener &installedOpener()
{
    static WebView::LinkOpener opener;
    return opener;
}

WebView::WebView(QWidget *parent) : QWidget(parent) {}

void WebView::setExternalLinkOpener(LinkOpener opener) { installedOpener() = std::move(opener); }

void WebView::openExternally(const QUrl &url)
{
    // Only web addresses leave for the browser: a page's link to a file or another scheme goes nowhere.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return;
    if (installedOpener())
        installedOpener()(url);
    else
        QDesktopServices::openUrl(url);
}

void WebView::setFactory(Factory factory) { installedFactory() = std::move(factory); }

WebView *WebView::create(QWidget *parent)
{
    if (installedFactory())
        if (WebView *view = installedFactory()(parent))
            return view;
    if (WebEngine::Engine *loaded = engine())
        return new EngineWebView(*loaded, parent);
    return new NoEngineWebView(parent);
}
