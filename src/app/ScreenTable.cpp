#include "app/ScreenTable.h"

#include "cart/CartViewController.h"
#include "catalogue/GoodsListViewController.h"
#include "core/ScreenRoutes.h"
#include "goods/NewGoodsDetailViewController.h"
#include "member/DetailViewController.h"
#include "member/FacadeOrderViewController.h"
#include "member/LogisticsViewController.h"
#include "platform/foundation/Json.h"

#include <QJsonObject>

namespace {
// An order handed over as its JSON object (or as the map of one); empty for anything else.
QJsonObject orderInput(const QVariantMap &in)
{
    const QVariant order = in.value(QStringLiteral("order"));
    if (order.metaType() == QMetaType::fromType<QJsonObject>())
        return order.toJsonObject();
    if (order.metaType() == QMetaType::fromType<QJsonValue>())
        return Json::object(order.toJsonValue());
    if (order.metaType() == QMetaType::fromType<QVariantMap>())
        return QJsonObject::fromVariantMap(order.toMap());
    return {};
}
} // namespace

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

    // Orders: the detail from "order" (the order's JSON object) or "orderId" (loaded by id).
    ScreenRoutes::define(ScreenRoutes::OrderDetail, [](const QVariantMap &in) -> ViewController * {
        const QJsonObject order = orderInput(in);
        const QString orderId = in.value(QStringLiteral("orderId")).toString().trimmed();
        if (order.isEmpty() && orderId.isEmpty())
            return nullptr;
        auto *detail = new DetailViewController;
        if (!order.isEmpty())
            detail->setModel(OrderModel::fromJson(order));
        detail->setOrderId(orderId);
        return detail;
    });
    // Logistics: the parcels of "order" (its JSON object) or "ids" (the parcel ids), and
    // "selectPackage", the index of the parcel shown first (0 when not given).
    ScreenRoutes::define(ScreenRoutes::Logistics, [](const QVariantMap &in) -> ViewController * {
        QStringList ids;
        if (in.contains(QStringLiteral("ids"))) {
            ids = in.value(QStringLiteral("ids")).toStringList();
        } else {
            const QJsonObject order = orderInput(in);
            if (order.isEmpty())
                return nullptr;
            for (const PackageModel &parcel : OrderModel::fromJson(order).packageList().value_or(QList<PackageModel>()))
                ids.append(parcel.ID());
        }
        auto *logistics = new LogisticsViewController;
        logistics->setIds(ids);
        logistics->setSelectPackage(in.value(QStringLiteral("selectPackage")).toInt());
        return logistics;
    });
    // Store orders: no inputs.
    ScreenRoutes::define(ScreenRoutes::FacadeOrder,
                         [](const QVariantMap &) -> ViewController * { return new FacadeOrderViewController; });
}

} // namespace ScreenTable
