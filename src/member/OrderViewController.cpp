#include "member/OrderViewController.h"

#include "core/BarButtonItem.h"
#include "core/MyControl.h"
#include "core/NetWorking.h"
#include "core/Palette.h"
#include "core/ScreenLoad.h"
#include "core/ScreenRoutes.h"
#include "core/XTRefreshGifHeader.h"
#include "member/MemberChange.h"
#include "member/OrderPage.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Background.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/Screen.h"

#include <QLabel>
#include <QPushButton>

namespace {
const QString kListPath = QStringLiteral("/member/invoice");
} // namespace

OrderViewController::OrderViewController(QObject *parent) : BaseViewController(parent)
{
    setTitle(QStringLiteral("我的订单"));
    setHidesBottomBarWhenPushed(true);
}

OrderViewController::~OrderViewController() = default;

void OrderViewController::setSelectIndex(int index)
{
    m_selectIndex = index;
    m_query.setTab(index);
}

void OrderViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    Background::fill(view(), Palette::background);
    const int W = Screen::width();
    const int H = Screen::height();

    QPushButton *back = BarButtonItem::back();
    connect(back, &QPushButton::clicked, this, &OrderViewController::backClick);
    setLeftBarButtonItem(back);
    QPushButton *stores = BarButtonItem::title(QStringLiteral("门店订单"));
    stores->setObjectName(QStringLiteral("facadeOrderButton"));
    connect(stores, &QPushButton::clicked, this, &OrderViewController::facadeOrder);
    setRightBarButtonItem(stores);

    // The strip marks the tab whose orders are listed, also when the opener gave no tab.
    m_segmentedControl = new XTSegmentedControl(
        {QStringLiteral("全部"), QStringLiteral("待付款"), QStringLiteral("待收货"), QStringLiteral("已完成")},
        m_query.tab(), this, view());

    auto *table = new TableView(TableView::Style::Plain, view());
    table->setGeometry(0, tabHeight, W, H - tabHeight - Screen::navigationBarHeight);
    table->setRowHeight(OrderCell::rowHeight);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setBackgroundColor(Palette::background);
    table->registerClass(QString::fromLatin1(OrderCell::reuseIdentifier), [](const QString &) { return new OrderCell; });
    table->setDataSource(this);
    table->setDelegate(this);
    m_tableView = table;

    QPointer<OrderViewController> self(this);
    m_header = RefreshHeader::create<XTRefreshGifHeader>([self] {
        if (self)
            self->pullDown();
    });
    m_header->attachTo(table);
    m_footer = new RefreshFooter(
        [self] {
            if (self)
                self->loadMore();
        },
        table);
    m_footer->setHidden(true);
    m_footer->attachTo(table);

    m_isHaveOrder = MyControl::createLabelWithFrame(QRect(0, H / 2 - 70, W, 40), Palette::bodyFontSize, QString(),
                                                    Palette::secondaryText, view());
    m_isHaveOrder->setAlignment(Qt::AlignCenter);
    m_isHaveOrder->hide();
    m_isHaveOrder->raise();
}

void OrderViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (m_isNeedRefresh)
        loadFirstPage();
    m_isNeedRefresh = true;
}

void OrderViewController::didSelectSegmentAtIndex(int index)
{
    if (!m_query.setTab(index))
        return;
    // The rows shown are the tab before's: they go now, whatever comes of this tab's load (a
    // failed one is told, and a failed list is no empty one: the empty text stays hidden).
    m_data.clear();
    m_tableView->reloadData();
    m_isHaveOrder->hide();
    loadFirstPage();
}

void OrderViewController::pullDown()
{
    loadFirstPage();
}

void OrderViewController::loadMore()
{
    if (m_header && m_header->isRefreshing()) {
        m_footer->endRefreshing();
        return;
    }
    const std::optional<OrderListQuery::Ticket> next = m_query.beginNextPage();
    if (!next) {
        m_footer->endRefreshing();
        updateFooter();
        return;
    }
    if (mayReachServer())
        send(*next);
}

void OrderViewController::loadFirstPage()
{
    if (!mayReachServer())
        return;
    showHUD();
    send(m_query.beginFirstPage());
    // The pages shown belong to a request before: none of them is continued.
    updateFooter();
}

bool OrderViewController::mayReachServer()
{
    if (!saysOffline())
        return true;
    hideHUD();
    endRefreshing();
    return false;
}

void OrderViewController::send(const OrderListQuery::Ticket &ticket)
{
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(kListPath), m_query.requestParameters(ticket), this,
        [this, ticket](const QJsonValue &reply) { replied(ticket, reply); }, [this, ticket] { failed(ticket); });
}

void OrderViewController::replied(const OrderListQuery::Ticket &ticket, const QJsonValue &reply)
{
    // A reply for another tab, an overtaken first page, or a page the list is not waiting for.
    if (!m_query.isCurrent(ticket))
        return;
    hideHUD();
    endRefreshing();
    // A null page, or one without a "list", has no orders: the tab's empty text, or on a later
    // page the end of the list. A page of another kind is no answer: the rows shown stay, and the
    // empty text is kept for a list that really is empty.
    const ScreenLoad::Reading reading = ScreenLoad::read(reply, ScreenLoad::Payload::Any);
    const std::optional<QList<Row>> rows =
        reading.kind == ScreenLoad::Reading::Accepted ? rowsOf(reading.msg, m_clock.now()) : std::nullopt;
    if (!rows) {
        if (reading.kind == ScreenLoad::Reading::Refused)
            showTool(reading.refusal());
        else
            showTool(ScreenLoad::failedRequestText());
        updateFooter();
        return;
    }
    const QJsonObject msg = reading.msg.toObject();
    if (ticket.page == 1)
        m_data = *rows;
    else
        m_data.append(*rows);
    m_query.acceptPage(ticket, Json::integer(msg, QStringLiteral("page")), Json::integer(msg, QStringLiteral("pages")));
    m_tableView->reloadData();
    m_isHaveOrder->setText(OrderListQuery::emptyText(m_query.tab()));
    m_isHaveOrder->setVisible(m_data.isEmpty());
    updateFooter();
}

