/*
 * Runs the settings screen: a two-section table whose rows are named by the titles in m_titles,
 * with a sign-out button along the bottom that only a signed-in member sees. A tapped row is
 * routed by comparing its title with the constants, so the titles also serve as row identities.
 * Cache clearing and signing out both ask first through an AlertView; the two alerts are told
 * apart by their tags, and only button index 1 acts. Signing out sets m_signingOut while the
 * server call runs, so further presses are ignored. Success and failure both end the local session
 * and pop the screen.
 */
#include "member/SettingViewController.h"

#include "BuildConfig.h"
#include "core/AppConfig.h"
#include "core/BarButtonItem.h"
#include "core/FittedText.h"
#include "core/MyControl.h"
#include "core/NetWorking.h"
#include "core/Palette.h"
#include "core/ScreenRoutes.h"
#include "core/WebViewController.h"
#include "member/MyViewController.h"
#include "member/VersionViewController.h"
#include "platform/foundation/ImageLoader.h"
#include "platform/ui/Background.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

#include <QPushButton>

namespace {
const QString kProfile = QStringLiteral("修改个人资料");
const QString kPassword = QStringLiteral("修改密码");
const QString kAbout = QStringLiteral("关于悦选坊");
const QString kVersion = QStringLiteral("版本信息");
const QString kCache = QStringLiteral("清理缓存");
constexpr int kRowHeight = 50;
// Height of the sign-out button. The table stops just above it.
constexpr int kBarHeight = 49;
// Height of each section's header strip. The strip's bottom hairline is drawn at 9.5 to match it.
constexpr int kGap = 10;
} // namespace

SettingViewController::SettingViewController(QObject *parent) : BaseViewController(parent)
{
    setTitle(QStringLiteral("设置"));
    setHidesBottomBarWhenPushed(true);
    // The cache row's place, section 1 row 2, is also written into alertViewClickedButtonAtIndex,
    // so reordering these titles must change it there too.
    m_titles = {{kProfile, kPassword}, {kAbout, kVersion, kCache}};
}

void SettingViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    Background::fill(view(), Palette::background);
    QPushButton *back = BarButtonItem::back();
    connect(back, &QPushButton::clicked, this, &SettingViewController::backClick);
    setLeftBarButtonItem(back);

    const int W = Screen::width();
    const int H = Screen::height();
    auto *table = new TableView(TableView::Style::Plain, view());
    // The table leaves out the navigation bar and the sign-out button below it.
    table->setGeometry(0, 0, W, H - Screen::navigationBarHeight - kBarHeight);
    table->setRowHeight(kRowHeight);
    table->setBackgroundColor(Palette::background);
    table->setSectionHeaderHeight(kGap);
    table->setTableFooterView(new QWidget);
    table->setDataSource(this);
    table->setDelegate(this);
    m_tableView = table;

    m_logouBt = new QPushButton(QStringLiteral("退出当前账号"), view());
    // The button starts where the table ends.
    m_logouBt->setGeometry(0, H - kBarHeight - Screen::navigationBarHeight, W, kBarHeight);
    m_logouBt->setFont(Palette::systemFont(Palette::titleFontSize));
    m_logouBt->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; }")
                                 .arg(Palette::styleSheetColor(Palette::accent)));
    connect(m_logouBt, &QPushButton::clicked, this, &SettingViewController::logout);
    // The button stays hidden until viewWillAppear reads the login state.
    m_logouBt->hide();
}

void SettingViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // This is checked on every appearance, so a sign-in made on another screen shows the button on
    // return.
    m_logouBt->setVisible(AppConfig::isLogin());
}

double SettingViewController::folderSizeAtPath()
{
    // Bytes are converted to MiB; for example, 5242880 bytes gives 5.0.
    return double(ImageLoader::shared().diskCacheSize()) / (1024.0 * 1024.0);
}

QString SettingViewController::sizeText(double mebibytes)
{
    // The size is shown with one decimal; for example, 12.34 gives "12.3M".
    return QString::asprintf("%.1fM", mebibytes);
}

void SettingViewController::clearCache()
{
    ImageLoader::shared().clearDisk();
    ImageLoader::shared().clearMemory();
}

void SettingViewController::openCacheAlert()
{
    // The size in the question is read when the alert opens. The size that was freed is measured
    // again when the member confirms.
    auto *alert = new AlertView(QString(), QStringLiteral("确定要清理%1缓存吗？").arg(sizeText(folderSizeAtPath())), this,
                                QStringLiteral("取消"), {QStringLiteral("确定")});
    alert->setTag(cacheAlertTag);
    alert->show();
}

void SettingViewController::logout()
{
    // While a sign-out request is running, no second confirmation is offered.
    if (m_signingOut)
        return;
    auto *alert = new AlertView(QString(), QStringLiteral("确定退出吗？"), this, QStringLiteral("取消"),
                                {QStringLiteral("确定")});
    alert->setTag(logoutAlertTag);
    alert->show();
}

void SettingViewController::alertViewClickedButtonAtIndex(AlertView *alertView, int buttonIndex)
{
    // Index 1 is 确定. Index 0, 取消, does nothing for either alert.
    if (buttonIndex != 1)
        return;
    if (alertView->tag() == logoutAlertTag) {
        sureLogou();
    } else if (alertView->tag() == cacheAlertTag) {
        const double before = folderSizeAtPath();
        clearCache();
        // The freed amount is the drop in the disk size, clamped at 0 in case the size grew
        // meanwhile. For example, 12.3 before and 0.1 after shows "12.2M".
        const double freed = qMax(0.0, before - folderSizeAtPath());
        // The cache row is redrawn, so its cell reads the size again.
        m_tableView->reloadRowsAtIndexPaths({IndexPath{1, 2}});
        showTool(QStringLiteral("缓存已清除%1").arg(sizeText(freed)));
    }
}

