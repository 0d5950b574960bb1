/*
 * Runs the cart screen: it lazily builds the table, bottom bar, empty-cart footer and tips banner,
 * loads the cart through m_load and the data controller, and acts as table data source and as
 * delegate for rows, headers, the foot bar and the delete alert. Selection changes stay local and
 * only refresh the price bar and rows; count changes, deletes and settles are requests whose
 * callbacks hold a QPointer to the screen and then reload the cart or toast. Each request raises
 * the loading cover, and only endLoadingCover drops it, once all of them are over.
 */
#include "cart/CartViewController.h"

#include "cart/CartSettleView.h"
#include "cart/CartTableHeadView.h"
#include "core/AppConfig.h"
#include "core/BarButtonItem.h"
#include "core/Config.h"
#include "core/InvoiceConfirmation.h"
#include "core/MainTabs.h"
#include "core/MyControl.h"
#include "core/Palette.h"
#include "core/Quantity.h"
#include "core/ScreenLoad.h"
#include "core/ScreenRoutes.h"
#include "core/XTRefreshGifHeader.h"
#include "goods/ImageButton.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"

#include <QMouseEvent>
#include <QPushButton>

namespace {
// Toast shown when the member is signed out, both on appearing and on a pull-down.
const QString kSignedOut = QStringLiteral("您还没有登录，请先登录");
constexpr QColor kTipsBackground{255, 215, 149};
constexpr QColor kTipsText{193, 96, 62};
constexpr int kTipsLabelTag = 1111;

// The tips banner: tappable when it leads somewhere.
class TipsBanner : public QWidget
{
public:
    using QWidget::QWidget;
    // Empty when the tips lead nowhere; getCartTipsMessage clears it and sets it again on every
    // tips reply.
    std::function<void()> tapped;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A release counts only inside the banner, so dragging off it cancels the tap.
        if (tapped && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            // The callable is copied first, so clearing or replacing tapped from inside the action
            // cannot destroy the function while it runs.
            const auto action = tapped;
            action();
        }
    }
};
} // namespace

const QString CartViewController::nothingSelectedText = QStringLiteral("您未选中任何商品");
const QString CartViewController::groupGoneText = QStringLiteral("该组商品已不在购物车中，请重新选择");

CartViewController::CartViewController(QObject *parent) : BaseViewController(parent)
{
    setTitle(QStringLiteral("购物车"));
    // "msg" is read by the data controller: no "msg" at all is the empty cart.
    m_load.setPayload(ScreenLoad::Payload::Any);
    m_load.setFailureView(ScreenLoad::FailureView::RetryView, 0);
    m_load.setChecksNetwork(true);
    // The cover also waits on count changes, a delete and a settle.
    m_load.setCovers(false);
    // A refusal is told in a toast and takes "删除" away; the lines of the last load stay, with
    // their bottom bar (updateBars).
    m_load.setRefused([this] { m_loadRefused = true; });
    // loadEnded stops the pull-to-refresh, frees a delete waiting on its reload, refreshes the
    // bars and tries to drop the cover.
    m_load.setFinished([this] { loadEnded(); });
}

CartViewController::~CartViewController()
{
    // The chooser sits on the tab bar's view, not under this screen.
    delete m_cartSettleView.data();
}

void CartViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    Background::fill(view(), Palette::background);
    // Owned by this screen through the QObject parent.
    m_dataController = new CartDataController(this);

    const int W = Screen::width();
    const int H = Screen::height();
    NavigationController *nav = navigationController();
    // Not the navigation root: the screen gets a back button, and goShop pops to the root instead
    // of switching tabs.
    m_pushed = nav && nav->viewControllers().size() >= 2;

    m_footView = new CartFootView(view());
    m_footView->setDelegate(this);
    TableView *table = tableViewOnce();
    if (m_pushed) {
        QPushButton *back = BarButtonItem::back();
        connect(back, &QPushButton::clicked, this, &CartViewController::backClick);
        setLeftBarButtonItem(back);
        m_footView->setGeometry(0, H - Screen::navigationBarHeight - CartFootView::barHeight, W, CartFootView::barHeight);
    } else {
        // Directly above the tab bar.
        m_footView->setGeometry(0, H - 2 * CartFootView::barHeight - Screen::navigationBarHeight, W,
                                CartFootView::barHeight);
    }
    // The table ends where the foot bar starts, so no row scrolls under it.
    table->setGeometry(0, 0, W, m_footView->y());
    // Stays hidden until updateBars finds a cart in sight.
    m_footView->hide();
}

