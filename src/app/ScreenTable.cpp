#include "app/ScreenTable.h"

#include "cart/CartViewController.h"
#include "cart/CashierViewController.h"
#include "cart/RedPacketViewController.h"
#include "catalogue/GoodsListViewController.h"
#include "core/ScreenRoutes.h"
#include "goods/NewGoodsDetailViewController.h"

namespace ScreenTable {

void defineAll()
{
    // Goods: "goodsID", optional "skuID".
    ScreenRoutes::define(ScreenRoutes::GoodsDetail, [](const QVariantMap &in) -> ViewController * {
        const QString goodsID = in.value(QStringLiteral("goodsID")).toString();
        if (goodsID.isEmpty())
            return nullptr;
        auto *goods = new NewGoodsDetailViewController;
        goods->setGoodsID(goodsID);
        goods->setSelectedSkuID(in.value(QStringLiteral("skuID")).toString());
        return goods;
    });
    // Goods list: "sourceType" (0-8) and the keys of its source.
    ScreenRoutes::define(ScreenRoutes::GoodsList, [](const QVariantMap &in) -> ViewController * {
        bool isNumber = false;
        const int number = in.value(QStringLiteral("sourceType")).toInt(&isNumber);
        if (!isNumber)
            return nullptr;
        auto *list = new GoodsListViewController;
        list->setSourceType(GoodsListQuery::sourceTypeFromNumber(number));
        list->setCategoryID(in.value(QStringLiteral("categoryID")).toString());
        list->setKeyword(in.value(QStringLiteral("keyword")).toString());
        list->setBrandID(in.value(QStringLiteral("brandID")).toString());
        list->setPlaceID(in.value(QStringLiteral("placeID")).toString());
        list->setAreaIds(in.value(QStringLiteral("areaIds")).toString());
        list->setManyGoodsIds(in.value(QStringLiteral("manyGoodsIds")).toString());
        list->setTitle(in.value(QStringLiteral("title")).toString());
        return list;
    });

    // Cart, pushed from a web page: a cart screen of its own at the bottom of the window.
    ScreenRoutes::define(ScreenRoutes::Cart, [](const QVariantMap &) -> ViewController * {
        auto *cart = new CartViewController;
        cart->setHidesBottomBarWhenPushed(true);
        return cart;
    });

    // Cashier: "orderId" (or "invoiceid"), "orderPrice" (or "balance"), "time" (or "gettime"),
    // "backMark"; without an order id there is nothing to pay.
    ScreenRoutes::define(ScreenRoutes::Cashier, [](const QVariantMap &in) -> ViewController * {
        return CashierViewController::fromInputs(in);
    });
    // Red packets: no inputs.
    ScreenRoutes::define(ScreenRoutes::RedPacket, [](const QVariantMap &) -> ViewController * {
        return new RedPacketViewController;
    });
}

} // namespace ScreenTable
