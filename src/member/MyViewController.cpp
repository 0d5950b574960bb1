/*
 * Runs the member centre as a grouped table: section 0 holds the order shortcuts with their count
 * badges, the middle sections come from menu(), and the last section holds three buttons. Each
 * time the screen appears or the list is pulled down, a signed-in member with no offline notice
 * gets the profile through m_profileLoad and the counts through a separate request, and each
 * answer reloads the rows. Otherwise the refresh ends and the signed-out header and list show at
 * once. Cells are reused, so every dequeue drops a button's earlier connections before wiring it
 * to this controller again.
 */
#include "member/MyViewController.h"

#include "core/AppConfig.h"
#include "core/FittedText.h"
#include "core/NetWorking.h"
#include "core/NotificationNames.h"
#include "core/Palette.h"
#include "core/ScreenRoutes.h"
#include "core/ServerConfig.h"
#include "core/UserCenter.h"
#include "core/WebViewController.h"
#include "core/XTRefreshGifHeader.h"
#include "member/UserInfoView.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>

#include <cmath>
#include <memory>

namespace {
// Reuse identifiers. They must match both the registerClass calls in viewDidLoad and the dequeues
// in cellForRowAtIndexPath.
const char *const kShortcutId = "MyOrderShortcutCell";
const char *const kButtonsId = "MyButtonsCell";
// 110 = the 40-point "全部订单" strip + the 0.5 hairline + the 69.5-point shortcut buttons laid out in
// OrderShortcutCell.
constexpr int kShortcutHeight = 110;
// Height of every menu row and of the buttons row (ButtonsCell lays its buttons out at this height
// too).
constexpr int kRowHeight = 50;
constexpr int kSectionGap = 10;
// A 14-point square with the 7px border radius in its style sheet gives a round badge.
constexpr int kBadgeSide = 14;
constexpr int kBadgeFontSize = 9;

// An order shortcut: its icon, its title and, for the first two, a count badge.
class ShortcutButton : public QAbstractButton
{
public:
    // The tag, 1 to 3, picks the "order_<tag>" picture, the object name and the badge. Tag 3
    // (completed) gets no badge label at all.
    ShortcutButton(int tag, const QString &title, QWidget *parent) : QAbstractButton(parent)
    {
        // cellForRowAtIndexPath reads this property back to route the tap to getOrder.
        setProperty("tag", tag);
        setObjectName(QStringLiteral("orderShortcut%1").arg(tag));
        m_icon = new ImageView(this);
        m_icon->setImageNamed(QStringLiteral("order_%1").arg(tag));
        // The children let mouse events through, so a press anywhere on the shortcut lands on the
        // button itself.
        m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_title = new QLabel(title, this);
        m_title->setFont(Palette::systemFont(11));
        m_title->setAlignment(Qt::AlignCenter);
        m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (tag != 3) {
            m_badge = new QLabel(this);
            m_badge->resize(kBadgeSide, kBadgeSide);
            m_badge->setObjectName(QStringLiteral("badge"));
            m_badge->setProperty("tag", MyViewController::badgeTag);
            m_badge->setAlignment(Qt::AlignCenter);
            m_badge->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 7px;")
                                       .arg(Palette::styleSheetColor(Palette::accent)));
            m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_badge->hide();
        }
    }
    QLabel *badge() const { return m_badge; }

    // Shows `text` in the badge, its font shrunk as far as it takes to fit the circle; a text
    // too long even for the smallest font ends in "…" rather than leave the badge. Empty hides it.
    void setBadge(const QString &text)
    {
        FittedText::showCount(m_badge, kBadgeFontSize, text);
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // The 26.5 × 21.5 icon is centred across the button's width, with its top at 18. The title
        // sits 1 point below it (18 + 21.5 + 1 = 40.5). The badge overlaps the icon's top-right
        // corner by 5 points each way.
        const QRectF icon{(width() - 26.5) / 2, 18, 26.5, 21.5};
        m_icon->setGeometry(pixelRect(icon));
        m_title->setGeometry(pixelRect({0, icon.bottom() + 1, qreal(width()), 17}));
        if (m_badge)
            m_badge->setGeometry(pixelRect({icon.right() - 5, icon.top() - 5, kBadgeSide, kBadgeSide}));
    }
    // QAbstractButton's paintEvent is pure virtual and has to be overridden. The child views draw
    // everything, so this one paints nothing.
    void paintEvent(QPaintEvent *) override {}

private:
    ImageView *m_icon = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_badge = nullptr;
};

