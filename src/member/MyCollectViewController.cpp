/*
 * Shows the member's favourites or browsing history as a pull-to-refresh list of MyCollectCell
 * rows; m_type picks which one when the view loads. Loads go through m_load to getPath. Clearing
 * the list and deleting a row both go through sendChange, which sets m_changing so that only one
 * change runs at a time; MemberChange's ended block clears it again. An entry leaves m_data only
 * after the server accepts. The table and m_clear are then refreshed. Tapping an on-sale row opens
 * its goods detail.
 */
#include "member/MyCollectViewController.h"

#include "core/AppConfig.h"
#include "core/BarButtonItem.h"
#include "core/Palette.h"
#include "core/ScreenLoad.h"
#include "core/ScreenRoutes.h"
#include "core/XTRefreshGifHeader.h"
#include "member/MemberChange.h"
#include "platform/ui/Background.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <QJsonArray>
#include <QPushButton>

MyCollectViewController::MyCollectViewController(QObject *parent) : BaseViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
    m_load.setPayload(ScreenLoad::Payload::List);
    m_load.setChecksNetwork(true);
    // The finished block ends the header's refresh animation. m_header is null until viewDidLoad,
    // hence the check.
    m_load.setFinished([this] {
        if (m_header)
            m_header->endRefreshing();
    });
}

QString MyCollectViewController::getPath(int type)
{
    // Any type other than History picks the favourites path; cleanPath and cancelPath below do the
    // same.
    return type == History ? QStringLiteral("/member/browse/get") : QStringLiteral("/member/collect/get");
}

QString MyCollectViewController::cleanPath(int type)
{
    return type == History ? QStringLiteral("/member/browse/clean") : QStringLiteral("/member/collect/clean");
}

QString MyCollectViewController::cancelPath(int type)
{
    return type == History ? QStringLiteral("/member/browse/cancel") : QStringLiteral("/member/collect/cancel");
}

void MyCollectViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    Background::fill(view(), Palette::background);
    // The type is fixed here. Changing m_type later does not change the list's paths, title or
    // empty text.
    m_pushType = m_type;
    setTitle(m_type == History ? QStringLiteral("浏览记录") : QStringLiteral("我的收藏"));
    m_load.setEmptyToast(m_pushType == History ? QStringLiteral("您还没有浏览记录") : QStringLiteral("您还没收藏商品"));

    QPushButton *back = BarButtonItem::back();
    connect(back, &QPushButton::clicked, this, &MyCollectViewController::backClick);
    setLeftBarButtonItem(back);
    auto *table = new TableView(TableView::Style::Plain, view());
    table->setGeometry(0, 0, Screen::width(), Screen::height() - Screen::navigationBarHeight);
    table->setRowHeight(MyCollectCell::rowHeight);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setBackgroundColor(Palette::background);
    table->registerClass(QString::fromLatin1(MyCollectCell::reuseIdentifier),
                         [](const QString &) { return new MyCollectCell; });
    table->setDataSource(this);
    table->setDelegate(this);
    // The refresh block holds a QPointer, so a pull after the screen is gone loads nothing.
    QPointer<MyCollectViewController> self(this);
    m_header = RefreshHeader::create<XTRefreshGifHeader>([self] {
        if (self)
            self->loadData();
    });
    m_header->attachTo(table);
    m_tableView = table;

    // The first load starts at once; later ones come from pulling the header.
    loadData();
}

void MyCollectViewController::loadData()
{
    m_load.send(getPath(m_pushType), {}, [this](const QJsonValue &msg) {
        // Entries of which none is a goods to show or remove are no answer, and no empty list.
        const QList<CollectModel> entries = CollectModel::listFromPayload(msg);
        // For example, three entries of which none parses are rejected, while an empty array is
        // taken as an empty list.
        if (entries.isEmpty() && !msg.toArray().isEmpty())
            return false;
        m_data = entries;
        m_tableView->reloadData();
        // The clear control shows only while there is something to clear.
        m_clear.setShown(!m_data.isEmpty());
        return true;
    });
}

