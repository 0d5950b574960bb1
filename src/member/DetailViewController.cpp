/*
 * Shows one order as a table: section 0 is the delivery address, sections 1 to n are the parcels,
 * section n+1 is the price list and n+2 the order information, where n is the number of parcels.
 * The order comes either from setModel or, when only an id is known, from the detail request,
 * whose reply also goes through setModel. setModel copies the package list out of the order and
 * reloads the table once it exists. Every data-source and delegate method uses this section
 * numbering and reports nothing until an order is present. A parcel's logistics row pushes the
 * logistics screen opened at that parcel.
 */
#include "member/DetailViewController.h"

#include "cart/AddressCell.h"
#include "cart/CartGoodsCell.h"
#include "core/BarButtonItem.h"
#include "core/FittedText.h"
#include "core/MyControl.h"
#include "core/NetWorking.h"
#include "core/Palette.h"
#include "goods/ImageButton.h"
#include "member/LogisticsViewController.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

#include <QPushButton>

namespace {
constexpr qreal kBandHeight = 10;
constexpr qreal kParcelHeadHeight = 30;
constexpr qreal kLogisticsRowHeight = 50;
constexpr qreal kPriceHeadHeight = 41;
constexpr qreal kPriceLineHeight = 24;
constexpr qreal kBalanceLineHeight = 34;
constexpr int kPriceFontSize = 12;
constexpr qreal kInfoLineHeight = 18;
constexpr QColor kInfoText{153, 153, 153};

const QString kParcelHeadIdentifier = QStringLiteral("ParcelHeadCell");
const QString kLogisticsRowIdentifier = QStringLiteral("LogisticsRowCell");
const QString kPriceHeadIdentifier = QStringLiteral("PriceHeadCell");
const QString kPriceLineIdentifier = QStringLiteral("PriceCell");
const QString kInformationIdentifier = QStringLiteral("OrderInfoCell");

// A hairline of one pixel along the top of a row: a half-point line would round to nothing.
void topHairline(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setGeometry(0, 0, Screen::width(), 1);
    Background::fill(line, Palette::separator);
}

// Labels are single-line, placed on the pixel grid from point frames, and given object names so
// they can be found by name.
QLabel *namedLabel(const QRectF &frame, qreal fontSize, const QString &text, const QColor &colour, QWidget *parent,
                   const QString &name)
{
    QLabel *label = MyControl::createLabelWithFrame(pixelRect(frame), fontSize, text, colour, parent);
    label->setWordWrap(false);
    label->setObjectName(name);
    return label;
}

class ParcelHeadCell : public TableViewCell
{
public:
    // The header row of a parcel: a fixed title on the left, and the parcel's state right-aligned
    // and ending 8 points from the right edge (W − 108 + 100).
    ParcelHeadCell() : TableViewCell(Style::Default, kParcelHeadIdentifier)
    {
        setSelectionStyle(SelectionStyle::None);
        const qreal W = Screen::width();
        namedLabel({17.5, 0, 200, kParcelHeadHeight}, 16, QStringLiteral("商品清单"), Qt::black, contentView(),
                   QStringLiteral("titleLabel"));
        state = namedLabel({W - 108, 0, 100, kParcelHeadHeight}, Palette::bodyFontSize, QString(),
                           Palette::secondaryText, contentView(), QStringLiteral("stateLabel"));
        state->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    QLabel *state;
};

class LogisticsRowCell : public TableViewCell
{
public:
    // The last row of a parcel: a 75-point logistics button ending 17.5 points from the right
    // edge, under a hairline.
    LogisticsRowCell() : TableViewCell(Style::Default, kLogisticsRowIdentifier)
    {
        setSelectionStyle(SelectionStyle::None);
        topHairline(contentView());
        button = new ImageButton(QStringLiteral("order_logistics"), QString(), contentView());
        button->setObjectName(QStringLiteral("logisticsButton"));
        button->setGeometry(pixelRect({Screen::width() - 92.5, 0, 75, kLogisticsRowHeight}));
        button->setFont(Palette::systemFont(13));
        button->setTitle(QStringLiteral("查看物流"), Palette::accent);
    }
    ImageButton *button;
};

class PriceHeadCell : public TableViewCell
{
public:
    // The head of the price section: a 31-point image band with the title over it, inside a
    // 41-point row.
    PriceHeadCell() : TableViewCell(Style::Default, kPriceHeadIdentifier)
    {
        setSelectionStyle(SelectionStyle::None);
        auto *band = new ImageView(contentView());
        band->setGeometry(0, 0, Screen::width(), 31);
        band->setImageNamed(QStringLiteral("inventory"));
        namedLabel({17.5, 0, 150, 31}, Palette::bodyFontSize, QStringLiteral("价格清单"), Palette::secondaryText,
                   contentView(), QStringLiteral("titleLabel"));
        topHairline(contentView());
    }
};

class PriceCell : public TableViewCell
{
public:
    PriceCell() : TableViewCell(Style::Default, kPriceLineIdentifier)
    {
        setSelectionStyle(SelectionStyle::None);
        const qreal W = Screen::width();
        // The title ends 12 points left of the value.
        title = namedLabel({0, 0, W - 80 - 12, kPriceLineHeight}, kPriceFontSize, QString(), Qt::black, contentView(),
                           QStringLiteral("titleLabel"));
        title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        title->setFont(Palette::boldSystemFont(kPriceFontSize));
        value = namedLabel({W - 80, 0, 65, kPriceLineHeight}, kPriceFontSize, QString(), Qt::black, contentView(),
                           QStringLiteral("valueLabel"));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // The amount field as the order keeps it: a missing amount shows as 0.00, one that cannot be
    // read as "--", never as one it is not.
    void show(const QString &caption, const QString &amount, const QColor &colour)
    {
        title->setText(caption);
        value->setText(OrderModel::yuanText(amount));
        // The colour is set through the palette on every show, because reused cells switch between
        // the black lines and the accent-coloured total.
        QPalette palette = value->palette();
        palette.setColor(QPalette::WindowText, colour);
        value->setPalette(palette);
        // A long amount shrinks rather than losing digits.
        value->setFont(Palette::boldSystemFont(kPriceFontSize));
        FittedText::shrink(value, kPriceFontSize);
    }
    QLabel *title;
    QLabel *value;
};

class InformationCell : public TableViewCell
{
public:
    InformationCell() : TableViewCell(Style::Default, kInformationIdentifier)
    {
        setSelectionStyle(SelectionStyle::None);
        const qreal W = Screen::width();
        // Three 18-point lines start at y 5, 23 and 41. With 5 points below them, this gives the
        // 64-point row height used when a trade number exists.
        for (int i = 0; i < 3; ++i)
            lines[i] = namedLabel({17.5, 5 + kInfoLineHeight * i, W - 35, kInfoLineHeight}, Palette::bodyFontSize,
                                  QString(), kInfoText, contentView(), QStringLiteral("infoLine%1").arg(i));
    }
    QLabel *lines[3];
};

// The trade number of the payment record; none when the order has no payment record.
std::optional<QString> tradeNumber(const OrderModel &order)
{
    if (const auto pay = order.pay())
        return Json::string(*pay, QStringLiteral("tradeno"));
    return std::nullopt;
}
} // namespace

DetailViewController::DetailViewController(QObject *parent) : BaseViewController(parent)
{
    setTitle(QStringLiteral("订单详情"));
    setHidesBottomBarWhenPushed(true);
    // The order is all the screen shows: without it, the retry view.
    m_load.setFailureView(ScreenLoad::FailureView::RetryView);
    m_load.setRefusalTextOnly(true);
    m_load.setRefusalShowsFailureView(true);
}

void DetailViewController::setModel(const OrderModel &model)
{
    m_model = model;
    // A missing package list becomes empty, which leaves only the address, price and information
    // sections.
    m_packages = model.packageList().value_or(QList<PackageModel>());
    // Before viewDidLoad there is no table; its first load reads the model then.
    if (m_tableView)
        m_tableView->reloadData();
}

void DetailViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    Background::fill(view(), Palette::background);
    QPushButton *back = BarButtonItem::back();
    connect(back, &QPushButton::clicked, this, &DetailViewController::backClick);
    setLeftBarButtonItem(back);