// Built on the first call; later calls return the same table. The refresh header's callback holds
// a QPointer, so a pull after the screen is gone does nothing.
TableView *CartViewController::tableViewOnce()
{
    if (m_tableView)
        return m_tableView;
    auto *table = new TableView(TableView::Style::Plain, view());
    table->setRowHeight(CartTableViewCell::rowHeight);
    table->setSectionHeaderHeight(CartTableHeadView::height);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setBackgroundColor(Palette::background);
    table->registerClass(QString::fromLatin1(CartTableViewCell::reuseIdentifier),
                         [](const QString &) { return new CartTableViewCell; });
    table->setDataSource(this);
    table->setDelegate(this);
    QPointer<CartViewController> self(this);
    m_header = RefreshHeader::create<XTRefreshGifHeader>([self] {
        if (self)
            self->pullDown();
    });
    m_header->attachTo(table);
    m_tableView = table;
    return table;
}

// Built once and kept hidden; showCart and viewWillAppear install it as the table footer only when
// the cart is empty.
QWidget *CartViewController::tableFootViewOnce()
{
    if (m_tableFootView)
        return m_tableFootView;
    const int W = Screen::width();
    const int height = Screen::height() - Screen::navigationBarHeight - 54;
    // Lent to the table while shown; it comes back to this screen's view when taken away.
    auto *empty = new QWidget(view());
    empty->hide();
    empty->resize(W, height);
    auto *picture = new ImageView(empty);
    // Subtracting 205 centres the stack of picture (99), gap (25), label (25), gap (15) and button
    // (40); with a height of 600 the picture starts at 197.
    const int pictureTop = (height - 205) / 2;
    picture->setGeometry((W - 118) / 2, pictureTop, 118, 99);
    picture->setImageNamed(QStringLiteral("empty_cart"));
    QLabel *text = MyControl::createLabelWithFrame(QRect(0, pictureTop + 99 + 25, W, 25), 15,
                                                   QStringLiteral("您的购物车里空空如也"), Palette::hintText, empty);
    text->setAlignment(Qt::AlignCenter);
    auto *goShop = new ImageButton(QStringLiteral("goshop"), QString(), empty);
    goShop->setObjectName(QStringLiteral("goShopButton"));
    goShop->setFont(Palette::systemFont(15));
    goShop->setTitle(QStringLiteral("去逛逛"), Palette::accent);
    // QRect::bottom() is top + height - 1, hence the + 1 to reach the edge below the label.
    goShop->setGeometry(0, text->geometry().bottom() + 1 + 15, W, 40);
    connect(goShop, &QAbstractButton::clicked, this, &CartViewController::goShop);
    m_tableFootView = empty;
    return empty;
}

// Built once and hidden; its text and tap action come from getCartTipsMessage.
QWidget *CartViewController::tableHeadViewOnce()
{
    if (m_tableHeadView)
        return m_tableHeadView;
    const int W = Screen::width();
    auto *banner = new TipsBanner(view());
    banner->hide();
    banner->resize(W, 40);
    Background::fill(banner, kTipsBackground);
    auto *warning = new ImageView(banner);
    warning->setGeometry(qRound(17.5), 10, 20, 20);
    warning->setImageNamed(QStringLiteral("cashier_warning"));
    // qRound(17.5) is 18, so the icon spans 18 to 37; the text starts at 48 and, being W - 38 - 20
    // wide, ends 10 short of the right edge.
    const int textLeft = warning->geometry().right() + 1 + 10;
    m_tipsLabel = MyControl::createLabelWithFrame(QRect(textLeft, 0, W - (warning->geometry().right() + 1) - 20, 40), 12,
                                                  QString(), kTipsText, banner);
    m_tipsLabel->setProperty("tag", kTipsLabelTag);
    m_tableHeadView = banner;
    return banner;
}

// Made without a parent; settleAccounts hands it a host each time it opens it.
CartSettleView *CartViewController::cartSettleViewOnce()
{
    if (!m_cartSettleView)
        m_cartSettleView = new CartSettleView;
    return m_cartSettleView;
}

void CartViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // Offline, no load starts and no tips are asked for; the early return skips both.
    if (!AppConfig::connectedToNetwork()) {
        // A cart on screen stays, with the word said; without one the no-network view alone
        // takes the place of any other failure view.
        if (m_dataController->shoppingCartList().isEmpty()) {
            hideLoadFailure();
            showNoNetworkView(0);
            updateBars();
        } else {
            showTool(ScreenLoad::noNetworkText());
        }
        return;
    }
    if (AppConfig::isLogin()) {
        getShoppingCatrProducts();
    } else {
        // Signed out, no load will finish, so the cart is emptied here and loadEnded is called
        // directly to hide the bars and let the cover go.
        showTool(kSignedOut);
        // The empty cart takes the place of what an earlier load showed, a failure included.
        m_load.drop();
        hideLoadFailure();
        m_dataController->setShoppingCartList({});
        m_tableView->setTableFooterView(tableFootViewOnce());
        m_tableView->reloadData();
        loadEnded();
    }
    getCartTipsMessage();
}

// Every branch either starts a load, whose end stops the spinner through loadEnded, or stops the
// spinner at once.
void CartViewController::pullDown()
{
    if (saysOffline()) {
        m_header->endRefreshing();
    } else if (!AppConfig::isLogin()) {
        showTool(kSignedOut);
        m_header->endRefreshing();
    } else {
        getShoppingCatrProducts();
    }
}

// The retry hooks start a fresh load after the base class has done its part.
void CartViewController::failRequestAgain()
{
    BaseViewController::failRequestAgain();
    getShoppingCatrProducts();
}

void CartViewController::noNetworkRequestAgain()
{
    BaseViewController::noNetworkRequestAgain();
    getShoppingCatrProducts();
}

void CartViewController::getShoppingCatrProducts()
{
    // This load brings every change sent so far, so no deferred reload is owed any more.
    m_changesUnseen = false;
    m_dataController->loadStarted();
    // The reply is taken only when takeCart accepts it; a rejected reply leaves the previous cart
    // and the refusal flag as they were.
    const bool sent = m_load.send(CartDataController::cartPath, {}, [this](const QJsonValue &msg) {
        if (!m_dataController->takeCart(msg))
            return false;
        m_loadRefused = false;
        showCart();
        return true;
    });
    // The cover stays until the load and every change still on its way are over (endLoadingCover).
    if (sent)
        showHUD();
}

// Runs when a load is over, and directly in viewWillAppear when the member is signed out.
void CartViewController::loadEnded()
{
    if (m_header)
        m_header->endRefreshing();
    // Reloading is the state after a delete went through; only when its reload ends may the item
    // be used again and a new delete start.
    if (m_deleting == Deleting::Reloading) {
        m_deleting = Deleting::No;
        if (m_rightItem)
            m_rightItem->setEnabled(true);
    }
    updateBars();
    endLoadingCover();
}

// True only with at least one group and no failure or no-network placeholder over it; every member
// action checks it first.
bool CartViewController::cartInSight() const
{
    return !m_dataController->shoppingCartList().isEmpty() && !placeholderShown();
}

void CartViewController::updateBars()
{
    if (!cartInSight()) {
        m_footView->hide();
        setRightBarButtonItem(nullptr);
        // With nothing to act on, an open settle chooser is closed and the delete alert dismissed
        // with index 0, the cancel button, so no delete follows.
        if (m_cartSettleView && !m_cartSettleView->isHidden())
            m_cartSettleView->closeView();
        if (m_deleteAlert)
            m_deleteAlert->dismissWithClickedButtonIndex(0, false);
        return;
    }
    m_footView->show();
    // After a refused load there is no delete item, even though the earlier lines stay shown.
    if (m_loadRefused) {
        setRightBarButtonItem(nullptr);
    } else if (!rightBarButtonItem()) {
        QPushButton *remove = BarButtonItem::title(QStringLiteral("删除"));
        connect(remove, &QPushButton::clicked, this, &CartViewController::rigthButton);
        remove->setEnabled(m_deleting == Deleting::No);
        m_rightItem = remove;
        setRightBarButtonItem(remove);
    }
    layoutBottomUI();
}

