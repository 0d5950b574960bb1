// The engine plugin's entry point: QtWebEngine pages behind the interface of WebEngineInterface.h.

#include "BridgedPage.h"

#include "platform/ui/WebEngineInterface.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QWebEngineCookieStore>
#include <QWebEngineHistory>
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
        : QObject(nullptr), m_view(new QWebEngineView(parent)), m_page(new BridgedPage(profile, m_view))
    {
        // The page interface lives exactly as long as the view.
        setParent(m_view);
        m_view->setPage(m_page);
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
    bool canGoBack() const override { return m_page->history()->canGoBack(); }
    void back() override { m_page->triggerAction(QWebEnginePage::Back); }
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

// Chromium refuses to run as root with its sandbox, and has no GPU to use offscreen.
void prepareChromium()
{
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qInfo("web engine: running as root, so without Chromium's sandbox");
    }
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flags.contains("--disable-gpu"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --disable-gpu").trimmed());
    }
    // The engine expects the global share context that QGuiApplication makes at its start when
    // asked to (Qt::AA_ShareOpenGLContexts). Asking there would make an OpenGL context at every
    // start of the application, pages or not: it is made here, when the first page opens.
    if (!QOpenGLContext::globalShareContext()) {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        auto *context = new QOpenGLContext(QCoreApplication::instance());
        context->setFormat(QSurfaceFormat::defaultFormat());
        context->create();
        qt_gl_set_global_share_context(context);
    }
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