    const int W = Screen::width();
    m_tableView = new TableView(TableView::Style::Plain, view());
    m_tableView->setGeometry(0, 0, W, Screen::height() - Screen::navigationBarHeight);
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setBackgroundColor(Palette::background);
    // Each identifier the cell methods dequeue is registered with a factory, so dequeueing any of
    // them builds a cell of the type the casts below assume.
    m_tableView->registerClass(QString::fromLatin1(AddressCell::reuseIdentifier),
                               [](const QString &) { return new AddressCell; });
    m_tableView->registerClass(QString::fromLatin1(CartGoodsCell::reuseIdentifier),
                               [](const QString &) { return new CartGoodsCell; });
    m_tableView->registerClass(kParcelHeadIdentifier, [](const QString &) { return new ParcelHeadCell; });
    m_tableView->registerClass(kLogisticsRowIdentifier, [](const QString &) { return new LogisticsRowCell; });
    m_tableView->registerClass(kPriceHeadIdentifier, [](const QString &) { return new PriceHeadCell; });
    m_tableView->registerClass(kPriceLineIdentifier, [](const QString &) { return new PriceCell; });
    m_tableView->registerClass(kInformationIdentifier, [](const QString &) { return new InformationCell; });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);

    // An order handed over is shown as it is; only an id alone is loaded.
    if (!m_model && !m_orderId.trimmed().isEmpty())
        requestDetail();
}