void CartViewController::showCart()
{
    // The bars follow when the load ends (updateBars).
    if (!m_dataController->shoppingCartList().isEmpty()) {
        m_tableView->setTableFooterView(nullptr);
    } else {
        // An empty cart shows a zero price; updateBars hides the foot bar anyway, since
        // cartInSight is false.
        m_footView->setPrice(Money::zero());
        m_tableView->setTableFooterView(tableFootViewOnce());
    }
    MainTabs::showBadgeValue(Config::currentConfig().cartGoodsCount());
    m_tableView->reloadData();
}

// Each tips reply, whatever its outcome, installs the banner as table header with the latest name
// and tap action.
void CartViewController::getCartTipsMessage()
{
    QPointer<CartViewController> self(this);
    m_dataController->requestTipsMessageCallback([self](const CartDataController::Outcome &) {
        if (!self)
            return;
        auto *banner = static_cast<TipsBanner *>(self->tableHeadViewOnce());
        const QJsonObject tips = self->m_dataController->tipsMessageDic();
        self->m_tipsLabel->setText(tips.value(QStringLiteral("name")).toString());
        banner->tapped = nullptr;
        // Tapping leads somewhere only when activity_url is not blank.
        if (!tips.value(QStringLiteral("activity_url")).toString().trimmed().isEmpty())
            banner->tapped = [self] {
                if (self)
                    self->goTipsMessageDetail();
            };
        self->m_tableView->setTableHeaderView(banner);
    });
}

void CartViewController::goTipsMessageDetail()
{
    // The URL is read at tap time, so the latest tips decide where the tap goes.
    const QString path = m_dataController->tipsMessageDic().value(QStringLiteral("activity_url")).toString();
    if (path.trimmed().isEmpty() || !navigationController())
        return;
    navigationController()->pushViewController(
        ScreenRoutes::make(ScreenRoutes::ZOVWebView, {{QStringLiteral("requestUrl"), path}, {QStringLiteral("webviewType"), 0}}),
        true);
}

// Check-all box and price both come from the data controller's running totals.
void CartViewController::layoutBottomUI()
{
    m_footView->checkallBtn()->setChecked(m_dataController->allSelected());
    m_footView->setPrice(m_dataController->totalPrices());
}

// The cover stays while any of the four is still open; a count reply arriving during a load, for
// example, leaves it up.
void CartViewController::endLoadingCover()
{
    if (m_load.isLoading() || m_dataController->isChangingCounts() || m_deleting == Deleting::Sending
        || m_settling)
        return;
    hideHUD();
}

// Selection is local: no request is sent, and reloadData lets the group headers show their new box
// state.
void CartViewController::selectCartGoods(CartTableViewCell *cell, bool isSelected)
{
    if (!cartInSight())
        return;
    const IndexPath path = m_tableView->indexPathForCell(cell);
    m_dataController->addorDeleteSelectedProduct(path.section, path.row, isSelected);
    layoutBottomUI();
    m_tableView->reloadData();
}

void CartViewController::checkAllGoods(bool selected)
{
    if (!cartInSight())
        return;
    m_dataController->checkAllGoodsUpdateViewModel(selected);
    layoutBottomUI();
    m_tableView->reloadData();
}

void CartViewController::updateCartGoodsNum(const QString &num, CartTableViewCell *cell)
{
    if (!cartInSight())
        return;
    // The line is copied, and its ID kept for the callback, because the cell may be reused for
    // another line before the reply arrives.
    const CartListModel line = cell->model();
    const QString sku = line.ID();
    showHUD();
    QPointer<CartViewController> self(this);
    m_dataController->updateShoppingCartProductNum(num, line, [self, sku](const CartDataController::Outcome &outcome) {
        if (!self)
            return;
        if (!outcome.ok()) {
            // Refused: the rows show the counts of the cart as last loaded again, or, when an
            // earlier change went through, the cart as it now is.
            self->m_tableView->reloadData();
            self->showTool(outcome.message);
            if (self->m_changesUnseen)
                self->getShoppingCatrProducts();
            else
                self->endLoadingCover();
            return;
        }
        // The line's next change is on its way; the cart is loaded once they are all through.
        if (self->m_dataController->isChangingCount(sku))
            self->m_changesUnseen = true;
        else
            self->getShoppingCatrProducts();
    });
    // The row shows the count asked for at once, so a second quick "+" counts on from it.
    if (Quantity::fromString(num)) {
        CartListModel shown = line;
        shown.setNum(num);
        cell->setModel(shown);
    }
}

