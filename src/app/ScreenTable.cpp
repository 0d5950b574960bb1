#include "app/ScreenTable.h"

#include "account/FindPassWordViewController.h"
#include "cart/CartViewController.h"
#include "account/LoginViewController.h"
#include "cart/ConfirmInvoiceModel.h"
#include "cart/InvoiceViewController.h"
#include "catalogue/GoodsListViewController.h"
#include "catalogue/SearchViewController.h"
#include "catalogue/QRCodeViewController.h"
#include "core/ScreenRoutes.h"
#include "goods/NewGoodsDetailViewController.h"
#include "home/CarzyRushViewController.h"
#include "member/MyCollectViewController.h"
#include "member/SettingViewController.h"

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

    // Search: optional "keyword", the text the bar starts with.
    ScreenRoutes::define(ScreenRoutes::Search, [](const QVariantMap &in) -> ViewController * {
        auto *search = new SearchViewController;
        search->setKeyword(in.value(QStringLiteral("keyword")).toString());
        return search;
    });

    // Password reset (0) or change (1): "passWordType", also read as "type"; absent is a reset.
    ScreenRoutes::define(ScreenRoutes::FindPassWord, [](const QVariantMap &in) -> ViewController * {
        QVariant type = in.value(QStringLiteral("passWordType"));
        if (!type.isValid())
            type = in.value(QStringLiteral("type"));
        int number = FindPassWordViewController::ResetPassword;
        if (type.isValid()) {
            bool isNumber = false;
            number = type.toInt(&isNumber);
            if (!isNumber)
                return nullptr;
        }
        auto *screen = new FindPassWordViewController;
        screen->setPassWordType(number);
        return screen;
    });

    // Sign-in: "type" 0 sign in (also when missing or not a number), 1 register, 2 bind telephone.
    ScreenRoutes::define(ScreenRoutes::Login, [](const QVariantMap &in) -> ViewController * {
        auto *login = new LoginViewController;
        login->setLoginType(in.value(QStringLiteral("type")).toInt());
        return login;
    });

    // Code scanner: no inputs.
    ScreenRoutes::define(ScreenRoutes::QRCode, [](const QVariantMap &) -> ViewController * {
        return new QRCodeViewController;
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

    // Member centre: the settings; favourites ("type" 0, also when missing or not a number) and
    // browsing history ("type" 1).
    ScreenRoutes::define(ScreenRoutes::Setting, [](const QVariantMap &) -> ViewController * {
        return new SettingViewController;
    });
    ScreenRoutes::define(ScreenRoutes::MyCollect, [](const QVariantMap &in) -> ViewController * {
        auto *list = new MyCollectViewController;
        list->setType(in.value(QStringLiteral("type")).toInt());
        return list;
    });

    // Flash sales: no inputs (a banner of type "discount", the home module's look-more).
    ScreenRoutes::define(ScreenRoutes::CarzyRush, [](const QVariantMap &) -> ViewController * {
        return new CarzyRushViewController;
    });
}

} // namespace ScreenTable
