#pragma once

#include "core/BaseViewController.h"
#include "core/XTRefreshGifHeader.h"
#include "member/OrderCell.h"
#include "member/OrderListQuery.h"
#include "member/OrderModel.h"
#include "member/XTSegmentedControl.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/TableView.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QSet>

#include <optional>

class QLabel;

// The member's orders ("我的订单"): four tabs over a paged list of orders, one OrderCell a row. It
// loads the chosen tab's orders page by page, opens an order's detail on a tap, and carries out
// what a row asks: cancel, confirm receipt, delete, and a reload when a payment time runs out.
class OrderViewController : public BaseViewController,
                            public TableViewDataSource,
                            public TableViewDelegate,
                            public XTSegmentedControlDelegate,
                            public OrderCellDelegate
{
    Q_OBJECT
public:
    static constexpr int tabHeight = XTSegmentedControl::height;

    // An order as the list shows it: the model, the object it was read from (the detail reads it
    // again) and when its payment time runs out, fixed when its page arrived.
    struct Row
    {
        OrderModel model;
        QJsonObject json;
        double payDeadline = 0;
    };

    // The orders of a page's "msg" (OrderPage: anything in its "list" that is not an object is
    // left out), their payment deadlines counted from now; nothing when "msg" is no page.
    static std::optional<QList<Row>> rowsOf(const QJsonValue &msg, double now);

    explicit OrderViewController(QObject *parent = nullptr);
    ~OrderViewController() override;

    // The tab to open with, 1-based (1 全部, 2 待付款, 3 待收货, 4 已完成); set before the view
    // loads. A number that is no tab is kept but leaves the list on 待付款.
    int selectIndex() const { return m_selectIndex; }
    void setSelectIndex(int index);
    // Back goes one screen back (opened by the cashier) rather than to the stack's root.
    bool backMark() const { return m_backMark; }
    void setBackMark(bool backMark) { m_backMark = backMark; }
    // Whether the next appearance loads the first page again; the screens the list opens for a
    // look (detail, logistics, store orders) clear it so that coming back keeps the list.
    void setIsNeedRefresh(bool needRefresh) { m_isNeedRefresh = needRefresh; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void backClick();
    void facadeOrder();
    // The pull-down header's and the load-more footer's blocks.
    void pullDown();
    void loadMore();

    // XTSegmentedControlDelegate, OrderCellDelegate.
    void didSelectSegmentAtIndex(int index) override;
    void cancelInvoice(const OrderModel &order) override;
    void receiveInvoice(const OrderModel &order) override;
    void delInvoice(const OrderModel &order) override;
    void refreshOrderList() override;

    // Table.
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void didEndDisplayingCell(TableView *tableView, TableViewCell *cell, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

    // Parts, for tests.
    const QList<Row> &data() const { return m_data; }
    const OrderListQuery &query() const { return m_query; }
    XTSegmentedControl *segmentedControl() const { return m_segmentedControl; }
    TableView *tableView() const { return m_tableView; }
    XTRefreshGifHeader *header() const { return m_header; }
    RefreshFooter *footer() const { return m_footer; }
    QLabel *isHaveOrder() const { return m_isHaveOrder; }

private:
    void loadFirstPage();
    bool mayReachServer();
    void send(const OrderListQuery::Ticket &ticket);
    void replied(const OrderListQuery::Ticket &ticket, const QJsonValue &reply);
    void failed(const OrderListQuery::Ticket &ticket);
    void endRefreshing();
    void updateFooter();
    void act(const QString &path, const OrderModel &order, const QString &doneText, const QString &refusedText);
    void stopCountDowns();

    int m_selectIndex = 0;
    bool m_backMark = false;
    bool m_isNeedRefresh = true;
    OrderListQuery m_query;
    QList<Row> m_data;
    // Orders whose running out of payment time has already reloaded the list: the server may list
    // them again as unpaid, and the list must not reload for them over and over.
    QSet<QString> m_expired;
    // Orders with an action on its way: a second tap does not send it again.
    QSet<QString> m_acting;
    // The clock the rows' deadlines are on, never started: the application's clock with every
    // setback it saw taken out, so a row laid out again after the clock went back gains nothing.
    EndTimeCountdown m_clock;

    QPointer<XTSegmentedControl> m_segmentedControl;
    QPointer<TableView> m_tableView;
    QPointer<XTRefreshGifHeader> m_header;
    QPointer<RefreshFooter> m_footer;
    QPointer<QLabel> m_isHaveOrder;
};
