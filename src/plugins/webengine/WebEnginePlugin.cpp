// The engine plugin's entry point: QtWebEngine pages behind the interface of WebEngineInterface.h.

#include "BridgedPage.h"
#include "SeenHistory.h"

#include "platform/ui/WebEngineInterface.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <unistd.h>

// QtGui's setter of the context every OpenGL context shares with (exported, not in a public header).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace {

class EnginePage final : public QObject, public WebEngine::Page
{
public:
    EnginePage(QWebEngineProfile *profile, QWidget *parent, WebEngine::PageEvents events)
        : QObject(nullptr), m_view(new QWebEngineView(parent)), m_page(new BridgedPage(profile, m_view)),
          m_history(new SeenHistory(m_view, m_page))
    {
        // The page interface lives exactly as long as the view.
        setParent(m_view);
        m_view->setPage(m_page);
        connect(m_page, &BridgedPage::navigationAccepted, m_history, &SeenHistory::navigationAccepted);
        if (events.started)
            connect(m_page, &QWebEnginePage::loadStarted, this, events.started);
        if (events.progress)
            connect(m_page, &QWebEnginePage::loadProgress, this, events.progress);
        if (events.finished)
            connect(m_page, &QWebEnginePage::loadFinished, this, events.finished);
        if (events.titleChanged)
            connect(m_page, &QWebEnginePage::titleChanged, this, events.titleChanged);
        if (events.urlChanged)
            connect(m_page, &QWebEnginePage::urlChanged, this, events.urlChanged);
        if (events.externalLink)
            connect(m_page, &BridgedPage::externalLinkRequested, this, events.externalLink);
        m_page->setNavigationFilter(std::move(events.navigation));
    }

    QWidget *widget() override { return m_view; }
    void load(const QUrl &url) override { m_page->load(url); }
    QUrl url() const override { return m_page->url(); }
    QString title() const override { return m_page->title(); }
    void setHtml(const QString &html, const QUrl &baseUrl) override { m_page->setHtml(html, baseUrl); }
    bool canGoBack() const override { return m_history->canGoBack(); }
    void back() override { m_history->back(); }
    void runJavaScript(const QString &script, std::function<void(const QVariant &)> done) override
    {
        // With the page's own script off, the application's runs in a world of its own.
        const quint32 world = m_contentOnly ? QWebEngineScript::ApplicationWorld : QWebEngineScript::MainWorld;
        if (done)
            m_page->runJavaScript(script, world, done);
        else
            m_page->runJavaScript(script, world);
    }
    void setBridge(QObject *object, std::function<bool(const QUrl &)> allowed,
                   std::function<QString(const QUrl &)> bootstrap) override
    {
        m_page->setBridge(object, std::move(allowed), std::move(bootstrap));
    }
    void clearBridge() override { m_page->clearBridge(); }
    void setContentOnly(bool on) override
    {
        m_contentOnly = on;
        m_page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, !on);
        m_page->setContentOnly(on);
    }

private:
    QWebEngineView *m_view;
    BridgedPage *m_page;
    SeenHistory *m_history;
    bool m_contentOnly = false;
};

class QtEngine final : public WebEngine::Engine
{
public:
    QtEngine()
    {
        // Off the record: the engine keeps nothing on disk; its cookies follow the application's
        // store, which keeps what must outlive the process.
        m_profile = new QWebEngineProfile(QCoreApplication::instance());
    }

    WebEngine::Page *createPage(QWidget *parent, WebEngine::PageEvents events) override
    {
        return new EnginePage(m_profile, parent, std::move(events));
    }
    void setCookie(const QNetworkCookie &cookie) override { m_profile->cookieStore()->setCookie(cookie); }
    void deleteCookie(const QNetworkCookie &cookie) override { m_profile->cookieStore()->deleteCookie(cookie); }

private:
    QWebEngineProfile *m_profile;
};

// Adds `flag` to the engine's command line (read from the environment when it starts), unless the
// user's own flags already say something of it.
void addChromiumFlag(const QByteArray &flag)
{
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const QByteArray name = flag.left(flag.indexOf('=') < 0 ? flag.size() : flag.indexOf('='));
    if (!flags.contains(name))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + ' ' + flag).trimmed());
}

void prepareChromium()
{
    // Chromium refuses to run as root with its sandbox.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qInfo("web engine: running as root, so without Chromium's sandbox");
    }
    // The shop's pages are simple documents: drawn in software they look the same, and the
    // application's window stays a plain raster window. With OpenGL, the first page turned the
    // whole window into an OpenGL one (black until the engine had started, seconds on a first
    // start) and loaded the graphics driver into the process (about 40 MB more).
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    addChromiumFlag("--disable-gpu");
    // The engine still reads the format of the context OpenGL contexts share with when it starts
    // (and fails without one): it gets a context that is never created, so no driver is loaded.
    if (!QOpenGLContext::globalShareContext())
        qt_gl_set_global_share_context(new QOpenGLContext(QCoreApplication::instance()));
    // It also asks whether OpenGL may be used from other threads, which on X makes a trial context
    // and so loads the driver after all (over 40 MB with a software one). Drawing in software, it
    // has no use for the answer: the platform answers without the trial.
    if (qEnvironmentVariableIsEmpty("QT_OPENGL_NO_SANITY_CHECK"))
        qputenv("QT_OPENGL_NO_SANITY_CHECK", "1");
    // All the shop's pages (the home's channel and module, pages opened from them) in one renderer
    // process: each page of its own would start a renderer of its own.
    addChromiumFlag("--process-per-site");
    // No zygote of its own for the helpers that run outside the sandbox: with the network and the
    // drawing in this process there are none to fork, and it held about 8 MB of its own.
    addChromiumFlag("--no-unsandboxed-zygote");
    // The pages' script without V8's optimising compilers: the shop's pages run little script, and
    // the renderer keeps about 2 MB less (no compiled code; feedback only for functions that run).
    addChromiumFlag("--js-flags=--lite-mode");
}
} // namespace

extern "C" Q_DECL_EXPORT WebEngine::Engine *zovWebEngine()
{
    static QtEngine *engine = [] {
        if (!QCoreApplication::instance())
            return static_cast<QtEngine *>(nullptr);
        prepareChromium();
        return new QtEngine;
    }();
    return engine;
}
