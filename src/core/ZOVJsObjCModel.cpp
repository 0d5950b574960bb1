/*
 * Turns a web page's call into a native action. The entries table ties each page-side name to its
 * Call kind and argument count, and both read and bootstrapScript walk it, so the script's methods
 * and the parser always agree on names and argument counts. Each invokable method passes its own
 * name to call, which reads it into a Call and hands it to perform. perform checks the view's
 * current address, then the identifier, then sign-in, before it opens a screen through
 * ScreenRoutes. Without a web view set, every call is refused.
 */
#include "core/ZOVJsObjCModel.h"

#include "core/AppConfig.h"
#include "core/Config.h"
#include "core/ScreenRoutes.h"
#include "core/ServerConfig.h"
#include "core/StringExtension.h"
#include "core/MainTabs.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WebEngineInterface.h"
#include "platform/ui/WebView.h"

#include <QJsonDocument>

namespace {

// One row of the table: the name as the page spells it, the kind it becomes, and how many
// arguments read takes and the script's method declares.
struct Entry {
    const char *name;
    ZOVJsObjCModel::Call::Kind kind;
    int arguments;
};

// The page-side names, as the page calls them.
constexpr Entry entries[] = {
    {"goToHome", ZOVJsObjCModel::Call::GoToHome, 0},
    {"goToCategory", ZOVJsObjCModel::Call::GoToCategory, 1},
    {"goToProductDetail", ZOVJsObjCModel::Call::GoToProductDetail, 1},
    {"goToProductDetailGoodsIdSkuid", ZOVJsObjCModel::Call::GoToProductDetailGoodsIdSkuid, 2},
    {"goToProductList", ZOVJsObjCModel::Call::GoToProductList, 1},
    {"goToShoppingCart", ZOVJsObjCModel::Call::GoToShoppingCart, 0},
    {"goToOrderDetail", ZOVJsObjCModel::Call::GoToOrderDetail, 1},
    {"myBonusList", ZOVJsObjCModel::Call::MyBonusList, 0},
    {"myCollect", ZOVJsObjCModel::Call::MyCollect, 0},
    {"browsingHistory", ZOVJsObjCModel::Call::BrowsingHistory, 0},
    {"changeInfor", ZOVJsObjCModel::Call::ChangeInfor, 0},
    {"getToken", ZOVJsObjCModel::Call::GetToken, 0},
};

// Used in this file only for a log message; a kind missing from the table would print "?".
const char *pageName(ZOVJsObjCModel::Call::Kind kind)
{
    for (const Entry &entry : entries)
        if (entry.kind == kind)
            return entry.name;
    return "?";
}

// An identifier from the page: text or a number, anything else is missing.
QString identifier(const QJsonValue &value)
{
    // A string or a number gives text through StringExtension::stringUtils. Null, a bool, an
    // object or an array gives an empty string, which isComplete then treats as missing.
    return value.isString() || value.isDouble() ? StringExtension::stringUtils(value) : QString();
}

int portOf(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1);
}

} // namespace

bool ZOVJsObjCModel::Call::isComplete() const
{
    switch (kind) {
    case GoToCategory:
    case GoToProductDetail:
    case GoToProductDetailGoodsIdSkuid: // the SKU may be missing: the goods page opens on its own choice
    case GoToProductList:
    case GoToOrderDetail:
        // Only the first identifier is checked, and only after trimming. goToCategory with " " or
        // with null is incomplete.
        return !arguments.value(0).trimmed().isEmpty();
    default:
        return true;
    }
}

// Kinds in this list go to the sign-in screen when signed out, instead of their own screen.
// getToken is not listed because perform deals with its sign-in itself.
bool ZOVJsObjCModel::Call::needsSignIn() const
{
    switch (kind) {
    case GoToShoppingCart:
    case GoToOrderDetail:
    case MyBonusList:
    case MyCollect:
    case BrowsingHistory:
    case ChangeInfor:
        return true;
    default:
        return false;
    }
}

// The name is matched by a linear search of entries. The count of arguments taken comes from the
// table, not from the array's size: goToProductDetail with ["5", "x"] keeps only "5".
std::optional<ZOVJsObjCModel::Call> ZOVJsObjCModel::read(const QString &name, const QJsonArray &arguments)
{
    for (const Entry &entry : entries) {
        if (name != QLatin1String(entry.name))
            continue;
        Call call;
        call.kind = entry.kind;
        for (int i = 0; i < entry.arguments; ++i)
            call.arguments.append(identifier(arguments.at(i)));
        return call;
    }
    return std::nullopt;
}

