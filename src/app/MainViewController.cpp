/*
 * Builds the shop's root tab bar: four navigation stacks behind a hand-made bar of TabBarButtons,
 * or, for a member who is signed out or starting for the first time, a single guide stack that is
 * swapped for the tabs when StarAPPToLogin is posted. The custom bar and the controller's selected
 * index are kept in step through selectTab (a button click) and selectIndex (code, including the
 * MainTabs callbacks). Selecting the first tab posts SeletedFirstTab. The cart badge is created
 * lazily, survives a rebuild of the bar, and records in a "badgeHidden" property whether it should
 * be hidden. A push is stored first and routed again once the guide gives way to the tabs.
 */
#include "app/MainViewController.h"

#include "account/FirstComeAPPViewController.h"
#include "app/BadgeLabel.h"
#include "app/TabBarButton.h"
#include "cart/CartViewController.h"
#include "cart/RedPacketViewController.h"
#include "catalogue/ClassViewController.h"
#include "catalogue/GoodsListViewController.h"
#include "core/AppConfig.h"
#include "core/BaseNavController.h"
#include "core/NotificationNames.h"
#include "core/Quantity.h"
#include "core/ScreenRoutes.h"
#include "core/ServerConfig.h"
#include "core/WebViewController.h"
#include "core/MainTabs.h"
#include "core/ZOVWebViewController.h"
#include "goods/NewGoodsDetailViewController.h"
#include "home/NewHomeViewController.h"
#include "member/MyViewController.h"
#include "member/UserInfoViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Background.h"
#include "platform/ui/Screen.h"

#include <QUrlQuery>

namespace {
struct TabSpec {
    TabBarButton::Glyph glyph;
    const char *title;
};
// The order of these entries matches the order of the stacks set in _createViewControllers, and
// each button's tag is its position plus one.
const TabSpec kTabs[] = {
    {TabBarButton::Glyph::Home, "首页"},
    {TabBarButton::Glyph::Categories, "分类"},
    {TabBarButton::Glyph::Cart, "购物车"},
    {TabBarButton::Glyph::Member, "我的"},
};

} // namespace

MainViewController::MainViewController(QObject *parent) : TabBarController(parent)
{
    MainTabs::install(this, {[this](int index) { selectIndex(index); },
                             [this](const QVariant &value) { showBadgeValue(value); }});
}

MainViewController::~MainViewController()
{
    // The observer is added only on the guide path; removing it here covers a controller destroyed
    // before the guide ends.
    NotificationCenter::defaultCenter().removeObserver(this, NotificationName::StarAPPToLogin);
}

void MainViewController::viewDidLoad()
{
    TabBarController::viewDidLoad();
    // Only a signed-in member past the first start gets the tabs at once; everyone else sees the
    // guide stack, and the tabs wait for the StarAPPToLogin post.
    if (AppConfig::isLogin() && !AppConfig::isFirstComeIn()) {
        _createViewControllers();
        _createTabbarView();
        return;
    }
    setViewControllers({new BaseNavController(new FirstComeAPPViewController)});
    NotificationCenter::defaultCenter().addObserver(this, NotificationName::StarAPPToLogin,
                                                    [this](const Notification &) { updateTabbarViewController(); });
}

void MainViewController::updateTabbarViewController()
{
    // The guide goes once: a second post finds the tabs built.
    if (viewControllers().size() > 1)
        return;
    // The observer is dropped before building, so a later post cannot build a second set of tabs.
    NotificationCenter::defaultCenter().removeObserver(this, NotificationName::StarAPPToLogin);
    setTabBarHidden(false);
    _createViewControllers();
    _createTabbarView();
    // A push that arrived during the guide was stored by APNSpushToViewControllerType, and it is
    // routed now that the tabs exist.
    if (!m_pushType.isEmpty())
        APNSpushToViewControllerType(m_pushType, m_pushParameter);
}

void MainViewController::_createViewControllers()
{
    m_home = new NewHomeViewController;
    m_my = new MyViewController;
    tabBar()->setMakesItems(false); // the bar's own buttons come next, in _createTabbarView
    setViewControllers({new BaseNavController(m_home), new BaseNavController(new ClassViewController),
                        new BaseNavController(new CartViewController), new BaseNavController(m_my)});
}

