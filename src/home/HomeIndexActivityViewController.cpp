/*
 * Runs one page of the mobile web site inside a home channel. The constructor works out the page's
 * address from the path and the current token. viewDidLoad builds the web view, wires the script
 * bridge and a navigation filter, and loads the page. A session notification reloads the page only
 * when the token has changed. acceptNavigation first defers to RecommendH5Cell::ownNavigation,
 * giving it m_isLoad; otherwise it refuses the navigation in this view and opens a followed link
 * as a pushed page screen instead.
 */
#include "home/HomeIndexActivityViewController.h"

#include "core/Config.h"
#include "core/NotificationNames.h"
#include "core/ZOVJsObjCModel.h"
#include "core/ZOVWebViewController.h"
#include "home/RecommendH5Cell.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

HomeIndexActivityViewController::HomeIndexActivityViewController(const QString &requestUrl, QObject *parent)
    : BaseViewController(parent), m_requestUrl(requestUrl), m_token(Config::currentConfig().token())
{
    // An address that pageAddress cannot give becomes an empty QUrl, which viewDidLoad and
    // sessionChanged both take as nothing to load.
    m_request = ZOVWebViewController::pageAddress(requestUrl, m_token).value_or(QUrl());
    NotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(NotificationName::RefreshMyViewControlHead),
                                                    [this](const Notification &) { sessionChanged(); });
}

HomeIndexActivityViewController::~HomeIndexActivityViewController()
{
    // The observer's lambda captures this, so it is removed before the members go.
    NotificationCenter::defaultCenter().removeObserver(this);
    // m_webView is a QPointer, so this is skipped when the web view has already been destroyed
    // with its parent view.
    if (m_webView)
        m_webView->clearBridge();
}

void HomeIndexActivityViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    m_bridge = new ZOVJsObjCModel(this);
    m_webView = WebView::create(view());
    m_webView->setGeometry(0, 0, Screen::width(), 100);
    m_bridge->setWebView(m_webView);
    m_bridge->setViewController(this);
    // The bridge for the site's own pages only.
    m_webView->setBridge(m_bridge, &ZOVJsObjCModel::isShopPage,
                         [](const QUrl &) { return ZOVJsObjCModel::bootstrapScript(Config::currentConfig().token()); });
    m_webView->setNavigationFilter([this](const QUrl &url, WebView::Navigation kind) { return acceptNavigation(url, kind); });
    m_webView->show();
    if (m_request.isValid() && !m_request.isEmpty())
        load();
    else
        qWarning("activity channel: the page is not on the mobile web site; nothing is loaded");
}

void HomeIndexActivityViewController::load()
{
    // Set before the load and never cleared here; acceptNavigation hands it to ownNavigation for
    // every later navigation.
    m_isLoad = true;
    m_webView->load(m_request);
}

void HomeIndexActivityViewController::sessionChanged()
{
    // The same notification follows a new head portrait: only a new token reloads.
    const QString token = Config::currentConfig().token();
    if (token == m_token)
        return;
    m_token = token;
    m_request = ZOVWebViewController::pageAddress(m_requestUrl, m_token).value_or(QUrl());
    // m_webView is null until viewDidLoad, so a token change before then only updates m_request,
    // which viewDidLoad then loads.
    if (m_webView && m_request.isValid() && !m_request.isEmpty())
        load();
}

bool HomeIndexActivityViewController::acceptNavigation(const QUrl &url, WebView::Navigation kind)
{
    if (const std::optional<bool> own = RecommendH5Cell::ownNavigation(kind, m_isLoad))
        return *own;
    if (kind == WebView::Navigation::LinkClicked) {
        // Only a link the member followed opens a page; it keeps its path and query.
        const QString path = RecommendH5Cell::linkPath(url);
        NavigationController *nav = navigationController();
        if (!path.isEmpty() && nav)
            nav->pushViewController(new ZOVWebViewController(path, 0), true);
    }
    // Any navigation that ownNavigation does not claim is refused here, including a followed link,
    // which has been opened instead as a new screen.
    return false;
}
