/*
 * Desktop UnionPay client: payments go to the simulated payment sheet when it is enabled;
 * otherwise the delegate hears "fail" on the next event-loop turn. The transaction number and mode
 * are never read.
 */
#include "platform/services/DesktopUnionPayClient.h"

#include "platform/foundation/DelegateRef.h"
#include "platform/services/ServiceLog.h"
#include "platform/services/SimulatedPayment.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

bool DesktopUnionPayClient::isAvailable() const
{
    return SimulatedPayment::isEnabled();
}

bool DesktopUnionPayClient::startPay(const QString &, const QString &, QObject *viewController, UnionPayDelegate *delegate)
{
    const auto simulated = SimulatedPayment::ask(
        QStringLiteral("银联"), viewController, [ref = DelegateRef<UnionPayDelegate>(delegate)](SimulatedPayment::Outcome outcome) {
            UnionPayDelegate *d = ref.get();
            if (!d)
                return;
            const char *result = outcome == SimulatedPayment::Outcome::Paid     ? successResult
                                 : outcome == SimulatedPayment::Outcome::Failed ? failResult
                                                                                : cancelResult;
            d->unionPayResult(QString::fromLatin1(result));
        });
    if (simulated)
        return true;
    logUnavailable("UnionPay payment");
    // When a viewController is given, it owns the timer's answer, so closing it first drops the
    // "fail"; otherwise the application carries the answer.
    QTimer::singleShot(0, viewController ? viewController : qApp,
                       [ref = DelegateRef<UnionPayDelegate>(delegate)] {
                           if (UnionPayDelegate *d = ref.get())
                               d->unionPayResult(QString::fromLatin1(failResult));
                       });
    return false;
}

void DesktopUnionPayClient::endPayment(QObject *viewController)
{
    SimulatedPayment::dismiss(viewController);
}
