/*
 * Alipay test double built on the desktop client. It records each call, forwards hand-back URLs to
 * the desktop parsing, and keeps the latest payOrder callback bound to its context. finishPayment
 * then delivers a result map to that callback. endPayment drops the callback when it is called
 * with the same context.
 */
#include "platform/services/FakeAlipayClient.h"

void FakeAlipayClient::payOrder(const QString &orderString, const QString &fromScheme, ResultCallback callback,
                                QObject *context)
{
    record(QStringLiteral("payOrder"), {orderString, fromScheme});
    // A later payOrder replaces an earlier pending callback, which is then never called.
    m_pending = BoundCallback<const QVariantMap &>(std::move(callback), context);
    m_pendingContext = context;
}

void FakeAlipayClient::endPayment(QObject *context)
{
    record(QStringLiteral("endPayment"), {QVariant::fromValue(context)});
    // A null context never clears the callback. m_pendingContext is a QPointer and reads null once
    // its object is destroyed, so after that no context matches.
    if (context && m_pendingContext == context)
        m_pending = {};
}

bool FakeAlipayClient::processOrderWithPaymentResult(const QUrl &url, ResultCallback callback)
{
    record(QStringLiteral("processOrderWithPaymentResult"), {url});
    return DesktopAlipayClient::processOrderWithPaymentResult(url, std::move(callback));
}

bool FakeAlipayClient::processAuthResult(const QUrl &url, ResultCallback callback)
{
    record(QStringLiteral("processAuthResult"), {url});
    return DesktopAlipayClient::processAuthResult(url, std::move(callback));
}

bool FakeAlipayClient::finishPayment(const QString &resultStatus, const QString &memo)
{
    if (!m_pending.isCallable())
        return false;
    // The callback is cleared before it runs, so a second finishPayment returns false, and a
    // payOrder made from inside the callback stays pending.
    const auto pending = std::exchange(m_pending, {});
    pending(QVariantMap{{"resultStatus", resultStatus}, {"memo", memo}, {"result", QString()}});
    return true;
}
