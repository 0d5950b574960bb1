/*
 * Shows the member's addresses in a table, with an add button across the bottom. Both
 * viewWillAppear and a pull on the header call placeOfReceipt. It loads "/member/address" through
 * m_load, and applyList stores the addresses that have an id, marks the order's current one when
 * choosing, and reloads the table. A tap either hands the address to the chooser screen and pops,
 * or pushes the form to edit it. The add button pushes the form in add mode, passing on the push
 * type and, when choosing, the screen to return to.
 */
#include "cart/AddressViewController.h"

#include "cart/AddAddressViewController.h"
#include "cart/AddressCell.h"
#include "cart/AddressChooser.h"
#include "cart/IdentifiedModels.h"
#include "core/BarButtonItem.h"
#include "core/Palette.h"
#include "core/StringExtension.h"
#include "core/XTRefreshGifHeader.h"
#include "platform/ui/Background.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <QPushButton>

namespace {
constexpr int kAddButtonHeight = 49;
} // namespace

AddressViewController::AddressViewController(QObject *parent) : BaseViewController(parent)
{
    setTitle(QStringLiteral("地址管理"));
    setHidesBottomBarWhenPushed(true);
    m_load.setPayload(ScreenLoad::Payload::List);
    m_load.setChecksNetwork(true);
    m_load.setEmptyToast(QStringLiteral("您还没有添加收货地址"));
    // Every load that ends stops a running pull animation. m_header is null until viewDidLoad has
    // run, so it is checked first.
    m_load.setFinished([this] {
        if (m_header)
            m_header->endRefreshing();
    });
}

AddressViewController::~AddressViewController() = default;

void AddressViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    Background::fill(view(), Palette::background);
    QPushButton *back = BarButtonItem::back();
    connect(back, &QPushButton::clicked, this, &AddressViewController::backClick);
    setLeftBarButtonItem(back);

    const int W = Screen::width();
    // The table gets the view's height minus the 49 of the button, and the button sits below it.
    // For a view height of 603, the button starts at y 554 and the table covers 0 to 554.
    const int height = Screen::height() - Screen::navigationBarHeight;
    m_addButton = new QPushButton(QStringLiteral("添加地址"), view());
    m_addButton->setObjectName(QStringLiteral("addAddressButton"));
    m_addButton->setGeometry(0, height - kAddButtonHeight, W, kAddButtonHeight);
    m_addButton->setStyleSheet(QStringLiteral("QPushButton { border: none; color: white; background: %1; }")
                                   .arg(Palette::styleSheetColor(Palette::accent)));
    m_addButton->setFont(Palette::systemFont(Palette::bodyFontSize));
    connect(m_addButton, &QPushButton::clicked, this, &AddressViewController::addAddress);

    auto *table = new TableView(TableView::Style::Plain, view());
    table->setGeometry(0, 0, W, height - kAddButtonHeight);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setBackgroundColor(Palette::background);
    table->setRowHeight(80);
    table->registerClass(QString::fromLatin1(AddressCell::reuseIdentifier), [](const QString &) { return new AddressCell; });
    table->setDataSource(this);
    table->setDelegate(this);
    // The pull callback holds only a weak pointer, so a pull that fires after this screen is gone
    // does nothing.
    QPointer<AddressViewController> self(this);
    m_header = RefreshHeader::create<XTRefreshGifHeader>([self] {
        if (self)
            self->placeOfReceipt();
    });
    m_header->attachTo(table);
    m_tableView = table;
}

void AddressViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // Every appearance reloads, so a return from the form lists what the server now holds.
    placeOfReceipt();
}

void AddressViewController::placeOfReceipt()
{
    m_load.send(QStringLiteral("/member/address"), {}, [this](const QJsonValue &msg) {
        // An address without its id can be neither edited nor sent with an order: it is left out.
        std::optional<QList<AddressModel>> addresses = identifiedModels<AddressModel>(msg);
        // An unreadable reply returns false and leaves m_data and the table as they were. True
        // reports success to m_load.
        if (!addresses)
            return false;
        applyList(std::move(*addresses));
        return true;
    });
}

void AddressViewController::applyList(QList<AddressModel> addresses)
{
    m_data = std::move(addresses);
    // The list is fresh from the reply, so no entry carries a mark yet. When choosing, only the
    // first address whose ID matches the selected one is marked.
    if (m_pushType == ChooseType) {
        const QString chosen = StringExtension::stringUtils(m_selectedAddressID);
        for (AddressModel &address : m_data) {
            if (address.ID() == chosen) {
                address.setIsSelected(true);
                break;
            }
        }
    }
    m_tableView->reloadData();
}

int AddressViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_data.size());
}

TableViewCell *AddressViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<AddressCell *>(
        tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(AddressCell::reuseIdentifier), indexPath));
    // The row is checked against m_data, so an index beyond the list never reads out of range.
    if (indexPath.row >= 0 && indexPath.row < m_data.size())
        cell->setModel(m_data.at(indexPath.row));
    // The cell's look follows the push type: 2 is choosing, and any other value looks like
    // managing.
    cell->setCellType(m_pushType);
    return cell;
}

qreal AddressViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // An unknown row falls back to 80, the table's base row height.
    if (indexPath.row < 0 || indexPath.row >= m_data.size())
        return 80;
    return AddressCell::heightForModel(m_data.at(indexPath.row));
}

void AddressViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (indexPath.row < 0 || indexPath.row >= m_data.size())
        return;
    NavigationController *nav = navigationController();
    // The address is copied before any push or pop runs.
    const AddressModel address = m_data.at(indexPath.row);
    if (m_pushType == ChooseType) {
        // If the return screen is gone or is not an AddressChooser, the tap does nothing and this
        // screen stays open.
        auto *chooser = dynamic_cast<AddressChooser *>(m_popViewController.data());
        if (!chooser)
            return;
        chooser->chooseAddress(address);
        if (nav)
            nav->popViewControllerAnimated(true);
    } else if (m_pushType == ManageType) {
        auto *form = new AddAddressViewController;
        form->setPushIndex(AddAddressViewController::EditIndex);
        form->setModel(address);
        // Without a navigation controller, nothing would show or hold the form, so it is deleted.
        if (nav)
            nav->pushViewController(form, true);
        else
            delete form;
    }
}

void AddressViewController::addAddress()
{
    auto *form = new AddAddressViewController;
    form->setPushIndex(AddAddressViewController::AddIndex);
    // The form gets the push type. When choosing, it also gets the return screen, so a newly saved
    // address can go straight to the order confirmation.
    form->setPushType(m_pushType);
    if (m_pushType == ChooseType)
        form->setPopViewController(m_popViewController);
    if (NavigationController *nav = navigationController())
        nav->pushViewController(form, true);
    else
        delete form;
}

void AddressViewController::backClick()
{
    if (NavigationController *nav = navigationController())
        nav->popViewControllerAnimated(true);
}