// Section 0: "全部订单" over the three shortcuts.
class OrderShortcutCell : public TableViewCell
{
public:
    // The 40-point title strip is covered full-width by a transparent allButton, with a hairline
    // at 40. The three shortcuts below it, each a third of the screen wide, run from 40.5 to 110,
    // which is kShortcutHeight.
    OrderShortcutCell() : TableViewCell(Style::Default, QString::fromLatin1(kShortcutId))
    {
        setSelectionStyle(SelectionStyle::None);
        QWidget *content = contentView();
        const int W = Screen::width();
        auto *all = new QLabel(QStringLiteral("全部订单"), content);
        all->setFont(Palette::systemFont(17));
        all->setGeometry(pixelRect({17.5, 0, 150, 40}));
        auto *arrow = new ImageView(content);
        arrow->setImageNamed(QStringLiteral("user_arrows"));
        arrow->setGeometry(pixelRect({W - 25.0, 13.75, 11.5, 12.5}));
        allButton = new QPushButton(content);
        allButton->setObjectName(QStringLiteral("allOrdersButton"));
        allButton->setFlat(true);
        allButton->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
        allButton->setGeometry(0, 0, W, 40);
        auto *line = new QWidget(content);
        line->setGeometry(pixelRect({0, 40, qreal(W), 0.5}));
        Background::fill(line, Palette::separator);
        const QStringList titles{QStringLiteral("待付款"), QStringLiteral("待收货"), QStringLiteral("已完成")};
        for (int i = 0; i < 3; ++i) {
            // Tags 1, 2, 3 are the values getOrder accepts and badgeText is keyed on.
            auto *button = new ShortcutButton(i + 1, titles.at(i), content);
            button->setGeometry(pixelRect({W * i / 3.0, 40.5, W / 3.0, 69.5}));
            shortcuts << button;
        }
    }
    QPushButton *allButton = nullptr;
    QList<ShortcutButton *> shortcuts;
};

// Section 3: guarantee, franchise, settings.
class ButtonsCell : public TableViewCell
{
public:
    // Three equal thirds tagged 100, 101, 102, the tags seletedIndex switches on. The dividers run
    // from 8 to 45 of the 50-point row.
    ButtonsCell() : TableViewCell(Style::Default, QString::fromLatin1(kButtonsId))
    {
        setSelectionStyle(SelectionStyle::None);
        const qreal third = Screen::width() / 3.0;
        const QStringList titles{QStringLiteral("正品保证"), QStringLiteral("加盟悦选坊"), QStringLiteral("设置")};
        for (int i = 0; i < 3; ++i) {
            auto *button = new QPushButton(titles.at(i), contentView());
            button->setProperty("tag", 100 + i);
            button->setObjectName(QStringLiteral("button%1").arg(100 + i));
            button->setFlat(true);
            button->setFont(Palette::systemFont(17));
            button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; }")
                                      .arg(Palette::styleSheetColor(Palette::hintText)));
            button->setGeometry(pixelRect({third * i, 0, third, kRowHeight}));
            buttons << button;
            // A divider only at the left of the second and third buttons, none at the screen edge.
            if (i > 0) {
                auto *line = new QWidget(contentView());
                line->setGeometry(pixelRect({third * i, 8, 0.5, 37}));
                Background::fill(line, Palette::separator);
            }
        }
    }
    QList<QPushButton *> buttons;
};

} // namespace

// setQuery replaces whatever query the joined URL carried with "APP=1".
QUrl MyViewController::mobilePage(const QString &path)
{
    QUrl url = ServerConfig::join(ServerConfig::mobileWebBaseUrl(), path);
    url.setQuery(QStringLiteral("APP=1"));
    return url;
}

// Function-local static, built once and returned by reference. This spaced form is what the alert
// and the hotline row show.
const QString &MyViewController::serviceNumberText()
{
    static const QString text = QStringLiteral("400-800-6677");
    return text;
}

// Digits only: the form copied to the clipboard.
const QString &MyViewController::serviceNumberDial()
{
    static const QString dial = QStringLiteral("4008006677");
    return dial;
}

