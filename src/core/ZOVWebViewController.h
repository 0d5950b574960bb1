#pragma once

#include "core/BaseViewController.h"
#include "core/WebProgressView.h"
#include "core/ZOVWebShare.h"
#include "platform/ui/WebView.h"

#include <QPointer>
#include <QPushButton>
#include <QUrl>

#include <optional>

class ZOVJsObjCModel;

// A page of the shop's mobile web site with the member's token in its address: a thin progress
// bar, back through the page's history then close, the page's title, an optional share button,
// and the script bridge "mobile" for the site's own pages.
class ZOVWebViewController : public BaseViewController
{
    Q_OBJECT
public:
    // Starts loading the page at `requestUrl`, a path on the mobile web site ("/act/618"), at
    // once. Type 0 is an ordinary page, 1 the page after a payment (it closes differently).
    ZOVWebViewController(const QString &requestUrl, int webviewType, QObject *parent = nullptr);
    // A screen that loads nothing.
    explicit ZOVWebViewController(QObject *parent = nullptr);
    ~ZOVWebViewController() override;

    // The page's address: the mobile web site's base, the path with its own query, then "token"
    // (percent-encoded, so no token changes the query around it) and "source=iosapp". None for
    // what is not a path on the site ("//host/x", "http://host/", "@host/x", a backslash):
    // nothing is loaded then and the token goes nowhere.
    static std::optional<QUrl> pageAddress(const QString &path, const QString &token);

    // What the screen shows in place of a page whose address was refused: this text in its body
    // and, unless a title was given, this title.
    static const QString refusedPageTitle;
    static const QString refusedPageText;

    QString requestUrl() const { return m_requestUrl; }
    // The address loaded at creation; empty when the path was refused.
    QUrl request() const { return m_request; }
    int webviewType() const { return m_webviewType; }

    // Made on first use, loading from creation on.
    WebView *webView();
    ZOVJsObjCModel *bridge() const { return m_bridge; }
    WebProgressView *progressView() const { return m_progressView; }

    // The share source; the share button appears when a source that differs from the stored
    // one may be shared (isshare 1).
    ZOVShareSource recommendModuleModel() const { return m_recommendModuleModel.value_or(ZOVShareSource()); }
    void setRecommendModuleModel(const ZOVShareSource &model);
    ZOVShareSource circlepicModel() const { return m_circlepicModel.value_or(ZOVShareSource()); }
    void setCirclepicModel(const ZOVShareSource &model);
    // What sharing hands to the share sheet.
    ZOVShareContent shareContent() const;

    // Button actions.
    void goBack();
    void colseViewController();
    void sharing();

protected:
    void viewDidLoad() override;

private:
    void load();
    void shareSourceChanged(const ZOVShareSource &model, bool changed);
    QPushButton *rightButtonItem();
    void pageFinished();

    QString m_requestUrl;
    QUrl m_request;
    int m_webviewType = 0;
    QPointer<WebView> m_webView;
    ZOVJsObjCModel *m_bridge = nullptr;
    QPointer<WebProgressView> m_progressView;
    QPointer<QPushButton> m_rightButtonItem;
    std::optional<ZOVShareSource> m_recommendModuleModel;
    std::optional<ZOVShareSource> m_circlepicModel;
};