bool MyCollectViewController::mayChange()
{
    // A clear takes what the member sees: with no row shown (a load failed, the list is empty)
    // nothing the member could mean goes, whatever road led here.
    if (m_changing || m_data.isEmpty())
        return false;
    // When offline, no confirmation is asked and nothing is sent.
    if (saysOffline())
        return false;
    return true;
}

void MyCollectViewController::clearAll()
{
    if (!mayChange())
        return;
    // The whole list goes in one tap: ask first.
    auto *alert = new AlertView(QString(),
                                m_pushType == History ? QStringLiteral("确定要清空全部浏览记录吗？")
                                                      : QStringLiteral("确定要清空全部收藏吗？"),
                                this, QStringLiteral("取消"), {QStringLiteral("确定")});
    // The tag lets alertViewClickedButtonAtIndex ignore any other alert.
    alert->setTag(clearAlertTag);
    alert->show();
}

void MyCollectViewController::alertViewClickedButtonAtIndex(AlertView *alertView, int buttonIndex)
{
    // Index 1 is the confirm button, after cancel. mayChange is asked again because a change may
    // have started, or the list emptied, while the alert was up.
    if (alertView->tag() != clearAlertTag || buttonIndex != 1 || !mayChange())
        return;
    // m_data is cleared only in the accepted block, so a refused or failed clear leaves every row.
    sendChange(cleanPath(m_pushType), {}, QStringLiteral("清空失败"), [this] {
        showTool(QStringLiteral("已清空"));
        m_data.clear();
    });
}

void MyCollectViewController::myCollectCell(MyCollectCell *cell, int pushType, int index)
{
    Q_UNUSED(index)
    // A delete is sent whatever the network says; its failure is silent like any other.
    if (m_changing || !cell || !cell->model())
        return;
    // The entry is removed by its goods id when the server agrees: the list may have been
    // reloaded in between, so the row number of the tap may no longer be this goods.
    const QString goodsID = cell->model()->ID();
    // pushType comes from the cell, which cellForRowAtIndexPath set from m_pushType.
    sendChange(cancelPath(pushType), {{QStringLiteral("id"), goodsID}}, QStringLiteral("删除失败"), [this, goodsID] {
        // Removes every entry with that id, and nothing when a reload has already dropped it.
        m_data.removeIf([&goodsID](const CollectModel &model) { return model.ID() == goodsID; });
    });
}

void MyCollectViewController::sendChange(const QString &path, const QVariantMap &parameters, const QString &refused,
                                         const std::function<void()> &applied)
{
    // Set before sending and cleared by MemberChange's ended block after any answer or failure, so
    // taps in between are ignored.
    m_changing = true;
    // A failure leaves the rows as they were and says that nothing changed.
    MemberChange::send(
        this, path, parameters, refused,
        [this, applied](const QJsonValue &) {
            applied();
            // The reload runs after applied has changed m_data, so the rows match the list.
            m_tableView->reloadData();
            m_clear.setShown(!m_data.isEmpty());
        },
        [this] { m_changing = false; });
}

void MyCollectViewController::backClick()
{
    if (NavigationController *nav = navigationController())
        nav->popViewControllerAnimated(true);
}

int MyCollectViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_data.size());
}

TableViewCell *MyCollectViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<MyCollectCell *>(
        tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(MyCollectCell::reuseIdentifier), indexPath));
    // The type is set before the model, so fill already sees the right type. A row out of range
    // keeps the model the reused cell last had.
    cell->setType(m_pushType);
    if (indexPath.row >= 0 && indexPath.row < m_data.size())
        cell->setModel(m_data.at(indexPath.row));
    cell->setIndex(indexPath.row);
    // Set on every dequeue, because a reused cell may come from any row.
    cell->setDelegate(this);
    return cell;
}

qreal MyCollectViewController::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return MyCollectCell::rowHeight;
}

void MyCollectViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= m_data.size())
        return;
    const CollectModel &model = m_data.at(indexPath.row);
    // An off-sale goods shows a toast instead of opening its detail.
    if (!model.isOnSale()) {
        showTool(QStringLiteral("此商品已下架"));
        return;
    }
    if (NavigationController *nav = navigationController())
        nav->pushViewController(ScreenRoutes::make(ScreenRoutes::GoodsDetail, {{QStringLiteral("goodsID"), model.ID()}}),
                                true);
}