std::optional<QList<OrderViewController::Row>> OrderViewController::rowsOf(const QJsonValue &msg, double now)
{
    return OrderPage::orders<Row>(msg, [now](const QJsonObject &object) {
        OrderModel model = OrderModel::fromJson(object);
        const double deadline = now + qMax(0, model.paytimeleft());
        return Row{std::move(model), object, deadline};
    });
}

void OrderViewController::failed(const OrderListQuery::Ticket &ticket)
{
    if (!m_query.isCurrent(ticket))
        return;
    hideHUD();
    // The footer stays where it was: the next pull up asks for the same page again.
    endRefreshing();
    updateFooter();
    showTool(ScreenLoad::failedRequestText());
}

void OrderViewController::endRefreshing()
{
    if (m_header)
        m_header->endRefreshing();
    if (m_footer)
        m_footer->endRefreshing();
}

void OrderViewController::updateFooter()
{
    if (m_footer)
        m_footer->setHidden(m_query.footerHidden());
}

void OrderViewController::refreshOrderList()
{
    // Rows that run out together reload the list once; an order already reloaded for is not
    // reloaded for again, whatever time the server gives it.
    bool ranOut = false;
    const double now = m_clock.now();
    for (const Row &row : std::as_const(m_data)) {
        const OrderModel &order = row.model;
        if (order.state() != OrderModel::State::Unpaid || order.paytimeleft() <= 0
            || EndTimeCountdown::secondsLeft(row.payDeadline, now) > 1 || m_expired.contains(order.ID()))
            continue;
        m_expired.insert(order.ID());
        ranOut = true;
    }
    if (ranOut && m_header)
        m_header->beginRefreshing();
}

void OrderViewController::cancelInvoice(const OrderModel &order)
{
    act(QStringLiteral("/member/invoice/cancel"), order, QStringLiteral("取消成功"), QStringLiteral("取消订单失败"));
}

void OrderViewController::receiveInvoice(const OrderModel &order)
{
    act(QStringLiteral("/member/invoice/receive"), order, QStringLiteral("确认收货成功"), QStringLiteral("确认收货失败"));
}

void OrderViewController::delInvoice(const OrderModel &order)
{
    act(QStringLiteral("/member/invoice/del"), order, QStringLiteral("已删除"), QStringLiteral("删除失败"));
}

void OrderViewController::act(const QString &path, const OrderModel &order, const QString &doneText,
                              const QString &refusedText)
{
    // Under the empty text or a tab whose load failed no order is shown: a question answered
    // there, or any other road here, acts on nothing the member can see.
    const QString id = order.ID();
    if (m_data.isEmpty() || m_acting.contains(id))
        return;
    m_acting.insert(id);
    MemberChange::send(
        this, path, {{QStringLiteral("id"), id}}, refusedText,
        [this, doneText](const QJsonValue &) {
            if (m_header)
                m_header->beginRefreshing();
            showTool(doneText);
        },
        [this, id] { m_acting.remove(id); });
}

void OrderViewController::backClick()
{
    if (NavigationController *nav = navigationController()) {
        if (m_backMark)
            nav->popViewControllerAnimated(true);
        else
            nav->popToRootViewControllerAnimated(true);
    }
    stopCountDowns();
}

void OrderViewController::stopCountDowns()
{
    if (!m_tableView)
        return;
    for (TableViewCell *cell : m_tableView->visibleCells())
        if (auto *row = qobject_cast<OrderCell *>(cell))
            row->stopCountDown();
}

void OrderViewController::facadeOrder()
{
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    m_isNeedRefresh = false;
    nav->pushViewController(ScreenRoutes::make(ScreenRoutes::FacadeOrder), true);
}

int OrderViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_data.size());
}

TableViewCell *OrderViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<OrderCell *>(
        tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(OrderCell::reuseIdentifier), indexPath));
    cell->setDelegate(this);
    if (indexPath.row >= 0 && indexPath.row < m_data.size()) {
        const Row &row = m_data.at(indexPath.row);
        // The row counts on the application's clock as it reads now.
        cell->setModel(row.model, row.payDeadline - m_clock.now() + Clock::now());
    }
    return cell;
}

qreal OrderViewController::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return OrderCell::rowHeight;
}

void OrderViewController::didEndDisplayingCell(TableView *, TableViewCell *cell, const IndexPath &)
{
    // Only rows on screen count down. The list's clock is read as the row stops reading it, so a
    // setback while the row is away is taken out when it is laid out again.
    m_clock.now();
    if (auto *row = qobject_cast<OrderCell *>(cell))
        row->stopCountDown();
}

void OrderViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    NavigationController *nav = navigationController();
    if (!nav || indexPath.row < 0 || indexPath.row >= m_data.size())
        return;
    const Row &row = m_data.at(indexPath.row);
    m_isNeedRefresh = false;
    nav->pushViewController(ScreenRoutes::make(ScreenRoutes::OrderDetail, {{QStringLiteral("order"), row.json},
                                                                           {QStringLiteral("orderId"), row.model.ID()}}),
                            true);
}
