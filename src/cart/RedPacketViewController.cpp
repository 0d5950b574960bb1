/*
 * Shows the member's red packets in three tabs over a table. viewDidLoad builds the tab bar, the
 * table and the empty-list label, then asks m_load for "/member/bonus"; a reply that
 * readBonusLists accepts replaces all three lists and reloads the table, and a rejected one makes
 * the callback return false. The selected tab's index (m_status) decides which list currentList
 * returns and which status the cells are drawn in, so switching tabs only moves the indicator and
 * reloads, with no new request. The base class's retry actions are passed on to m_load.
 */
#include "cart/RedPacketViewController.h"

#include "cart/RedPacketCell.h"
#include "core/BarButtonItem.h"
#include "core/MyControl.h"
#include "core/Palette.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Background.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <QJsonObject>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>

RedPacketViewController::RedPacketViewController(QObject *parent) : BaseViewController(parent)
{
    setTitle(QStringLiteral("红包"));
    setHidesBottomBarWhenPushed(true);
    // The tabs stay usable above the retry view. A refusal leaves nothing to show either, so it
    // offers the retry too, beside the server's words.
    m_load.setFailureView(ScreenLoad::FailureView::RetryView, 44);
    m_load.setRefusalShowsFailureView(true);
}

std::optional<RedPacketViewController::BonusLists> RedPacketViewController::readBonusLists(const QJsonValue &msg)
{
    if (!msg.isObject())
        return std::nullopt;
    // One missing or non-list key rejects the whole reply, so no tab is filled from a partial
    // answer.
    const QJsonObject object = msg.toObject();
    const QJsonValue unused = object.value(QStringLiteral("unused"));
    const QJsonValue used = object.value(QStringLiteral("used"));
    const QJsonValue overdue = object.value(QStringLiteral("overdue"));
    if (!unused.isArray() || !used.isArray() || !overdue.isArray())
        return std::nullopt;
    return BonusLists{Json::models<BonusModel>(unused), Json::models<BonusModel>(used), Json::models<BonusModel>(overdue)};
}

void RedPacketViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    QPushButton *back = BarButtonItem::image(QStringLiteral("back"), QSize(44, 44), nullptr, 0);
    connect(back, &QPushButton::clicked, this, &RedPacketViewController::backClick);
    setLeftBarButtonItem(back);
    Background::fill(view(), Palette::background);
    // The tab bar takes the top 44 pixels, which is why the table below starts at y 44.
    initView();

    const int W = Screen::width();
    const int H = Screen::height();
    auto *table = new TableView(TableView::Style::Plain, view());
    // The screen height less the tab bar and the navigation bar.
    table->setGeometry(0, 44, W, H - 44 - Screen::navigationBarHeight);
    table->setRowHeight(RedPacketCell::rowHeight);
    table->setBackgroundColor(Palette::background);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    // cellForRowAtIndexPath static_casts whatever is dequeued under this identifier, so this
    // registration must stay.
    table->registerClass<RedPacketCell>(QString::fromLatin1(RedPacketCell::reuseIdentifier));
    m_tableView = table;

    // Over the whole view but never in the way of the tabs.
    m_whioutBonus = MyControl::createLabelWithFrame(QRect(0, 0, W, H - Screen::navigationBarHeight), 12,
                                                    QStringLiteral("您还没有红包"), Palette::hintText, view());
    m_whioutBonus->setAlignment(Qt::AlignCenter);
    m_whioutBonus->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_whioutBonus->hide();

    table->setDataSource(this);
    table->setDelegate(this);
    // Matches the first tab, which initView left checked.
    m_status = Unused;
    // Sent last, once m_tableView is set, because the reply callback reloads it.
    requestBonusList();
}

