#include "app/ScreenTable.h"

#include "cart/AddAddressViewController.h"
#include "cart/AddressViewController.h"
#include "cart/CartViewController.h"
#include "catalogue/GoodsListViewController.h"
#include "core/ScreenRoutes.h"
#include "goods/NewGoodsDetailViewController.h"

#include <QJsonObject>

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

    // Delivery addresses: "pushType" (1 managing, 2 choosing), "selectedAddressID" and
    // "popViewController" (the screen a chosen address goes to) when choosing.
    ScreenRoutes::define(ScreenRoutes::Address, [](const QVariantMap &in) -> ViewController * {
        auto *list = new AddressViewController;
        list->setPushType(in.value(QStringLiteral("pushType")).toInt());
        list->setSelectedAddressID(in.value(QStringLiteral("selectedAddressID")).toString());
        list->setPopViewController(qobject_cast<ViewController *>(in.value(QStringLiteral("popViewController")).value<QObject *>()));
        return list;
    });
    // The address form: "pushIndex" (2 edits the address "model", given as the server's address
    // object; anything else adds), "pushType" and "popViewController" for the order flow.
    ScreenRoutes::define(ScreenRoutes::AddAddress, [](const QVariantMap &in) -> ViewController * {
        const int pushIndex = in.value(QStringLiteral("pushIndex")).toInt();
        const AddressModel model = AddressModel::fromJson(QJsonObject::fromVariantMap(in.value(QStringLiteral("model")).toMap()));
        if (pushIndex == AddAddressViewController::EditIndex && model.ID().isEmpty())
            return nullptr; // nothing to edit
        auto *form = new AddAddressViewController;
        form->setPushIndex(pushIndex);
        form->setPushType(in.value(QStringLiteral("pushType")).toInt());
        form->setModel(model);
        form->setPopViewController(qobject_cast<ViewController *>(in.value(QStringLiteral("popViewController")).value<QObject *>()));
        return form;
    });
}

} // namespace ScreenTable
