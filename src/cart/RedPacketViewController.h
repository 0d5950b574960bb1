#pragma once

#include "cart/BonusModel.h"
#include "core/BaseViewController.h"
#include "core/ScreenLoad.h"
#include "platform/ui/TableView.h"

#include <QJsonValue>
#include <QList>
#include <QPointer>

#include <optional>

class QAbstractButton;
class QLabel;

// The member's red packets "红包" in three tabs: not yet used, used and expired. It only shows;
// the tabs and the back button are all there is to tap.
class RedPacketViewController : public BaseViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    enum Status { Unused = 0, Used = 1, Overdue = 2 };
    static constexpr int firstTabTag = 10;
    static constexpr int indicatorTag = 20;

    // The three lists of an accepted "/member/bonus" reply.
    struct BonusLists {
        QList<BonusModel> unused;
        QList<BonusModel> used;
        QList<BonusModel> overdue;
    };
    // The lists in "msg" ("unused", "used", "overdue"; elements that are not objects are left
    // out); none when "msg" is not an object or one of the three is missing or not a list, since
    // such a reply says nothing about that tab's red packets.
    static std::optional<BonusLists> readBonusLists(const QJsonValue &msg);

    explicit RedPacketViewController(QObject *parent = nullptr);

    void viewDidLoad() override;

    void requestBonusList();
    void failRequestAgain() override;
    void noNetworkRequestAgain() override;
    // The action of the three tab buttons.
    void selectAction(QAbstractButton *button);
    void backClick();

    int status() const { return m_status; }
    // The list of the tab shown.
    QList<BonusModel> currentList() const;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

    // Parts, for tests.
    QWidget *selectView() const { return m_selectView; }
    QAbstractButton *tabButton(int status) const;
    QWidget *indicator() const { return m_indicator; }
    QLabel *whioutBonus() const { return m_whioutBonus; }
    TableView *tableView() const { return m_tableView; }

private:
    void initView();

    int m_status = Unused;
    // None until a reply has been read: until then no tab says that there are no red packets.
    std::optional<BonusLists> m_lists;
    ScreenLoad m_load{this};
    QPointer<QWidget> m_selectView;
    QPointer<QWidget> m_indicator;
    QPointer<QLabel> m_whioutBonus;
    QPointer<TableView> m_tableView;
    QList<QAbstractButton *> m_tabs;
};