void DetailViewController::backClick()
{
    if (NavigationController *nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void DetailViewController::requestDetail()
{
    m_load.send(QStringLiteral("/member/invoice/detail"), {{QStringLiteral("id"), m_orderId}},
                [this](const QJsonValue &msg) {
                    // An "ok" without an order is as good as no answer.
                    const OrderModel order = OrderModel::fromJson(msg.toObject());
                    if (order.ID().isEmpty())
                        return false;
                    // setModel stores the order and reloads the table; returning true tells m_load
                    // that the reply was used.
                    setModel(order);
                    return true;
                });
}

void DetailViewController::failRequestAgain()
{
    BaseViewController::failRequestAgain();
    // The base class handles the retry first, then m_load sends its request again.
    m_load.retry();
}

void DetailViewController::noNetworkRequestAgain()
{
    BaseViewController::noNetworkRequestAgain();
    m_load.retry();
}

void DetailViewController::Logistics(int tag)
{
    // The tag is the parcel's section number, so section 1 is package 0. A tag left over from an
    // older order is rejected by the bounds check.
    const int index = tag - 1;
    if (!m_model || index < 0 || index >= packageCount())
        return;
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    auto *logistics = new LogisticsViewController;
    // The logistics screen gets every package and opens at the tapped one.
    logistics->setPackages(m_packages);
    logistics->setSelectPackage(index);
    nav->pushViewController(logistics, true);
}

int DetailViewController::packageCount() const
{
    // Zero without an order, which makes every count below it zero as well.
    return m_model ? int(m_packages.size()) : 0;
}

int DetailViewController::numberOfSections(TableView *)
{
    // n parcels plus the address, price and information sections: 2 parcels give 5 sections.
    return m_model ? packageCount() + 3 : 0;
}

int DetailViewController::numberOfRowsInSection(TableView *, int section)
{
    const int n = packageCount();
    if (!m_model || section < 0 || section > n + 2)
        return 0;
    // The address and information sections have one row each; the price section has a head and
    // four lines.
    if (section == 0 || section == n + 2)
        return 1;
    if (section == n + 1)
        return 5;
    // A parcel has its head, one row per goods line and the logistics row: 3 goods give 5 rows.
    return int(m_packages.at(section - 1).goodsList().size()) + 2;
}

TableViewCell *DetailViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    const int n = packageCount();
    if (indexPath.section == 0) {
        auto *cell = static_cast<AddressCell *>(
            tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(AddressCell::reuseIdentifier), indexPath));
        // An order without an address shows an empty AddressModel.
        cell->setModel(m_model ? m_model->address().value_or(AddressModel()) : AddressModel());
        cell->setCellType(AddressCell::DisplayType);
        return cell;
    }
    // With 2 parcels, section 3 is the prices and section 4 the information; sections 1 and 2 fall
    // through to parcelCell.
    if (indexPath.section == n + 1)
        return priceCell(tableView, indexPath);
    if (indexPath.section == n + 2)
        return informationCell(tableView, indexPath);
    return parcelCell(tableView, indexPath);
}

