#pragma once

#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <optional>


// The script bridge "mobile": what a page of the shop's mobile web site calls to open native
// screens, go back to the home tab and read the session token. Its invokable methods are the
// page-side names (a selector of several parts joined: goToProductDetailGoodsIdSkuid). Each call is
// checked again here: it acts only while the bridge's web view shows a page of the mobile web site.
class ZOVJsObjCModel : public QObject
{
    Q_OBJECT
public:
    // One call of the page, read null-safe.
    struct Call {
        enum Kind {
            GoToHome,
            GoToCategory,
            GoToProductDetail,
            GoToProductDetailGoodsIdSkuid,
            GoToProductList,
            GoToShoppingCart,
            GoToOrderDetail,
            MyBonusList,
            MyCollect,
            BrowsingHistory,
            ChangeInfor,
            GetToken,
        };
        Kind kind = GoToHome;
        // The identifiers the call carries, as text; a missing one (or one that is neither text
        // nor a number) is empty.
        QStringList arguments;
        // Whether the call carries the identifier its screen needs (a goods, category, order id,
        // the goods ids of a list).
        bool isComplete() const;
        // Whether the call needs a signed-in member.
        bool needsSignIn() const;
    };
    // The call named `name` with `arguments` (extra arguments are ignored, missing ones empty);
    // none for a name that is not one of the twelve.
    static std::optional<Call> read(const QString &name, const QJsonArray &arguments);

    // Whether url is a page of the mobile web site: its scheme, host and port.
    static bool isShopPage(const QUrl &url);

    // The script every shop page gets at its creation: defines window.mobile with the twelve page-
    // side names over the web channel, and the token getToken answers with at once. The page cannot
    // replace or remove "mobile"; it is gone once the web view's bridge is cleared.
    static QString bootstrapScript(const QString &token);

    explicit ZOVJsObjCModel(QObject *parent = nullptr);

    // The page's web view and the screen whose navigation controller receives the pushes. Neither
    // is owned: the bridge keeps no screen alive.
    WebView *webView() const { return m_webView; }
    void setWebView(WebView *webView) { m_webView = webView; }
    ViewController *viewController() const { return m_viewController; }
    void setViewController(ViewController *viewController) { m_viewController = viewController; }

    // Reads and performs one call; false when it was not read or the page is not a shop page.
    bool call(const QString &name, const QJsonArray &arguments);
    // Performs a call read already, after the page check.
    bool perform(const Call &call);

    // The page-side names.
    Q_INVOKABLE void goToHome();
    Q_INVOKABLE void goToCategory(const QJsonValue &categoryId);
    Q_INVOKABLE void goToProductDetail(const QJsonValue &goodsId);
    Q_INVOKABLE void goToProductDetailGoodsIdSkuid(const QJsonValue &goodsId, const QJsonValue &skuid);
    Q_INVOKABLE void goToProductList(const QJsonValue &goodsIds);
    Q_INVOKABLE void goToShoppingCart();
    Q_INVOKABLE void goToOrderDetail(const QJsonValue &orderId);
    Q_INVOKABLE void myBonusList();
    Q_INVOKABLE void myCollect();
    Q_INVOKABLE void browsingHistory();
    Q_INVOKABLE void changeInfor();
    // Opens the sign-in screen for a signed-out member. The token itself reaches the page only
    // through its bootstrap script, never as an answer over the channel.
    Q_INVOKABLE void getToken();

private:
    void pushLogin();
    // Pushes the route on the navigation controller of viewController(), animated; what cannot
    // be made tells the member on that screen.
    void open(const QString &route, const QVariantMap &inputs = {});

    QPointer<WebView> m_webView;
    QPointer<ViewController> m_viewController;
};
