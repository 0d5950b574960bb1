#include "BridgedPage.h"

#include "platform/ui/WebEngineInterface.h"

#include <QFile>
#include <QWebChannel>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {
const QString scriptName = QStringLiteral("zov-bridge");

QString webChannelLibrary()
{
    static const QString source = [] {
        QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    return source;
}
} // namespace

BridgedPage::BridgedPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent), m_channel(new QWebChannel(this))
{
    // The committed address is checked too: whatever led there, a page that is not allowed
    // keeps no channel.
    connect(this, &QWebEnginePage::urlChanged, this, [this](const QUrl &url) {
        if (!m_allowed || !m_allowed(url))
            withdraw();
    });
    // A navigation to an allowed address that never commits (an answer without content) leaves
    // the earlier document in place: it keeps no channel either.
    connect(this, &QWebEnginePage::loadFinished, this, [this] {
        if (!m_allowed || !m_allowed(url()))
            withdraw();
    });
}

void BridgedPage::setBridge(QObject *object, std::function<bool(const QUrl &)> allowed,
                            std::function<QString(const QUrl &)> bootstrap)
{
    withdraw();
    if (m_object)
        m_channel->deregisterObject(m_object);
    m_object = object;
    m_allowed = std::move(allowed);
    m_bootstrap = std::move(bootstrap);
    if (object)
        m_channel->registerObject(QString::fromLatin1(WebEngine::bridgeObjectName), object);
    // The document shown now was not offered the bridge; the next allowed one will be.
}

void BridgedPage::clearBridge()
{
    withdraw();
    if (m_object)
        m_channel->deregisterObject(m_object);
    m_object = nullptr;
    m_allowed = nullptr;
    m_bootstrap = nullptr;
}

bool BridgedPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // Content stays what the application loaded: any other main-frame navigation (a link, a form,
    // a redirect) goes out to the browser instead.
    if (m_contentOnly && isMainFrame && type != NavigationTypeTyped) {
        emit externalLinkRequested(url);
        return false;
    }
    if (!isMainFrame)
        return true;
    if (m_navigationFilter) {
        const WebEngine::Navigation kind = type == NavigationTypeTyped         ? WebEngine::Navigation::Load
                                           : type == NavigationTypeLinkClicked ? WebEngine::Navigation::LinkClicked
                                           : type == NavigationTypeRedirect    ? WebEngine::Navigation::Redirect
                                                                               : WebEngine::Navigation::Other;
        if (!m_navigationFilter(url, kind))
            return false;
    }
    offerTo(url);
    emit navigationAccepted(type);
    return true;
}

void BridgedPage::offerTo(const QUrl &url)
{
    if (!m_object || !m_allowed || !m_allowed(url)) {
        withdraw();
        return;
    }
    QWebEngineScriptCollection &scripts = this->scripts();
    for (const QWebEngineScript &old : scripts.find(scriptName))
        scripts.remove(old);
    QWebEngineScript script;
    script.setName(scriptName);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(webChannelLibrary() + QLatin1Char('\n') + (m_bootstrap ? m_bootstrap(url) : QString()));
    scripts.insert(script);
    if (webChannel() != m_channel)
        setWebChannel(m_channel);
}

void BridgedPage::withdraw()
{
    if (webChannel())
        setWebChannel(nullptr);
    QWebEngineScriptCollection &scripts = this->scripts();
    for (const QWebEngineScript &old : scripts.find(scriptName))
        scripts.remove(old);
}
