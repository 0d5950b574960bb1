#include "catalogue/GoodsListViewController.h"

#include "catalogue/SearchCell.h"
#include "core/NotificationNames.h"
#include "core/NetWorking.h"
#include "core/Palette.h"
#include "core/ScreenLoad.h"
#include "core/XTRefreshGifHeader.h"
#include "core/BarButtonItem.h"
#include "goods/NewGoodsDetailViewController.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
const char *const kTagProperty = "tag";
// A scroll shorter than this since the drag began leaves the sort bar where it is.
constexpr qreal kSlideThreshold = 10;
constexpr int kSlideMs = 300;

QPushButton *textItem(const QString &title)
{
    auto *item = new QPushButton(title);
    item->setFixedSize(44, 44);
    item->setFlat(true);
    item->setFocusPolicy(Qt::NoFocus);
    item->setFont(Palette::systemFont(15));
    item->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: white; }"));
    return item;
}

} // namespace

GoodsListViewController::GoodsListViewController(QObject *parent) : BaseViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
    m_slide.setDuration(kSlideMs);
    m_slide.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_slide, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { moveSortBarAndGrid(value.toReal()); });
    connect(&m_filter, &GoodsListFilter::openChanged, this, &GoodsListViewController::filterOpenChanged);
    connect(&m_filter, &GoodsListFilter::chosen, this,
            [this](const QString &typeID, const QString &brandID, const QString &placeID, const QString &repertoryID) {
                filterView(m_filter.panel() ? m_filter.panel()->collectionView() : nullptr, typeID, brandID, placeID,
                           repertoryID);
            });
    connect(&m_search, &GoodsListSearch::began, this,
            qOverload<>(&GoodsListViewController::searchViewControllerShouldBeginEditing));
    connect(&m_search, &GoodsListSearch::submitted, this, &GoodsListViewController::starSearchKeyword);
}

GoodsListViewController::~GoodsListViewController()
{
    m_slide.stop();
}

CollectionView *GoodsListViewController::collectionView()
{
    view();
    return m_collectionView;
}

QWidget *GoodsListViewController::viewWithTag(int tag) const
{
    if (!m_tab1)
        return nullptr;
    const QList<QWidget *> children = m_tab1->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children)
        if (child->property(kTagProperty).toInt() == tag)
            return child;
    return nullptr;
}

QPushButton *GoodsListViewController::selectedTab() const
{
    return qobject_cast<QPushButton *>(viewWithTag(m_query.selectedTag()));
}

void GoodsListViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    Background::fill(view(), Palette::background);

    QPushButton *back = BarButtonItem::back();
    connect(back, &QPushButton::clicked, this, &GoodsListViewController::backClick);
    m_backItem = back;
    setLeftBarButtonItem(back);
    buildNavigationItems();

    buildSortBar();
    buildGrid();
}

void GoodsListViewController::buildSortBar()
{
    const int S = Screen::width();
    auto *bar = new QWidget(view());
    Background::fill(bar, Qt::white);
    bar->setGeometry(0, isChannel() ? -kSortBarHeight : 0, S, kSortBarHeight);
    m_tab1 = bar;

    m_tabs = new QButtonGroup(bar);
    m_tabs->setExclusive(true);
    connect(m_tabs, &QButtonGroup::buttonClicked, this,
            [this](QAbstractButton *button) { firstTab(qobject_cast<QPushButton *>(button)); });
    static const char *const titles[] = {"默认", "销量", "价格", "最新上架"};
    const QFont font = Palette::systemFont(Palette::titleFontSize);
    for (int i = 0; i < 4; ++i) {
        if (i == 2) {
            m_priceArrow = new ImageView(bar);
            m_priceArrow->setGeometry(QRectF(S * 5.0 / 8 + 20, 16, 9, 11).toRect());
            m_priceArrow->setProperty(kTagProperty, kPriceArrowTag);
        }
        auto *button = new QPushButton(QString::fromUtf8(titles[i]), bar);
        // Whole points, with the tabs meeting without gaps; the last half point is the hairline's.
        const int left = qRound(i * S / 4.0);
        button->setGeometry(left, 0, qRound((i + 1) * S / 4.0) - left, kSortBarHeight - 1);
        button->setProperty(kTagProperty, GoodsListQuery::DefaultTab + i);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFont(font);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }"
                                             "QPushButton:checked { color: %2; }")
                                  .arg(Palette::styleSheetColor(Palette::secondaryText),
                                       Palette::styleSheetColor(Palette::accent)));
        m_tabs->addButton(button, GoodsListQuery::DefaultTab + i);
    }
    auto *hairline = new QWidget(bar);
    Background::fill(hairline, Palette::separator);
    hairline->setGeometry(0, kSortBarHeight - 1, S, 1);
    syncSortBar();
    bar->show();
}

