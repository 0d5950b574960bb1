#pragma once

#include "platform/ui/WebEngineInterface.h"

#include <QPointer>
#include <QWebEnginePage>

#include <functional>

class QWebChannel;

// A page that offers a native object to its script only while its main frame shows an allowed
// address. The decision is made before a main-frame navigation commits (redirects and history
// steps included), so a document of another origin never starts with the channel or the bootstrap;
// the committed address is checked again. Frames inside a page never get either.
class BridgedPage : public QWebEnginePage
{
    Q_OBJECT
public:
    BridgedPage(QWebEngineProfile *profile, QObject *parent);

    void setBridge(QObject *object, std::function<bool(const QUrl &)> allowed,
                   std::function<QString(const QUrl &)> bootstrap);
    void clearBridge();
    // Followed links leave through externalLinkRequested instead of navigating the page.
    void setContentOnly(bool on) { m_contentOnly = on; }
    // Asked before each main-frame navigation (see WebEngine::PageEvents::navigation).
    void setNavigationFilter(std::function<bool(const QUrl &, WebEngine::Navigation)> filter)
    {
        m_navigationFilter = std::move(filter);
    }

signals:
    void externalLinkRequested(const QUrl &url);
    // A main-frame navigation goes ahead.
    void navigationAccepted(QWebEnginePage::NavigationType type);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    // Script errors and console output stay in the page.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int, const QString &) override {}

private:
    // Offers the bridge to the main-frame document at url, or takes it away.
    void offerTo(const QUrl &url);
    void withdraw();

    QWebChannel *m_channel = nullptr;
    QPointer<QObject> m_object;
    std::function<bool(const QUrl &)> m_allowed;
    std::function<QString(const QUrl &)> m_bootstrap;
    bool m_contentOnly = false;
    std::function<bool(const QUrl &, WebEngine::Navigation)> m_navigationFilter;
};