void CartViewController::rigthButton()
{
    // One delete at a time: the item stays out of the loading cover's reach.
    if (m_deleting != Deleting::No || !cartInSight())
        return;
    if (!m_dataController->hasSelection()) {
        showTool(nothingSelectedText);
        return;
    }
    auto *alert = new AlertView(QString(), QStringLiteral("您确定要删除选中的商品吗？"), this, QStringLiteral("取消"),
                                {QStringLiteral("确定")});
    // The tag lets alertViewClickedButtonAtIndex tell this alert apart.
    alert->setTag(deleteAlertTag);
    // Kept so updateBars can dismiss the alert once the cart is gone.
    m_deleteAlert = alert;
    alert->show();
}

void CartViewController::alertViewClickedButtonAtIndex(AlertView *alertView, int buttonIndex)
{
    // Index 1 is the first button after cancel, the confirm button.
    if (buttonIndex == 1 && alertView->tag() == deleteAlertTag)
        deleteSelected();
}

// Deleting moves from No to Sending while the request is out, then to Reloading on success until
// the reload ends in loadEnded; a refusal returns it to No at once.
void CartViewController::deleteSelected()
{
    // The alert may have outlived the cart it was asked over (a failed reload, signing out).
    if (m_deleting != Deleting::No || !cartInSight())
        return;
    QPointer<CartViewController> self(this);
    const bool sent = m_dataController->deleteSelectedProductsCallback([self](const CartDataController::Outcome &outcome) {
        if (!self)
            return;
        if (!outcome.ok()) {
            self->m_deleting = Deleting::No;
            if (self->m_rightItem)
                self->m_rightItem->setEnabled(true);
            self->endLoadingCover();
            self->showTool(outcome.message);
            return;
        }
        self->m_deleting = Deleting::Reloading;
        self->getShoppingCatrProducts();
    });
    // Nothing was sent: the same toast as for an empty selection, and the state stays No.
    if (!sent) {
        showTool(nothingSelectedText);
        return;
    }
    m_deleting = Deleting::Sending;
    if (m_rightItem)
        m_rightItem->setEnabled(false);
    showHUD();
}

void CartViewController::settleAccounts()
{
    if (!cartInSight())
        return;
    QList<int> sections;
    // A group counts as selected when its list of selected entries is not empty.
    const QList<QStringList> &selection = m_dataController->selectGoods();
    for (int i = 0; i < selection.size(); ++i)
        if (!selection.at(i).isEmpty())
            sections.append(i);
    if (sections.isEmpty()) {
        showTool(nothingSelectedText);
        return;
    }
    // With a single selected group the settle goes straight ahead; with several, the chooser lets
    // the member pick one.
    if (sections.size() == 1) {
        goSettleAccounts(sections.first());
        return;
    }
    CartSettleView *chooser = cartSettleViewOnce();
    QWidget *host = view()->window();
    // The chooser covers the tab bar's view when there is one, otherwise the whole window.
    if (TabBarController *tabs = tabBarController())
        host = tabs->view();
    chooser->setParent(host);
    chooser->setGeometry(host->rect());
    chooser->setSectionsArray(sections, m_dataController->shoppingCartList());
    // The cart may load again while the chooser is open: the choice is the group, by its key.
    QStringList keys;
    for (const CartGoodsModel &group : m_dataController->shoppingCartList())
        keys.append(group.key());
    QPointer<CartViewController> self(this);
    // The chooser reports its index as it was when opened; keys.value gives an empty key for an
    // index out of range, which goSettleGroup then reports as gone.
    chooser->setGoSettleSection([self, keys](int section) {
        if (self)
            self->goSettleGroup(keys.value(section), section);
    });
    chooser->show();
    chooser->raise();
}

