#include "platform/ui/WebView.h"

#include "platform/foundation/NetworkModule.h"
#include "platform/foundation/WorkInFlight.h"
#include "platform/ui/WebEngineInterface.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QLibrary>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>

#include <memory>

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

// The browser engine, started once per process in two steps, when the first view is given a page.
// Its library (the browser and the parts of the toolkit it brings: well over a hundred megabytes of
// code to map and link) is loaded on a thread of its own, so the window goes on painting meanwhile
// (the screen that asked shows its frame without the page); the engine itself then starts on the
// main thread, where the toolkit wants it, after the frames already waiting. Null where it cannot
// be loaded or started.
class EngineStart : public QObject
{
public:
    using Ready = std::function<void(WebEngine::Engine *engine)>;

    static EngineStart &shared()
    {
        static auto *start = new EngineStart(QCoreApplication::instance());
        return *start;
    }

    bool isStarted() const { return m_state == State::Ready; }
    bool isOver() const { return m_state == State::Ready || m_state == State::Failed; }
    WebEngine::Engine *engine() const { return m_engine; }

    // `ready` runs on the main thread once the engine has started or failed, unless `context` has
    // gone by then. Starts loading the engine when nothing has yet.
    void whenReady(QObject *context, Ready ready)
    {
        if (isOver()) {
            QTimer::singleShot(0, context, [this, ready = std::move(ready)] { ready(m_engine); });
            return;
        }
        m_waiting.append({QPointer<QObject>(context), std::move(ready)});
        if (m_state == State::Idle)
            loadLibrary();
    }

protected:
    void customEvent(QEvent *event) override
    {
        if (event->type() == LibraryLoaded::type())
            start(static_cast<LibraryLoaded *>(event)->error);
    }

private:
    enum class State { Idle, Loading, Ready, Failed };
    struct LibraryLoaded : QEvent
    {
        explicit LibraryLoaded(QString loadError) : QEvent(type()), error(std::move(loadError)) {}
        static QEvent::Type type()
        {
            static const auto registered = QEvent::Type(QEvent::registerEventType());
            return registered;
        }
        QString error;
    };
    struct Waiting
    {
        QPointer<QObject> context;
        Ready ready;
    };

    using QObject::QObject;

    static QString path()
    {
        return qEnvironmentVariableIsSet("ZOV_WEBENGINE_PLUGIN") ? qEnvironmentVariable("ZOV_WEBENGINE_PLUGIN")
                                                                 : QStringLiteral(ZOV_WEBENGINE_PLUGIN_PATH);
    }

    void loadLibrary()
    {
        m_state = State::Loading;
        QPointer<EngineStart> self(this);
        m_loader = QThread::create([self, path = path()] {
            // Loaded here and kept: the main thread's own load below finds it in the process.
            QLibrary library(path);
            const bool loaded = library.load();
            const QString error = loaded ? QString() : library.errorString();
            // After any frame already waiting to be painted (those are posted at low priority too):
            // the engine's start holds the main thread for a while.
            if (self)
                QCoreApplication::postEvent(self, new LibraryLoaded(error), Qt::LowEventPriority - 1);
        });
        m_loader->setObjectName(QStringLiteral("web engine loader"));
        // The process does not end while the loader is still in the dynamic loader.
        qAddPostRoutine([] {
            if (QThread *loader = shared().m_loader) {
                loader->wait();
                delete loader;
                shared().m_loader = nullptr;
            }
        });
        m_loader->start(QThread::LowPriority);
    }

    void start(const QString &loadError)
    {
        m_loader->wait();
        delete m_loader;
        m_loader = nullptr;
        QLibrary library(path());
        const auto entry = loadError.isEmpty()
                               ? reinterpret_cast<WebEngine::EntryPoint>(library.resolve(WebEngine::entryPointName))
                               : nullptr;
        m_engine = entry ? entry() : nullptr;
        if (!m_engine) {
            qWarning("web view: the browser engine could not be loaded from %s (%s); pages will not load",
                     qPrintable(path()),
                     qPrintable(entry ? QStringLiteral("it did not start")
                                      : (loadError.isEmpty() ? library.errorString() : loadError)));
        } else if (NetworkStack *stack = NetworkModule::stack()) {
            // The engine keeps cookies of its own: it follows the application's store from now on.
            WebEngine::Engine *engine = m_engine;
            stack->followCookies(nullptr, [engine](const QNetworkCookie &cookie, bool present) {
                if (present)
                    engine->setCookie(cookie);
                else
                    engine->deleteCookie(cookie);
            });
        }
        m_state = m_engine ? State::Ready : State::Failed;
        const QList<Waiting> waiting = std::exchange(m_waiting, {});
        for (const Waiting &w : waiting)
            if (w.context)
                w.ready(m_engine);
    }

    State m_state = State::Idle;
    WebEngine::Engine *m_engine = nullptr;
    QThread *m_loader = nullptr;
    QList<Waiting> m_waiting;
};

// A view over a page of the engine plugin. The page is made when the view is first given
// something to show: at once when the engine is running, else once it has started. Until then the
// view keeps what it was given (the last address or document, the bridge, content-only) and hands
// it to the page. Where the engine cannot start, every load fails, so a screen takes its failure
// path.
class EngineWebView final : public WebView
{
public:
    explicit EngineWebView(QWidget *parent) : WebView(parent) {}

