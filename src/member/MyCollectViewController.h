#pragma once

#include "core/BaseViewController.h"
#include "core/ScreenLoad.h"
#include "core/XTRefreshGifHeader.h"
#include "member/CollectModel.h"
#include "member/MyCollectCell.h"
#include "member/RightBarTitle.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>

#include <functional>

class QPushButton;

// The member's favourite goods (type 0) or browsing history (type 1): the whole list in one load,
// pull-down to reload, one entry removed by its delete button, all of them by "清空" once the
// member confirms. A row opens its goods page unless the goods is off sale.
class MyCollectViewController : public BaseViewController,
                                public TableViewDataSource,
                                public TableViewDelegate,
                                public AlertViewDelegate,
                                public MyCollectCellDelegate
{
    Q_OBJECT
public:
    enum Type { Favourites = 0, History = 1 };
    static constexpr int clearAlertTag = 120;

    explicit MyCollectViewController(QObject *parent = nullptr);

    // Set before the screen is shown; anything but 1 is the favourites.
    int type() const { return m_type; }
    void setType(int type) { m_type = type == History ? History : Favourites; }
    int pushType() const { return m_pushType; }
    const QList<CollectModel> &data() const { return m_data; }

    void viewDidLoad() override;

    // Own operations.
    void loadData();
    void clearAll();
    void backClick();

    void myCollectCell(MyCollectCell *cell, int pushType, int index) override;
    void alertViewClickedButtonAtIndex(AlertView *alertView, int buttonIndex) override;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

    // The server paths of each list.
    static QString getPath(int type);
    static QString cleanPath(int type);
    static QString cancelPath(int type);

    // Parts, for tests.
    TableView *tableView() const { return m_tableView; }
    // "清空" in the navigation bar; none while no row is shown.
    QPushButton *clearButton() const { return m_clear.button(); }
    XTRefreshGifHeader *refreshHeader() const { return m_header; }
    // A clear or a delete is on its way: further taps send nothing until it is answered.
    bool isChanging() const { return m_changing; }

private:
    // There are rows to clear, no change is on its way and the network is up (else says so).
    bool mayChange();
    // Sends a clear or a delete; `applied` changes the rows once the server agrees, `refused`
    // is said when the server refuses without a reason.
    void sendChange(const QString &path, const QVariantMap &parameters, const QString &refused,
                    const std::function<void()> &applied);

    int m_type = Favourites;
    int m_pushType = Favourites;
    QList<CollectModel> m_data;
    QPointer<TableView> m_tableView;
    // "清空" stands in the bar exactly while the list shows rows.
    RightBarTitle m_clear{this, QStringLiteral("清空"), [this] { clearAll(); }};
    QPointer<XTRefreshGifHeader> m_header;
    // Only the latest load fills the list: a pull-down replaces a load still on its way.
    ScreenLoad m_load{this};
    bool m_changing = false;
};
