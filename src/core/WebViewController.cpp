/*
 * Builds a plain web page screen. It hides the bottom bar when pushed and has a back button that
 * pops it. Unless saysOffline() stops it, a web view fills the area below the navigation bar, with
 * a centred spinner started by the view's load signals.
 */
#include "core/WebViewController.h"

#include "core/AppConfig.h"
#include "core/BarButtonItem.h"
#include "core/Palette.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Background.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebView.h"

#include <QPushButton>

WebViewController::WebViewController(QObject *parent) : BaseViewController(parent)
{
    // Set in the constructor, so the setting is in place before the screen is pushed.
    setHidesBottomBarWhenPushed(true);
}

void WebViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    Background::fill(view(), Palette::background);
    QPushButton *back = BarButtonItem::back();
    connect(back, &QPushButton::clicked, this, &WebViewController::backClick);
    setLeftBarButtonItem(back);

    // Offline, only the back button exists, and webView() and activityIndicator() stay null.
    if (saysOffline())
        return;
    const QSize screen = Screen::mainBounds().size();
    const int below = screen.height() - Screen::navigationBarHeight;
    m_webView = WebView::create(view());
    m_webView->setGeometry(0, 0, screen.width(), below);
    m_activity = new ActivityIndicatorView(view());
    // The spinner is 30 by 30, centred in that area; for a width of 375, x is (375 - 30) / 2 = 172
    // in integer division.
    m_activity->setGeometry((screen.width() - 30) / 2, (below - 30) / 2, 30, 30);
    connect(m_webView, &WebView::loadStarted, m_activity, &ActivityIndicatorView::startAnimating);
    // Only a load that finished stops it: after a failure it goes on turning, as on the phone.
    connect(m_webView, &WebView::loadFinished, m_activity, [this](bool ok) {
        if (ok && m_activity)
            m_activity->stopAnimating();
    });
    m_webView->show();
    m_activity->startAnimating();
    m_webView->load(QUrl(m_urlstring));
}

void WebViewController::backClick()
{
    // Without a navigation controller the tap does nothing.
    if (NavigationController *nav = navigationController())
        nav->popViewControllerAnimated(true);
}
