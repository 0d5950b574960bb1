#pragma once

#include "platform/services/UnionPayClient.h"

// UnionPay on a desktop: its payment screens do not exist here, so it reports itself not
// available, and startPay() answers false and tells the delegate "fail" after the caller has
// returned, as a failed payment would. With the sandbox's simulated payment switched on
// (SimulatedPayment) it is available and its sheet ends the payment: "success", "fail", "cancel".
class DesktopUnionPayClient : public UnionPayClient
{
public:
    static constexpr const char *failResult = "fail";
    static constexpr const char *successResult = "success";
    static constexpr const char *cancelResult = "cancel";

    bool isAvailable() const override;
    bool startPay(const QString &tn, const QString &mode, QObject *viewController, UnionPayDelegate *delegate) override;
    void endPayment(QObject *viewController) override;
};
