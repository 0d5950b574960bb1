#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QObject;
class ViewController;

// Screens that a folder opens but may not include: a folder lower in the build (core's web page,
// the goods page) opening a screen built above it (the goods page, the cart, the sign-in screen).
// The application fills the table at launch with a maker for every route below. A route that
// cannot be made (no maker, or inputs its maker turns down) opens nothing: its caller takes its
// failure path. A route that shows one screen at a time (the sign-in) may answer with the screen
// it already shows: that one stays in front and nothing new is pushed, which is no failure.
namespace ScreenRoutes {

// A screen's inputs by the names of its properties ("goodsID", "type", ...). A maker answers with
// a new screen, or with one already on a navigation stack (see above), or null.
using Maker = std::function<ViewController *(const QVariantMap &inputs)>;

// Every route, once: its name here and the class of its screen, which is the route's name.
#define ZOV_SCREEN_ROUTES(X)                                                                       \
    X(Login, "LoginViewController")                                                                \
    X(FindPassWord, "FindPassWordViewController")                                                  \
    X(GoodsDetail, "NewGoodsDetailViewController")                                                 \
    X(GoodsList, "GoodsListViewController")                                                        \
    X(Search, "SearchViewController")                                                              \
    X(QRCode, "QRCodeViewController")                                                              \
    X(ZOVWebView, "ZOVWebViewController")                                                          \
    X(Cart, "CartViewController")                                                                  \
    X(Invoice, "InvoiceViewController")                                                            \
    X(Cashier, "CashierViewController")                                                            \
    X(RedPacket, "RedPacketViewController")                                                        \
    X(Address, "AddressViewController")                                                            \
    X(AddAddress, "AddAddressViewController")                                                      \
    X(Order, "OrderViewController")                                                                \
    X(OrderDetail, "DetailViewController")                                                         \
    X(FacadeOrder, "FacadeOrderViewController")                                                    \
    X(Logistics, "LogisticsViewController")                                                        \
    X(UserInfo, "UserInfoViewController")                                                          \
    X(MyCollect, "MyCollectViewController")                                                        \
    X(Setting, "SettingViewController")                                                            \
    X(CarzyRush, "CarzyRushViewController")

#define ZOV_SCREEN_ROUTE_NAME(route, screenClass) inline const QString route = QStringLiteral(screenClass);
ZOV_SCREEN_ROUTES(ZOV_SCREEN_ROUTE_NAME)
#undef ZOV_SCREEN_ROUTE_NAME

// Every route name above, in that order.
QStringList names();

void define(const QString &name, Maker maker);
// Takes a maker out again (tests).
void forget(const QString &name);
bool isDefined(const QString &name);

// The screen `name` made from `inputs`, owned by the caller. Null when no maker is defined for it
// or the maker turns the inputs down (both logged): the caller takes its failure path. Null too,
// without a word, when the route's screen is already shown: the caller's push then does nothing.
ViewController *make(const QString &name, const QVariantMap &inputs = {});

// Makes `name` and pushes it, animated, on the navigation controller of `from`. What cannot be
// made tells the member on `from` (notOpened). Returns the screen pushed, the one already shown
// for the route, or null.
ViewController *open(ViewController *from, const QString &name, const QVariantMap &inputs = {});
// What a member sees when a screen cannot be opened: the toast "网络或数据错误！" on `from`, when it
// is a base screen.
void notOpened(ViewController *from);

// The route a screen was made for, or its class name for a screen made otherwise.
QString nameOf(const QObject *screen);
// Marks `screen` as made for the route `name` (make does it for every screen it makes).
void tag(QObject *screen, const QString &name);

} // namespace ScreenRoutes