// Table sections 1 and 2. didSelectRowAtIndexPath switches on these row positions, so reordering a
// row here means changing that switch too.
const QList<QList<MyTableViewCell::Row>> &MyViewController::menu()
{
    static const QList<QList<MyTableViewCell::Row>> rows{
        {{QStringLiteral("my_redpacket"), QStringLiteral("我的红包")},
         {QStringLiteral("my_history"), QStringLiteral("浏览记录")},
         {QStringLiteral("my_collect"), QStringLiteral("我的收藏")},
         {QStringLiteral("my_address"), QStringLiteral("收货地址")}},
        {{QStringLiteral("my_service"), QStringLiteral("客服热线")},
         {QStringLiteral("my_help"), QStringLiteral("帮助中心")}},
    };
    return rows;
}

// Examples: " 12 " as text gives "12", 0.7 truncates to 0 and gives no badge, "abc" reads as 0 and
// gives none, and -2 shows.
QString MyViewController::badgeText(const QJsonObject &orderNum, const QString &key)
{
    const QJsonValue count = orderNum.value(key);
    // A missing key, null, a bool, an array or an object gives no badge.
    if (!count.isDouble() && !count.isString())
        return QString();
    // Only a count whose whole part is 0 has no badge (non-numeric text reads as 0); any other,
    // a negative one too, shows as sent.
    if (std::trunc(Json::number(count)) == 0)
        return QString();
    return count.isString() ? count.toString().trimmed() : Json::string(count);
}

MyViewController::MyViewController(QObject *parent) : BaseViewController(parent)
{
    setTitle(QStringLiteral("我的悦选坊"));
    // The profile load does not cover the screen while it runs. The page stays usable and the
    // pull-down animation shows the progress.
    m_profileLoad.setCovers(false);
    // A refusal from the server ends the session. showProfile then switches the header and the
    // badges to their signed-out form.
    m_profileLoad.setRefused([this] {
        AppConfig::logout();
        showProfile();
    });
    // Only the profile load ends the pull-down animation; the counts' request never touches it.
    m_profileLoad.setFinished([this] {
        if (m_header)
            m_header->endRefreshing();
    });
}

void MyViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    Background::fill(view(), Palette::background);

    // Grouped style, so the 10-point section headers separate the blocks.
    auto *table = new TableView(TableView::Style::Grouped, view());
    // The view starts under the navigation bar and runs under the tab bar: the list ends where
    // the tab bar begins, so its last row (settings, sign-out's way) can be scrolled into sight.
    table->setGeometry(0, 0, Screen::width(), Screen::height() - Screen::navigationBarHeight - Screen::tabBarHeight);
    table->setBackgroundColor(Qt::transparent);
    table->setSectionHeaderHeight(kSectionGap);
    table->setSectionFooterHeight(0);
    table->registerClass(QString::fromLatin1(kShortcutId), [](const QString &) { return new OrderShortcutCell; });
    table->registerClass(QString::fromLatin1(kButtonsId), [](const QString &) { return new ButtonsCell; });
    table->registerClass(QString::fromLatin1(MyTableViewCell::reuseIdentifier),
                         [](const QString &) { return new MyTableViewCell; });
    table->setDataSource(this);
    table->setDelegate(this);
    // The member header scrolls with the list as its table header.
    m_headView = new UserInfoView;
    table->setTableHeaderView(m_headView);
    // The refresh callback checks that the controller still exists before it reloads.
    QPointer<MyViewController> self(this);
    m_header = RefreshHeader::create<XTRefreshGifHeader>([self] {
        if (self)
            self->updateTableViewData();
    });
    m_header->attachTo(table);
    m_tableView = table;

    // Signing in or out elsewhere changes the badges' form too.
    NotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(NotificationName::RefreshMyViewControlHead),
                                                    [self](const Notification &) {
                                                        if (self && self->m_tableView)
                                                            self->m_tableView->reloadData();
                                                    });
}

void MyViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    updateTableViewData();
}

// Both requests go out together and each reloads the list on its own answer. Offline or signed
// out, the refresh ends here and the badges vanish, because cellForRowAtIndexPath fills them only
// for a signed-in member. viewDidLoad must have run first, since the header, head view and table
// are used unchecked.
void MyViewController::updateTableViewData()
{
    if (!saysOffline() && AppConfig::isLogin()) {
        getUserInfo();
        getOrderNum();
        return;
    }
    m_header->endRefreshing();
    m_headView->refreshUI();
    m_tableView->reloadData();
}

void MyViewController::getUserInfo()
{
    // The payload object becomes the held profile in UserCenter before the header and list are
    // redrawn.
    m_profileLoad.send(QStringLiteral("/member/user"), {}, [this](const QJsonValue &msg) {
        auto profile = std::make_shared<UserInfoDTO>();
        profile->encodeFromDictionary(msg.toObject());
        UserCenter::defaultCenter().setUserInfoDTO(profile);
        showProfile();
        return true;
    });
}

