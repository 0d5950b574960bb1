#include "home/RecommendH5Cell.h"

#include "core/Config.h"
#include "core/NotificationNames.h"
#include "core/ServerConfig.h"
#include "core/ViewExtension.h"
#include "core/ZOVJsObjCModel.h"
#include "core/ZOVWebViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Screen.h"

#include <QUrlQuery>

#include <cmath>

RecommendH5Cell::RecommendH5Cell(const QString &reuseIdentifier, QWidget *parent)
    : RecommendBaseCell(reuseIdentifier, parent), m_bridge(new ZOVJsObjCModel(this))
{
    m_webView = WebView::create(contentView());
    m_webView->setGeometry(0, 0, Screen::width(), 100);
    // The cell is as tall as the page: the wheel and drags over it move the home list.
    m_webView->setPassesScrollingOn(true);
    m_bridge->setWebView(m_webView);
    // The bridge for the site's own pages only; each gets the token it answers getToken with.
    m_webView->setBridge(m_bridge, &ZOVJsObjCModel::isShopPage,
                         [](const QUrl &) { return ZOVJsObjCModel::bootstrapScript(Config::currentConfig().token()); });
    m_webView->setNavigationFilter([this](const QUrl &url, WebView::Navigation kind) { return acceptNavigation(url, kind); });
    connect(m_webView, &WebView::loadFinished, this, &RecommendH5Cell::pageFinished);

    // Signed in or out: the page is loaded again with the token of now.
    NotificationCenter::defaultCenter().addObserver(this, QLatin1String(NotificationName::RefreshMyViewControlHead),
                                                    [this](const Notification &) {
                                                        if (!data().isEmpty()
                                                            && Config::currentConfig().token() != m_loadedToken)
                                                            setData(data());
                                                    });
}

RecommendH5Cell::~RecommendH5Cell()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    // The page must not call a bridge that is going.
    if (m_webView)
        m_webView->clearBridge();
}

void RecommendH5Cell::setData(const QList<RecommendModuleModelPtr> &data)
{
    RecommendBaseCell::setData(data);
    if (data.isEmpty())
        return;
    const QString token = Config::currentConfig().token();
    const std::optional<QUrl> address = ZOVWebViewController::pageAddress(data.first()->pic(), token);
    if (!address) {
        qWarning("web module: \"%s\" is not a path on the mobile web site; nothing is loaded",
                 qPrintable(data.first()->pic().left(200)));
        return;
    }
    m_bridge->setViewController(ViewExtension::viewController(this));
    m_isLoad = true;
    m_loadedToken = token;
    m_webView->load(*address);
}

std::optional<bool> RecommendH5Cell::ownNavigation(WebView::Navigation kind, bool &ownLoad)
{
    switch (kind) {
    case WebView::Navigation::Load:
        // The page's own load; any other load() is not ours.
        if (!ownLoad)
            return false;
        ownLoad = false;
        return true;
    case WebView::Navigation::Redirect:
        // Only the page's own load gets this far, so this is where its server sends it.
        return true;
    case WebView::Navigation::LinkClicked:
    case WebView::Navigation::Other:
        break;
    }
    return std::nullopt;
}

bool RecommendH5Cell::acceptNavigation(const QUrl &url, WebView::Navigation kind)
{
    if (const std::optional<bool> own = ownNavigation(kind, m_isLoad))
        return *own;
    if (kind == WebView::Navigation::LinkClicked) {
        // The member followed a link: it opens as a page of its own, this one stays.
        if (RecommendH5CellDelegate *d = m_h5Delegate.get()) {
            const QString path = linkPath(url);
            if (!path.isEmpty() && !data().isEmpty())
                d->goToWebViewUrl(path, data().first());
        }
    }
    // A script's navigation, a form, history or a reload leave the module as it is.
    return false;
}

QString RecommendH5Cell::linkPath(const QUrl &url)
{
    if (!ZOVJsObjCModel::isShopPage(url))
        return {};
    QUrlQuery query(url);
    query.removeAllQueryItems(QStringLiteral("token"));
    query.removeAllQueryItems(QStringLiteral("source"));
    QString path = url.path(QUrl::FullyEncoded);
    // The site may live in a folder of its host; opening the path puts the folder in again.
    const QString folder = ServerConfig::mobileWebBaseUrl().path(QUrl::FullyEncoded);
    if (!folder.isEmpty() && (path == folder || path.startsWith(folder + QLatin1Char('/'))))
        path = path.mid(folder.size());
    if (path.isEmpty())
        path = QStringLiteral("/");
    if (!query.isEmpty())
        path += QLatin1Char('?') + query.query(QUrl::FullyEncoded);
    return path;
}

void RecommendH5Cell::pageFinished(bool ok)
{
    if (!ok)
        return;
    m_bridge->setViewController(ViewExtension::viewController(this));
    QPointer<RecommendH5Cell> self(this);
    m_webView->runJavaScript(QStringLiteral("document.body.scrollHeight"), [self](const QVariant &answer) {
        if (!self || !self->m_webView)
            return;
        bool number = false;
        const double height = answer.toDouble(&number);
        if (!number || !std::isfinite(height) || height < 0) {
            qWarning("web module: the page did not say its height");
            return;
        }
        qreal shown = height;
        if (shown > maximumHeight) {
            qWarning("web module: the page says it is %.0f points tall; %.0f are shown", height, maximumHeight);
            shown = maximumHeight;
        }
        const QRect frame = self->m_webView->geometry();
        self->m_webView->setGeometry(frame.x(), frame.y(), frame.width(), int(std::ceil(shown)));
        if (self->m_block)
            self->m_block(shown);
    });
}
