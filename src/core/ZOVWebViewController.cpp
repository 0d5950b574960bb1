/*
 * Shows one page of the mobile web site in a pushed screen. The path-taking constructor turns the
 * path into a full address with pageAddress and loads it at once, which creates the web view,
 * bridge attached, before the view exists. viewDidLoad later parents that web view into the view,
 * or shows a refusal message when the address was refused and m_request stayed empty. Close, and
 * back with no history left, clear the bridge before popping. A share button appears once a share
 * source with isshare 1 is set.
 */
#include "core/ZOVWebViewController.h"

#include "core/BarButtonItem.h"
#include "core/Config.h"
#include "core/MyControl.h"
#include "core/Palette.h"
#include "core/ServerConfig.h"
#include "core/WebProgressView.h"
#include "core/ZOVJsObjCModel.h"
#include "platform/ui/Background.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrlQuery>

// The screen title and centred message used when the address was refused.
const QString ZOVWebViewController::refusedPageTitle = QStringLiteral("悦选坊");
const QString ZOVWebViewController::refusedPageText = QStringLiteral("该页面地址无效，无法打开");

ZOVWebViewController::ZOVWebViewController(QObject *parent) : BaseViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
    // The bridge is a child of this screen and is destroyed with it. It pushes its screens through
    // this screen's navigation controller.
    m_bridge = new ZOVJsObjCModel(this);
    m_bridge->setViewController(this);
}

ZOVWebViewController::ZOVWebViewController(const QString &requestUrl, int webviewType, QObject *parent)
    : ZOVWebViewController(parent)
{
    // The path is kept as given. m_request stays an empty QUrl when pageAddress refuses it, and
    // viewDidLoad, shareSourceChanged and sharing all test that emptiness.
    m_requestUrl = requestUrl;
    if (const std::optional<QUrl> address = pageAddress(requestUrl, Config::currentConfig().token()))
        m_request = *address;
    else
        qWarning("web page: \"%s\" is not a path on the mobile web site; nothing is loaded",
                 qPrintable(requestUrl.left(200)));
    load();
    m_webviewType = webviewType;
}

// Once viewDidLoad parents the web view into view(), it is destroyed with that view. A web view
// created by load() for a screen whose view never loaded is deleted here.
ZOVWebViewController::~ZOVWebViewController()
{
    // Before the view is loaded the web view has no parent yet.
    if (m_webView && !m_webView->parent())
        delete m_webView;
}

std::optional<QUrl> ZOVWebViewController::pageAddress(const QString &path, const QString &token)
{
    // Only a rooted path is taken. "//h/x" would name another host, and a backslash is refused
    // outright.
    if (!path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1String("//")) || path.contains(QLatin1Char('\\')))
        return std::nullopt;
    const QUrl given(path, QUrl::TolerantMode);
    // isRelative means the path carries no scheme; together with the empty host, nothing in it can
    // point the address away from the base.
    if (!given.isValid() || !given.isRelative() || !given.host().isEmpty())
        return std::nullopt;
    const QUrl base = ServerConfig::mobileWebBaseUrl();
    QUrl url = base;
    // The given path is taken fully encoded and set tolerantly, so its percent escapes stay as
    // they were.
    url.setPath(base.path() + given.path(QUrl::FullyEncoded), QUrl::TolerantMode);
    QUrlQuery query(given);
    // Encoded before it goes in, so "&", "=", "+", "#" or "%" in a token stay part of it.
    query.addQueryItem(QStringLiteral("token"), QString::fromLatin1(QUrl::toPercentEncoding(token)));
    query.addQueryItem(QStringLiteral("source"), QStringLiteral("iosapp"));
    url.setQuery(query);
    if (given.hasFragment())
        url.setFragment(given.fragment(QUrl::FullyEncoded), QUrl::TolerantMode);
    // After the path, query and fragment are added, the address must still have the base's scheme,
    // host and port, or nothing is loaded.
    if (!url.isValid() || url.scheme() != base.scheme() || url.host() != base.host() || url.port() != base.port())
        return std::nullopt;
    return url;
}