void MainViewController::_createTabbarView()
{
    TabBar *bar = tabBar();
    const int w = Screen::width();
    auto *custom = new QWidget(bar);
    custom->setObjectName(QStringLiteral("tabbarView"));
    custom->setGeometry(0, 0, w, Screen::tabBarHeight);
    Background::fill(custom, Qt::white);

    // The badge keeps its text and state across the rebuild: move it before clearing the bar.
    if (m_badgeValue)
        m_badgeValue->setParent(custom);
    // Deletes every other direct child of the bar, including the platform's own items and any
    // earlier custom bar, so repeated calls leave exactly one bar.
    for (QWidget *child : bar->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (child != custom)
            delete child;
    m_tabbarView = custom;

    // Each button takes a quarter of the width, using integer division: on a 375-wide screen the
    // buttons start at 0, 93, 187 and 281.
    for (int i = 0; i < 4; ++i) {
        auto *b = new TabBarButton(kTabs[i].glyph, QString::fromUtf8(kTabs[i].title), i + 1, custom);
        b->setGeometry(i * w / 4, 0, w / 4, Screen::tabBarHeight);
        connect(b, &QAbstractButton::clicked, this, [this, b] { selectTab(b); });
        if (i == 0) {
            // The home button starts selected and is kept as m_button, so the first switch of tab
            // can deselect it.
            b->setSelected(true);
            m_button = b;
        }
    }
    if (m_badgeValue) {
        m_badgeValue->show();
        // Restores the state showBadgeValue recorded, so a count set while no custom bar existed
        // appears now; raise keeps the badge above the buttons created after it was moved.
        m_badgeValue->setVisible(!m_badgeValue->property("badgeHidden").toBool());
        m_badgeValue->raise();
    }
    custom->show();
}

TabBarButton *MainViewController::buttonWithTag(int tag) const
{
    if (!m_tabbarView)
        return nullptr;
    for (TabBarButton *b : m_tabbarView->findChildren<TabBarButton *>())
        if (b->tag() == tag)
            return b;
    return nullptr;
}

QLabel *MainViewController::badgeValue()
{
    if (!m_badgeValue) {
        // Before the custom bar exists (the guide), the badge waits on the hidden platform bar.
        QWidget *host = m_tabbarView ? m_tabbarView.data() : static_cast<QWidget *>(tabBar());
        auto *label = new BadgeLabel(host);
        label->setObjectName(QStringLiteral("badgeValue"));
        // Sits over the cart button, the third quarter: on a 320-wide screen x is 320*5/8+10 =
        // 210, inside the span from 160 to 240.
        label->setGeometry(Screen::width() * 5 / 8 + 10, 2, 14, 14);
        // The property holds the intended visibility, because the actual visibility is also false
        // whenever the custom bar does not exist yet.
        label->setProperty("badgeHidden", true);
        label->hide();
        m_badgeValue = label;
    }
    return m_badgeValue;
}

void MainViewController::showBadgeValue(const QVariant &value)
{
    QLabel *badge = badgeValue();
    const QString t = Quantity::badgeText(value);
    // An empty text from Quantity::badgeText means hide, and the stored flag keeps the badge
    // hidden through a later rebuild of the bar.
    const bool hide = t.isEmpty();
    badge->setProperty("badgeHidden", hide);
    if (hide) {
        badge->hide();
        return;
    }
    badge->setText(t);
    // A badge with text but no custom bar yet stays hidden until _createTabbarView shows it.
    badge->setVisible(m_tabbarView != nullptr);
    badge->raise();
}

void MainViewController::selectTab(TabBarButton *b)
{
    if (!b)
        return;
    // Tags run from 1 to 4, so tag - 1 is the index of the view controller.
    setSelectedIndex(b->tag() - 1);
    if (b != m_button) {
        if (m_button)
            m_button->setSelected(false);
        b->setSelected(true);
        m_button = b;
    }
    // Posted on every tap, including a repeated tap on the home tab that is already selected.
    if (b->tag() == 1)
        NotificationCenter::defaultCenter().postNotificationName(NotificationName::SeletedFirstTab);
}

void MainViewController::selectIndex(int index)
{
    // An index out of range, or the tab already selected, is ignored; unlike selectTab,
    // reselecting home posts nothing.
    if (index < 0 || index > 3)
        return;
    if (m_button && m_button->tag() == index + 1)
        return;
    if (m_button)
        m_button->setSelected(false);
    // Without the custom bar no button is found, but the controller's index below still changes.
    if (TabBarButton *b = buttonWithTag(index + 1)) {
        b->setSelected(true);
        m_button = b;
    }
    setSelectedIndex(index);
    if (index == 0)
        NotificationCenter::defaultCenter().postNotificationName(NotificationName::SeletedFirstTab);
}

void MainViewController::APNSpushToViewControllerType(const QString &type, const QString &parameter)
{
    // Stored before the guide check so that updateTabbarViewController can route it once the tabs
    // are built.
    m_pushType = type;
    m_pushParameter = parameter;
    if (viewControllers().size() <= 1)
        return; // the guide shows; the push is routed when it ends

    struct Route {
        const char *type;
        int tab;
        bool needsParameter;
        bool membersOnly;
    };
    // Each type names the tab whose root receives the screen. Types with needsParameter open the
    // item named by the parameter, and membersOnly types require a signed-in member.
    static const Route routes[] = {
        {"activity", 0, true, false}, {"cate", 0, true, false},   {"goods", 0, true, false},
        {"many", 0, true, false},     {"bonus", 3, false, true},  {"joinzov", 3, false, false},
        {"info", 3, false, true},
    };
    const Route *route = nullptr;
    for (const Route &r : routes)
        if (type == QLatin1String(r.type))
            route = &r;
    // A push is outside input: an unknown type or a missing argument changes nothing on screen.
    if (!route || (route->needsParameter && parameter.trimmed().isEmpty()))
        return;
    // A member screen asked for while signed out opens the sign-in screen in its place.
    const bool signInFirst = route->membersOnly && !AppConfig::isLogin();

    // Unwinds the stack of the tab being left, not the target tab, so that tab shows its root when
    // the member returns to it.
    if (auto *nav = qobject_cast<NavigationController *>(selectedViewController()))
        if (nav->viewControllers().size() > 1)
            nav->popToRootViewControllerAnimated(false);

    ViewController *screen = nullptr;
    if (signInFirst) {
        // Through the route, which keeps to one sign-in screen at a time.
        screen = ScreenRoutes::make(ScreenRoutes::Login);
    } else if (type == QLatin1String("activity")) {
        screen = new ZOVWebViewController(parameter, 0);
    } else if (type == QLatin1String("cate")) {
        auto *list = new GoodsListViewController;
        list->setCategoryID(parameter);
        list->setSourceType(GoodsListQuery::SourceType::Category);
        screen = list;
    } else if (type == QLatin1String("goods")) {
        auto *goods = new NewGoodsDetailViewController;
        goods->setGoodsID(parameter);
        screen = goods;
    } else if (type == QLatin1String("many")) {
        auto *list = new GoodsListViewController;
        list->setManyGoodsIds(parameter);
        list->setSourceType(GoodsListQuery::SourceType::ChosenGoods);
        screen = list;
    } else if (type == QLatin1String("bonus")) {
        screen = new RedPacketViewController;
    } else if (type == QLatin1String("joinzov")) {
        auto *web = new WebViewController;
        QUrl page = ServerConfig::join(ServerConfig::mobileWebBaseUrl(), QStringLiteral("/joinus"));
        page.setQuery(QStringLiteral("APP=1"));
        web->setUrlstring(page.toString());
        web->setTitle(QStringLiteral("加盟悦选坊"));
        screen = web;
    } else if (type == QLatin1String("info")) {
        screen = new UserInfoViewController;
    }

    // The tab is switched only after the screen is built; switching to home this way posts
    // SeletedFirstTab.
    selectIndex(route->tab);
    // Tab 0 pushes onto the home stack and tab 3 onto the member stack, the roots kept by
    // _createViewControllers.
    ViewController *root = route->tab == 0 ? static_cast<ViewController *>(m_home.data())
                                           : static_cast<ViewController *>(m_my.data());
    NavigationController *nav = root ? root->navigationController() : nullptr;
    // If the root is gone or sits in no navigation stack, nothing takes the new screen, so it is
    // deleted here.
    if (!nav) {
        delete screen;
        return;
    }
    nav->pushViewController(screen, true);
}