void GoodsListViewController::buildGrid()
{
    const int S = Screen::width(), H = Screen::height();
    CollectionViewFlowLayout layout;
    layout.setItemSize(QSizeF(S * 150.0 / 320, S * 219.0 / 320));
    layout.setSectionInset(EdgeInsets{5, 7.5, 5, 7.5});
    layout.setMinimumLineSpacing(5);
    layout.setMinimumInteritemSpacing(5);
    auto *grid = new CollectionView(layout, view());
    grid->setGeometry(0, m_tab1->geometry().bottom() + 1, S, H - Screen::navigationBarHeight);
    grid->setBackgroundColor(Palette::background);
    grid->registerClass<SearchCell>(SearchCell::identifier());
    grid->setDataSource(this);
    grid->setDelegate(this);
    m_collectionView = grid;

    QPointer<GoodsListViewController> self(this);
    m_header = RefreshHeader::create<XTRefreshGifHeader>([self] {
        if (self)
            self->pullDown();
    });
    m_header->attachTo(grid);
    m_footer = new RefreshFooter(
        [self] {
            if (self)
                self->loadMore();
        },
        grid);
    m_footer->setHidden(true);
    m_footer->attachTo(grid);
    grid->show();
    // Out of sight above, the home channel's sort bar stays above the grid when it slides in.
    m_tab1->raise();
}

void GoodsListViewController::syncSortBar()
{
    // The group unchecks the others.
    if (QAbstractButton *selected = m_tabs ? m_tabs->button(m_query.selectedTag()) : nullptr)
        selected->setChecked(true);
    if (m_priceArrow)
        m_priceArrow->setImageNamed(m_query.priceArrowImageName());
}

void GoodsListViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (!m_query.isLoaded())
        requestData();
}

void GoodsListViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    hideHUD();
    m_search.clearFocus();
}

void GoodsListViewController::viewDidDisappear(bool animated)
{
    BaseViewController::viewDidDisappear(animated);
    hideHUD();
    discardOverlays();
}

void GoodsListViewController::requestData()
{
    view();
    // A home channel reloads only by pull-down, sort and filter once it shows a page.
    if (isChannel() && m_query.isLoaded())
        return;
    const std::optional<QVariantMap> source = GoodsListQuery::sourceQuery(m_sourceType, m_inputs);
    if (!source) {
        // Nothing to ask for: the list is empty, and replies to anything asked before are dropped.
        m_query.reset({});
        syncSortBar();
        m_data.clear();
        m_newGoodsModel.reset();
        m_collectionView->reloadData();
        hideHUD();
        endRefreshing();
        updateFooter();
        showNoDataView();
        return;
    }
    // A list the member has filtered or searched asks for that again, not for its source. The
    // query is known even offline, so a filter or sort chosen once the network is back applies to it.
    if (!m_query.isRefined()) {
        m_query.reset(*source);
        syncSortBar();
    }
    if (saysOffline()) {
        showNoNetworkView(0);
        return;
    }
    // The option lists go out beside the first page; its goods do not ask for them again.
    m_optionsAskedWith = loadFirstPage();
    askFilterOptions();
}

bool GoodsListViewController::hasFilter() const
{
    using Type = GoodsListQuery::SourceType;
    return m_sourceType && *m_sourceType != Type::Keyword && *m_sourceType != Type::ChosenGoods
        && *m_sourceType != Type::Country;
}

bool GoodsListViewController::offersFilter() const
{
    // A keyword result of a category-type list has no filter; a home channel keeps its own.
    const bool keywordResult = m_query.parameters().contains(QStringLiteral("keyword"));
    return hasFilter() && !(keywordResult && *m_sourceType != GoodsListQuery::SourceType::Channel);
}

void GoodsListViewController::askFilterOptions()
{
    // Lists held or on their way are not asked again (GoodsListFilter).
    if (!offersFilter())
        return;
    if (const std::optional<QVariantMap> placeQuery = filterPlaceQuery())
        loadFilterLists(*placeQuery);
}