// Created once and parentless, sized to the screen minus the navigation bar. The bridge is
// attached before any load, so the first page already gets its script. The lambda reads the
// current token each time it runs, not the token at creation.
WebView *ZOVWebViewController::webView()
{
    if (!m_webView) {
        const QSize screen = Screen::mainBounds().size();
        m_webView = WebView::create(nullptr);
        m_webView->setGeometry(0, 0, screen.width(), screen.height() - Screen::navigationBarHeight);
        m_bridge->setWebView(m_webView);
        // The view reports 0 to 100, so 45 becomes 0.45. Progress that arrives before viewDidLoad
        // makes the progress view is dropped.
        connect(m_webView, &WebView::loadProgress, this, [this](int percent) {
            if (m_progressView)
                m_progressView->setProgress(percent / 100.0);
        });
        connect(m_webView, &WebView::loadFinished, this, &ZOVWebViewController::pageFinished);
        // The bridge for the site's own pages only; each gets the token it answers getToken with.
        m_webView->setBridge(m_bridge, &ZOVJsObjCModel::isShopPage,
                             [](const QUrl &) { return ZOVJsObjCModel::bootstrapScript(Config::currentConfig().token()); });
    }
    return m_webView;
}

void ZOVWebViewController::load()
{
    // A refused address never creates the web view here.
    if (m_request.isValid())
        webView()->load(m_request);
}

void ZOVWebViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    Background::fill(view(), Palette::background);

    auto *items = new QWidget;
    auto *row = new QHBoxLayout(items);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QPushButton *back = BarButtonItem::back();
    QPushButton *close = BarButtonItem::image(QStringLiteral("close"), QSize(30, 44));
    connect(back, &QPushButton::clicked, this, &ZOVWebViewController::goBack);
    connect(close, &QPushButton::clicked, this, &ZOVWebViewController::colseViewController);
    row->addWidget(back);
    row->addWidget(close);
    // The left item is 60×44: the 30-wide close button next to the back button.
    items->setFixedSize(60, 44);
    setLeftBarButtonItem(items);

    // Returning here means no web view is parented into this view and no progress view is made.
    if (m_request.isEmpty()) {
        // A refused address loads nothing; the member is told so instead of facing a blank page
        // without a title.
        if (title().isEmpty())
            setTitle(refusedPageTitle);
        const QSize screen = Screen::mainBounds().size();
        QLabel *message = MyControl::createLabelWithFrame(
            QRect(20, 0, screen.width() - 40, screen.height() - Screen::navigationBarHeight), Palette::bodyFontSize,
            refusedPageText, Palette::secondaryText, view());
        message->setObjectName(QStringLiteral("refusedPageMessage"));
        message->setAlignment(Qt::AlignCenter);
        return;
    }

    WebView *web = webView();
    web->setParent(view());
    web->show();

    // Just under the navigation bar, which is where this screen's view begins.
    m_progressView = new WebProgressView(view());
    m_progressView->setGeometry(0, 0, view()->width(), 2);
    m_progressView->raise();
    m_progressView->setProgress(0);
}

// The page's title arrives asynchronously. The QPointer drops the answer if the screen is gone by
// then, and a non-string or empty answer leaves the title as it was.
void ZOVWebViewController::pageFinished()
{
    if (m_progressView)
        m_progressView->setProgress(1);
    // The page's own title, when it has one.
    QPointer<ZOVWebViewController> self(this);
    webView()->runJavaScript(QStringLiteral("document.title"), [self](const QVariant &result) {
        if (self && result.typeId() == QMetaType::QString && !result.toString().isEmpty())
            self->setTitle(result.toString());
    });
}

void ZOVWebViewController::goBack()
{
    // The web history is walked first; only when it has nothing left does back close the whole
    // screen.
    if (m_webView && m_webView->canGoBack())
        m_webView->back();
    else
        colseViewController();
}

