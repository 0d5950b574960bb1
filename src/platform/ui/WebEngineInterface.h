#pragma once

// What the browser engine plugin offers the platform's WebView, in Qt's own types only. This header
// is all the plugin shares with the application (it has no code to link), so the plugin carries no
// second copy of our classes and their singletons (the cookie store among them).

#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class QNetworkCookie;
class QObject;
class QWidget;

namespace WebEngine {

// How a main-frame navigation came about.
enum class Navigation {
    Load,        // the view's own load()
    LinkClicked, // the member followed a link of the page
    Redirect,    // the server redirected a navigation under way
    Other,       // a script, a form, history, a reload
};

// What a page reports; each may be empty.
struct PageEvents {
    std::function<void()> started;
    std::function<void(int percent)> progress;
    std::function<void(bool ok)> finished;
    std::function<void(const QString &title)> titleChanged;
    std::function<void(const QUrl &url)> urlChanged;
    // A link the member followed in a content-only page, which does not navigate there itself.
    std::function<void(const QUrl &url)> externalLink;
    // Asked before each main-frame navigation; false keeps the page where it is.
    std::function<bool(const QUrl &url, Navigation kind)> navigation;
};

// One page with its widget. The widget belongs to the parent given at creation; deleting the
// widget ends the page (the interface object goes with it).
class Page
{
public:
    virtual ~Page() = default;
    virtual QWidget *widget() = 0;
    virtual void load(const QUrl &url) = 0;
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
    virtual void setHtml(const QString &html, const QUrl &baseUrl) = 0;
    // See WebView::canGoBack.
    virtual bool canGoBack() const = 0;
    virtual void back() = 0;
    virtual void runJavaScript(const QString &script, std::function<void(const QVariant &)> done) = 0;
    // See WebView::setBridge.
    virtual void setBridge(QObject *object, std::function<bool(const QUrl &)> allowed,
                           std::function<QString(const QUrl &)> bootstrap) = 0;
    virtual void clearBridge() = 0;
    // See WebView::setContentOnly.
    virtual void setContentOnly(bool on) = 0;
};

class Engine
{
public:
    virtual ~Engine() = default;
    // A page whose widget is a child of parent (which may be null).
    virtual Page *createPage(QWidget *parent, PageEvents events) = 0;
    // The engine keeps cookies of its own: these follow the application's cookie store.
    virtual void setCookie(const QNetworkCookie &cookie) = 0;
    virtual void deleteCookie(const QNetworkCookie &cookie) = 0;
};

// The plugin's one exported function: the engine, made on the first call and kept for the process.
// Null when the engine cannot start.
using EntryPoint = Engine *(*)();
inline constexpr const char *entryPointName = "zovWebEngine";

// The name the bridge object is registered under on the page's web channel: the bootstrap script
// reaches it as `channel.objects.native` through Qt's QWebChannel script (which the engine runs
// before the bootstrap, with `qt.webChannelTransport` ready).
inline constexpr const char *bridgeObjectName = "native";

} // namespace WebEngine
