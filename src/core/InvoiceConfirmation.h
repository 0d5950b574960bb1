#pragma once

#include <QJsonValue>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>

class BaseViewController;
class ViewController;

// The order confirmation "/member/invoice/newconfirm", through which every purchase passes: the
// cart settling a group, the goods page and the flash-sale screen buying at once. This is the
// request and the reply handling the three share; the payload itself is read by the confirmation
// screen (opened by name, with the payload as its input).
class InvoiceConfirmation
{
public:
    // "invoicekey" names the checkout unit, "mobilecheck" the SKU ids joined by ","; a purchase
    // at once adds "purchase" "1" and "number", the quantity.
    struct Request {
        QString invoicekey;
        QString mobilecheck;
        QString purchase; // "1" for a purchase at once, else empty (not sent)
        QString number;   // sent with a purchase at once
        QVariantMap parameters() const;
    };
    // How the caller shows a refusal's text: the cart and the goods page in an alert with "确定",
    // the flash-sale screen as a toast.
    enum class TextStyle { Alert, Toast };

    static constexpr int bindTelephoneCode = 101;
    static constexpr int noAddressCode = 102;

    // Shows the screen's HUD and sends the request for `screen`. On success with a payable
    // order (isPayable) the payload ("msg") goes to `onPayload`; a refusal is handled by
    // handleRefusal, then `onRefusal` (optional) is called; a transport failure, and an "ok"
    // whose payload is no payable order, only hide the HUD and then call `onFailure` (optional;
    // the callers say ScreenLoad::failureText()). So exactly one of the three follows each request the
    // screen outlives.
    static void send(BaseViewController *screen, const Request &request, TextStyle style,
                     std::function<void(const QJsonValue &payload)> onPayload,
                     std::function<void()> onFailure = {}, std::function<void()> onRefusal = {});

    // A refusal: code 101 opens the sign-in screen to bind a telephone number; 102 asks
    // "您还没有填写收货地址！" and "去填写" opens the address form in add mode; any other text is
    // shown in the caller's style.
    static void handleRefusal(BaseViewController *screen, int code, const QString &text, TextStyle style);

    // A payload ("msg") that shows an order the member can be asked to pay: an object whose
    // "packageList" is a non-empty list of parcels, each a non-empty list of goods lines (an
    // object with its goods "sku", a readable "price" and a "num" that Quantity reads): an order
    // the member sees before paying; whose "addressinfo" is an address or absent (null or
    // missing: the member chooses one); whose "redpacket" is a list or absent (none offered);
    // and whose "price", "freight" and "balance" the shop's amount rule reads (Money::fromJson)
    // or are absent (null or missing: 0).
    static bool isPayable(const QJsonValue &payload);
    // The confirmation screen for a payload, with the inputs it needs to place the order: the
    // same request values again, and the screen it returns to. Null for a payload that is not
    // payable; popViewController (the screen that asked) then shows ScreenLoad::failureText() as a
    // toast.
    static ViewController *confirmationScreen(const QJsonValue &payload, const Request &request,
                                              ViewController *popViewController);
    // Shows a text in an alert without title and a single "确定".
    static void showTextAlert(const QString &text);
};
