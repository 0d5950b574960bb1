#pragma once

#include "core/BaseViewController.h"
#include "core/ScreenLoad.h"
#include "member/InvoicedutiableModel.h"
#include "platform/ui/TableView.h"

#include <QLabel>
#include <QList>

#include <optional>

// The member's orders placed in the shop's physical stores ("门店订单"), read only: each order is
// a block of a header (number, store, time), its goods lines and its total. The server's first
// page is all there is: no page is asked for and nothing more is loaded.
class FacadeOrderViewController : public BaseViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr qreal headerRowHeight = 50;
    static constexpr qreal goodsRowHeight = 40;
    static constexpr qreal footerRowHeight = 50;

    explicit FacadeOrderViewController(QObject *parent = nullptr);

    // The orders on screen, one section each; none until the reply arrives.
    const std::optional<QList<InvoicedutiableModel>> &data() const { return m_data; }

    void viewDidLoad() override;
    void backClick();
    void failRequestAgain() override;
    void noNetworkRequestAgain() override;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

    TableView *tableView() const { return m_tableView; }
    QLabel *isHaveOrder() const { return m_isHaveOrder; }

private:
    void requestOrders();

    std::optional<QList<InvoicedutiableModel>> m_data;
    ScreenLoad m_load{this};
    TableView *m_tableView = nullptr;
    QLabel *m_isHaveOrder = nullptr;
};
