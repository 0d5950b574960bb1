#pragma once

#include "cart/CartGoodsModel.h"
#include "cart/ConfirmInvoiceModel.h"
#include "core/BaseDataController.h"
#include "core/Money.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct ReplyEnvelope;

// The application's copy of the member's cart while a cart screen is open: loads it, keeps which
// lines are selected and what they cost, writes the count the tab badge shows, changes a line's
// quantity, deletes the selected lines, asks for the order confirmation of one group and fetches
// the tips banner. Amounts are summed exactly.
class CartDataController : public BaseDataController
{
    Q_OBJECT
public:
    // How a request ended: success; the server's refusal with its "msg" (a text, or the codes 101
    // and 102 of the confirmation); or no usable reply, with the text transportFailureText.
    struct Outcome {
        enum Kind { Success, Refused, TransportFailure };
        Kind kind = Success;
        QString message; // what to show; empty on success
        int code = 0;    // the integer value of a refusal's "msg" (101, 102), else 0
        bool ok() const { return kind == Success; }
    };
    using Completion = std::function<void(const Outcome &)>;
    static const QString transportFailureText; // "网络或数据错误！"

    explicit CartDataController(QObject *parent = nullptr);

    // "/member/cart/indexnew": the first successful load selects every line; later loads keep a
    // line selected when a line of the same SKU id was selected before. Writes the cart count.
    void getShoppingCatrProductsCallback(Completion completion);
    // What a successful load does with the reply's "msg" (the groups); returns the cart count,
    // the sum of every line's quantity, which the load then stores for the tab badge.
    int applyCart(const QJsonValue &msg);
    // No request: select or clear every line, one line, or one group.
    void checkAllGoodsUpdateViewModel(bool selected);
    void addorDeleteSelectedProduct(int section, int row, bool selected);
    void addorDeleteSelectedWithSection(int section, bool selected);
    // "/member/invoice/newconfirm" for the selected lines of one group; a group index out of
    // range sends nothing and never completes.
    void goSettleAccountsGoods(int section, Completion completion);
    // "/member/cart/cartdel" with every selected line.
    void deleteSelectedProductsCallback(Completion completion);
    // "/member/cart/update": the quantity text is sent as it is ("0" removes the line).
    void updateShoppingCartProductNum(const QString &num, const CartListModel &line, Completion completion);
    // "/activity/cartmsg": completes only when the reply carries a banner object.
    void requestTipsMessageCallback(Completion completion);

    const QList<CartGoodsModel> &shoppingCartList() const { return m_shoppingCartList; }
    // The screen empties the list while no member is signed in.
    void setShoppingCartList(const QList<CartGoodsModel> &groups) { m_shoppingCartList = groups; }
    // Per group, the SKU ids of its selected lines in the order they were selected.
    const QList<QStringList> &selectGoods() const { return m_selectGoods; }
    Money totalPrices() const { return m_totalPrices; }
    // Every line of every group selected (so also for an empty cart).
    bool allSelected() const;
    // Every line of group `section` selected (so also for a group without lines).
    bool sectionSelected(int section) const;
    const ConfirmInvoiceModel &invoiceModel() const { return m_invoiceModel; }
    // The confirmation's payload as it came, for the confirmation screen.
    QJsonValue invoicePayload() const { return m_invoicePayload; }
    QString selectedSkuids() const { return m_selectedSkuids; }
    QJsonObject tipsMessageDic() const { return m_tipsMessageDic; }

private:
    void send(const QString &path, const QVariantMap &parameters, Completion completion,
              std::function<void(const ReplyEnvelope &)> onSuccess);
    void recomputeTotal();

    bool m_isFirst = true;
    Money m_totalPrices;
    QList<CartGoodsModel> m_shoppingCartList;
    QList<QStringList> m_selectGoods;
    ConfirmInvoiceModel m_invoiceModel;
    QJsonValue m_invoicePayload;
    QString m_selectedSkuids;
    QJsonObject m_tipsMessageDic;
};
