/*
 * Runs the order confirmation screen. It shows a table with the address row first, then one
 * section per parcel (a "商品清单" title row and its goods), then the price list, above a bar holding
 * the total and the pay button. The static rules pick which red packets count and what is left to
 * pay, and every change of model, address or packet goes back through updateTotal so the total and
 * the pay button agree. Paying sends one request, tracked by m_phase (Ready, Placing, Lost). A
 * good answer pushes the cashier. An answer that says nothing sure about the order leads to the
 * unpaid orders instead.
 */
#include "cart/InvoiceViewController.h"

#include "BuildConfig.h"
#include "cart/AddressCell.h"
#include "cart/CartGoodsCell.h"
#include "cart/CashierViewController.h"
#include "cart/InvoiceRedPacketView.h"
#include "core/AppConfig.h"
#include "core/FittedText.h"
#include "core/MyControl.h"
#include "core/NetWorking.h"
#include "core/Palette.h"
#include "core/ReplyEnvelope.h"
#include "core/ScreenLoad.h"
#include "core/ScreenRoutes.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

#include <QLabel>
#include <QPushButton>

namespace {
// Layout sizes in points, passed through pixelRect when frames are set. kLeft is the left inset
// shared by the price title, the parcel title and the total label.
constexpr qreal kLeft = 17.5;
constexpr qreal kPayButtonWidth = 75;
constexpr qreal kPriceValueWidth = 65;
constexpr qreal kPriceTitleWidth = 150;
constexpr qreal kArrowWidth = 11.5;
constexpr qreal kArrowHeight = 12.5;
constexpr qreal kInventoryHeight = 31;
constexpr int kPriceFontSize = 12;
// Fill of the customs note box and colour of its plain words; the stressed words use
// Palette::accent.
constexpr QColor kCustomsBox{247, 235, 184};
constexpr QColor kCustomsText{191, 154, 84};

// Reuse identifiers that viewDidLoad registers with their cell factories and cellForRowAtIndexPath
// and priceCell dequeue.
const QString kNoAddressIdentifier = QStringLiteral("InvoiceNoAddressCell");
const QString kParcelTitleIdentifier = QStringLiteral("InvoiceParcelTitleCell");
const QString kPriceHeadIdentifier = QStringLiteral("InvoicePriceHeadCell");
const QString kPriceIdentifier = QStringLiteral("InvoicePriceCell");

// What an amount row shows when the payload's amount cannot be read; the order is then not payable.
QString unreadableAmount()
{
    return QStringLiteral("--");
}

// Shown by goPay when there is no address or the address has an empty ID.
QString noAddressMessage()
{
    return QStringLiteral("请先添加收货地址");
}

// QLabel draws its text in the palette's WindowText role, so changing that role recolours only
// this label.
void paintText(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// A filled strip used as a hairline, 0.5 points high where it is called.
QWidget *line(QWidget *parent, const QRectF &frame)
{
    auto *line = new QWidget(parent);
    line->setGeometry(pixelRect(frame));
    Background::fill(line, Palette::separator);
    return line;
}

// A row of text only ("添加收货地址 +", "商品清单"): one label, found by its object name.
TableViewCell *textCell(const QString &identifier, const QRectF &frame, int fontSize, Qt::Alignment alignment,
                        bool selectable)
{
    // The label starts empty; cellForRowAtIndexPath finds it by the name "text" and sets its words
    // on each dequeue. The no-address row passes selectable true so a tap can open the address
    // list.
    auto *cell = new TableViewCell(TableViewCell::Style::Default, identifier);
    if (!selectable)
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    QLabel *label = MyControl::createLabelWithFrame(pixelRect(frame), fontSize, QString(), Qt::black, cell->contentView());
    label->setObjectName(QStringLiteral("text"));
    label->setWordWrap(false);
    label->setAlignment(alignment);
    return cell;
}

// The head of the price list: the "inventory" strip with its title, under a hairline.
TableViewCell *priceHeadCell()
{
    // Built once per cell. Its title text never changes, so priceCell returns it without filling
    // it.
    const qreal W = Screen::width();
    auto *cell = new TableViewCell(TableViewCell::Style::Default, kPriceHeadIdentifier);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    auto *strip = new ImageView(cell->contentView());
    strip->setGeometry(pixelRect({0, 0, W, kInventoryHeight}));
    strip->setImageNamed(QStringLiteral("inventory"));
    QLabel *title = MyControl::createLabelWithFrame(pixelRect({kLeft, 0, 150, kInventoryHeight}), Palette::bodyFontSize,
                                                    QStringLiteral("价格清单"), Palette::secondaryText, cell->contentView());
    title->setObjectName(QStringLiteral("text"));
    title->setWordWrap(false);
    line(cell->contentView(), {0, 0, W, 0.5});
    return cell;
}

// Rows 1 to 4 of the price list: a right-aligned title, the value beside it, and the arrow that
// only the red-packet row shows. Every row sets all three, so a reused cell keeps nothing.
TableViewCell *priceRowCell()
{
    const qreal W = Screen::width();
    const qreal h = InvoiceViewController::priceRowHeight;
    auto *cell = new TableViewCell(TableViewCell::Style::Default, kPriceIdentifier);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    QWidget *content = cell->contentView();
    // With W = 375 the value spans 285 to 350, the title spans 123 to 273 and sits right-aligned
    // 12 points left of the value, and the arrow starts at 350, just past the value.
    const qreal valueLeft = W - 90;
    QLabel *value = MyControl::createLabelWithFrame(pixelRect({valueLeft, 0, kPriceValueWidth, h}), kPriceFontSize,
                                                    QString(), Qt::black, content);
    value->setObjectName(QStringLiteral("value"));
    value->setFont(Palette::boldSystemFont(kPriceFontSize));
    value->setWordWrap(false);
    QLabel *title = MyControl::createLabelWithFrame(
        pixelRect({valueLeft - 12 - kPriceTitleWidth, 0, kPriceTitleWidth, h}), kPriceFontSize, QString(), Qt::black, content);
    title->setObjectName(QStringLiteral("title"));
    title->setFont(Palette::boldSystemFont(kPriceFontSize));
    title->setWordWrap(false);
    title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *arrow = new ImageView(content);
    arrow->setObjectName(QStringLiteral("arrow"));
    arrow->setGeometry(pixelRect({W - 25, (h - kArrowHeight) / 2, kArrowWidth, kArrowHeight}));
    arrow->setImageNamed(QStringLiteral("user_ arrows"));
    return cell;
}

void fillPriceRow(TableViewCell *cell, const QString &title, const QString &value, const QColor &valueColour,
                  bool arrow)
{
    // The labels and arrow are found by the object names priceRowCell gave them, so this only
    // works on cells from that factory.
    auto *titleLabel = cell->findChild<QLabel *>(QStringLiteral("title"));
    auto *valueLabel = cell->findChild<QLabel *>(QStringLiteral("value"));
    auto *arrowView = cell->findChild<ImageView *>(QStringLiteral("arrow"));
    titleLabel->setText(title);
    valueLabel->setText(value);
    paintText(valueLabel, valueColour);
    // The bold 12-point font is set again before shrinking, so each value starts fitting from full
    // size in a reused cell.
    valueLabel->setFont(Palette::boldSystemFont(kPriceFontSize));
    FittedText::shrink(valueLabel, kPriceFontSize);
    arrowView->setVisible(arrow);
}

// The customs note: what customs require of a cross-border order, the three names stressed.
QString customsNoteHtml()
{
    // Both helpers wrap text in inline-styled spans for the label's rich text. Plain words use the
    // customs text colour at 14px; the three names use the accent colour, 15px and bold.
    const auto plain = [](const QString &text) {
        return QStringLiteral("<span style=\"font-size:14px; color:%1;\">%2</span>").arg(kCustomsText.name(), text);
    };
    const auto stressed = [](const QString &text) {
        return QStringLiteral("<span style=\"font-size:15px; font-weight:bold; color:%1;\">%2</span>")
            .arg(Palette::accent.name(), text);
    };
    return QStringLiteral("<div style=\"line-height:140%;\">") + plain(QStringLiteral("据海关要求，跨境订单必须保证 "))
           + stressed(QStringLiteral("收货人")) + plain(QStringLiteral(" 与 ")) + stressed(QStringLiteral("身份证号"))
           + plain(QStringLiteral(" 与 ")) + stressed(QStringLiteral("支付人"))
           + plain(QStringLiteral(" 三者一致，为了您正常下单，请保持三者的一致性")) + QStringLiteral("</div>");
}
} // namespace

// ---- Rules

std::optional<InvoiceViewController::PlacedOrder> InvoiceViewController::PlacedOrder::fromReply(const QJsonValue &msg)
{
    // Returns nothing unless the payload is an object with a non-empty invoiceid and a balance the
    // cashier can read. gettime is kept as raw JSON and is not checked.
    if (!msg.isObject())
        return std::nullopt;
    const QJsonObject object = msg.toObject();
    PlacedOrder order;
    order.invoiceid = Json::string(object, QStringLiteral("invoiceid"));
    if (order.invoiceid.isEmpty())
        return std::nullopt;
    order.balance = Json::string(object, QStringLiteral("balance"));
    order.gettime = object.value(QStringLiteral("gettime"));
    // The cashier needs the amount to pay. A time it cannot read is not a time run out: the
    // order exists and the cashier asks the member to pay soon, without a countdown.
    if (!CashierViewController::readAmount(order.balance))
        return std::nullopt;
    return order;
}

QList<BonusModel> InvoiceViewController::usableRedPackets(const ConfirmInvoiceModel &model)
{
    // Keeps the payload's packets in their order, dropping those that are not usable. This list
    // decides whether the red-packet row shows at all, even when the order is offered none.
    QList<BonusModel> usable;
    for (const BonusModel &bonus : model.redpacket())
        if (bonus.isUsable())
            usable.append(bonus);
    return usable;
}

bool InvoiceViewController::hasDiscountedGoods(const ConfirmInvoiceModel &model)
{
    // True as soon as any line of any parcel has a discounted SKU. No package list means no
    // discounted goods.
    const auto packages = model.packageList();
    if (!packages)
        return false;
    for (const ConfirmInvoiceModel::Package &package : *packages)
        for (const ConfirmInvoiceDetailModel &line : package)
            if (line.sku().isDiscounted())
                return true;
    return false;
}

QList<BonusModel> InvoiceViewController::offeredRedPackets(const ConfirmInvoiceModel &model)
{
    // Empty when the goods price cannot be read or any goods are discounted. Otherwise it keeps
    // each packet that may apply to the goods price, in payload order.
    QList<BonusModel> offered;
    const std::optional<Money> goods = Money::fromString(model.price());
    if (!goods || hasDiscountedGoods(model))
        return offered;
    for (const BonusModel &bonus : model.redpacket())
        if (bonus.mayApplyTo(*goods))
            offered.append(bonus);
    return offered;
}

std::optional<BonusModel> InvoiceViewController::preselectedRedPacket(const ConfirmInvoiceModel &model)
{
    // The first offered packet, so with offered [A, B] the screen opens with A chosen; with none
    // offered, no packet is chosen.
    const QList<BonusModel> offered = offeredRedPackets(model);
    if (offered.isEmpty())
        return std::nullopt;
    return offered.first();
}

namespace {
// The packet of `offered` that `bonus` names, or none.
std::optional<BonusModel> offeredAs(const QList<BonusModel> &offered, const std::optional<BonusModel> &bonus)
{
    // Matches by ID and returns the offered copy, so amounts come from this payload rather than
    // from the packet handed in.
    if (bonus)
        for (const BonusModel &candidate : offered)
            if (candidate.ID() == bonus->ID())
                return candidate;
    return std::nullopt;
}
} // namespace

std::optional<Money> InvoiceViewController::amountToPay(const ConfirmInvoiceModel &model,
                                                        const std::optional<BonusModel> &bonus)
{
    // Worked example with balance 100.00: an offered packet of 20 leaves 80; a packet of 120 gives
    // -20, which is raised to 0; a packet not in the offered list leaves 100. An unreadable
    // balance gives nothing, and a packet with no readable amount takes off zero.
    std::optional<Money> pay = Money::fromString(model.balance());
    if (!pay)
        return std::nullopt;
    if (const std::optional<BonusModel> counted = offeredAs(offeredRedPackets(model), bonus))
        *pay -= counted->amount().value_or(Money::zero());
    return *pay < Money::zero() ? Money::zero() : *pay;
}

// ---- Screen

InvoiceViewController::InvoiceViewController(QObject *parent) : BaseViewController(parent)
{
    // The app's bottom bar is hidden while this screen is pushed, so only the screen's own pay bar
    // shows.
    setHidesBottomBarWhenPushed(true);
}

InvoiceViewController::~InvoiceViewController() = default;

// Stores everything the order request later sends. setModel runs here, so the packet choice and
// the total follow this payload; popViewController is kept for the screen that handed in the
// order.
void InvoiceViewController::setAddressModel(const std::optional<AddressModel> &address, const ConfirmInvoiceModel &model,
                                            const QString &skuids, const QString &number, const QString &purchase,
                                            const QString &invoicekey, ViewController *popViewController)
{
    m_addressModel = address;
    setModel(model);
    m_ids = skuids;
    m_number = number;
    m_purchase = purchase;
    m_invoicekey = invoicekey;
    m_popViewController = popViewController;
}

void InvoiceViewController::setModel(const ConfirmInvoiceModel &model)
{
    // All derived lists and the choice are rebuilt from this payload. When the view is not loaded
    // yet, viewDidLoad builds the table, footer and total from these fields instead.
    m_model = model;
    m_redPacketArray = usableRedPackets(model);
    m_offeredRedPackets = offeredRedPackets(model);
    m_isDiscount = hasDiscountedGoods(model);
    // A choice made on another payload may not be offered by this one.
    m_selectedBounsModel = preselectedRedPacket(model);
    m_orderPrice = payable();
    if (!isViewLoaded())
        return;
    m_tableView->reloadData();
    buildFooter();
    updateTotal();
}

void InvoiceViewController::setAddress(const AddressModel &address)
{
    // Only the address row is reloaded; its height also changes, between noAddressRowHeight and
    // the address cell's own height.
    m_addressModel = address;
    if (isViewLoaded())
        m_tableView->reloadRowsAtIndexPaths({IndexPath(0, 0)}, TableView::RowAnimation::None);
}

void InvoiceViewController::selectedRedPacket(const std::optional<BonusModel> &bonus)
{
    // Only a packet this order may use is taken, whatever is handed back.
    m_selectedBounsModel = offeredAs(m_offeredRedPackets, bonus);
    if (isViewLoaded())
        m_tableView->reloadData();
    updateTotal();
}

TableView *InvoiceViewController::tableView()
{
    // view() loads the view if needed, so m_tableView exists when this returns.
    view();
    return m_tableView;
}

int InvoiceViewController::parcelCount() const
{
    // Zero when the payload has no package list, which leaves only the address and price sections.
    const auto packages = m_model.packageList();
    return packages ? int(packages->size()) : 0;
}

int InvoiceViewController::priceSection() const
{
    // Parcels sit in sections 1 through parcelCount, so with 2 parcels the price list is section
    // 3.
    return parcelCount() + 1;
}

void InvoiceViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    Background::fill(view(), Palette::background);
    setTitle(QStringLiteral("确认订单"));

