/*
 * Shows the member's store orders as a table, one section per order. viewDidLoad builds the table
 * and a hidden empty-list label, then sends the request once through m_load. The reply callback
 * fills m_data, reloads the table and shows the label only for an empty list. Each section has a
 * header row, one row per goods line and a total row. numberOfRowsInSection, cellForRowAtIndexPath
 * and heightForRowAtIndexPath all rely on that same row order.
 */
#include "member/FacadeOrderViewController.h"

#include "core/BarButtonItem.h"
#include "core/MyControl.h"
#include "core/Palette.h"
#include "member/OrderPage.h"
#include "platform/ui/Background.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

#include <QPushButton>

namespace {
const QString kFirstCell = QStringLiteral("FirstCell");
const QString kCenterCell = QStringLiteral("CenterCell");
const QString kLastCell = QStringLiteral("LastCell");
// The inset from both screen edges, shared by every row's labels.
constexpr qreal kMargin = 17.5;

// The frame is snapped through pixelRect. Labels do not wrap unless the caller turns wrapping back
// on, as the goods title does. The object name lets a label be found by name.
QLabel *rowLabel(const QRectF &frame, int fontSize, Qt::Alignment alignment, QWidget *parent, const QString &name)
{
    QLabel *label = MyControl::createLabelWithFrame(pixelRect(frame), fontSize, QString(), Palette::secondaryText, parent);
    label->setWordWrap(false);
    label->setAlignment(alignment);
    label->setObjectName(name);
    return label;
}

// A one-pixel line: a half-point line would round to nothing.
void fillRect(QWidget *parent, const QRect &frame, const QColor &colour)
{
    auto *line = new QWidget(parent);
    line->setGeometry(frame);
    Background::fill(line, colour);
}

// The order's number on the left; the store and the time on the right.
class FirstCell : public TableViewCell
{
public:
    // The store and the time sit in stacked 100-point boxes against the right margin. On a
    // 375-point screen both start at x = 375 - 17.5 - 100 = 257.5.
    FirstCell() : TableViewCell(Style::Default, kFirstCell)
    {
        setSelectionStyle(SelectionStyle::None);
        // The separator colour fills the whole header, which sets it apart from the goods rows
        // below it.
        setBackgroundColor(Palette::separator);
        const qreal W = Screen::width();
        orderid = rowLabel({kMargin, 0, 200, 50}, 14, Qt::AlignLeft | Qt::AlignVCenter, contentView(),
                           QStringLiteral("orderidLabel"));
        store = rowLabel({W - kMargin - 100, 10, 100, 20}, 14, Qt::AlignRight | Qt::AlignVCenter, contentView(),
                         QStringLiteral("storeLabel"));
        time = rowLabel({W - kMargin - 100, 30, 100, 15}, 10, Qt::AlignRight | Qt::AlignVCenter, contentView(),
                        QStringLiteral("timeLabel"));
    }
    QLabel *orderid;
    QLabel *store;
    QLabel *time;
};

// Shows one goods line. Count and price share the right side: the count takes the last 30 points
// and the price the 50 before it. On a 375-point screen the count starts at 327.5, the price at
// 277.5, and the title ends at 17.5 + 255 = 272.5, just short of the price.
class CenterCell : public TableViewCell
{
public:
    CenterCell() : TableViewCell(Style::Default, kCenterCell)
    {
        setSelectionStyle(SelectionStyle::None);
        const qreal W = Screen::width();
        title = rowLabel({kMargin, 0, W - 120, 39.5}, 12, Qt::AlignLeft | Qt::AlignVCenter, contentView(),
                         QStringLiteral("titleLabel"));
        // A long title wraps inside its box; the row keeps its height.
        title->setWordWrap(true);
        num = rowLabel({W - kMargin - 30, 0, 30, 39.5}, 12, Qt::AlignRight | Qt::AlignVCenter, contentView(),
                       QStringLiteral("numLabel"));
        price = rowLabel({W - kMargin - 30 - 50, 0, 50, 39.5}, 12, Qt::AlignRight | Qt::AlignVCenter, contentView(),
                         QStringLiteral("priceLabel"));
        // The one-pixel line at y = 39 is the last pixel of the 40-point goodsRowHeight. The
        // 39.5-point labels end above it.
        fillRect(contentView(), QRect(0, 39, qRound(W), 1), Palette::separator);
    }
    QLabel *title;
    QLabel *price;
    QLabel *num;
};

// The total spans the full width between the margins, right-aligned. A line at y = 40 and a
// 9-point band below it fill the 50-point footerRowHeight.
class LastCell : public TableViewCell
{
public:
    LastCell() : TableViewCell(Style::Default, kLastCell)
    {
        setSelectionStyle(SelectionStyle::None);
        const qreal W = Screen::width();
        total = rowLabel({kMargin, 0, W - 2 * kMargin, 40}, 14, Qt::AlignRight | Qt::AlignVCenter, contentView(),
                         QStringLiteral("totalLabel"));
        fillRect(contentView(), QRect(0, 40, qRound(W), 1), Palette::separator);
        // The band that parts this order from the next.
        fillRect(contentView(), QRect(0, 41, qRound(W), 9), Palette::background);
    }
    QLabel *total;
};
} // namespace