std::optional<QVariantMap> GoodsListViewController::filterPlaceQuery() const
{
    using Type = GoodsListQuery::SourceType;
    if (!hasFilter())
        return std::nullopt;
    if (*m_sourceType == Type::Brand || *m_sourceType == Type::BrandInCategory)
        return QVariantMap{{QStringLiteral("cid"), m_inputs.categoryID}, {QStringLiteral("brandid"), m_inputs.brandID}};
    return QVariantMap{{QStringLiteral("cid"), m_inputs.categoryID}};
}

void GoodsListViewController::noNetworkRequestAgain()
{
    BaseViewController::noNetworkRequestAgain();
    requestData();
}

void GoodsListViewController::failRequestAgain()
{
    BaseViewController::failRequestAgain();
    requestData();
}

void GoodsListViewController::backClick()
{
    if (NavigationController *nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void GoodsListViewController::firstTab(QPushButton *button)
{
    GoodsListQuery next = m_query;
    // Offline the new order cannot be asked for: the sort bar and the query stay with the order
    // of the goods shown, rather than showing a sort that was not applied.
    if (!button || !next.tapSort(button->property(kTagProperty).toInt()) || !replaceQuery(next))
        // Also after a tap that changes nothing, so the tabs and the price arrow show the query.
        syncSortBar();
}

bool GoodsListViewController::replaceQuery(const GoodsListQuery &next)
{
    if (next.hasSource() && !mayReachServer(next))
        return false;
    m_query = next;
    syncSortBar();
    // The pages shown are of the old query: no more of them are asked for.
    updateFooter();
    loadFirstPage();
    return true;
}

void GoodsListViewController::pullDown()
{
    if (m_footer && m_footer->isRefreshing()) {
        m_header->endRefreshing();
        return;
    }
    if (!m_query.hasSource()) {
        // The first load has not happened (it was offline): this is it.
        m_header->endRefreshing();
        requestData();
        return;
    }
    loadFirstPage();
}

void GoodsListViewController::loadMore()
{
    if (m_header && m_header->isRefreshing()) {
        m_footer->endRefreshing();
        return;
    }
    const std::optional<GoodsListQuery::Ticket> next = m_query.beginNextPage();
    if (!next) {
        m_footer->endRefreshing();
        updateFooter();
        return;
    }
    if (mayReachServer(m_query))
        send(m_query.endpoint(), *next);
}

std::optional<GoodsListQuery::Ticket> GoodsListViewController::loadFirstPage()
{
    if (!m_query.hasSource()) {
        endRefreshing();
        return std::nullopt;
    }
    if (!mayReachServer(m_query))
        return std::nullopt;
    const GoodsListQuery::Ticket ticket = m_query.beginFirstPage();
    send(m_query.endpoint(), ticket);
    // The pages shown belong to the query before: none of them is continued.
    updateFooter();
    return ticket;
}

bool GoodsListViewController::mayReachServer(const GoodsListQuery &query)
{
    // The two mobile lists are sent whatever the network, and fail if it is down.
    if (!GoodsListQuery::checksNetwork(query.endpoint()) || !saysOffline())
        return true;
    hideHUD();
    endRefreshing();
    return false;
}

void GoodsListViewController::send(GoodsListQuery::Endpoint endpoint, const GoodsListQuery::Ticket &ticket)
{
    showHUD();
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(GoodsListQuery::path(endpoint)), m_query.requestParameters(ticket), this,
        [this, endpoint, ticket](const QJsonValue &reply) { replied(endpoint, ticket, reply); },
        [this, ticket] { failed(ticket); });
}

void GoodsListViewController::replied(GoodsListQuery::Endpoint endpoint, const GoodsListQuery::Ticket &ticket,
                                      const QJsonValue &reply)
{
    // An answer to a query that has been replaced, or a page the list is not waiting for.
    if (!m_query.isCurrent(ticket))
        return;
    // An answer that is not a page of goods (no text "status", a "msg" or a "list" of the wrong
    // kind) failed like a request without answer: the retry view covers the goods of before.
    const ScreenLoad::Reading reading = ScreenLoad::read(reply, ScreenLoad::Payload::ObjectWithList);
    if (reading.kind == ScreenLoad::Reading::Failed) {
        failed(ticket);
        return;
    }
    if (ticket.page == 1) {
        m_newGoodsModel.reset();
        m_data.clear();
    }
    if (reading.kind == ScreenLoad::Reading::Accepted) {
        // Goods came, by whatever road (an appearance, a pull, a retry, the filter, a sort, a
        // search): a failure shown before is over.
        hideLoadFailure();
        NewGoodsModel model = NewGoodsModel::fromJson(reading.msg);
        m_data.append(model.items());
        // Only a list with nothing in it is an empty result: an empty further page is not.
        if (GoodsListQuery::showsEmptyResult(endpoint)) {
            if (m_data.isEmpty())
                showNoDataView();
            else
                hideNoDataView();
        }
        m_query.acceptPage(ticket, model.pageNumber(), model.pagesNumber());
        m_newGoodsModel = std::move(model);
        // The filter comes back with the goods, whatever road brought them: an option list that
        // failed before is asked for again, unless it went out beside this very page.
        const bool askedBeside = m_optionsAskedWith && m_optionsAskedWith->generation == ticket.generation
            && m_optionsAskedWith->page == ticket.page;
        if (!askedBeside)
            askFilterOptions();
    } else {
        showTool(reading.refusal());
        m_query.acceptRefusal(ticket);
    }
    m_collectionView->reloadData();
    hideHUD();
    endRefreshing();
    updateFooter();
}

void GoodsListViewController::failed(const GoodsListQuery::Ticket &ticket)
{
    if (!m_query.isCurrent(ticket))
        return;
    hideHUD();
    endRefreshing();
    // Every list says that its page did not come, "/goods/mobile/lists" too: an empty grid
    // stands only for a list that really is empty. The retry view covers the goods of before
    // (kept, not shown, until a page comes) and its retry asks for the list again.
    hideNoDataView();
    showLoadFailure(0);
}

void GoodsListViewController::endRefreshing()
{
    if (m_header)
        m_header->endRefreshing();
    if (m_footer)
        m_footer->endRefreshing();
}

void GoodsListViewController::updateFooter()
{
    if (m_footer)
        m_footer->setHidden(m_query.footerHidden());
}

// ---- Grid

int GoodsListViewController::numberOfItemsInSection(CollectionView *collectionView, int section)
{
    Q_UNUSED(collectionView)
    Q_UNUSED(section)
    return int(m_data.size());
}

CollectionViewCell *GoodsListViewController::cellForItemAtIndexPath(CollectionView *collectionView,
                                                                    const IndexPath &indexPath)
{
    CollectionViewCell *cell = collectionView->dequeueReusableCellWithReuseIdentifier(SearchCell::identifier(), indexPath);
    if (auto *tile = qobject_cast<SearchCell *>(cell))
        tile->setModel(m_data.value(indexPath.row));
    return cell;
}

void GoodsListViewController::didSelectItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath)
{
    Q_UNUSED(collectionView)
    // Goods under the retry view are the list's no longer.
    const NewGoodsDetailModelPtr item = placeholderShown() ? nullptr : m_data.value(indexPath.row);
    NavigationController *nav = navigationController();
    if (!item || !nav)
        return;
    auto *goods = new NewGoodsDetailViewController;
    goods->setGoodsID(item->ID());
    nav->pushViewController(goods, true);
}