    // The back button is the navigation bar's own, with the "back" picture: it goes back one screen.

    const int W = Screen::width();
    // The table fills the screen between the navigation bar and the pay bar. buildBottomBar places
    // the bar from this table's geometry.
    const int tableHeight = Screen::height() - Screen::navigationBarHeight - bottomBarHeight;
    m_tableView = new TableView(TableView::Style::Plain, view());
    m_tableView->setGeometry(0, 0, W, tableHeight);
    m_tableView->setBackgroundColor(Palette::background);
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->registerClass(QString::fromLatin1(AddressCell::reuseIdentifier),
                               [](const QString &) { return new AddressCell; });
    m_tableView->registerClass(QString::fromLatin1(CartGoodsCell::reuseIdentifier),
                               [](const QString &) { return new CartGoodsCell; });
    // W is captured by value so the no-address cell spans the full width whenever the table
    // creates one.
    m_tableView->registerClass(kNoAddressIdentifier, [W](const QString &id) {
        return textCell(id, {0, 0, qreal(W), noAddressRowHeight}, 18, Qt::AlignCenter, true);
    });
    m_tableView->registerClass(kParcelTitleIdentifier, [](const QString &id) {
        return textCell(id, {kLeft, 0, 200, parcelTitleHeight}, 16, Qt::AlignLeft | Qt::AlignVCenter, false);
    });
    m_tableView->registerClass(kPriceHeadIdentifier, [](const QString &) { return priceHeadCell(); });
    m_tableView->registerClass(kPriceIdentifier, [](const QString &) { return priceRowCell(); });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);

    // The order matters: the bar reads the table's geometry, the footer is set on the table, and
    // updateTotal fills the label and button that the bar creates.
    buildBottomBar();
    buildFooter();
    updateTotal();
}