void ZOVWebViewController::colseViewController()
{
    // The page keeps no "mobile": the engine takes the channel away, with it the page's "mobile"
    // (see the bootstrap script), and a call still on its way is refused here.
    if (m_webView)
        m_webView->clearBridge();
    m_bridge->setWebView(nullptr);

    NavigationController *nav = navigationController();
    if (!nav)
        return;
    // Type 0 pops only this screen. Type 1 pops to the member centre's order list when the stack
    // starts at MyViewController, otherwise back to the root. Any other type clears the bridge but
    // leaves the screen on the stack.
    if (m_webviewType == 0) {
        nav->popViewControllerAnimated(true);
    } else if (m_webviewType == 1) {
        const QList<ViewController *> stack = nav->viewControllers();
        // Opened from the member centre: back to its order list, where the payment began.
        if (!stack.isEmpty() && stack.first()->inherits("MyViewController")) {
            // Example: for [MyViewController, OrderViewController, X, this], the pop stops at
            // OrderViewController. With no order list in the stack, only this screen is popped.
            for (ViewController *screen : stack) {
                if (screen->inherits("OrderViewController")) {
                    nav->popToViewController(screen, true);
                    return;
                }
            }
            nav->popViewControllerAnimated(true);
        } else {
            nav->popToRootViewControllerAnimated(true);
        }
    }
}

void ZOVWebViewController::setRecommendModuleModel(const ZOVShareSource &model)
{
    // changed is true on the first set and whenever any field differs. Setting the same model
    // twice leaves the button alone, and a later isshare 0 does not remove a button already shown.
    const bool changed = !m_recommendModuleModel || *m_recommendModuleModel != model;
    m_recommendModuleModel = model;
    shareSourceChanged(model, changed);
}

void ZOVWebViewController::setCirclepicModel(const ZOVShareSource &model)
{
    const bool changed = !m_circlepicModel || *m_circlepicModel != model;
    m_circlepicModel = model;
    shareSourceChanged(model, changed);
}

void ZOVWebViewController::shareSourceChanged(const ZOVShareSource &model, bool changed)
{
    // A refused address shows no page, only why: there is nothing on it to share.
    if (changed && model.isshare == 1 && !m_request.isEmpty())
        setRightBarButtonItem(rightButtonItem());
}

QPushButton *ZOVWebViewController::rightButtonItem()
{
    if (!m_rightButtonItem) {
        m_rightButtonItem = BarButtonItem::image(QStringLiteral("share"), QSize(25, 40), nullptr, 5);
        connect(m_rightButtonItem, &QPushButton::clicked, this, &ZOVWebViewController::sharing);
    }
    return m_rightButtonItem;
}

ZOVShareContent ZOVWebViewController::shareContent() const
{
    // A recommendation module's fields win over a banner's when both are set; with neither, the
    // content is empty.
    const std::optional<ZOVShareSource> &source = m_recommendModuleModel ? m_recommendModuleModel : m_circlepicModel;
    if (!source)
        return {};
    ZOVShareContent content;
    content.text = source->sharebody;
    content.title = source->sharetitle;
    content.url = source->sharelink;
    if (!source->sharepic.isEmpty()) {
        // "a/b.png" becomes "/a/b.png" before it is joined to the image host's base address.
        const QString picture = source->sharepic.startsWith(QLatin1Char('/')) ? source->sharepic
                                                                               : QLatin1Char('/') + source->sharepic;
        content.image = ServerConfig::join(ServerConfig::imageBaseUrl(), picture);
    }
    return content;
}

void ZOVWebViewController::sharing()
{
    // A refused address has no page to share, even if the button exists.
    if (m_request.isEmpty())
        return;
    // Over the navigation controller's view, so the sheet covers the bar too.
    NavigationController *nav = navigationController();
    ZOVWebShare::show(nav ? nav->view() : view(), this, shareContent());
}