void GoodsListViewController::scrollViewWillBeginDragging(ScrollView *scrollView)
{
    m_dragOffsetY = scrollView->contentOffset().y();
}

void GoodsListViewController::scrollViewDidScroll(ScrollView *scrollView)
{
    const qreal d = m_dragOffsetY - scrollView->contentOffset().y();
    // The home channel's bar rests out of sight above and slides in; the others' rests in place
    // and slides out.
    const bool channel = isChannel();
    if (d < -kSlideThreshold)
        slideSortBar(channel ? 0 : -kSortBarHeight);
    else if (d > kSlideThreshold)
        slideSortBar(channel ? kSortBarHeight : 0);
}

void GoodsListViewController::slideSortBar(qreal offset)
{
    if (offset == m_barOffsetTarget)
        return;
    m_barOffsetTarget = offset;
    m_slide.stop();
    if (!Animations::enabled()) {
        moveSortBarAndGrid(offset);
        return;
    }
    m_slide.setStartValue(m_barOffset);
    m_slide.setEndValue(offset);
    m_slide.start();
}

void GoodsListViewController::moveSortBarAndGrid(qreal offset)
{
    // Moved by the change only, so a frame the home screen gave the grid is kept as laid out.
    const int delta = qRound(offset) - qRound(m_barOffset);
    m_barOffset = offset;
    if (delta == 0)
        return;
    for (QWidget *widget : {static_cast<QWidget *>(m_tab1), static_cast<QWidget *>(m_collectionView)})
        if (widget)
            widget->move(widget->x(), widget->y() + delta);
}

// ---- Filter

