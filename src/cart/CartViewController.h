#pragma once

#include "cart/CartDataController.h"
#include "cart/CartFootView.h"
#include "cart/CartSettleView.h"
#include "cart/CartTableViewCell.h"
#include "core/BaseViewController.h"
#include "core/ScreenLoad.h"
#include "core/XTRefreshGifHeader.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"

#include <QPointer>

class QLabel;
class QPushButton;


// The cart: the root of the cart tab, and pushed anew by a web page. One section per settlement
// group, a tips banner above, an empty-cart view, and the bottom bar with select-all, the total
// and the settle button, which settles one group at a time through the order confirmation.
class CartViewController : public BaseViewController,
                           public TableViewDataSource,
                           public TableViewDelegate,
                           public AlertViewDelegate,
                           public CartTableViewCellDelegate,
                           public CartFootViewDelegate
{
    Q_OBJECT
public:
    static constexpr int deleteAlertTag = 110;
    static const QString nothingSelectedText; // "您未选中任何商品"
    static const QString groupGoneText;       // the settled group is no longer in the cart

    explicit CartViewController(QObject *parent = nullptr);
    ~CartViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Own operations.
    void getShoppingCatrProducts();
    void getCartTipsMessage();
    void layoutBottomUI();
    void goSettleAccounts(int section);
    void backClick();
    void goShop();
    void rigthButton();
    void goTipsMessageDetail();
    void pullDown();

    // CartTableViewCellDelegate, CartFootViewDelegate.
    void selectCartGoods(CartTableViewCell *cell, bool isSelected) override;
    void updateCartGoodsNum(const QString &num, CartTableViewCell *cell) override;
    void checkAllGoods(bool selected) override;
    void settleAccounts() override;

    void alertViewClickedButtonAtIndex(AlertView *alertView, int buttonIndex) override;
    void failRequestAgain() override;
    void noNetworkRequestAgain() override;

    // Table.
    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    qreal heightForHeaderInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

    // Parts, for tests.
    CartDataController *dataController() const { return m_dataController; }
    TableView *tableView() const { return m_tableView; }
    CartFootView *footView() const { return m_footView; }
    QWidget *tableFootView() const { return m_tableFootView; }
    QWidget *tableHeadView() const { return m_tableHeadView; }
    QPushButton *rightItem() const { return m_rightItem; }
    CartSettleView *cartSettleView() const { return m_cartSettleView; }

private:
    TableView *tableViewOnce();
    QWidget *tableFootViewOnce();
    QWidget *tableHeadViewOnce();
    CartSettleView *cartSettleViewOnce();
    // What a load that brought the cart shows.
    void showCart();
    // Whether the member sees the cart's lines: it has some, and no failure view covers them.
    // Nothing in the bars acts on lines the member cannot see.
    bool cartInSight() const;
    // The bottom bar, "删除", the delete alert and the group chooser are there exactly while the
    // cart is in sight; "删除" also waits, after a refused load, for one that succeeds.
    void updateBars();
    // After every answer to the current load, and after a load the network check stopped.
    void loadEnded();
    // Settles the group with checkout key `key`, offered at index `section` by the chooser.
    void goSettleGroup(const QString &key, int section);
    void deleteSelected();
    // Hides the loading cover once none of the requests it stands for is out.
    void endLoadingCover();

    // The cart's load, with the failure views that every loading screen shares.
    ScreenLoad m_load{this};
    QPointer<CartDataController> m_dataController;
    QPointer<TableView> m_tableView;
    QPointer<QWidget> m_tableFootView;
    QPointer<QWidget> m_tableHeadView;
    QPointer<QLabel> m_tipsLabel;
    QPointer<CartFootView> m_footView;
    QPointer<QPushButton> m_rightItem;
    QPointer<CartSettleView> m_cartSettleView;
    // The delete alert while it asks.
    QPointer<AlertView> m_deleteAlert;
    QPointer<XTRefreshGifHeader> m_header;
    bool m_pushed = false;
    // A delete is out, or its reload: "删除" waits for both, so the selection it sends is the cart's.
    enum class Deleting { No, Sending, Reloading };
    Deleting m_deleting = Deleting::No;
    bool m_settling = false;
    // A count change went through that no load asked since has shown.
    bool m_changesUnseen = false;
    // The last load that came back was refused, and none has succeeded since.
    bool m_loadRefused = false;
};