bool ZOVJsObjCModel::isShopPage(const QUrl &url)
{
    const QUrl shop = ServerConfig::mobileWebBaseUrl();
    // An invalid address is never a shop page, and neither is one with no host, such as
    // about:blank or a data: URL. While the configured base has no host, no address matches at
    // all.
    if (!url.isValid() || url.host().isEmpty() || shop.host().isEmpty())
        return false;
    return url.scheme().compare(shop.scheme(), Qt::CaseInsensitive) == 0
           && url.host().compare(shop.host(), Qt::CaseInsensitive) == 0 && portOf(url) == portOf(shop);
}

QString ZOVJsObjCModel::bootstrapScript(const QString &token)
{
    // The token as a script string literal.
    QByteArray literal = QJsonDocument(QJsonArray{token}).toJson(QJsonDocument::Compact);
    // Serialising ["abc"] gives the 7 bytes ["abc"]. Dropping the first and last byte leaves "abc"
    // with its quotes, plus any escapes JSON added, ready to be placed in the script as a string.
    literal = literal.mid(1, literal.size() - 2);
    // methods collects the text for %3. The template below is filled by one multi-argument arg
    // call, which replaces %1, %2 and %3 in a single pass, so a "%2" inside the token is not
    // replaced again.
    QString methods;
    for (const Entry &entry : entries) {
        QStringList parameters;
        // Parameters are named a0, a1 and so on. Each goes through arg() in the script, so an
        // omitted argument is sent as null rather than undefined, and identifier() then reads it
        // as empty.
        for (int i = 0; i < entry.arguments; ++i)
            parameters << QStringLiteral("a%1").arg(i);
        QStringList values;
        for (const QString &p : parameters)
            values << QStringLiteral("arg(%1)").arg(p);
        const QString name = QString::fromLatin1(entry.name);
        // Only getToken returns a value: the token captured in the script, which live() blanks
        // once the channel is gone.
        const QString result = entry.kind == Call::GetToken ? QStringLiteral(" return token;") : QString();
        // For goToProductDetail this gives: goToProductDetail: function (a0) { if (!live())
        // return; send("goToProductDetail", [arg(a0)]); },
        methods += QStringLiteral("    %1: function (%2) { if (!live()) return; send(\"%1\", [%3]);%4 },\n")
                       .arg(name, parameters.join(QLatin1String(", ")), values.join(QLatin1String(", ")), result);
    }
    // "mobile" lives exactly as long as the channel the engine gave this document: taking the
    // bridge away (clearBridge) makes the engine remove qt.webChannelTransport, and from then on
    // "mobile" reads as undefined and a reference kept by the page does nothing and knows no token.
    // It is an accessor that cannot be configured, so while it is offered no page script can
    // delete, replace or shadow it (a plain delete from outside could not remove it either).
    return QStringLiteral(
               "(function () {\n"
               "  \"use strict\";\n"
               "  var token = %1;\n"
               "  var transport = qt.webChannelTransport;\n"
               "  var native = null, pending = [], offered = null;\n"
               "  function live() {\n"
               "    if (offered && !(window.qt && window.qt.webChannelTransport === transport)) {\n"
               "      offered = null; native = null; pending = []; token = \"\";\n"
               "    }\n"
               "    return offered !== null;\n"
               "  }\n"
               "  function send(name, args) {\n"
               "    if (native) native[name].apply(native, args); else pending.push([name, args]);\n"
               "  }\n"
               "  function arg(v) { return v === undefined ? null : v; }\n"
               "  new QWebChannel(transport, function (channel) {\n"
               "    if (!live()) return;\n"
               "    native = channel.objects.%2;\n"
               "    pending.forEach(function (c) { native[c[0]].apply(native, c[1]); });\n"
               "    pending = [];\n"
               "  });\n"
               "  offered = Object.freeze({\n%3  });\n"
               "  Object.defineProperty(window, \"mobile\", {\n"
               "    get: function () { return live() ? offered : undefined; },\n"
               "    enumerable: true, configurable: false\n"
               "  });\n"
               "})();\n")
        .arg(QString::fromUtf8(literal), QString::fromLatin1(WebEngine::bridgeObjectName), methods);
}

ZOVJsObjCModel::ZOVJsObjCModel(QObject *parent) : QObject(parent) {}

bool ZOVJsObjCModel::call(const QString &name, const QJsonArray &arguments)
{
    const std::optional<Call> read = ZOVJsObjCModel::read(name, arguments);
    return read && perform(*read);
}

