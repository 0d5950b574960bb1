#pragma once

#include "home/RecommendBaseCell.h"
#include "platform/ui/WebView.h"

#include <QPointer>

#include <functional>
#include <optional>

class ZOVJsObjCModel;

// Told about a link the member followed inside the web module: its path on the mobile web site
// (with its own query) and the module's item.
class RecommendH5CellDelegate
{
public:
    virtual ~RecommendH5CellDelegate() = default;
    virtual void goToWebViewUrl(const QString &url, const RecommendModuleModelPtr &model) = 0;
};

// The home's web module: a page of the mobile web site (the first item's path), as tall as its
// content, with the script bridge "mobile". The page itself stays put: a link followed in it is
// handed to the h5 delegate, which opens it as a page of its own. The page is loaded again when
// the session changes, so it never keeps the token of a member who signed out.
class RecommendH5Cell : public RecommendBaseCell
{
    Q_OBJECT
public:
    explicit RecommendH5Cell(const QString &reuseIdentifier = QStringLiteral("h5_Cell"), QWidget *parent = nullptr);
    ~RecommendH5Cell() override;

    // Pages are not drawn taller than this (a page that reports more is cut).
    static constexpr qreal maximumHeight = 10000;

    // Stores the items and loads the first one's page; an empty list loads nothing.
    void setData(const QList<RecommendModuleModelPtr> &data) override;

    // Called with the page's content height after every finished load.
    std::function<void(qreal)> block() const { return m_block; }
    void setBlock(std::function<void(qreal)> block) { m_block = std::move(block); }
    RecommendH5CellDelegate *h5Delegate() const { return m_h5Delegate.get(); }
    void setH5Delegate(RecommendH5CellDelegate *delegate) { m_h5Delegate = DelegateRef<RecommendH5CellDelegate>(delegate); }

    // True from a load started by setData until the view asks about it.
    bool isLoad() const { return m_isLoad; }
    WebView *webView() const { return m_webView; }
    ZOVJsObjCModel *bridge() const { return m_bridge; }

    // What a followed link hands on: the path and query of a page of the mobile web site, without
    // the token and source that opening it adds again; empty for any other address.
    static QString linkPath(const QUrl &url);

    // What both home pages decide alike about their page's own navigations: the load they started
    // passes once (clearing `ownLoad`), and so does where its server redirects it; nullopt for a
    // followed link or anything else, which each page decides for itself.
    static std::optional<bool> ownNavigation(WebView::Navigation kind, bool &ownLoad);

private:
    bool acceptNavigation(const QUrl &url, WebView::Navigation kind);
    void pageFinished(bool ok);

    QPointer<WebView> m_webView;
    ZOVJsObjCModel *m_bridge;
    std::function<void(qreal)> m_block;
    DelegateRef<RecommendH5CellDelegate> m_h5Delegate;
    bool m_isLoad = false;
    // The token the page was last loaded with: the session notification also follows every
    // member-centre refresh and a new head portrait, and only a new token needs a new page.
    QString m_loadedToken;
};
