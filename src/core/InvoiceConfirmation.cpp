#include "core/InvoiceConfirmation.h"

#include "core/BaseViewController.h"
#include "core/Money.h"
#include "core/NetWorking.h"
#include "core/Quantity.h"
#include "core/ReplyEnvelope.h"
#include "core/ScreenLoad.h"
#include "core/ScreenRoutes.h"
#include "platform/foundation/Json.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"

#include <QJsonObject>

namespace {

void pushOn(ViewController *screen, ViewController *next)
{
    NavigationController *nav = screen ? screen->navigationController() : nullptr;
    if (!nav) {
        delete next;
        return;
    }
    nav->pushViewController(next, true);
}

// Answers the "no address yet" alert for the screen it belongs to, and goes with it.
class AddressAlertAnswer : public QObject, public AlertViewDelegate
{
public:
    explicit AddressAlertAnswer(ViewController *screen) : QObject(screen), m_screen(screen) {}

    void alertViewClickedButtonAtIndex(AlertView *, int buttonIndex) override
    {
        if (buttonIndex == 1 && m_screen)
            pushOn(m_screen, ScreenRoutes::make(ScreenRoutes::AddAddress, {{QStringLiteral("pushIndex"), 1}}));
    }
    void alertViewDidDismissWithButtonIndex(AlertView *, int) override { deleteLater(); }

private:
    QPointer<ViewController> m_screen;
};

// An amount by the shop's one rule, sent as text or as a number; a missing one reads as 0.
bool readableAmount(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return Json::isAbsent(value) || Money::fromJson(value).has_value();
}

// A goods line's quantity, as text or a number, read by the shop's one rule for counts.
bool readableQuantity(const QJsonValue &value)
{
    return (value.isString() || value.isDouble()) && Quantity::fromString(Json::string(value)).has_value();
}

// The goods ("sku"), a unit price and a quantity.
bool readableLine(const QJsonValue &line)
{
    const QJsonObject object = line.toObject();
    return line.isObject() && object.value(QStringLiteral("sku")).isObject()
           && readableAmount(object, QStringLiteral("price")) && readableQuantity(object.value(QStringLiteral("num")));
}

} // namespace

QVariantMap InvoiceConfirmation::Request::parameters() const
{
    QVariantMap parameters{{QStringLiteral("invoicekey"), invoicekey}, {QStringLiteral("mobilecheck"), mobilecheck}};
    if (!purchase.isEmpty()) {
        parameters.insert(QStringLiteral("purchase"), purchase);
        parameters.insert(QStringLiteral("number"), number);
    }
    return parameters;
}

void InvoiceConfirmation::send(BaseViewController *screen, const Request &request, TextStyle style,
                               std::function<void(const QJsonValue &)> onPayload,
                               std::function<void()> onFailure, std::function<void()> onRefusal)
{
    if (!screen)
        return;
    screen->showHUD();
    QPointer<BaseViewController> guard(screen);
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(QStringLiteral("/member/invoice/newconfirm")), request.parameters(), screen,
        [guard, style, onPayload, onFailure, onRefusal](const QJsonValue &reply) {
            if (!guard)
                return;
            guard->hideHUD();
            const ReplyEnvelope envelope = ReplyEnvelope::read(reply);
            // A "status" that is not text is no answer of the shop's: never act on its "msg".
            if (!envelope.wellFormed) {
                if (onFailure)
                    onFailure();
                return;
            }
            if (envelope.ok) {
                // An "ok" without an order that can be paid is no answer to act on.
                if (!isPayable(envelope.msg)) {
                    if (onFailure)
                        onFailure();
                    return;
                }
                if (onPayload)
                    onPayload(envelope.msg);
                return;
            }
            // A refusal without words still says that the order was not confirmed.
            handleRefusal(guard, envelope.code(), envelope.message(ScreenLoad::failureText()), style);
            if (guard && onRefusal)
                onRefusal();
        },
        [guard, onFailure] {
            if (!guard)
                return;
            guard->hideHUD();
            if (onFailure)
                onFailure();
        });
}

void InvoiceConfirmation::handleRefusal(BaseViewController *screen, int code, const QString &text, TextStyle style)
{
    if (!screen)
        return;
    if (code == bindTelephoneCode) {
        pushOn(screen, ScreenRoutes::make(ScreenRoutes::Login, {{QStringLiteral("type"), 2}}));
        return;
    }
    if (code == noAddressCode) {
        auto *alert = new AlertView(QString(), QStringLiteral("您还没有填写收货地址！"), new AddressAlertAnswer(screen),
                                    QStringLiteral("不去了"), {QStringLiteral("去填写")});
        alert->show();
        return;
    }
    if (style == TextStyle::Toast)
        screen->showTool(text);
    else
        showTextAlert(text);
}

bool InvoiceConfirmation::isPayable(const QJsonValue &payload)
{
    if (!payload.isObject())
        return false;
    const QJsonObject order = payload.toObject();
    // Parcels: a list of lists of goods lines, none of them empty. An order without any (none
    // at all, or an empty list) would be placed and paid without the member seeing what it holds.
    const QJsonValue packages = order.value(QStringLiteral("packageList"));
    if (!packages.isArray() || packages.toArray().isEmpty())
        return false;
    for (const QJsonValue &parcel : packages.toArray()) {
        if (!parcel.isArray() || parcel.toArray().isEmpty())
            return false;
        for (const QJsonValue &line : parcel.toArray())
            if (!readableLine(line))
                return false;
    }
    // The member's default address, or none yet (the screen then asks for one).
    const QJsonValue address = order.value(QStringLiteral("addressinfo"));
    if (!address.isObject() && !Json::isAbsent(address))
        return false;
    // The red packets offered: a list, or none (missing or null) for an empty one.
    const QJsonValue packets = order.value(QStringLiteral("redpacket"));
    if (!packets.isArray() && !Json::isAbsent(packets))
        return false;
    for (const QString &key : {QStringLiteral("price"), QStringLiteral("freight"), QStringLiteral("balance")})
        if (!readableAmount(order, key))
            return false;
    return true;
}

ViewController *InvoiceConfirmation::confirmationScreen(const QJsonValue &payload, const Request &request,
                                                        ViewController *popViewController)
{
    if (!isPayable(payload)) {
        if (auto *screen = qobject_cast<BaseViewController *>(popViewController))
            screen->showTool(ScreenLoad::failureText());
        return nullptr;
    }
    return ScreenRoutes::make(ScreenRoutes::Invoice,
                              {{QStringLiteral("payload"), payload.toVariant()},
                               {QStringLiteral("skuids"), request.mobilecheck},
                               {QStringLiteral("number"), request.number},
                               {QStringLiteral("purchase"), request.purchase},
                               {QStringLiteral("invoicekey"), request.invoicekey},
                               {QStringLiteral("popViewController"), QVariant::fromValue<QObject *>(popViewController)}});
}

void InvoiceConfirmation::showTextAlert(const QString &text)
{
    auto *alert = new AlertView(QString(), text, nullptr, QStringLiteral("确定"));
    alert->show();
}