void InvoiceViewController::buildBottomBar()
{
    const qreal W = Screen::width();
    auto *bar = new QWidget(view());
    // QRect::bottom() is y + height - 1, so with a 600-point table the bar starts at 600, directly
    // under it.
    bar->setGeometry(pixelRect({0, qreal(m_tableView->geometry().bottom() + 1), W, qreal(bottomBarHeight)}));
    Background::fill(bar, Qt::white);
    line(bar, {0, 0, W, 0.5});

    m_priceLabel = new QLabel(bar);
    m_priceLabel->setGeometry(pixelRect({kLeft, 0, 150, qreal(bottomBarHeight)}));
    m_priceLabel->setTextFormat(Qt::RichText);
    m_priceLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // The pay picture is a plain accent block; its words are the button's own.
    m_payButton = new QPushButton(QStringLiteral("去支付"), bar);
    m_payButton->setObjectName(QStringLiteral("order_pay"));
    m_payButton->setGeometry(pixelRect({W - kLeft - kPayButtonWidth, 0, kPayButtonWidth, qreal(bottomBarHeight)}));
    m_payButton->setFlat(true);
    m_payButton->setFocusPolicy(Qt::NoFocus);
    m_payButton->setFont(Palette::systemFont(15));
    // The disabled rule shows the hint colour whenever updateTotal, goPay or orderLost switches
    // the button off.
    m_payButton->setStyleSheet(QStringLiteral("QPushButton { border: none; color: white; background: %1; }"
                                              "QPushButton:disabled { background: %2; }")
                                   .arg(Palette::styleSheetColor(Palette::accent), Palette::styleSheetColor(Palette::hintText)));
    connect(m_payButton, &QPushButton::clicked, this, &InvoiceViewController::goPay);
}

