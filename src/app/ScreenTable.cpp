#include "app/ScreenTable.h"

#include "account/FindPassWordViewController.h"
#include "account/LoginScreens.h"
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
#include "core/StringExtension.h"
#include "core/ZOVWebViewController.h"
#include "goods/NewGoodsDetailViewController.h"
#include "home/CarzyRushViewController.h"
#include "member/DetailViewController.h"
#include "member/FacadeOrderViewController.h"
#include "member/LogisticsViewController.h"
#include "member/MyCollectViewController.h"
#include "member/OrderViewController.h"
#include "member/SettingViewController.h"
#include "member/UserInfoViewController.h"
#include "platform/foundation/Json.h"

#include <QJsonObject>

#include <optional>

namespace {
// An identifier handed over as text or a number, trimmed; empty for anything else (a list, an
// object, a null).
QString identifier(const QVariantMap &in, const QString &key)
{
    return StringExtension::stringUtils(in.value(key)).trimmed();
}

// A whole number handed over as a number or as text; none for anything else.
std::optional<int> number(const QVariantMap &in, const QString &key)
{
    bool isNumber = false;
    const int value = StringExtension::stringUtils(in.value(key)).trimmed().toInt(&isNumber);
    return isNumber ? std::optional<int>(value) : std::nullopt;
}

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
        const QString goodsID = identifier(in, QStringLiteral("goodsID"));
        if (goodsID.isEmpty())
            return nullptr;
        auto *goods = new NewGoodsDetailViewController;
        goods->setGoodsID(goodsID);
        goods->setSelectedSkuID(identifier(in, QStringLiteral("skuID")));
        return goods;
    });
    // Goods list: "sourceType" (0-8) and the keys of its source; a list without what its source
    // needs (the category of a category list, ...) would ask the server for nothing.
    ScreenRoutes::define(ScreenRoutes::GoodsList, [](const QVariantMap &in) -> ViewController * {
        const std::optional<int> type = number(in, QStringLiteral("sourceType"));
        const std::optional<GoodsListQuery::SourceType> sourceType =
            type ? GoodsListQuery::sourceTypeFromNumber(*type) : std::nullopt;
        GoodsListQuery::Inputs source;
        source.categoryID = identifier(in, QStringLiteral("categoryID"));
        source.keyword = StringExtension::stringUtils(in.value(QStringLiteral("keyword")));
        source.brandID = identifier(in, QStringLiteral("brandID"));
        source.placeID = identifier(in, QStringLiteral("placeID"));
        source.areaIds = identifier(in, QStringLiteral("areaIds"));
        source.manyGoodsIds = identifier(in, QStringLiteral("manyGoodsIds"));
        if (!GoodsListQuery::sourceQuery(sourceType, source))
            return nullptr;
        auto *list = new GoodsListViewController;
        list->setSourceType(sourceType);
        list->setCategoryID(source.categoryID);
        list->setKeyword(source.keyword);
        list->setBrandID(source.brandID);
        list->setPlaceID(source.placeID);
        list->setAreaIds(source.areaIds);
        list->setManyGoodsIds(source.manyGoodsIds);
        list->setTitle(StringExtension::stringUtils(in.value(QStringLiteral("title"))));
        return list;
    });

    // A page of the mobile web site: "requestUrl", its path on the site ("/act/618"), and
    // "webviewType", 0 an ordinary page (also when missing), 1 the page after a payment. A path
    // the site does not own is the page's own matter: it loads nothing.
    ScreenRoutes::define(ScreenRoutes::ZOVWebView, [](const QVariantMap &in) -> ViewController * {
        const QVariant path = in.value(QStringLiteral("requestUrl"));
        const bool isText = path.typeId() == QMetaType::QString
                            || (path.typeId() == QMetaType::QJsonValue && path.toJsonValue().isString());
        const QString requestUrl = isText ? StringExtension::stringUtils(path).trimmed() : QString();
        if (requestUrl.isEmpty())
            return nullptr;
        int webviewType = 0;
        if (in.contains(QStringLiteral("webviewType"))) {
            const std::optional<int> type = number(in, QStringLiteral("webviewType"));
            if (!type || (*type != 0 && *type != 1))
                return nullptr;
            webviewType = *type;
        }
        return new ZOVWebViewController(requestUrl, webviewType);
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
    // One sign-in screen at a time: one already shown is answered instead of a new one.
    ScreenRoutes::define(ScreenRoutes::Login, [](const QVariantMap &in) -> ViewController * {
        return LoginScreens::make(in.value(QStringLiteral("type")).toInt());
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
        const QString orderId = identifier(in, QStringLiteral("orderId"));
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
        const QJsonObject order = orderInput(in);
        if (!in.contains(QStringLiteral("ids")) && order.isEmpty())
            return nullptr;
        auto *logistics = new LogisticsViewController;
        if (in.contains(QStringLiteral("ids")))
            logistics->setIds(in.value(QStringLiteral("ids")).toStringList());
        else
            logistics->setPackages(OrderModel::fromJson(order).packageList().value_or(QList<PackageModel>()));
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