void RedPacketViewController::initView()
{
    const int W = Screen::width();
    m_selectView = new QWidget(view());
    m_selectView->setGeometry(0, 0, W, 44);
    Background::fill(m_selectView, Qt::white);
    const QStringList titles{QStringLiteral("未使用"), QStringLiteral("已使用"), QStringLiteral("已过期")};
    for (int i = 0; i < titles.size(); ++i) {
        auto *button = new QPushButton(titles.at(i), m_selectView);
        // Each tab is a third of the width, in integer steps: with a width of 375 the tabs start
        // at 0, 125 and 250. Being 42 high leaves rows 42 and 43 for the indicator and the bottom
        // line.
        button->setGeometry(i * W / 3, 0, W / 3, 42);
        // The tag is only a property; selectAction finds a tab's status by its position in m_tabs.
        button->setProperty("tag", firstTabTag + i);
        button->setCheckable(true);
        button->setChecked(i == 0);
        button->setFlat(true);
        button->setFont(Palette::boldSystemFont(14));
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; color: %1; } QPushButton:checked { color: %2; }")
                                  .arg(Palette::styleSheetColor(Palette::secondaryText),
                                       Palette::styleSheetColor(Palette::accent)));
        connect(button, &QPushButton::clicked, this, [this, button] { selectAction(button); });
        m_tabs.append(button);
        // A separator at each boundary between two tabs, none at the left edge.
        if (i > 0) {
            auto *line = new QWidget(m_selectView);
            line->setGeometry(i * W / 3, 0, 1, 42);
            Background::fill(line, Palette::separator);
        }
    }
    auto *bottom = new QWidget(m_selectView);
    bottom->setGeometry(0, 43, W, 1);
    Background::fill(bottom, Palette::separator);
    m_indicator = new QWidget(m_selectView);
    m_indicator->setProperty("tag", indicatorTag);
    // Starts under the first tab, in the two rows below the buttons.
    m_indicator->setGeometry(0, 42, W / 3, 2);
    Background::fill(m_indicator, Palette::accent);
}

QAbstractButton *RedPacketViewController::tabButton(int status) const
{
    // QList::value gives null for a status outside 0 to 2.
    return m_tabs.value(status);
}

void RedPacketViewController::requestBonusList()
{
    m_load.send(QStringLiteral("/member/bonus"), {}, [this](const QJsonValue &msg) {
        // The stored lists change only on a reply that reads as valid; a rejected one keeps the
        // earlier lists.
        std::optional<BonusLists> lists = readBonusLists(msg);
        if (!lists)
            return false;
        m_lists = std::move(lists);
        m_tableView->reloadData();
        return true;
    });
}

void RedPacketViewController::failRequestAgain()
{
    // Both retry paths first let the base class react, then ask m_load to retry.
    BaseViewController::failRequestAgain();
    m_load.retry();
}

void RedPacketViewController::noNetworkRequestAgain()
{
    BaseViewController::noNetworkRequestAgain();
    m_load.retry();
}

void RedPacketViewController::selectAction(QAbstractButton *button)
{
    // A tab's position in m_tabs is its status; a button not among the tabs is ignored.
    const int status = m_tabs.indexOf(button);
    if (status < 0)
        return;
    // Tapping the shown tab unchecks the checkable button, so it is checked again and nothing
    // reloads.
    if (status == m_status) {
        button->setChecked(true);
        return;
    }
    // The buttons are not in an exclusive group, so exactly one is kept checked here.
    for (QAbstractButton *tab : std::as_const(m_tabs))
        tab->setChecked(tab == button);
    // The indicator's target is the left edge of the chosen tab, at the same height.
    const QPoint target(status * Screen::width() / 3, m_indicator->y());
    if (Animations::enabled()) {
        auto *slide = new QPropertyAnimation(m_indicator, "pos", m_indicator);
        // The animation is a child of the indicator and deletes itself when it stops.
        slide->setDuration(status == Overdue ? 300 : 500);
        slide->setEndValue(target);
        slide->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        m_indicator->move(target);
    }
    // Set before the reload so the row count and cells read the new tab's list.
    m_status = status;
    m_tableView->reloadData();
}

void RedPacketViewController::backClick()
{
    if (NavigationController *nav = navigationController())
        nav->popViewControllerAnimated(true);
}

QList<BonusModel> RedPacketViewController::currentList() const
{
    if (!m_lists)
        return {};
    // Any status other than Used or Overdue shows the unused list.
    switch (m_status) {
    case Used:
        return m_lists->used;
    case Overdue:
        return m_lists->overdue;
    default:
        return m_lists->unused;
    }
}

int RedPacketViewController::numberOfRowsInSection(TableView *, int)
{
    // currentList returns a copy, so it is counted once here.
    const int count = int(currentList().size());
    // Only an answer that really was empty says so; a load on its way or failed does not.
    if (m_whioutBonus)
        m_whioutBonus->setVisible(m_lists && count == 0);
    return count;
}

TableViewCell *RedPacketViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // Safe to cast only because viewDidLoad registered RedPacketCell under this identifier.
    auto *cell = static_cast<RedPacketCell *>(
        tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(RedPacketCell::reuseIdentifier), indexPath));
    cell->setRedStatus(m_status);
    const QList<BonusModel> list = currentList();
    // A row outside the list leaves the reused cell's earlier model in place.
    if (indexPath.row >= 0 && indexPath.row < list.size())
        cell->setModel(list.at(indexPath.row));
    return cell;
}