// The notification also reaches this controller's own observer from viewDidLoad, which reloads the
// list as well.
void MyViewController::showProfile()
{
    NotificationCenter::defaultCenter().postNotificationName(
        QString::fromLatin1(NotificationName::RefreshMyViewControlHead));
    m_tableView->reloadData();
}

void MyViewController::getOrderNum()
{
    // The badges are a hint beside the profile: counts that cannot be brought up to date keep
    // their last state, and nothing is said (the profile's load speaks for the screen).
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(QStringLiteral("/member/invoice/status")), {}, this,
        [this](const QJsonValue &reply) {
            // Any reading but Accepted leaves m_orderNumDic and the shown badges as they were.
            const ScreenLoad::Reading reading = ScreenLoad::read(reply, ScreenLoad::Payload::Object);
            if (reading.kind != ScreenLoad::Reading::Accepted)
                return;
            // The object is replaced whole, so a key the server stops sending loses its badge at
            // the next reload.
            m_orderNumDic = reading.msg.toObject();
            if (m_tableView)
                m_tableView->reloadData();
        },
        [] {});
}

// Tab 1 of the order list is all orders.
void MyViewController::getAllOrder()
{
    goOrderList(1);
}

// Shortcut tag 2 (awaiting receipt) opens tab 3, because each tag is one past "all orders". A tag
// outside 1 to 3 does nothing.
void MyViewController::getOrder(int tag)
{
    if (tag >= 1 && tag <= 3)
        goOrderList(tag + 1);
}

// A signed-out member is sent to login (type 0) instead of the order list.
void MyViewController::goOrderList(int index)
{
    if (AppConfig::isLogin())
        pushScreen(ScreenRoutes::make(ScreenRoutes::Order, {{QStringLiteral("selectIndex"), index}}));
    else
        pushScreen(ScreenRoutes::make(ScreenRoutes::Login, {{QStringLiteral("type"), 0}}));
}

// The tags come from ButtonsCell. None of these three actions checks for sign-in, and any other
// tag does nothing.
void MyViewController::seletedIndex(int tag)
{
    switch (tag) {
    case 100:
        openWebPage(QStringLiteral("/quality"), QStringLiteral("正品保证"));
        break;
    case 101:
        openWebPage(QStringLiteral("/joinus"), QStringLiteral("加盟悦选坊"));
        break;
    case 102:
        pushScreen(ScreenRoutes::make(ScreenRoutes::Setting));
        break;
    default:
        break;
    }
}

void MyViewController::callService()
{
    // A desktop has nothing to dial "tel:" with: the number is shown and offered for copying.
    auto *alert = new AlertView(QStringLiteral("客服热线"), serviceNumberText(), this, QStringLiteral("取消"),
                                {QStringLiteral("复制号码")});
    alert->setTag(serviceAlertTag);
    alert->show();
}

// Index 1 is "复制号码" and index 0 is "取消". An alert with another tag is ignored.
void MyViewController::alertViewClickedButtonAtIndex(AlertView *alertView, int buttonIndex)
{
    if (alertView->tag() != serviceAlertTag || buttonIndex != 1)
        return;
    QApplication::clipboard()->setText(serviceNumberDial());
    showTool(QStringLiteral("客服电话已复制"));
}

// With no navigation controller the new screen is deleted, since nothing here would hold it
// otherwise.
void MyViewController::pushScreen(ViewController *screen)
{
    if (NavigationController *nav = navigationController())
        nav->pushViewController(screen, true);
    else
        delete screen;
}

void MyViewController::openWebPage(const QString &path, const QString &title)
{
    auto *page = new WebViewController;
    page->setUrlstring(mobilePage(path).toString());
    page->setTitle(title);
    pushScreen(page);
}

// The shortcuts section, the menu sections, then the buttons section: 1 + 2 + 1 = 4.
int MyViewController::numberOfSections(TableView *)
{
    return int(menu().size()) + 2;
}

// Sections 1 to menu().size() give their menu rows (4 and 2). Section 0 and the last section give
// one row each.
int MyViewController::numberOfRowsInSection(TableView *, int section)
{
    if (section >= 1 && section <= menu().size())
        return int(menu().at(section - 1).size());
    return 1;
}

