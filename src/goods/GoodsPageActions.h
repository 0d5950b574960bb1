#pragma once

#include "core/ScreenLoad.h"
#include "goods/DetailModelData.h"
#include "goods/DetailModelViewDelegate.h"
#include "goods/GoodsDetailModel.h"
#include "goods/SkuModel.h"

#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <optional>

class BaseViewController;
class DetailModelView;
class QPushButton;
class QWidget;
class ShareView;

// What a member does on a goods page besides reading it: chooses the variant and the quantity in
// the variant sheet, adds the SKU in force to the cart or buys it at once, keeps the goods as a
// favourite, shares it, asks the shop a question about it and goes to the cart.
//
// A member of its page: made with it, gone with it. Its loading cover, toasts and the screens it
// opens are the page's; the variant sheet and the share sheet lie over the page's navigation
// controller's view. The page hands it each goods that loads and learns from its signals when the
// choice or the cart's count has changed.
class GoodsPageActions : public QObject, public DetailModelViewDelegate
{
    Q_OBJECT
public:
    // What the bottom bar offers for the SKU in force; the first that holds wins.
    enum class Offer {
        SoldOut,       // the SKU has no stock, or the goods has no SKU to sell at all
        OffSale,       // "isonsale" "0"
        NoSuchVariant, // the chosen values name no SKU: nothing to buy until another is chosen
        BuyNowOnly,    // "isalone" "1": never into the cart
        CartAndBuyNow,
    };

    explicit GoodsPageActions(BaseViewController *page);
    ~GoodsPageActions() override;

    // An action's answer: accepted on "ok" whatever "msg" holds (the caller reads what it
    // needs), refused with the server's text (empty when there is none to show), failed when
    // "status" is no text or the answer no object.
    static ScreenLoad::Reading readActionReply(const QJsonValue &reply);
    // What the member is told of an answer that was not accepted: a refusal's own text, else
    // "网络或数据错误！" (never an empty text, never the words of a malformed answer).
    static QString failureTextOf(const ScreenLoad::Reading &reading);

    // A goods has loaded: the choice starts from its SKU `selectedSkuID` (its default SKU when it
    // has none of that id) and a quantity of 1; a sheet of the goods before is of no use any more.
    void setGoods(const GoodsDetailModel &goods, const QString &selectedSkuID);
    // The variant state the page's rows and photos show.
    const DetailModelData &modelData() const { return m_modelData; }
    // The SKU the cart and buy now act on; none while the chosen values name none.
    std::optional<SkuModel> selectedSku() const { return m_modelData.rule().selectedSku(); }
    int goodsNum() const { return m_modelData.goodsNum(); }
    // The cart request's parameters, always of the SKU in force: "num", "skuid" and, when the SKU
    // carries the flag, "isdiscount". Without a SKU there is no "skuid".
    QVariantMap cartParameters() const;
    Offer offer() const;
    // Whether a goods has loaded and the bottom bar offers its SKU in force for sale.
    bool isPurchasable() const;
    // Whether the page shows a goods: one has loaded and no placeholder covers it. Every action
    // asks first, so none acts on a goods the member cannot see, however it is reached.
    bool showsGoods() const;

    // ---- The variant sheet

    // From its first opening until the page disappears or another goods loads.
    DetailModelView *detailModelView() const;
    void showDetailModelView();
    void hideDetailModelView();
    // The sheet with its mask and its notices' timer; made again at the next opening.
    void dropDetailModelView();

    // ---- Actions of the bar items and the bottom bar

    // "加入购物车" and "立即购买" act in two taps: the first opens the variant sheet, the second
    // closes it and acts on the SKU and quantity it showed.
    void joinCatrClick();
    void buyNowClick();
    // Adds the SKU in force to the cart ("/member/cart/update" with cartParameters()); the stored
    // count and the cart tab's badge take the cart's count from the reply.
    void joinCart();
    // Asks for the order confirmation of the SKU in force and opens it.
    void buyNow();
    // Adds the goods to the favourites, or cancels it while `button` shows it as one; the button
    // changes only when the server agrees.
    void collect(QPushButton *button);
    // Opens the share sheet with the goods' name, description, first photo and web page.
    void sharing();
    // From its first opening until the page disappears.
    ShareView *shareView() const;
    void dropShareView();
    // The cart: its tab when the page lies in the application's tabs, a cart screen of its own
    // otherwise; the sign-in screen for a member signed out.
    void shoppingCart();
    // "发起咨询": the question form about the goods `goodsID` for a signed-in member, else the
    // sign-in screen.
    void starConsult(const QString &goodsID);

    // DetailModelViewDelegate: the sheet's taps, applied to the variant rule.
    void selectedAttrbuteFrameModel(const AttrbuteFrameModel &model,
                                    const std::optional<AttributeModel> &defaultModel) override;
    void selectedGoodsNum(int goodsNum) override;

signals:
    // A value was tapped in the sheet; `skuChanged` when the choice, and with it the SKU in force,
    // its price and photos, changed.
    void choiceChanged(bool skuChanged);
    void quantityChanged();
    // A reply has set the stored count of the cart's goods.
    void cartCountChanged();

private:
    QWidget *overlayHost() const;
    void reloadDetailModelView();
    void pushSignIn();
    // The purchase buttons' checks, network first: false, with the offline toast or the sign-in
    // screen, when the request cannot go.
    bool onlineAndSignedIn();
    void cartReplied(const QJsonValue &reply);

    BaseViewController *m_page;
    std::optional<GoodsDetailModel> m_goods;
    DetailModelData m_modelData;
    QPointer<DetailModelView> m_detailModelView;
    QPointer<ShareView> m_shareView;
    // One add to the cart and one favourite request at a time: a second tap meanwhile is ignored.
    bool m_cartLoading = false;
    bool m_collectLoading = false;
};