void InvoiceViewController::buildFooter()
{
    const qreal W = Screen::width();
    // Built again on each setModel after loading, so the footer's height and the customs box
    // follow the current payload. The white strip of plainFooterHeight is always there, and the
    // 128-point note box sits 6 points below it.
    const bool note = m_model.showsCustomsNote();
    auto *footer = new QWidget;
    footer->setObjectName(note ? QStringLiteral("customsNote") : QStringLiteral("plainFooter"));
    footer->resize(qRound(W), qRound(note ? customsFooterHeight : plainFooterHeight));
    Background::fill(footer, Palette::background);
    auto *strip = new QWidget(footer);
    strip->setGeometry(pixelRect({0, 0, W, plainFooterHeight}));
    Background::fill(strip, Qt::white);
    if (note) {
        auto *box = new QWidget(footer);
        box->setGeometry(pixelRect({6, plainFooterHeight + 6, W - 12, 128}));
        box->setAttribute(Qt::WA_StyledBackground);
        box->setStyleSheet(QStringLiteral("background: %1; border-radius: 3px;").arg(kCustomsBox.name()));
        auto *label = new QLabel(box);
        label->setObjectName(QStringLiteral("customsText"));
        label->setGeometry(pixelRect({10, 17, W - 12 - 20, 128 - 34}));
        label->setTextFormat(Qt::RichText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setStyleSheet(QStringLiteral("background: transparent;"));
        label->setText(customsNoteHtml());
    }
    m_tableView->setTableFooterView(footer);
}

std::optional<Money> InvoiceViewController::payable() const
{
    // Nothing to pay when isPayable says no; then the total and the pay row show unreadableAmount.
    if (!isPayable())
        return std::nullopt;
    return amountToPay(m_model, m_selectedBounsModel);
}

void InvoiceViewController::updateTotal()
{
    // Also refreshes m_orderPrice. The button is on only in the Ready phase with a payable order,
    // so it stays off while a request is out or after a lost answer.
    m_orderPrice = payable();
    if (m_payButton)
        m_payButton->setEnabled(m_phase == Phase::Ready && isPayable());
    if (!m_priceLabel)
        return;
    m_priceLabel->setText(QStringLiteral("<span style=\"font-size:12px; color:#000000;\">总计：</span>"
                                         "<span style=\"font-size:19px; color:%1;\">%2</span>")
                              .arg(Palette::accent.name(), m_orderPrice ? m_orderPrice->format(2) : unreadableAmount()));
}

void InvoiceViewController::backClick()
{
    if (NavigationController *nav = navigationController())
        nav->popViewControllerAnimated(true);
}

// ---- Table

int InvoiceViewController::numberOfSections(TableView *)
{
    // The address section, one section per parcel, and the price section.
    return parcelCount() + 2;
}

int InvoiceViewController::numberOfRowsInSection(TableView *, int section)
{
    if (section == 0)
        return 1;
    if (section == priceSection())
        return PriceRowCount;
    const auto packages = m_model.packageList();
    // Returns zero for sections past the parcels. A parcel with 3 lines has 4 rows: its title and
    // its goods.
    if (!packages || section < 1 || section > packages->size())
        return 0;
    return int(packages->at(section - 1).size()) + 1;
}

TableViewCell *InvoiceViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        // Without an address the row offers to add one; with one, it shows the address with a
        // disclosure arrow. A tap on either opens the address list.
        if (!m_addressModel) {
            TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kNoAddressIdentifier, indexPath);
            cell->findChild<QLabel *>(QStringLiteral("text"))->setText(QStringLiteral("添加收货地址 +"));
            return cell;
        }
        auto *cell = static_cast<AddressCell *>(
            tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(AddressCell::reuseIdentifier), indexPath));
        cell->setCellType(AddressCell::DisplayType);
        cell->setModel(*m_addressModel);
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
        return cell;
    }
    if (indexPath.section == priceSection())
        return priceCell(tableView, indexPath);
    if (indexPath.row == 0) {
        TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kParcelTitleIdentifier, indexPath);
        cell->findChild<QLabel *>(QStringLiteral("text"))->setText(QStringLiteral("商品清单"));
        return cell;
    }
    auto *cell = static_cast<CartGoodsCell *>(
        tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(CartGoodsCell::reuseIdentifier), indexPath));
    const auto packages = m_model.packageList();
    // Rows and sections outside the package list leave the goods cell without a new model.
    if (packages && indexPath.section - 1 < packages->size()) {
        const ConfirmInvoiceModel::Package &package = packages->at(indexPath.section - 1);
        if (indexPath.row - 1 < package.size())
            cell->setModel(package.at(indexPath.row - 1));
    }
    return cell;
}