void CartViewController::goSettleAccounts(int section)
{
    if (!cartInSight() || saysOffline())
        return;
    if (section < 0 || section >= m_dataController->shoppingCartList().size()) {
        showTool(groupGoneText);
        return;
    }
    // The group exists but none of its lines is selected.
    if (section >= m_dataController->selectGoods().size() || m_dataController->selectGoods().at(section).isEmpty()) {
        showTool(nothingSelectedText);
        return;
    }
    // The settle now keeps the cover up until its reply arrives.
    m_settling = true;
    showHUD();
    // The key is taken before the request, so the confirmation screen names the group even if the
    // cart reloads in the meantime.
    const QString key = m_dataController->shoppingCartList().at(section).key();
    QPointer<CartViewController> self(this);
    m_dataController->goSettleAccountsGoods(section, [self, key](const CartDataController::Outcome &outcome) {
        if (!self)
            return;
        self->m_settling = false;
        self->endLoadingCover();
        if (outcome.ok()) {
            NavigationController *nav = self->navigationController();
            if (!nav)
                return;
            const InvoiceConfirmation::Request request{key, self->m_dataController->selectedSkuids(), QString(), QString()};
            nav->pushViewController(
                InvoiceConfirmation::confirmationScreen(self->m_dataController->invoicePayload(), request, self), true);
            return;
        }
        // The settle's failures are shown in an alert, a lost connection included.
        InvoiceConfirmation::handleRefusal(self, outcome.code, outcome.message, InvoiceConfirmation::TextStyle::Alert);
    });
}

// Called from the chooser with the key and index from when it opened.
void CartViewController::goSettleGroup(const QString &key, int section)
{
    // The chooser may have outlived the cart it offered.
    if (!cartInSight())
        return;
    // The group's present section is looked up by its key; a negative result means it has left the
    // cart.
    const int now = m_dataController->sectionOfGroup(key, section);
    if (now < 0) {
        showTool(groupGoneText);
        return;
    }
    goSettleAccounts(now);
}

void CartViewController::backClick()
{
    if (NavigationController *nav = navigationController())
        nav->popViewControllerAnimated(true);
}

// Pushed screens return to the navigation root; otherwise the first tab is selected.
void CartViewController::goShop()
{
    if (m_pushed) {
        if (NavigationController *nav = navigationController())
            nav->popToRootViewControllerAnimated(true);
        return;
    }
    MainTabs::selectIndex(0);
}

int CartViewController::numberOfSections(TableView *)
{
    return int(m_dataController->shoppingCartList().size());
}

int CartViewController::numberOfRowsInSection(TableView *, int section)
{
    const QList<CartGoodsModel> &groups = m_dataController->shoppingCartList();
    // A section out of range has no rows.
    return section >= 0 && section < groups.size() ? int(groups.at(section).list().size()) : 0;
}

TableViewCell *CartViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<CartTableViewCell *>(
        tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(CartTableViewCell::reuseIdentifier), indexPath));
    // The delegate is set on every dequeue because cells are reused.
    cell->setDelegate(this);
    const QList<CartGoodsModel> &groups = m_dataController->shoppingCartList();
    if (indexPath.section < groups.size() && indexPath.row < groups.at(indexPath.section).list().size()) {
        CartListModel line = groups.at(indexPath.section).list().at(indexPath.row);
        // While a count change is on its way the row shows the count asked for.
        const std::optional<QString> asked = m_dataController->askedQuantity(line.ID());
        if (asked && Quantity::fromString(*asked))
            line.setNum(*asked);
        cell->setModel(line);
    }
    return cell;
}

qreal CartViewController::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return CartTableViewCell::rowHeight;
}

qreal CartViewController::heightForHeaderInSection(TableView *, int)
{
    return CartTableHeadView::height;
}

// A new header is made on every call; its box closure keeps the section index and checks
// cartInSight again when tapped.
QWidget *CartViewController::viewForHeaderInSection(TableView *, int section)
{
    auto *header = new CartTableHeadView;
    const QList<CartGoodsModel> &groups = m_dataController->shoppingCartList();
    if (section < 0 || section >= groups.size())
        return header;
    header->setHeadViewTitle(groups.at(section).name(), m_dataController->sectionSelected(section));
    QPointer<CartViewController> self(this);
    header->setBoxSelected([self, section](bool selected) {
        if (!self)
            return;
        if (!self->cartInSight())
            return;
        self->m_dataController->addorDeleteSelectedWithSection(section, selected);
        self->layoutBottomUI();
        self->m_tableView->reloadData();
    });
    return header;
}

void CartViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // A tap on the row only flashes its highlight; this screen opens nothing for it.
    tableView->deselectRowAtIndexPath(indexPath, true);
}