    void load(const QUrl &url) override
    {
        m_loading.start();
        if (m_page || makePage()) {
            m_page->load(url);
            return;
        }
        m_pendingUrl = url;
        m_pending = [url](WebEngine::Page &page) { page.load(url); };
        waitForEngine();
    }
    QUrl url() const override { return m_page ? m_page->url() : m_pendingUrl; }
    QString title() const override { return m_page ? m_page->title() : QString(); }
    void setHtml(const QString &html, const QUrl &baseUrl) override
    {
        m_loading.start();
        if (m_page || makePage()) {
            m_page->setHtml(html, baseUrl);
            return;
        }
        m_pendingUrl = baseUrl;
        m_pending = [html, baseUrl](WebEngine::Page &page) { page.setHtml(html, baseUrl); };
        waitForEngine();
    }
    bool canGoBack() const override { return m_page && m_page->canGoBack(); }
    void back() override
    {
        if (m_page)
            m_page->back();
    }
    void runJavaScript(const QString &script, std::function<void(const QVariant &)> done) override
    {
        if (m_page) {
            // Under way until the page answers, or drops the question with the page.
            auto running = std::make_shared<WorkInFlight::Piece>(WorkInFlight::Kind::Script);
            running->start();
            m_page->runJavaScript(script, [running, done = std::move(done)](const QVariant &result) {
                running->stop();
                if (done)
                    done(result);
            });
        } else if (done) {
            // No document yet: nothing ran.
            QTimer::singleShot(0, this, [done] { done(QVariant()); });
        }
    }
    void setBridge(QObject *object, std::function<bool(const QUrl &)> allowed,
                   std::function<QString(const QUrl &)> bootstrap) override
    {
        if (m_page) {
            m_page->setBridge(object, std::move(allowed), std::move(bootstrap));
            return;
        }
        m_bridge = object;
        m_bridgeAllowed = std::move(allowed);
        m_bridgeBootstrap = std::move(bootstrap);
    }
    void clearBridge() override
    {
        if (m_page)
            m_page->clearBridge();
        m_bridge.clear();
        m_bridgeAllowed = {};
        m_bridgeBootstrap = {};
    }
    void setContentOnly(bool on) override
    {
        WebView::setContentOnly(on);
        if (m_page)
            m_page->setContentOnly(on);
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        if (m_page)
            m_page->widget()->setGeometry(rect());
    }

private:
    // The page, when the engine runs; false when it does not (yet).
    bool makePage()
    {
        if (!EngineStart::shared().isStarted())
            return false;
        WebEngine::PageEvents events;
        events.started = [this] {
            m_loading.start();
            emit loadStarted();
        };
        events.progress = [this](int percent) { emit loadProgress(percent); };
        events.finished = [this](bool ok) {
            m_loading.stop();
            emit loadFinished(ok);
        };
        events.titleChanged = [this](const QString &title) { emit titleChanged(title); };
        events.urlChanged = [this](const QUrl &url) { emit urlChanged(url); };
        events.externalLink = [](const QUrl &url) { WebView::openExternally(url); };
        events.navigation = [this](const QUrl &url, Navigation kind) { return acceptsNavigation(url, kind); };
        // The page's widget is our child: it and the page go with this view.
        m_page = EngineStart::shared().engine()->createPage(this, std::move(events));
        m_page->widget()->setGeometry(rect());
        m_page->widget()->show();
        if (isContentOnly())
            m_page->setContentOnly(true);
        if (m_bridge)
            m_page->setBridge(m_bridge, std::move(m_bridgeAllowed), std::move(m_bridgeBootstrap));
        m_bridge.clear();
        return true;
    }

    void waitForEngine()
    {
        if (EngineStart::shared().isOver()) {
            fail();
            return;
        }
        if (std::exchange(m_asked, true))
            return;
        EngineStart::shared().whenReady(this, [this](WebEngine::Engine *engine) {
            const std::function<void(WebEngine::Page &)> pending = std::exchange(m_pending, {});
            if (!pending)
                return;
            if (!engine || !makePage()) {
                fail();
                return;
            }
            // What the view was last given, now for the page.
            pending(*m_page);
        });
    }

    // As a page that could not load: started, then finished without success.
    void fail()
    {
        m_pending = {};
        QTimer::singleShot(0, this, [this] {
            m_loading.stop();
            emit loadStarted();
            emit loadFinished(false);
        });
    }

    WebEngine::Page *m_page = nullptr;
    std::function<void(WebEngine::Page &)> m_pending; // the last load or document given before the page
    QUrl m_pendingUrl;
    QPointer<QObject> m_bridge;
    std::function<bool(const QUrl &)> m_bridgeAllowed;
    std::function<QString(const QUrl &)> m_bridgeBootstrap;
    bool m_asked = false;
    // From a load until the page has finished it (the engine's start included).
    WorkInFlight::Piece m_loading{WorkInFlight::Kind::Page};
};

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
    return new EngineWebView(parent);
}

bool WebView::engineStarted()
{
    return EngineStart::shared().isStarted();
}