TableViewCell *InvoiceViewController::priceCell(TableView *tableView, const IndexPath &indexPath)
{
    if (indexPath.row == PriceHead)
        return tableView->dequeueReusableCellWithIdentifier(kPriceHeadIdentifier, indexPath);
    TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kPriceIdentifier, indexPath);
    const auto shown = [](const std::optional<Money> &amount) {
        return amount ? amount->yuan(2) : unreadableAmount();
    };
    // Zero when no packet is chosen or the chosen one has no readable amount.
    const Money packet = m_selectedBounsModel ? m_selectedBounsModel->amount().value_or(Money::zero()) : Money::zero();
    switch (indexPath.row) {
    case GoodsAmountRow:
        fillPriceRow(cell, QStringLiteral("商品金额"), shown(Money::fromString(m_model.price())), Qt::black, false);
        break;
    case FreightRow:
        fillPriceRow(cell, QStringLiteral("+运费"), shown(Money::fromString(m_model.freight())), Qt::black, false);
        break;
    case RedPacketRow:
        // With no usable packets the row is blanked; heightForRowAtIndexPath also gives it zero
        // height, so it does not show.
        if (m_redPacketArray.isEmpty())
            fillPriceRow(cell, QString(), QString(), Qt::black, false);
        else
            fillPriceRow(cell, QStringLiteral("-红包"), packet.yuan(2), Qt::black, true);
        break;
    default:
        // PayableRow falls to default and uses payable(), which counts only an offered packet.
        fillPriceRow(cell, QStringLiteral("实付款"), shown(payable()), Palette::accent, false);
        break;
    }
    return cell;
}

