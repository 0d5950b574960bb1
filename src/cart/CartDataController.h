#pragma once

#include "cart/CartGoodsModel.h"
#include "cart/CartTotals.h"
#include "cart/ConfirmInvoiceModel.h"
#include "core/BaseDataController.h"
#include "core/Money.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The application's copy of the member's cart while a cart screen is open: loads it, keeps which
// lines are selected and what they cost, writes the count the tab badge shows, changes a line's
// quantity, deletes the selected lines, asks for the order confirmation of one group and fetches
// the tips banner. Amounts are summed exactly; a line whose price or count cannot be read is kept
// out of the selection and the sums.
class CartDataController : public BaseDataController
{
    Q_OBJECT
public:
    // How a request ended: success; the server's refusal with its "msg" (a text, or the codes 101
    // and 102 of the confirmation), or the request's fallback text when it sent none that can be
    // shown; or no usable reply (a transport failure, a "status" that is not text, an "ok"
    // without what was asked), with the failure text (the no-network text while the network is
    // down).
    struct Outcome {
        enum Kind { Success, Refused, TransportFailure };
        Kind kind = Success;
        QString message; // what to show; empty on success
        int code = 0;    // the integer value of a refusal's "msg" (101, 102), else 0
        bool ok() const { return kind == Success; }
    };
    using Completion = std::function<void(const Outcome &)>;
    // What a refusal without text says, per request.
    static const QString loadRefusedText;   // the cart load
    static const QString countRefusedText;  // a quantity change
    static const QString deleteRefusedText; // a delete
    static const QString settleRefusedText; // the order confirmation

    explicit CartDataController(QObject *parent = nullptr);

    static const QString cartPath; // "/member/cart/indexnew"
    // The cart's load: the first successful load selects every readable line; later loads
    // keep a line selected when the line of the same SKU id in the same group (by its key) was
    // selected before. Writes the cart count. Only the reply to the latest load counts: a load
    // that a newer one has replaced never completes. An "ok" without "msg", or with a null one,
    // is the empty cart, and a group whose "list" is null or missing a group without lines; one
    // whose groups are not a list of groups with their lines (an object, a text, a number) is no
    // cart, and fails.
    void getShoppingCatrProductsCallback(Completion completion);
    // Whether the latest load is still out.
    bool isLoading() const { return m_loadOut; }
    // The same load with the request sent by the screen's own load: it tells when a load is
    // sent (counts asked for before then are told by its answer; returns the load's number) and
    // hands over the "msg" of an accepted answer, which is taken as the load above takes it;
    // false, changing nothing, when it holds no cart.
    quint64 loadStarted();
    bool takeCart(const QJsonValue &msg);
    // What a successful load does with the reply's "msg" (the groups); returns the cart count,
    // the sum of every readable quantity, which the load then stores for the tab badge.
    int applyCart(const QJsonValue &msg);
    // No request: select or clear every line, one line, or one group. Unreadable lines stay clear.
    void checkAllGoodsUpdateViewModel(bool selected);
    void addorDeleteSelectedProduct(int section, int row, bool selected);
    void addorDeleteSelectedWithSection(int section, bool selected);
    // "/member/invoice/newconfirm" for the selected lines of one group; a group index out of
    // range sends nothing and never completes. An "ok" without an order that can be paid
    // (InvoiceConfirmation::isPayable) fails.
    void goSettleAccountsGoods(int section, Completion completion);
    // The index of the group with checkout key `key` now: `section` when that group still has
    // the key, else the first group that has it; -1 when the cart no longer has it.
    int sectionOfGroup(const QString &key, int section) const;
    // The delete and the quantity change are done on an "ok", whatever its "msg" holds: the
    // screen reloads the cart to show what the server now has.
    // "/member/cart/cartdel" with every selected line. With nothing selected it sends nothing,
    // never completes and returns false.
    bool deleteSelectedProductsCallback(Completion completion);
    // "/member/cart/update": the quantity text is sent as it is ("0" removes the line). Changes
    // of one line go one at a time in the order asked, each to the server; each completes when
    // its reply comes. A failed change drops the changes of that line asked after it.
    void updateShoppingCartProductNum(const QString &num, const CartListModel &line, Completion completion);
    // Whether a count change of the line (by SKU id) is out or waiting to go.
    bool isChangingCount(const QString &skuId) const;
    bool isChangingCounts() const;
    // The count last asked for the line (by SKU id), from its asking until a load started after
    // its answer; none when nothing was asked or the change failed.
    std::optional<QString> askedQuantity(const QString &skuId) const;
    // "/activity/cartmsg": completes only when the reply carries a banner object.
    void requestTipsMessageCallback(Completion completion);

    const QList<CartGoodsModel> &shoppingCartList() const { return m_shoppingCartList; }
    // The screen empties the list while no member is signed in.
    void setShoppingCartList(const QList<CartGoodsModel> &groups);
    // Per group, the SKU ids of its selected lines in the order they were selected.
    const QList<QStringList> &selectGoods() const { return m_selectGoods; }
    bool hasSelection() const;
    Money totalPrices() const { return m_totals.amount(); }
    // Every readable line of every group selected (so also for an empty cart).
    bool allSelected() const;
    // Every readable line of group `section` selected (so also for a group without lines).
    bool sectionSelected(int section) const;
    const ConfirmInvoiceModel &invoiceModel() const { return m_invoiceModel; }
    // The confirmation's payload as it came, for the confirmation screen.
    QJsonValue invoicePayload() const { return m_invoicePayload; }
    QString selectedSkuids() const { return m_selectedSkuids; }
    QJsonObject tipsMessageDic() const { return m_tipsMessageDic; }

private:
    struct PendingCount {
        QString num;
        CartListModel line;
        Completion completion;
    };
    // The count changes of one line.
    struct CountChanges {
        bool out = false;
        QList<PendingCount> waiting; // asked while one was out, in order
        QString asked;               // the last count asked
        quint64 answeredAtLoad = 0;  // loads started when the last answer came
    };

    // What an "ok" must carry for the request to have done what it was asked.
    using Carries = bool (*)(const QJsonValue &msg);
    void send(const QString &path, const QVariantMap &parameters, Carries carries, const QString &refusedText,
              Completion completion, std::function<void(const QJsonValue &msg)> onSuccess);
    void sendCount(const QString &num, const CartListModel &line, Completion completion);
    // The selection of group `section`, grown to reach it.
    QStringList &selectionOf(int section);

    bool m_isFirst = true;
    CartTotals m_totals; // of m_shoppingCartList's selection
    QList<CartGoodsModel> m_shoppingCartList;
    QList<QStringList> m_selectGoods;
    QStringList m_selectGoodsKeys; // the key of the group of each entry of m_selectGoods
    ConfirmInvoiceModel m_invoiceModel;
    QJsonValue m_invoicePayload;
    QString m_selectedSkuids;
    QJsonObject m_tipsMessageDic;
    quint64 m_loadTicket = 0; // loads started
    bool m_loadOut = false;
    QHash<QString, CountChanges> m_countChanges; // by SKU id
};
