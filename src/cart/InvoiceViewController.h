#pragma once

#include "cart/AddressChooser.h"

#include "cart/AddressModel.h"
#include "cart/BonusModel.h"
#include "cart/ConfirmInvoiceModel.h"
#include "cart/InvoiceRedPacketView.h"
#include "core/BaseViewController.h"
#include "core/Money.h"
#include "platform/ui/AlertView.h"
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
// zero. One rule decides which red packets the order may use (offeredRedPackets): the chooser
// offers those, the first of them is chosen for the member, and no other is ever counted.
// An order whose goods or totals cannot be read is not offered for payment.
class InvoiceViewController : public BaseViewController,
                              public TableViewDataSource,
                              public TableViewDelegate,
                              public AddressChooser,
                              public AlertViewDelegate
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
    // and the new order's id. A reply without an order id, or with an amount that cannot be read,
    // opens no cashier; one without a readable time opens it without a countdown.
    struct PlacedOrder {
        QString balance;
        QJsonValue gettime; // as the server wrote it: the cashier reads it, and a missing time is not expiry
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
    // The packets the chooser offers: those this order may use (offeredRedPackets).
    const QList<BonusModel> &offeredRedPacketArray() const { return m_offeredRedPackets; }
    // What the member pays: the balance less the chosen red packet, at least zero; none when the
    // order is not payable (isPayable).
    std::optional<Money> orderPrice() const { return m_orderPrice; }
    // The order holds goods of a discount activity, which take no red packet.
    bool isDiscount() const { return m_isDiscount; }
    // The payload shows an order that can be paid (ConfirmInvoiceModel::isPayable); the pay
    // button works only then.
    bool isPayable() const { return m_model.isPayable(); }
    // An order request is on its way.
    bool isPlacingOrder() const { return m_phase == Phase::Placing; }
    // The order request went out and its answer was lost: the order may exist, so this screen
    // places no other and leads to the unpaid orders instead.
    bool isOrderLost() const { return m_phase == Phase::Lost; }

    TableView *tableView();
    QLabel *priceLabel() const { return m_priceLabel; }
    QPushButton *payButton() const { return m_payButton; }
    // Null until the member first opens it.
    InvoiceRedPacketView *invoiceRedPacketView() const { return m_invoiceRedPacketView; }

    // ---- Rules, shown and sent

    // The member's packets of status 1: while there are any, the price list shows its red-packet
    // row, and the chooser says why none fits when the order may use none of them.
    static QList<BonusModel> usableRedPackets(const ConfirmInvoiceModel &model);
    // Any goods line of any parcel is marked as discounted.
    static bool hasDiscountedGoods(const ConfirmInvoiceModel &model);
    // The one rule for the packets an order may use, in payload order: none for goods of a
    // discount activity or a goods amount that cannot be read; otherwise each usable packet
    // whose minimum the goods amount reaches (BonusModel::mayApplyTo).
    static QList<BonusModel> offeredRedPackets(const ConfirmInvoiceModel &model);
    // The first offered packet, or none.
    static std::optional<BonusModel> preselectedRedPacket(const ConfirmInvoiceModel &model);
    // The balance less the packet's amount when the order may use that packet (a packet it may
    // not use counts nothing), at least zero; none when the balance cannot be read.
    static std::optional<Money> amountToPay(const ConfirmInvoiceModel &model, const std::optional<BonusModel> &bonus);
    // What the member is told when the order request's answer was lost.
    static QString lostOrderMessage() { return QStringLiteral("网络异常，订单可能已提交，请到待付款订单中查看"); }
    static QString lostOrderButton() { return QStringLiteral("查看待付款订单"); }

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
    // AlertViewDelegate: the lost-order alert leads to the unpaid orders.
    void alertViewClickedButtonAtIndex(AlertView *alertView, int buttonIndex) override;

protected:
    void viewDidLoad() override;

private:
    void buildBottomBar();
    void buildFooter();
    // orderPrice(), computed now.
    std::optional<Money> payable() const;
    void updateTotal();
    void openAddressList();
    void openRedPacketChooser();
    void orderAnswered(const QJsonValue &reply);
    void orderLost();
    void showUnpaidOrders();
    void finishPlacing();
    TableViewCell *priceCell(TableView *tableView, const IndexPath &indexPath);

    std::optional<AddressModel> m_addressModel;
    ConfirmInvoiceModel m_model;
    QString m_ids;
    QString m_number;
    QString m_purchase;
    QString m_invoicekey;
    QPointer<ViewController> m_popViewController;

    enum class Phase { Ready, Placing, Lost };

    QList<BonusModel> m_redPacketArray;
    QList<BonusModel> m_offeredRedPackets;
    std::optional<BonusModel> m_selectedBounsModel;
    bool m_isDiscount = false;
    std::optional<Money> m_orderPrice;
    Phase m_phase = Phase::Ready;
    QPointer<AlertView> m_lostAlert;

    TableView *m_tableView = nullptr;
    QLabel *m_priceLabel = nullptr;
    QPushButton *m_payButton = nullptr;
    QPointer<InvoiceRedPacketView> m_invoiceRedPacketView;
};
