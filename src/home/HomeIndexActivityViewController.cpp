#include "home/HomeIndexActivityViewController.h"

#include "core/Config.h"
#include "core/ZOVJsObjCModel.h"
#include "core/ZOVWebViewController.h"
#include "home/RecommendH5Cell.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

HomeIndexActivityViewController::HomeIndexActivityViewController(const QString &requestUrl, QObject *parent)
    : BaseViewController(parent)
{
    m_request = ZOVWebViewController::pageAddress(requestUrl, Config::currentConfig().token()).value_or(QUrl());
}

HomeIndexActivityViewController::~HomeIndexActivityViewController()
{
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
    if (m_request.isValid() && !m_request.isEmpty()) {
        m_isLoad = true;
        m_webView->load(m_request);
    } else {
        qWarning("activity channel: the page is not on the mobile web site; nothing is loaded");
    }
}

bool HomeIndexActivityViewController::acceptNavigation(const QUrl &url, WebView::Navigation kind)
{
    switch (kind) {
    case WebView::Navigation::Load:
        if (!m_isLoad)
            return false;
        m_isLoad = false;
        return true;
    case WebView::Navigation::Redirect:
        return true;
    case WebView::Navigation::LinkClicked: {
        // Only a link the member followed opens a page; it keeps its path and query.
        const QString path = RecommendH5Cell::linkPath(url);
        NavigationController *nav = navigationController();
        if (!path.isEmpty() && nav)
            nav->pushViewController(new ZOVWebViewController(path, 0), true);
        return false;
    }
    case WebView::Navigation::Other:
        break;
    }
    return false;
}
