#include "app/ScreenTable.h"

#include "cart/ConfirmInvoiceModel.h"
#include "cart/InvoiceViewController.h"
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
    // Order confirmation: "payload" (the confirmation reply's "msg" object), "skuids", "number",
    // "purchase", "invoicekey" and "popViewController" (the screen that opened it).
    ScreenRoutes::define(ScreenRoutes::Invoice, [](const QVariantMap &in) -> ViewController * {
        const QJsonValue payload = QJsonValue::fromVariant(in.value(QStringLiteral("payload")));
        if (!payload.isObject())
            return nullptr;
        const ConfirmInvoiceModel model = ConfirmInvoiceModel::fromJson(payload);
        auto *invoice = new InvoiceViewController;
        invoice->setAddressModel(model.addressinfo(), model, in.value(QStringLiteral("skuids")).toString(),
                                 in.value(QStringLiteral("number")).toString(),
                                 in.value(QStringLiteral("purchase")).toString(),
                                 in.value(QStringLiteral("invoicekey")).toString(),
                                 qobject_cast<ViewController *>(in.value(QStringLiteral("popViewController")).value<QObject *>()));
        return invoice;
    });
}

} // namespace ScreenTable
