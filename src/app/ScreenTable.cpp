#include "app/ScreenTable.h"

#include "account/FindPassWordViewController.h"
#include "account/LoginViewController.h"
#include "cart/AddAddressViewController.h"
#include "cart/AddressViewController.h"
#include "cart/CartViewController.h"
#include "cart/CashierViewController.h"
#include "cart/ConfirmInvoiceModel.h"
#include "cart/InvoiceViewController.h"
#include "cart/RedPacketViewController.h"
#include "catalogue/GoodsListViewController.h"
#include "catalogue/QRCodeViewController.h"
#include "catalogue/SearchViewController.h"
#include "core/ScreenRoutes.h"
#include "goods/NewGoodsDetailViewController.h"
#include "member/DetailViewController.h"
#include "member/FacadeOrderViewController.h"
#include "member/LogisticsViewController.h"
#include "home/CarzyRushViewController.h"
#include "member/MyCollectViewController.h"
#include "member/OrderViewController.h"
#include "member/SettingViewController.h"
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
#include "member/UserInfoViewController.h"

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

    // Profile editor: no inputs.
    ScreenRoutes::define(ScreenRoutes::UserInfo, [](const QVariantMap &) -> ViewController * {
        return new UserInfoViewController;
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

    // Order list: "selectIndex" (1 全部, 2 待付款, 3 待收货, 4 已完成), "backMark" (true: Back goes
    // one screen back, as from the cashier). Without a tab it opens on 待付款.
    ScreenRoutes::define(ScreenRoutes::Order, [](const QVariantMap &in) -> ViewController * {
        auto *orders = new OrderViewController;
        bool isNumber = false;
        const int tab = in.value(QStringLiteral("selectIndex")).toInt(&isNumber);
        if (isNumber)
            orders->setSelectIndex(tab);
        orders->setBackMark(in.value(QStringLiteral("backMark")).toBool());
        return orders;
    });

    // Cashier: "orderID", "orderPrice" and "remainingTime" as the confirmation and the order rows
    // pass them ("orderId"/"invoiceid", "balance", "time"/"gettime" read too), "backMark"; without
    // an order id there is nothing to pay.
    ScreenRoutes::define(ScreenRoutes::Cashier, [](const QVariantMap &in) -> ViewController * {
        return CashierViewController::fromInputs(in);
    });
    // Red packets: no inputs.
    ScreenRoutes::define(ScreenRoutes::RedPacket, [](const QVariantMap &) -> ViewController * {
        return new RedPacketViewController;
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

    // Flash sales: no inputs (a banner of type "discount", the home module's look-more).
    ScreenRoutes::define(ScreenRoutes::CarzyRush, [](const QVariantMap &) -> ViewController * {
        return new CarzyRushViewController;
    });
}

} // namespace ScreenTable
