#pragma once

#include "core/BaseViewController.h"
#include "platform/ui/WebView.h"

#include <QPointer>
#include <QUrl>

class ZOVJsObjCModel;

// The home's activity channel: one page of the mobile web site with the member's token and the
// script bridge "mobile". A link the member follows in it opens as a page screen of its own; the
// channel page stays. The web engine starts only when the channel's view is first built. When the
// member signs in or out the page is loaded again with the token of now, so no token outlives
// its session.
class HomeIndexActivityViewController : public BaseViewController
{
    Q_OBJECT
public:
    explicit HomeIndexActivityViewController(const QString &requestUrl, QObject *parent = nullptr);
    ~HomeIndexActivityViewController() override;

    // The page's address; empty when the path is not one of the mobile web site.
    QUrl request() const { return m_request; }
    QString requestUrl() const { return m_requestUrl; }
    WebView *webView() const { return m_webView; }

protected:
    void viewDidLoad() override;

private:
    bool acceptNavigation(const QUrl &url, WebView::Navigation kind);
    void sessionChanged();
    void load();

    QString m_requestUrl;
    QString m_token; // the one in m_request
    QUrl m_request;
    QPointer<WebView> m_webView;
    ZOVJsObjCModel *m_bridge = nullptr;
    bool m_isLoad = false;
};
