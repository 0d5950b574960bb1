#include "catalogue/GoodsListViewController.h"

#include "catalogue/SearchCell.h"
#include "core/AppConfig.h"
#include "core/NetWorking.h"
#include "core/Palette.h"
#include "core/ReplyEnvelope.h"
#include "core/XTRefreshGifHeader.h"
#include "core/BarButtonItem.h"
#include "goods/NewGoodsDetailViewController.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/Screen.h"

#include <QPushButton>

namespace {
const char *const kTagProperty = "tag";
// A scroll shorter than this since the drag began leaves the sort bar where it is.
constexpr qreal kSlideThreshold = 10;
constexpr int kSlideMs = 300;

QString offlineMessage()
{
    return QStringLiteral("当前网络不可用，请检测网络设置");
}

} // namespace

GoodsListViewController::GoodsListViewController(QObject *parent) : BaseViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
    m_slide.setDuration(kSlideMs);
    m_slide.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_slide, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { moveSortBarAndGrid(value.toReal()); });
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
    // The title view and the right items (the in-list search and the filter button) come with
    // the filter panel.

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
}

void GoodsListViewController::viewDidDisappear(bool animated)
{
    BaseViewController::viewDidDisappear(animated);
    hideHUD();
}

void GoodsListViewController::loadFilterLists(const QVariantMap &placeQuery)
{
    Q_UNUSED(placeQuery)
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
    if (!AppConfig::connectedToNetwork()) {
        showTool(offlineMessage());
        showNoNetworkView(0);
        return;
    }
    m_query.reset(*source);
    syncSortBar();
    loadFirstPage();

    using Type = GoodsListQuery::SourceType;
    QVariantMap placeQuery;
    switch (*m_sourceType) {
    case Type::Brand:
    case Type::BrandInCategory:
        placeQuery = {{QStringLiteral("cid"), m_inputs.categoryID}, {QStringLiteral("brandid"), m_inputs.brandID}};
        break;
    case Type::Channel:
    case Type::Category:
    case Type::SubCategory:
    case Type::PlaceInCategory:
        placeQuery = {{QStringLiteral("cid"), m_inputs.categoryID}};
        break;
    case Type::Keyword:
    case Type::ChosenGoods:
    case Type::Country:
        return; // these lists have no filter
    }
    loadFilterLists(placeQuery);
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
    const GoodsListQuery before = m_query;
    bool changed = button && m_query.tapSort(button->property(kTagProperty).toInt());
    // Offline the new order cannot be asked for: the sort bar and the query stay with the order
    // of the goods shown, rather than showing a sort that was not applied.
    if (changed && m_query.hasSource() && !mayReachServer()) {
        m_query = before;
        changed = false;
    }
    // Also after a tap that changes nothing, so the tabs and the price arrow show the query.
    syncSortBar();
    if (!changed)
        return;
    // The pages shown are of the old order: no more of them are asked for.
    updateFooter();
    loadFirstPage();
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
    if (mayReachServer())
        send(m_query.endpoint(), *next);
}

void GoodsListViewController::loadFirstPage()
{
    if (!m_query.hasSource()) {
        endRefreshing();
        return;
    }
    if (!mayReachServer())
        return;
    send(m_query.endpoint(), m_query.beginFirstPage());
    // The pages shown belong to the query before: none of them is continued.
    updateFooter();
}

bool GoodsListViewController::mayReachServer()
{
    // The two mobile lists are sent whatever the network, and fail if it is down.
    if (!GoodsListQuery::checksNetwork(m_query.endpoint()) || AppConfig::connectedToNetwork())
        return true;
    showTool(offlineMessage());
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
        [this, endpoint, ticket] { failed(endpoint, ticket); });
}

void GoodsListViewController::replied(GoodsListQuery::Endpoint endpoint, const GoodsListQuery::Ticket &ticket,
                                      const QJsonValue &reply)
{
    // An answer to a query that has been replaced, or a page the list is not waiting for.
    if (!m_query.isCurrent(ticket))
        return;
    const bool firstPage = ticket.page == 1;
    if (firstPage) {
        m_newGoodsModel.reset();
        m_data.clear();
    }
    const ReplyEnvelope envelope = ReplyEnvelope::read(reply);
    if (envelope.ok) {
        NewGoodsModel model = NewGoodsModel::fromJson(envelope.msg);
        m_data.append(model.items());
        if (GoodsListQuery::showsEmptyResult(endpoint)) {
            // Only a list with nothing in it is an empty result: an empty further page is not.
            if (model.listIsArray() && m_data.isEmpty())
                showNoDataView();
            else
                hideNoDataView();
        }
        m_query.acceptPage(ticket, model.pageNumber(), model.pagesNumber());
        m_newGoodsModel = std::move(model);
    } else {
        showTool(envelope.message());
        m_query.acceptRefusal(ticket);
    }
    m_collectionView->reloadData();
    hideHUD();
    endRefreshing();
    updateFooter();
}

void GoodsListViewController::failed(GoodsListQuery::Endpoint endpoint, const GoodsListQuery::Ticket &ticket)
{
    if (!m_query.isCurrent(ticket))
        return;
    hideHUD();
    endRefreshing();
    if (GoodsListQuery::showsRequestFailed(endpoint))
        showRequestFailView(0);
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
    const NewGoodsDetailModelPtr item = m_data.value(indexPath.row);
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