TableViewCell *MyViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        auto *cell = static_cast<OrderShortcutCell *>(
            tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(kShortcutId), indexPath));
        // disconnect() drops every connection from the reused button, so a tap never reaches
        // getAllOrder twice.
        cell->allButton->disconnect();
        connect(cell->allButton, &QPushButton::clicked, this, &MyViewController::getAllOrder);
        const bool signedIn = AppConfig::isLogin();
        for (ShortcutButton *button : std::as_const(cell->shortcuts)) {
            button->disconnect();
            const int tag = button->property("tag").toInt();
            connect(button, &QAbstractButton::clicked, this, [this, tag] { getOrder(tag); });
            QString badge;
            // Signed out, the badge text stays empty, which hides the badge.
            if (signedIn && tag == 1)
                badge = badgeText(m_orderNumDic, QStringLiteral("unpaid"));
            else if (signedIn && tag == 2)
                badge = badgeText(m_orderNumDic, QStringLiteral("paid"));
            button->setBadge(badge);
        }
        return cell;
    }
    // Compared through numberOfSections, so a menu section added later still leaves the buttons
    // last.
    if (indexPath.section == numberOfSections(tableView) - 1) {
        auto *cell = static_cast<ButtonsCell *>(
            tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(kButtonsId), indexPath));
        for (QPushButton *button : std::as_const(cell->buttons)) {
            button->disconnect();
            const int tag = button->property("tag").toInt();
            connect(button, &QPushButton::clicked, this, [this, tag] { seletedIndex(tag); });
        }
        return cell;
    }
    auto *cell = static_cast<MyTableViewCell *>(
        tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(MyTableViewCell::reuseIdentifier), indexPath));
    // Section 1 maps to menu entry 0. The row guard skips setDic for a row the menu lacks.
    const QList<MyTableViewCell::Row> &rows = menu().at(indexPath.section - 1);
    if (indexPath.row >= 0 && indexPath.row < rows.size())
        cell->setDic(rows.at(indexPath.row));
    // Cleared for every menu row because cells are reused. Only section 2, row 0 (the hotline)
    // shows the number, in the accent colour.
    cell->messageLabel()->clear();
    if (indexPath.section == 2 && indexPath.row == 0) {
        cell->messageLabel()->setText(serviceNumberText());
        QPalette palette = cell->messageLabel()->palette();
        palette.setColor(QPalette::WindowText, Palette::accent);
        cell->messageLabel()->setPalette(palette);
    }
    return cell;
}

// The shortcuts cell is 110 points high. The menu rows and the buttons row are 50.
qreal MyViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    return indexPath.section == 0 ? kShortcutHeight : kRowHeight;
}

qreal MyViewController::heightForHeaderInSection(TableView *, int)
{
    return kSectionGap;
}

// A new strip for each section, filled with the page background, so each gap reads as page showing
// between the blocks.
QWidget *MyViewController::viewForHeaderInSection(TableView *, int)
{
    auto *strip = new QWidget;
    strip->resize(Screen::width(), kSectionGap);
    Background::fill(strip, Palette::background);
    return strip;
}

void MyViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // Deselected first, so the tapped row does not stay highlighted after returning from the
    // pushed screen.
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == 1) {
        // Every menu entry in section 1 needs a signed-in member. The hotline and help rows in
        // section 2 do not.
        if (!AppConfig::isLogin()) {
            pushScreen(ScreenRoutes::make(ScreenRoutes::Login, {{QStringLiteral("type"), 0}}));
            return;
        }
        switch (indexPath.row) {
        case 0:
            pushScreen(ScreenRoutes::make(ScreenRoutes::RedPacket));
            break;
        case 1:
            // History is type 1 and favourites type 0, matching MyCollectViewController's Type.
            pushScreen(ScreenRoutes::make(ScreenRoutes::MyCollect, {{QStringLiteral("type"), 1}}));
            break;
        case 2:
            pushScreen(ScreenRoutes::make(ScreenRoutes::MyCollect, {{QStringLiteral("type"), 0}}));
            break;
        case 3:
            pushScreen(ScreenRoutes::make(ScreenRoutes::Address, {{QStringLiteral("pushType"), 1}}));
            break;
        default:
            break;
        }
    } else if (indexPath.section == 2) {
        if (indexPath.row == 0)
            callService();
        else if (indexPath.row == 1)
            openWebPage(QStringLiteral("/hlep"), QStringLiteral("帮助中心"));
    }
}
