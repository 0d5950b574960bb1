#pragma once

#include <QObject>
#include <QString>

// Learns how a UnionPay payment ended: "success", "fail" or "cancel".
class UnionPayDelegate
{
public:
    virtual ~UnionPayDelegate() = default;
    virtual void unionPayResult(const QString &result) = 0;
};

// The client of the UnionPay payment service. It pays inside the application, over the
// presenting screen, and answers the delegate; nothing comes back by URL.
class UnionPayClient
{
public:
    virtual ~UnionPayClient() = default;

    // Whether a payment can be made here at all; the cashier asks before it fetches payment data.
    virtual bool isAvailable() const { return true; }

    // Starts paying the transaction `tn` in `mode` ("00": production) over `viewController`.
    // False when the payment could not start. The delegate is not told once it is destroyed.
    virtual bool startPay(const QString &tn, const QString &mode, QObject *viewController,
                          UnionPayDelegate *delegate) = 0;
    // Closes the payment screen shown over `viewController`, without an answer to its delegate:
    // the order was paid another way.
    virtual void endPayment(QObject *viewController) { Q_UNUSED(viewController) }
};
