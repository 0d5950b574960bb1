#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

class ViewController;

// Screens that a folder opens but may not include: a folder lower in the build (core's web page,
// the goods page) opening a screen built above it (the goods page, the cart, the sign-in screen).
// The application fills the table at launch with a maker per screen; a screen nobody has made yet
// opens as a PendingScreen that carries its inputs, so a route never ends in a silent no-op.
namespace ScreenRoutes {

// A screen's inputs by the names of its properties ("goodsID", "type", ...).
using Maker = std::function<ViewController *(const QVariantMap &inputs)>;

// Names are the screens' class names.
inline const QString Login = QStringLiteral("LoginViewController");
inline const QString FindPassWord = QStringLiteral("FindPassWordViewController");
inline const QString GoodsDetail = QStringLiteral("NewGoodsDetailViewController");
inline const QString GoodsList = QStringLiteral("GoodsListViewController");
inline const QString Search = QStringLiteral("SearchViewController");
inline const QString QRCode = QStringLiteral("QRCodeViewController");
inline const QString ZOVWebView = QStringLiteral("ZOVWebViewController");
inline const QString Cart = QStringLiteral("CartViewController");
inline const QString Invoice = QStringLiteral("InvoiceViewController");
inline const QString Cashier = QStringLiteral("CashierViewController");
inline const QString RedPacket = QStringLiteral("RedPacketViewController");
inline const QString Address = QStringLiteral("AddressViewController");
inline const QString AddAddress = QStringLiteral("AddAddressViewController");
inline const QString Order = QStringLiteral("OrderViewController");
inline const QString OrderDetail = QStringLiteral("DetailViewController");
inline const QString FacadeOrder = QStringLiteral("FacadeOrderViewController");
inline const QString Logistics = QStringLiteral("LogisticsViewController");
inline const QString UserInfo = QStringLiteral("UserInfoViewController");
inline const QString MyCollect = QStringLiteral("MyCollectViewController");
inline const QString BrowsingHistory = QStringLiteral("BrowsingHistoryViewController");
inline const QString Setting = QStringLiteral("SettingViewController");
inline const QString CarzyRush = QStringLiteral("CarzyRushViewController");

void define(const QString &name, Maker maker);
// Takes a maker out again (tests).
void forget(const QString &name);
bool isDefined(const QString &name);
// The screen `name` made from `inputs`, or a PendingScreen carrying both when no maker is defined
// or the maker turns the inputs down (returns null). Never null; the caller owns the screen.
ViewController *make(const QString &name, const QVariantMap &inputs = {});

} // namespace ScreenRoutes
