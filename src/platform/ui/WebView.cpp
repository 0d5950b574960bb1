#include "platform/ui/WebView.h"

#include "platform/foundation/NetworkModule.h"
#include "platform/ui/WebEngineInterface.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QLibrary>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>

namespace {

// Takes the wheel and the left button from the engine's widgets (made by the engine, some only
// once a page shows, so each new one is watched too) and gives them to the web view's parent, as
// if the page had left them: they go on up to the list. A press let go without a drag is then
// given to the page after all, so its links still answer a click.
class ScrollPassing final : public QObject
{
public:
    explicit ScrollPassing(WebView *view) : QObject(view), m_view(view), m_viewObject(view)
    {
        watch(view);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ChildAdded:
            if (QObject *child = static_cast<QChildEvent *>(event)->child(); child->isWidgetType())
                watch(static_cast<QWidget *>(child));
            return false;
        case QEvent::Wheel:
            // The view's own (no engine widget under the pointer) goes up by itself.
            if (watched == m_viewObject)
                return false;
            passOn(static_cast<QWidget *>(watched), static_cast<QWheelEvent *>(event));
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            if (watched == m_viewObject || m_replaying)
                return false;
            return mouse(static_cast<QWidget *>(watched), static_cast<QMouseEvent *>(event));
        default:
            return false;
        }
    }

private:
    void watch(QWidget *widget)
    {
        widget->installEventFilter(this);
        for (QWidget *child : widget->findChildren<QWidget *>())
            child->installEventFilter(this);
    }

    QWidget *target() const { return m_view->parentWidget(); }

    void passOn(QWidget *from, QWheelEvent *event)
    {
        event->accept();
        QWidget *to = target();
        if (!to)
            return;
        // Qt passes a wheel event that it did not get from the window system to no parent, so
        // it goes up here, as the window system's would.
        QPointF pos = from->mapTo(to, event->position());
        for (QPointer<QWidget> w = to; w;) {
            QWheelEvent copy(pos, event->globalPosition(), event->pixelDelta(), event->angleDelta(), event->buttons(),
                             event->modifiers(), event->phase(), event->inverted(), event->source(),
                             event->pointingDevice());
            copy.setTimestamp(event->timestamp());
            QCoreApplication::sendEvent(w, &copy);
            if (copy.isAccepted() || !w || w->isWindow())
                return;
            pos = w->mapToParent(pos);
            w = w->parentWidget();
        }
    }

    void passOn(QWidget *from, QMouseEvent *event)
    {
        QWidget *to = target();
        if (!to)
            return;
        const QPointF pos = from->mapTo(to, event->position());
        QMouseEvent copy(event->type() == QEvent::MouseButtonDblClick ? QEvent::MouseButtonPress : event->type(), pos,
                         event->scenePosition(), event->globalPosition(), event->button(), event->buttons(),
                         event->modifiers(), event->pointingDevice());
        copy.setTimestamp(event->timestamp());
        QCoreApplication::sendEvent(to, &copy);
    }

    bool mouse(QWidget *watched, QMouseEvent *event)
    {
        const bool left = event->button() == Qt::LeftButton || (event->buttons() & Qt::LeftButton);
        if (!left)
            return false; // hovering and the other buttons are the page's
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (event->button() != Qt::LeftButton)
                return false;
            m_pressedOn = watched;
            m_pressPos = event->position();
            m_pressGlobal = event->globalPosition();
            m_pressTime = event->timestamp();
            m_dragged = false;
            break;
        case QEvent::MouseMove:
            if (!m_pressedOn)
                return false;
            // As far as a list lets a finger move before it counts as a drag.
            if ((event->globalPosition() - m_pressGlobal).manhattanLength() >= 5)
                m_dragged = true;
            break;
        case QEvent::MouseButtonRelease:
            if (event->button() != Qt::LeftButton || !m_pressedOn)
                return false;
            break;
        default:
            return false;
        }
        event->accept();
        QPointer<ScrollPassing> alive(this);
        passOn(watched, event);
        if (!alive || event->type() != QEvent::MouseButtonRelease)
            return true;
        const QPointer<QWidget> pressed = m_pressedOn;
        m_pressedOn = nullptr;
        if (m_dragged || !pressed)
            return true;
        // A tap: the page gets its click now.
        m_replaying = true;
        QMouseEvent press(QEvent::MouseButtonPress, m_pressPos, pressed->mapTo(pressed->window(), m_pressPos),
                          m_pressGlobal, Qt::LeftButton, Qt::LeftButton, event->modifiers(), event->pointingDevice());
        press.setTimestamp(m_pressTime);
        QCoreApplication::sendEvent(pressed, &press);
        if (alive && pressed) {
            QMouseEvent release(QEvent::MouseButtonRelease, m_pressPos, pressed->mapTo(pressed->window(), m_pressPos),
                                m_pressGlobal, Qt::LeftButton, Qt::NoButton, event->modifiers(),
                                event->pointingDevice());
            release.setTimestamp(event->timestamp());
            QCoreApplication::sendEvent(pressed, &release);
        }
        if (alive)
            m_replaying = false;
        return true;
    }

    QWidget *m_view;
    // Compared with the watched object as a plain object (also while widgets are going).
    QObject *m_viewObject;
    QPointer<QWidget> m_pressedOn;
    QPointF m_pressPos;
    QPointF m_pressGlobal;
    quint64 m_pressTime = 0;
    bool m_dragged = false;
    bool m_replaying = false;
};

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

void WebView::setPassesScrollingOn(bool on)
{
    if (on == passesScrollingOn())
        return;
    if (on) {
        m_scrollPassing = new ScrollPassing(this);
    } else {
        // Its filters go with it.
        delete m_scrollPassing;
        m_scrollPassing = nullptr;
    }
}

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
