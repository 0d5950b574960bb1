#pragma once

#include "platform/services/BoundCallback.h"
#include "platform/services/DesktopAlipayClient.h"
#include "platform/services/ServiceCallLog.h"

// The Alipay client of the tests: records "payOrder", "endPayment", "processOrderWithPaymentResult"
// and "processAuthResult", reads hand-back URLs as the desktop client does, and keeps the callback
// of the latest payOrder until the test ends the payment or its screen is closed.
class FakeAlipayClient : public DesktopAlipayClient, public ServiceCallLog
{
public:
    bool isAvailable() const override { return m_available; }
    void setAvailable(bool available) { m_available = available; }
    void payOrder(const QString &orderString, const QString &fromScheme, ResultCallback callback,
                  QObject *context = nullptr) override;
    void endPayment(QObject *context) override;
    bool processOrderWithPaymentResult(const QUrl &url, ResultCallback callback) override;
    bool processAuthResult(const QUrl &url, ResultCallback callback) override;

    bool hasPendingPayment() const { return m_pending.isCallable(); }
    // Ends the pending payment with `resultStatus` ("9000": paid); false when none is pending.
    bool finishPayment(const QString &resultStatus, const QString &memo = {});

private:
    BoundCallback<const QVariantMap &> m_pending;
    QPointer<QObject> m_pendingContext;
    bool m_available = true;
};