qreal InvoiceViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    if (indexPath.section == 0)
        return m_addressModel ? AddressCell::heightForModel(*m_addressModel) : noAddressRowHeight;
    if (indexPath.section == priceSection()) {
        if (indexPath.row == PriceHead)
            return priceListHeadHeight;
        // Zero height pairs with the blank content that priceCell gives this row.
        if (indexPath.row == RedPacketRow && m_redPacketArray.isEmpty())
            return 0;
        return priceRowHeight;
    }
    return indexPath.row == 0 ? parcelTitleHeight : CartGoodsCell::rowHeight;
}

qreal InvoiceViewController::heightForHeaderInSection(TableView *, int section)
{
    // Every section after the address gets a band of background colour above it, which
    // viewForHeaderInSection supplies.
    return section == 0 ? 0 : sectionBandHeight;
}

QWidget *InvoiceViewController::viewForHeaderInSection(TableView *, int section)
{
    if (section == 0)
        return nullptr;
    auto *band = new QWidget;
    Background::fill(band, Palette::background);
    return band;
}

void InvoiceViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == 0) {
        openAddressList();
        return;
    }
    // A tap on the freight, red-packet or pay row opens the chooser, but only while some packet is
    // usable. A discounted order with usable packets still opens it, and the chooser's note
    // explains why none are offered.
    if (indexPath.section == priceSection()
        && (indexPath.row == FreightRow || indexPath.row == RedPacketRow || indexPath.row == PayableRow)
        && !m_redPacketArray.isEmpty())
        openRedPacketChooser();
}

