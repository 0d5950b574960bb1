/*
 * UnionPay test double. startPay records its call and keeps the view controller and delegate.
 * endPayment drops the delegate only for the same view controller. finishPayment hands a result
 * string to the kept delegate.
 */
#include "platform/services/FakeUnionPayClient.h"

bool FakeUnionPayClient::startPay(const QString &tn, const QString &mode, QObject *viewController,
                                  UnionPayDelegate *delegate)
{
    record(QStringLiteral("startPay"), {tn, mode});
    m_viewController = viewController;
    // A later startPay replaces an earlier delegate and view controller.
    m_pending = DelegateRef<UnionPayDelegate>(delegate);
    return m_startResult;
}

void FakeUnionPayClient::endPayment(QObject *viewController)
{
    record(QStringLiteral("endPayment"), {QVariant::fromValue(viewController)});
    // A null or different view controller leaves the payment pending.
    if (viewController && m_viewController == viewController)
        m_pending = {};
}

bool FakeUnionPayClient::finishPayment(const QString &result)
{
    // The reference is cleared before the delegate is called, so a second finishPayment returns
    // false.
    UnionPayDelegate *delegate = std::exchange(m_pending, {}).get();
    if (!delegate)
        return false;
    delegate->unionPayResult(result);
    return true;
}