// Because the page is checked first, a page outside the site never even triggers the sign-in
// screen. Any call that passes the page check returns true, whether it opened its screen, the
// sign-in screen or nothing.
bool ZOVJsObjCModel::perform(const Call &call)
{
    // The engine offers the bridge to shop pages only; a call is still checked against the page
    // the view shows now, so nothing a page of another origin sends is acted on.
    if (!m_webView || !isShopPage(m_webView->url())) {
        qWarning("bridge: a call from a page outside the mobile web site was refused");
        return false;
    }
    // A call without the identifier its screen needs opens nothing, not even the sign-in screen:
    // the member is told, and no request goes out with a missing identifier.
    if (!call.isComplete()) {
        qWarning("bridge: %s without its identifier; nothing opens", pageName(call.kind));
        // The call still counts as handled: true is returned below even though no screen opened.
        ScreenRoutes::notOpened(m_viewController);
        return true;
    }
    if (call.needsSignIn() && !AppConfig::isLogin()) {
        pushLogin();
        return true;
    }
    const QStringList &a = call.arguments;
    switch (call.kind) {
    // The stack is popped to its root without animation before tab 0 is selected. With no screen
    // or no navigation controller, only the tab changes.
    case Call::GoToHome:
        if (NavigationController *nav = m_viewController ? m_viewController->navigationController() : nullptr)
            nav->popToRootViewControllerAnimated(false);
        MainTabs::selectIndex(0);
        break;
    case Call::GoToCategory:
        // The same GoodsList route serves a category (categoryID with sourceType 2) and a product
        // list (manyGoodsIds with sourceType 4).
        open(ScreenRoutes::GoodsList, {{QStringLiteral("categoryID"), a.value(0)}, {QStringLiteral("sourceType"), 2}});
        break;
    case Call::GoToProductDetail:
        open(ScreenRoutes::GoodsDetail, {{QStringLiteral("goodsID"), a.value(0)}});
        break;
    case Call::GoToProductDetailGoodsIdSkuid:
        open(ScreenRoutes::GoodsDetail,
             {{QStringLiteral("goodsID"), a.value(0)}, {QStringLiteral("skuID"), a.value(1)}});
        break;
    case Call::GoToProductList:
        open(ScreenRoutes::GoodsList,
             {{QStringLiteral("manyGoodsIds"), a.value(0)}, {QStringLiteral("sourceType"), 4}});
        break;
    case Call::GoToShoppingCart:
        open(ScreenRoutes::Cart);
        break;
    case Call::GoToOrderDetail:
        open(ScreenRoutes::OrderDetail, {{QStringLiteral("orderId"), a.value(0)}});
        break;
    case Call::MyBonusList:
        open(ScreenRoutes::RedPacket);
        break;
    case Call::MyCollect:
        // The same route serves both the collection and the browsing history, told apart by type 0
        // and type 1.
        open(ScreenRoutes::MyCollect, {{QStringLiteral("type"), 0}});
        break;
    case Call::BrowsingHistory:
        open(ScreenRoutes::MyCollect, {{QStringLiteral("type"), 1}});
        break;
    case Call::ChangeInfor:
        open(ScreenRoutes::UserInfo);
        break;
    // getToken skips the sign-in check above because its only action here is the sign-in screen
    // for a signed-out member. A signed-in member gets nothing from this call.
    case Call::GetToken:
        if (!AppConfig::isLogin())
            pushLogin();
        break;
    }
    return true;
}

// Each invokable passes its page-side name and its arguments as a JSON array back through call.
// The channel path and call therefore share one parser and one set of checks, and the result is
// dropped.
void ZOVJsObjCModel::goToHome() { call(QStringLiteral("goToHome"), {}); }
void ZOVJsObjCModel::goToCategory(const QJsonValue &categoryId) { call(QStringLiteral("goToCategory"), {categoryId}); }
void ZOVJsObjCModel::goToProductDetail(const QJsonValue &goodsId) { call(QStringLiteral("goToProductDetail"), {goodsId}); }
void ZOVJsObjCModel::goToProductDetailGoodsIdSkuid(const QJsonValue &goodsId, const QJsonValue &skuid)
{
    call(QStringLiteral("goToProductDetailGoodsIdSkuid"), {goodsId, skuid});
}
void ZOVJsObjCModel::goToProductList(const QJsonValue &goodsIds) { call(QStringLiteral("goToProductList"), {goodsIds}); }
void ZOVJsObjCModel::goToShoppingCart() { call(QStringLiteral("goToShoppingCart"), {}); }
void ZOVJsObjCModel::goToOrderDetail(const QJsonValue &orderId) { call(QStringLiteral("goToOrderDetail"), {orderId}); }
void ZOVJsObjCModel::myBonusList() { call(QStringLiteral("myBonusList"), {}); }
void ZOVJsObjCModel::myCollect() { call(QStringLiteral("myCollect"), {}); }
void ZOVJsObjCModel::browsingHistory() { call(QStringLiteral("browsingHistory"), {}); }
void ZOVJsObjCModel::changeInfor() { call(QStringLiteral("changeInfor"), {}); }
void ZOVJsObjCModel::getToken() { call(QStringLiteral("getToken"), {}); }

void ZOVJsObjCModel::pushLogin() { open(ScreenRoutes::Login, {{QStringLiteral("type"), 0}}); }

void ZOVJsObjCModel::open(const QString &route, const QVariantMap &inputs)
{
    ScreenRoutes::open(m_viewController, route, inputs);
}
