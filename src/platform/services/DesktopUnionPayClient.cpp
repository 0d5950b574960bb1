#include "platform/services/DesktopUnionPayClient.h"

#include "platform/foundation/DelegateRef.h"
#include "platform/services/ServiceLog.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

bool DesktopUnionPayClient::startPay(const QString &, const QString &, QObject *viewController, UnionPayDelegate *delegate)
{
    logUnavailable("UnionPay payment");
    QTimer::singleShot(0, viewController ? viewController : qApp,
                       [ref = DelegateRef<UnionPayDelegate>(delegate)] {
                           if (UnionPayDelegate *d = ref.get())
                               d->unionPayResult(QString::fromLatin1(failResult));
                       });
    return false;
}
