#include "core/InvoiceConfirmation.h"

#include "core/BaseViewController.h"
#include "core/NetWorking.h"
#include "core/ReplyEnvelope.h"
#include "core/ScreenRoutes.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"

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
                               std::function<void()> onTransportFailure, std::function<void()> onRefusal)
{
    if (!screen)
        return;
    screen->showHUD();
    QPointer<BaseViewController> guard(screen);
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(QStringLiteral("/member/invoice/newconfirm")), request.parameters(), screen,
        [guard, style, onPayload, onRefusal](const QJsonValue &reply) {
            if (!guard)
                return;
            guard->hideHUD();
            const ReplyEnvelope envelope = ReplyEnvelope::read(reply);
            if (envelope.ok) {
                if (onPayload)
                    onPayload(envelope.msg);
                return;
            }
            handleRefusal(guard, envelope.code(), envelope.message(), style);
            if (guard && onRefusal)
                onRefusal();
        },
        [guard, onTransportFailure] {
            if (!guard)
                return;
            guard->hideHUD();
            if (onTransportFailure)
                onTransportFailure();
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

ViewController *InvoiceConfirmation::confirmationScreen(const QJsonValue &payload, const Request &request,
                                                        ViewController *popViewController)
{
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