FacadeOrderViewController::FacadeOrderViewController(QObject *parent) : BaseViewController(parent)
{
    setTitle(QStringLiteral("门店订单"));
    setHidesBottomBarWhenPushed(true);
    // The page is read by the screen (OrderPage): a null one, or one without a "list", has no
    // orders.
    m_load.setPayload(ScreenLoad::Payload::Any);
    m_load.setFailureView(ScreenLoad::FailureView::RetryView);
    // The list is all the screen shows and it has no pull: a refusal too leaves the retry view,
    // or the member would face an empty screen with no way to ask again.
    m_load.setRefusalShowsFailureView(true);
}

void FacadeOrderViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    Background::fill(view(), Palette::background);
    QPushButton *back = BarButtonItem::back();
    connect(back, &QPushButton::clicked, this, &FacadeOrderViewController::backClick);
    setLeftBarButtonItem(back);

    const int W = Screen::width();
    const int H = Screen::height();
    m_tableView = new TableView(TableView::Style::Plain, view());
    // The table's height leaves room for the navigation bar.
    m_tableView->setGeometry(0, 0, W, H - Screen::navigationBarHeight);
    m_tableView->setBackgroundColor(Palette::background);
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->registerClass(kFirstCell, [](const QString &) { return new FirstCell; });
    m_tableView->registerClass(kCenterCell, [](const QString &) { return new CenterCell; });
    m_tableView->registerClass(kLastCell, [](const QString &) { return new LastCell; });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);

    // The label sits a little above the screen's middle. It stays hidden until a reply proves the
    // list empty.
    m_isHaveOrder = MyControl::createLabelWithFrame(QRect(0, H / 2 - 70, W, 40), Palette::bodyFontSize, QString(),
                                                    Palette::secondaryText, view());
    m_isHaveOrder->setAlignment(Qt::AlignCenter);
    m_isHaveOrder->setText(QStringLiteral("您没有门店订单！"));
    m_isHaveOrder->hide();

    // The request goes out only once the table and the label exist, because the reply callback
    // touches both.
    requestOrders();
}

void FacadeOrderViewController::backClick()
{
    // Without a navigation controller the back button does nothing.
    if (NavigationController *nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void FacadeOrderViewController::requestOrders()
{
    // The callback returns false when OrderPage::orders gives no list; m_data and the table then
    // stay as they were. It returns true once the orders are shown.
    m_load.send(QStringLiteral("/member/dutiableinvoice"), {}, [this](const QJsonValue &msg) {
        std::optional<QList<InvoicedutiableModel>> orders = OrderPage::orders<InvoicedutiableModel>(msg);
        if (!orders)
            return false;
        // m_data is set before reloadData because every data-source method reads it.
        m_data = std::move(orders);
        m_tableView->reloadData();
        m_isHaveOrder->setVisible(m_data->isEmpty());
        return true;
    });
}

// The base class handles the retry first, then m_load sends the same request again.
// noNetworkRequestAgain follows the same order.
void FacadeOrderViewController::failRequestAgain()
{
    BaseViewController::failRequestAgain();
    m_load.retry();
}

void FacadeOrderViewController::noNetworkRequestAgain()
{
    BaseViewController::noNetworkRequestAgain();
    m_load.retry();
}

int FacadeOrderViewController::numberOfSections(TableView *)
{
    // No sections until a reply has been read.
    return m_data ? int(m_data->size()) : 0;
}

int FacadeOrderViewController::numberOfRowsInSection(TableView *, int section)
{
    if (!m_data || section < 0 || section >= m_data->size())
        return 0;
    // An order with 3 goods lines has 5 rows: 0 is the header, 1 to 3 are the goods and 4 is the
    // total.
    return int(m_data->at(section).goodsList().size()) + 2;
}

TableViewCell *FacadeOrderViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // This expects m_data to hold a list and the section to lie within it, as numberOfSections and
    // numberOfRowsInSection report.
    const InvoicedutiableModel &order = m_data->at(indexPath.section);
    const int lines = int(order.goodsList().size());
    if (indexPath.row == 0) {
        auto *cell = static_cast<FirstCell *>(tableView->dequeueReusableCellWithIdentifier(kFirstCell, indexPath));
        cell->orderid->setText(QStringLiteral("订单编号：%1").arg(order.orderid()));
        // The store label is blank when the order names no store.
        cell->store->setText(order.partner() ? order.partner()->name() : QString());
        cell->time->setText(order.createdText());
        return cell;
    }
    if (indexPath.row <= lines) {
        auto *cell = static_cast<CenterCell *>(tableView->dequeueReusableCellWithIdentifier(kCenterCell, indexPath));
        // The goods lines start at row 1 because row 0 is the header.
        const InvoicedutiableGoodsModel &line = order.goodsList().at(indexPath.row - 1);
        cell->title->setText(line.title());
        cell->price->setText(QStringLiteral("￥%1").arg(shownStoreAmount(line.price())));
        cell->num->setText(QStringLiteral("x%1").arg(line.num()));
        return cell;
    }
    auto *cell = static_cast<LastCell *>(tableView->dequeueReusableCellWithIdentifier(kLastCell, indexPath));
    // The total shows the order's balance, passed through shownStoreAmount like each price.
    cell->total->setText(QStringLiteral("合计：%1").arg(shownStoreAmount(order.balance())));
    return cell;
}

qreal FacadeOrderViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    if (!m_data || indexPath.section >= m_data->size())
        return 0;
    if (indexPath.row == 0)
        return headerRowHeight;
    // With 2 goods lines the heights run 50, 40, 40, 50. Every row past the goods lines gets the
    // footer height.
    return indexPath.row <= m_data->at(indexPath.section).goodsList().size() ? goodsRowHeight : footerRowHeight;
}