TableViewCell *DetailViewController::parcelCell(TableView *tableView, const IndexPath &indexPath)
{
    const PackageModel &parcel = m_packages.at(indexPath.section - 1);
    const int lines = int(parcel.goodsList().size());
    if (indexPath.row == 0) {
        auto *cell = static_cast<ParcelHeadCell *>(tableView->dequeueReusableCellWithIdentifier(kParcelHeadIdentifier, indexPath));
        const bool cancelled = m_model->state() == OrderModel::State::Cancel;
        // A cancelled order hides every parcel's state; other orders show it in 【】 brackets.
        cell->state->setText(cancelled ? QString() : QStringLiteral("【%1】").arg(parcel.statusname()));
        return cell;
    }
    // Rows 1 to lines are goods, with row r showing goods line r − 1. The row after them is the
    // logistics row.
    if (indexPath.row <= lines) {
        auto *cell = static_cast<CartGoodsCell *>(
            tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(CartGoodsCell::reuseIdentifier), indexPath));
        cell->setModel(parcel.goodsList().at(indexPath.row - 1));
        return cell;
    }
    auto *cell = static_cast<LogisticsRowCell *>(tableView->dequeueReusableCellWithIdentifier(kLogisticsRowIdentifier, indexPath));
    const bool tracked = parcel.express().has_value();
    // A parcel without express data keeps its logistics row but hides the content, and the row's
    // height is 0.
    cell->contentView()->setVisible(tracked);
    cell->button->setProperty("tag", indexPath.section);
    // A reused cell may still carry the connection made for another section. Dropping this
    // controller's connections first leaves a single tap handler, for this section.
    cell->button->disconnect(this);
    if (tracked) {
        const int tag = indexPath.section;
        // The section is captured, not the package index; Logistics subtracts one.
        connect(cell->button, &QAbstractButton::clicked, this, [this, tag] { Logistics(tag); });
    }
    return cell;
}

TableViewCell *DetailViewController::priceCell(TableView *tableView, const IndexPath &indexPath)
{
    // Row 0 is the head and rows 1 to 3 are black lines. The default case is row 4, the amount
    // paid, shown in the accent colour.
    if (indexPath.row == 0)
        return tableView->dequeueReusableCellWithIdentifier(kPriceHeadIdentifier, indexPath);
    auto *cell = static_cast<PriceCell *>(tableView->dequeueReusableCellWithIdentifier(kPriceLineIdentifier, indexPath));
    switch (indexPath.row) {
    case 1:
        cell->show(QStringLiteral("商品金额"), m_model->price(), Qt::black);
        break;
    case 2:
        cell->show(QStringLiteral("+运费"), m_model->freight(), Qt::black);
        break;
    case 3:
        cell->show(QStringLiteral("-红包"), m_model->redpacket(), Qt::black);
        break;
    default:
        cell->show(QStringLiteral("实付款"), m_model->balance(), Palette::accent);
        break;
    }
    return cell;
}

TableViewCell *DetailViewController::informationCell(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<InformationCell *>(tableView->dequeueReusableCellWithIdentifier(kInformationIdentifier, indexPath));
    cell->lines[0]->setText(QStringLiteral("订单编号：%1").arg(m_model->ID()));
    cell->lines[1]->setText(QStringLiteral("创建时间：%1").arg(m_model->createdText()));
    // The third line shows only when a payment record exists; otherwise it is hidden and the row
    // shrinks to 46 points.
    const std::optional<QString> trade = tradeNumber(*m_model);
    cell->lines[2]->setText(trade ? QStringLiteral("交易号：%1").arg(*trade) : QString());
    cell->lines[2]->setVisible(trade.has_value());
    return cell;
}

qreal DetailViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // Heights are zero while no order is loaded, matching the empty data source.
    if (!m_model)
        return 0;
    const int n = packageCount();
    if (indexPath.section == 0)
        return AddressCell::heightForModel(m_model->address().value_or(AddressModel()));
    if (indexPath.section == n + 1) {
        if (indexPath.row == 0)
            return kPriceHeadHeight;
        // Row 4, the amount paid, is 34 points; the other price lines are 24.
        return indexPath.row == 4 ? kBalanceLineHeight : kPriceLineHeight;
    }
    if (indexPath.section == n + 2)
        return tradeNumber(*m_model) ? 5 + 3 * kInfoLineHeight + 5 : 5 + 2 * kInfoLineHeight + 5;
    const PackageModel &parcel = m_packages.at(indexPath.section - 1);
    if (indexPath.row == 0)
        return kParcelHeadHeight;
    // Rows 1 up to the goods count are goods rows, which leaves the logistics row after them.
    if (indexPath.row <= parcel.goodsList().size())
        return CartGoodsCell::rowHeight;
    // The logistics row collapses to 0 when the parcel has no express data.
    return parcel.express() ? kLogisticsRowHeight : 0;
}

qreal DetailViewController::heightForHeaderInSection(TableView *, int section)
{
    // Every section except the address gets a 10-point band above it.
    return section == 0 ? 0 : kBandHeight;
}

QWidget *DetailViewController::viewForHeaderInSection(TableView *, int section)
{
    if (section == 0)
        return nullptr;
    // A new band widget, filled with the screen background, separates the sections.
    auto *band = new QWidget;
    Background::fill(band, Palette::background);
    return band;
}