void InvoiceViewController::openAddressList()
{
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    // The list hands the chosen address back through setAddress on its popViewController.
    nav->pushViewController(
        ScreenRoutes::make(ScreenRoutes::Address,
                           {{QStringLiteral("pushType"), 2},
                            {QStringLiteral("selectedAddressID"), m_addressModel ? m_addressModel->ID() : QString()},
                            {QStringLiteral("popViewController"), QVariant::fromValue<QObject *>(this)}}),
        true);
}

void InvoiceViewController::openRedPacketChooser()
{
    // Built once, over the table's frame, and kept on later openings.
    if (!m_invoiceRedPacketView) {
        m_invoiceRedPacketView = new InvoiceRedPacketView(m_tableView->geometry(), view());
        // While the chooser is up the pay button beneath its backdrop places no order: a tap
        // there closes the chooser as any tap beside the panel does.
        m_invoiceRedPacketView->setShadedBelow(bottomBarHeight);
    }
    // Only the packets this order may use; with none the chooser's note says why.
    m_invoiceRedPacketView->setRedPacketArray(m_offeredRedPackets, m_selectedBounsModel, m_isDiscount);
    m_invoiceRedPacketView->showRedPacketView(view());
    // The hand-back holds this screen weakly, so a choice made after the screen is gone is
    // dropped.
    QPointer<InvoiceViewController> screen(this);
    m_invoiceRedPacketView->setSelectedBouns([screen](const std::optional<BonusModel> &bonus) {
        if (screen)
            screen->selectedRedPacket(bonus);
    });
}

// ---- Placing the order

void InvoiceViewController::goPay()
{
    // One tap, one order: taps while the request is out do nothing, and after a lost answer the
    // member is led to the unpaid orders instead of placing another.
    if (m_phase == Phase::Placing)
        return;
    // Shows the lost-order alert again, or none if one is still held, and leads to the unpaid
    // orders rather than placing a second order.
    if (m_phase == Phase::Lost) {
        orderLost();
        return;
    }
    if (!isPayable()) {
        showTool(ScreenLoad::failureText());
        return;
    }
    // The order of the checks decides which message shows when several fail: not payable, then
    // offline, then a missing address.
    if (saysOffline())
        return;
    if (!m_addressModel || m_addressModel->ID().isEmpty()) {
        showTool(noAddressMessage());
        return;
    }
    QVariantMap parameters{{QStringLiteral("addressid"), m_addressModel->ID()},
                           {QStringLiteral("mobilecheck"), m_ids},
                           {QStringLiteral("source"), QStringLiteral("iosapp")},
                           {QStringLiteral("channel"), QString::fromLatin1(BuildConfig::channel)},
                           {QStringLiteral("purchase"), m_purchase},
                           {QStringLiteral("number"), m_number},
                           {QStringLiteral("invoicekey"), m_invoicekey}};
    // The packet's ID and amount are sent only when one is chosen; otherwise neither key is
    // present.
    if (m_selectedBounsModel) {
        parameters.insert(QStringLiteral("rporderid"), m_selectedBounsModel->ID());
        parameters.insert(QStringLiteral("redpacket"), m_selectedBounsModel->amountText());
    }
    // The phase moves to Placing and the button goes off before the request starts, so a second
    // tap is turned away at the top of goPay.
    m_phase = Phase::Placing;
    if (m_payButton)
        m_payButton->setEnabled(false);
    showHUD();
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(QStringLiteral("/member/invoice/newadd")), parameters, this,
        [this](const QJsonValue &reply) { orderAnswered(reply); },
        // Timed out, dropped, or an answer that is no reply: the request went out and the order
        // may exist on the server.
        [this] { orderLost(); });
}

