#pragma once

#include "platform/services/UnionPayClient.h"

// UnionPay on a desktop: its payment screens do not exist here, so startPay() answers false
// and tells the delegate "fail" after the caller has returned, as a failed payment would.
class DesktopUnionPayClient : public UnionPayClient
{
public:
    static constexpr const char *failResult = "fail";

    bool startPay(const QString &tn, const QString &mode, QObject *viewController, UnionPayDelegate *delegate) override;
};
