#pragma once

#include "core/BaseViewController.h"
#include "home/CarzyRushModel.h"
#include "core/XTRefreshGifHeader.h"
#include "platform/foundation/DelegateRef.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"

#include <QPointer>

// What a session page reports to the screen that shows it.
class CarzyRushActivityViewControllerDelegate
{
public:
    virtual ~CarzyRushActivityViewControllerDelegate() = default;
    // The goods id of a tapped row.
    virtual void goToGoodsDetail(const QString &goodsID) = 0;
    // The item whose buy button was tapped while it could be bought.
    virtual void clickButton(const CarzyRushDetailModel &item) = 0;
    // The member pulled the list down: reload, then post "PullDownUpdate_Complete".
    virtual void pullDownUpdateData() = 0;
};

// One flash-sale session's goods, or the no-activity picture when its slot has no session. Every
// row's buy button follows the session's "status" as the server sent it.
class CarzyRushActivityViewController : public BaseViewController,
                                        public TableViewDataSource,
                                        public TableViewDelegate
{
    Q_OBJECT
public:
    explicit CarzyRushActivityViewController(QObject *parent = nullptr);

    // Held without owning it: the screen owns its pages, not the other way round.
    CarzyRushActivityViewControllerDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(CarzyRushActivityViewControllerDelegate *delegate);

    CarzyRushModelPtr model() const { return m_model; }
    // A new session shows its goods; null shows the no-activity picture; the session already
    // held changes nothing.
    void setModel(const CarzyRushModelPtr &model);

    // Ends a pull-to-refresh (on "PullDownUpdate_Complete").
    void hideRefresh();

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

    // Parts, for tests.
    TableView *tableView() const { return m_tableView; }
    ImageView *noActivityImgView() const { return m_noActivityImgView; }
    XTRefreshGifHeader *refreshHeader() const { return m_header; }

private:
    void createTableView();
    void showNoActivity();
    // Hands the item to the delegate while the page shows a session.
    void buy(const CarzyRushDetailModel &item);

    DelegateRef<CarzyRushActivityViewControllerDelegate> m_delegate;
    CarzyRushModelPtr m_model;
    QPointer<TableView> m_tableView;
    QPointer<ImageView> m_noActivityImgView;
    QPointer<XTRefreshGifHeader> m_header;
};
