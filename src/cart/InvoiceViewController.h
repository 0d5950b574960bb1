#pragma once

#include "cart/AddressChooser.h"

#include "cart/AddressModel.h"
#include "cart/BonusModel.h"
#include "cart/ConfirmInvoiceModel.h"
#include "cart/InvoiceRedPacketView.h"
#include "core/BaseViewController.h"
#include "core/Money.h"
#include "platform/ui/TableView.h"

#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class QLabel;
class QPushButton;

// The order confirmation "确认订单" between the confirmation request and the cashier: the delivery
// address, each parcel with its goods, the price list with the red packet, and the customs note
// when the order needs one. The member may choose another address or red packet; the pay button
// places the order ("/member/invoice/newadd") and opens the cashier with what the server answers.
//
// Amounts are exact: the total is the order's balance less the chosen red packet, never below
// zero. A discounted order is offered no red packet (the chooser says why), and no red packet is
// chosen for the member whose minimum the goods amount does not reach.
class InvoiceViewController : public BaseViewController,
                              public TableViewDataSource,
                              public TableViewDelegate,
                              public AddressChooser
{
    Q_OBJECT
public:
    static constexpr int bottomBarHeight = 49;
    static constexpr qreal priceListHeadHeight = 41;
    static constexpr qreal priceRowHeight = 24;
    static constexpr qreal parcelTitleHeight = 30;
    static constexpr qreal noAddressRowHeight = 80;
    static constexpr qreal sectionBandHeight = 10;
    static constexpr qreal customsFooterHeight = 150;
    static constexpr qreal plainFooterHeight = 10;
    // Rows of the price list.
    enum PriceRow { PriceHead = 0, GoodsAmountRow, FreightRow, RedPacketRow, PayableRow, PriceRowCount };

    // What the server answers when an order is placed: the amount to pay, the seconds left to pay
    // and the new order's id. A reply without an order id places no order.
    struct PlacedOrder {
        QString balance;
        int gettime = 0;
        QString invoiceid;
        static std::optional<PlacedOrder> fromReply(const QJsonValue &msg);
    };

    explicit InvoiceViewController(QObject *parent = nullptr);
    ~InvoiceViewController() override;

    // ---- Set-up by the opener (the cart, the goods page, the flash-sale screen), before the push

    // The address (none when the member has none yet), the confirmation's payload, the SKU ids
    // sent as "mobilecheck", the quantity and purchase mark of a purchase at once (empty from the
    // cart), the checkout unit, and the screen that opened this one.
    void setAddressModel(const std::optional<AddressModel> &address, const ConfirmInvoiceModel &model,
                         const QString &skuids, const QString &number, const QString &purchase,
                         const QString &invoicekey, ViewController *popViewController);
    // Keeps the payload and chooses its red packet again (see preselectedRedPacket).
    void setModel(const ConfirmInvoiceModel &model);

    // The address list's hand-back in choose mode: the order goes to this address. Only the
    // address row changes; parcels, amounts and red packets stay.
    void setAddress(const AddressModel &address);
    // The address list and form hand the member's choice back here.
    void chooseAddress(const AddressModel &address) override { setAddress(address); }
    // The chooser's hand-back: a red packet, or none.
    void selectedRedPacket(const std::optional<BonusModel> &bonus);
    // The pay button: places the order.
    void goPay();
    // Goes back one screen, as the navigation bar's back button does.
    void backClick();

    const std::optional<AddressModel> &addressModel() const { return m_addressModel; }
    const ConfirmInvoiceModel &model() const { return m_model; }
    QString ids() const { return m_ids; }
    QString number() const { return m_number; }
    QString purchase() const { return m_purchase; }
    QString invoicekey() const { return m_invoicekey; }
    ViewController *popViewController() const { return m_popViewController; }
    // The order's usable red packets (status 1), in payload order.
    const QList<BonusModel> &redPacketArray() const { return m_redPacketArray; }
    const std::optional<BonusModel> &selectedBounsModel() const { return m_selectedBounsModel; }
    // What the member pays: the balance less the chosen red packet, at least zero.
    Money orderPrice() const { return m_orderPrice; }
    // The order holds goods of a discount activity, which take no red packet.
    bool isDiscount() const { return m_isDiscount; }
    // An order request is on its way.
    bool isPlacingOrder() const { return m_placingOrder; }

    TableView *tableView();
    QLabel *priceLabel() const { return m_priceLabel; }
    QPushButton *payButton() const { return m_payButton; }
    // Null until the member first opens it.
    InvoiceRedPacketView *invoiceRedPacketView() const { return m_invoiceRedPacketView; }

    // ---- Rules, shown and sent

    static QList<BonusModel> usableRedPackets(const ConfirmInvoiceModel &model);
    // Any goods line of any parcel is marked as discounted.
    static bool hasDiscountedGoods(const ConfirmInvoiceModel &model);
    // The first usable packet in payload order whose amount can be read and whose minimum the
    // goods amount reaches; none for a discounted order.
    static std::optional<BonusModel> preselectedRedPacket(const ConfirmInvoiceModel &model);
    // The balance less the packet's amount, at least zero.
    static Money amountToPay(const ConfirmInvoiceModel &model, const std::optional<BonusModel> &bonus);
    // An amount text of the payload read as the phone reads it: its leading number, else zero.
    static Money amountOf(const QString &text);

    // The section of the price list (after the address and the parcels).
    int priceSection() const;
    int parcelCount() const;

    // TableViewDataSource
    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    // TableViewDelegate
    qreal heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    qreal heightForHeaderInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void buildBottomBar();
    void buildFooter();
    void updateTotal();
    void openAddressList();
    void openRedPacketChooser();
    void orderPlaced(const QJsonValue &reply);
    void finishPlacing();
    TableViewCell *priceCell(TableView *tableView, const IndexPath &indexPath);

    std::optional<AddressModel> m_addressModel;
    ConfirmInvoiceModel m_model;
    QString m_ids;
    QString m_number;
    QString m_purchase;
    QString m_invoicekey;
    QPointer<ViewController> m_popViewController;

    QList<BonusModel> m_redPacketArray;
    std::optional<BonusModel> m_selectedBounsModel;
    bool m_isDiscount = false;
    Money m_orderPrice;
    bool m_placingOrder = false;

    TableView *m_tableView = nullptr;
    QLabel *m_priceLabel = nullptr;
    QPushButton *m_payButton = nullptr;
    QPointer<InvoiceRedPacketView> m_invoiceRedPacketView;
};
