#pragma once

#include "platform/foundation/DelegateRef.h"
#include "platform/services/ServiceCallLog.h"
#include "platform/services/UnionPayClient.h"

// The UnionPay client of the tests: records "startPay" (tn, mode) and "endPayment", and keeps the
// delegate of the latest payment until the test ends it or its screen is closed.
class FakeUnionPayClient : public UnionPayClient, public ServiceCallLog
{
public:
    bool isAvailable() const override { return m_available; }
    void setAvailable(bool available) { m_available = available; }
    bool startPay(const QString &tn, const QString &mode, QObject *viewController, UnionPayDelegate *delegate) override;
    void endPayment(QObject *viewController) override;

    void setStartResult(bool result) { m_startResult = result; }
    QObject *lastViewController() const { return m_viewController; }
    // Tells the pending payment's delegate `result`; false when no live delegate waits.
    bool finishPayment(const QString &result);
    bool hasPendingPayment() const { return bool(m_pending); }

private:
    bool m_startResult = true;
    bool m_available = true;
    QPointer<QObject> m_viewController;
    DelegateRef<UnionPayDelegate> m_pending;
};