void SettingViewController::sureLogou()
{
    if (m_signingOut)
        return;
    // Without a network the server is not told; the session ends here all the same.
    if (!AppConfig::connectedToNetwork()) {
        AppConfig::logout();
        signedOut();
        return;
    }
    m_signingOut = true;
    showHUD();
    // The QPointer lets finish tell whether this screen still exists when the answer comes.
    QPointer<SettingViewController> self(this);
    // Bound to no screen: the session ends on the answer even when the member has left the page.
    auto finish = [self] {
        AppConfig::logout();
        if (self) {
            self->m_signingOut = false;
            self->hideHUD();
            self->signedOut();
        }
    };
    // The same finish runs on success and on failure, so a failed call still signs out here. The
    // reply body is ignored.
    NetWorking::defaultNetWorking().requestAddress(NetWorking::apiAddress(QStringLiteral("/user/logout")), {}, nullptr,
                                                   [finish](const QJsonValue &) { finish(); }, finish);
}

void SettingViewController::signedOut()
{
    // The button is hidden even when there is no navigation controller to pop.
    m_logouBt->hide();
    if (NavigationController *nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void SettingViewController::backClick()
{
    if (NavigationController *nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void SettingViewController::pushScreen(ViewController *screen)
{
    // With no navigation controller to take the screen, it is deleted here rather than left
    // without an owner.
    if (NavigationController *nav = navigationController())
        nav->pushViewController(screen, true);
    else
        delete screen;
}

int SettingViewController::numberOfSections(TableView *)
{
    return int(m_titles.size());
}

int SettingViewController::numberOfRowsInSection(TableView *, int section)
{
    // A section outside the titles has no rows.
    return section >= 0 && section < m_titles.size() ? int(m_titles.at(section).size()) : 0;
}

TableViewCell *SettingViewController::cellForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    auto *cell = new TableViewCell;
    cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    // An index outside the titles gives a bare cell with an arrow and no text.
    if (indexPath.section < 0 || indexPath.section >= m_titles.size()
        || indexPath.row < 0 || indexPath.row >= m_titles.at(indexPath.section).size())
        return cell;
    const QString title = m_titles.at(indexPath.section).at(indexPath.row);
    QLabel *label = MyControl::createLabelWithFrame(QRect(18, 0, 150, kRowHeight), Palette::titleFontSize, title,
                                                    Qt::black, cell->contentView());
    label->setWordWrap(false);
    QString value;
    if (title == kVersion)
        value = QStringLiteral("V%1").arg(QString::fromLatin1(BuildConfig::appVersion));
    else if (title == kCache)
        value = sizeText(folderSizeAtPath());
    if (!value.isEmpty()) {
        // On the cell, not its content view: the content view stops 33 points from the right for
        // the arrow, and the value ends 30 points from it, so there its last letter was cut.
        QLabel *detail = MyControl::createLabelWithFrame(QRect(Screen::width() - 30 - 150, 0, 150, kRowHeight),
                                                         Palette::titleFontSize, QString(), Palette::hintText, cell);
        detail->setObjectName(QStringLiteral("valueLabel"));
        detail->setWordWrap(false);
        detail->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The text goes through FittedText::elide, so a value too long for the 150-point label is
        // shortened instead of cut.
        FittedText::elide(detail, value);
    }
    return cell;
}

qreal SettingViewController::heightForHeaderInSection(TableView *, int)
{
    return kGap;
}

QWidget *SettingViewController::viewForHeaderInSection(TableView *, int section)
{
    auto *strip = new QWidget;
    strip->resize(Screen::width(), kGap);
    Background::fill(strip, Palette::background);
    // Each hairline is half a point thick and spans the full screen width.
    auto hairline = [strip](qreal y) {
        auto *line = new QWidget(strip);
        line->setGeometry(pixelRect({0, y, qreal(Screen::width()), 0.5}));
        Background::fill(line, Palette::separator);
    };
    // Every strip gets a line at its bottom. The second section adds one at its top, which frames
    // the grey gap between the sections.
    hairline(9.5);
    if (section == 1)
        hairline(0);
    return strip;
}

void SettingViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // The row is deselected first, so it never stays highlighted, even when the tap opens nothing.
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section < 0 || indexPath.section >= m_titles.size()
        || indexPath.row < 0 || indexPath.row >= m_titles.at(indexPath.section).size())
        return;
    const QString title = m_titles.at(indexPath.section).at(indexPath.row);
    if (title == kProfile || title == kPassword) {
        // Both profile rows send a member who is not signed in to the login screen instead.
        if (!AppConfig::isLogin())
            pushScreen(ScreenRoutes::make(ScreenRoutes::Login, {{QStringLiteral("type"), 0}}));
        else if (title == kProfile)
            pushScreen(ScreenRoutes::make(ScreenRoutes::UserInfo));
        else
            pushScreen(ScreenRoutes::make(ScreenRoutes::FindPassWord, {{QStringLiteral("passWordType"), 1}}));
    } else if (title == kAbout) {
        auto *page = new WebViewController;
        // The about page's address comes from MyViewController::mobilePage.
        page->setUrlstring(MyViewController::mobilePage(QStringLiteral("/aboutus")).toString());
        page->setTitle(kAbout);
        pushScreen(page);
    } else if (title == kVersion) {
        pushScreen(new VersionViewController);
    } else if (title == kCache) {
        openCacheAlert();
    }
}