void GoodsListViewController::buildNavigationItems()
{
    m_search.buildSearchBar(m_inputs.keyword);
    restoreRightItem();
}

void GoodsListViewController::setRightItem(RightItem item)
{
    // The bar deletes the item it replaces: each item is made anew when it is shown.
    QPushButton *button = nullptr;
    if (item == RightItem::Filter) {
        button = textItem(m_filter.isOpen() ? QStringLiteral("取消") : QStringLiteral("筛选"));
        connect(button, &QPushButton::clicked, this, &GoodsListViewController::shaixuan);
    } else if (item == RightItem::Cancel) {
        button = textItem(QStringLiteral("取消"));
        connect(button, &QPushButton::clicked, this, &GoodsListViewController::searchBarCancel);
    }
    m_rightItem1 = item == RightItem::Filter ? button : nullptr;
    m_rightItem2 = item == RightItem::Cancel ? button : nullptr;
    setRightBarButtonItem(button);
}

void GoodsListViewController::loadFilterLists(const QVariantMap &placeQuery)
{
    m_filter.loadOptions(m_inputs.categoryID, placeQuery);
}

QWidget *GoodsListViewController::filterHost()
{
    // A home channel's panel covers the whole tab below the home screen's top bar.
    if (isChannel()) {
        ViewController *home = ViewController::owning(view()->parentWidget());
        if (TabBarController *tabs = home ? home->tabBarController() : nullptr)
            return tabs->view();
    }
    return view();
}

void GoodsListViewController::shaixuan()
{
    if (!m_filter.panel() || !m_filter.isOpen())
        coatingViewShow();
    else
        coatingViewHidden();
}

void GoodsListViewController::coatingViewShow()
{
    QWidget *host = filterHost();
    m_filter.open(host, host == view() ? 0 : Screen::navigationBarHeight);
}

void GoodsListViewController::coatingViewHidden()
{
    m_filter.close();
}

void GoodsListViewController::cancelShaixuan()
{
    coatingViewHidden();
}

void GoodsListViewController::filterOpenChanged(bool open)
{
    if (m_rightItem1)
        m_rightItem1->setText(open ? QStringLiteral("取消") : QStringLiteral("筛选"));
    // The home screen's filter button is told the state, not asked to turn it, so it can never
    // end up showing the opposite.
    if (isChannel())
        NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(NotificationName::HomeRightBtn),
                                                                 nullptr, {{QStringLiteral("selected"), open}});
}

void GoodsListViewController::filterView(CollectionView *collectionView, const QString &typeID,
                                         const QString &brandID, const QString &placeID,
                                         const QString &repertoryID)
{
    Q_UNUSED(collectionView)
    GoodsListQuery next = m_query;
    next.applyFilter(m_inputs.categoryID, typeID, brandID, placeID, repertoryID);
    // A list opened without its category has nothing to filter within (and no options to
    // choose from): say so and close the panel rather than leave it open with nothing happening.
    if (next.generation() == m_query.generation()) {
        coatingViewHidden();
        showTool(QStringLiteral("缺少分类，无法筛选"));
        return;
    }
    // Offline the panel stays open with its choice, to be confirmed again.
    if (!replaceQuery(next))
        return;
    coatingViewHidden();
}

void GoodsListViewController::discardOverlays()
{
    m_filter.discard();
    m_search.discard();
    restoreRightItem();
}

// ---- In-list search

ViewController *GoodsListViewController::searchViewController()
{
    return m_search.searchViewController();
}

void GoodsListViewController::searchViewControllerShouldBeginEditing(QLineEdit *searchBar)
{
    Q_UNUSED(searchBar)
    searchViewControllerShouldBeginEditing();
}

void GoodsListViewController::searchViewControllerShouldBeginEditing()
{
    setRightItem(RightItem::Cancel);
}

void GoodsListViewController::searchBarCancel()
{
    m_search.cancel(m_inputs.keyword);
    restoreRightItem();
}

void GoodsListViewController::restoreRightItem()
{
    setRightItem(offersFilter() ? RightItem::Filter : RightItem::None);
}

void GoodsListViewController::starSearchKeyword(const QString &keyword)
{
    const QString text = keyword.trimmed();
    if (text.isEmpty()) {
        searchBarCancel();
        return;
    }
    GoodsListQuery next = m_query;
    next.search(text);
    // Offline the search screen stays open with the text, to be searched again.
    if (!replaceQuery(next))
        return;
    m_inputs.keyword = text;
    searchBarCancel();
}
