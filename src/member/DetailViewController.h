#pragma once

#include "core/BaseViewController.h"
#include "core/ScreenLoad.h"
#include "member/OrderModel.h"
#include "platform/ui/TableView.h"

#include <QString>

#include <optional>

// One order ("订单详情"): its delivery address, each parcel with its goods and, where the parcel
// is tracked, the way to its logistics, the price list and the order's number, time and trade
// number. The order list hands over the order it holds; a web page hands over only an id, and the
// order is loaded from the server.
class DetailViewController : public BaseViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit DetailViewController(QObject *parent = nullptr);

    // The order to show, set before the screen is shown; none until an order loaded by id arrives.
    const std::optional<OrderModel> &model() const { return m_model; }
    void setModel(const OrderModel &model);
    // The order to load when no order is given.
    QString orderId() const { return m_orderId; }
    void setOrderId(const QString &orderId) { m_orderId = orderId; }

    void viewDidLoad() override;
    void backClick();
    // The logistics button of the parcel section `tag` (parcel tag - 1).
    void Logistics(int tag);
    void failRequestAgain() override;
    void noNetworkRequestAgain() override;

    // Parcels on screen (0 without an order or without a parcel list).
    int packageCount() const;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    qreal heightForHeaderInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;

    TableView *tableView() const { return m_tableView; }

private:
    void requestDetail();
    TableViewCell *parcelCell(TableView *tableView, const IndexPath &indexPath);
    TableViewCell *priceCell(TableView *tableView, const IndexPath &indexPath);
    TableViewCell *informationCell(TableView *tableView, const IndexPath &indexPath);

    std::optional<OrderModel> m_model;
    QList<PackageModel> m_packages; // the model's parcels, kept to be read by reference
    QString m_orderId;
    ScreenLoad m_load{this};
    TableView *m_tableView = nullptr;
};
