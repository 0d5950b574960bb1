#include "app/ScreenTable.h"

#include "catalogue/GoodsListViewController.h"
#include "catalogue/QRCodeViewController.h"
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

    // Code scanner: no inputs.
    ScreenRoutes::define(ScreenRoutes::QRCode, [](const QVariantMap &) -> ViewController * {
        return new QRCodeViewController;
    });
}

} // namespace ScreenTable
