#pragma once

#include "core/BaseViewController.h"
#include "core/ScreenLoad.h"
#include "core/XTRefreshGifHeader.h"
#include "member/UserInfoView.h"
#include "member/MyTableViewCell.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>


// The member centre, root of the fourth tab: the member header, the order shortcuts with the
// counts of unpaid orders and orders awaiting receipt, the menu, and the guarantee, franchise and
// settings buttons. The profile and the counts are asked again each time the screen shows.
class MyViewController : public BaseViewController,
                         public TableViewDataSource,
                         public TableViewDelegate,
                         public AlertViewDelegate
{
    Q_OBJECT
public:
    static constexpr int serviceAlertTag = 130;
    static constexpr int badgeTag = 300;

    // The shop's customer-service number, as shown and as dialled.
    static const QString &serviceNumberText();
    static const QString &serviceNumberDial();
    // The menu's two sections: red packets, history, favourites, addresses; service, help.
    static const QList<QList<MyTableViewCell::Row>> &menu();
    // The badge text of a count in the "/member/invoice/status" payload, a number or numeric
    // text: its own text, however large, when its whole part is not 0; else empty (no badge),
    // as for a missing key, null, non-numeric text or any other kind of value.
    static QString badgeText(const QJsonObject &orderNum, const QString &key);

    // A page of the mobile web site opened from the member's pages: path with "?APP=1".
    static QUrl mobilePage(const QString &path);

    explicit MyViewController(QObject *parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Own operations.
    void updateTableViewData();
    void getUserInfo();
    void getOrderNum();
    void getAllOrder();
    // Tags 1, 2, 3: unpaid, awaiting receipt, completed.
    void getOrder(int tag);
    // The order list's tab, from 1 (all orders).
    void goOrderList(int index);
    // Tags 100 guarantee, 101 franchise, 102 settings.
    void seletedIndex(int tag);
    void callService();

    void alertViewClickedButtonAtIndex(AlertView *alertView, int buttonIndex) override;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    qreal heightForHeaderInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

    // Parts, for tests.
    TableView *tableView() const { return m_tableView; }
    UserInfoView *headView() const { return m_headView; }
    XTRefreshGifHeader *refreshHeader() const { return m_header; }
    const QJsonObject &orderNumDic() const { return m_orderNumDic; }

private:
    void pushScreen(ViewController *screen);
    void openWebPage(const QString &path, const QString &title);
    // The header and the list show the profile now held (or its signed-out form).
    void showProfile();

    QPointer<TableView> m_tableView;
    QPointer<UserInfoView> m_headView;
    QPointer<XTRefreshGifHeader> m_header;
    QJsonObject m_orderNumDic;
    // "/member/user": only the server's refusal ends the session; a failed load says so and the
    // header keeps what it shows.
    ScreenLoad m_profileLoad{this};
};