void InvoiceViewController::finishPlacing()
{
    hideHUD();
    // Back to Ready after a refusal or a good answer. The button follows isPayable, as in
    // updateTotal.
    m_phase = Phase::Ready;
    if (m_payButton)
        m_payButton->setEnabled(isPayable());
}

void InvoiceViewController::orderAnswered(const QJsonValue &reply)
{
    // Only the answer to the request out now is acted on, once.
    if (m_phase != Phase::Placing)
        return;
    // Three outcomes: an unreadable envelope or an ok without a usable order goes to the lost
    // path, a refusal lets the member try again, and a good order goes to the cashier.
    const ReplyEnvelope envelope = ReplyEnvelope::read(reply);
    // Anything but the shop's envelope (a text "status") says nothing of the order, which may exist.
    if (!envelope.wellFormed) {
        orderLost();
        return;
    }
    if (!envelope.ok) {
        // Refused: no order was placed, and the member may try again.
        finishPlacing();
        showTool(envelope.message(ScreenLoad::failureText()));
        return;
    }
    const std::optional<PlacedOrder> order = PlacedOrder::fromReply(envelope.msg);
    if (!order) {
        // "ok" without the order's id, amount or time to pay: the order exists, but it cannot be
        // paid from here.
        orderLost();
        return;
    }
    finishPlacing();
    // No navigation controller leaves the screen in Ready with no cashier shown.
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    // The amount goes on as the server wrote it, so the cashier reads it exactly.
    nav->pushViewController(ScreenRoutes::make(ScreenRoutes::Cashier, {{QStringLiteral("orderPrice"), order->balance},
                                                                       {QStringLiteral("remainingTime"), order->gettime.toVariant()},
                                                                       {QStringLiteral("orderID"), order->invoiceid},
                                                                       {QStringLiteral("backMark"), true}}),
                            true);
}

void InvoiceViewController::orderLost()
{
    // Lost is the phase from which goPay never sends again; only the unpaid orders are offered.
    hideHUD();
    m_phase = Phase::Lost;
    if (m_payButton)
        m_payButton->setEnabled(false);
    // While an alert is held, a second one is not raised.
    if (m_lostAlert)
        return;
    m_lostAlert = new AlertView(QString(), lostOrderMessage(), this, lostOrderButton());
    m_lostAlert->show();
}

void InvoiceViewController::alertViewClickedButtonAtIndex(AlertView *alertView, int)
{
    // Any button of the lost-order alert leads to the unpaid orders; other alerts are ignored
    // here.
    if (alertView == m_lostAlert)
        showUnpaidOrders();
}

void InvoiceViewController::showUnpaidOrders()
{
    // The unpaid orders take this screen's place, as after a placed order: Back from there goes to
    // the screen that opened the confirmation, never to the pay button of an order that may exist.
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    // Worked example: with the stack [Cart, this], here is 1, the stack becomes [Cart, Orders] and
    // backMark is true. If this screen is at the root, backMark is false. If it is not on the
    // stack, nothing happens.
    QList<ViewController *> stack = nav->viewControllers();
    const int here = int(stack.indexOf(this));
    if (here < 0)
        return;
    stack[here] = ScreenRoutes::make(ScreenRoutes::Order,
                                     {{QStringLiteral("backMark"), here > 0}, {QStringLiteral("selectIndex"), 2}});
    nav->setViewControllers(stack, true);
}
