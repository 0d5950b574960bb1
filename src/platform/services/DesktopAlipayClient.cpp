/*
 * Desktop Alipay client: payments go to the simulated payment sheet when it is enabled, and
 * otherwise end as not paid on the next event-loop turn; hand-back URLs are parsed into, and built
 * from, the three-key result dictionary. Both payment answers pass through BoundCallback, so
 * nothing reaches the caller after its context object is destroyed.
 * processOrderWithPaymentResult() and processAuthResult() differ only in the host that
 * deliverResult() expects.
 */
#include "platform/services/DesktopAlipayClient.h"

#include "platform/services/BoundCallback.h"
#include "platform/services/HandBackUrl.h"
#include "platform/services/ServiceLog.h"
#include "platform/services/SimulatedPayment.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTimer>

namespace {
const QString kSafePay = QStringLiteral("safepay");
const QString kPlatformApi = QStringLiteral("platformapi");
const QString kResultStatus = QStringLiteral("resultStatus");
const QString kMemo = QStringLiteral("memo");
const QString kResult = QStringLiteral("result");
} // namespace

DesktopAlipayClient::DesktopAlipayClient(const QString &appScheme) : m_scheme(appScheme) {}

bool DesktopAlipayClient::isAvailable() const
{
    return SimulatedPayment::isEnabled();
}

// The order string and return scheme are not read, because no payment service is reached on a
// desktop.
void DesktopAlipayClient::payOrder(const QString &, const QString &, ResultCallback callback, QObject *context)
{
    // The callback is copied here rather than moved, because the not-paid path below still needs
    // it when no simulated sheet takes the payment.
    const auto answer = [bound = BoundCallback<const QVariantMap &>(callback, context)](const char *status,
                                                                                        const QString &memo) {
        bound(QVariantMap{{kResultStatus, QString::fromLatin1(status)}, {kMemo, memo}, {kResult, QString()}});
    };
    const auto simulated = SimulatedPayment::ask(QStringLiteral("支付宝"), context, [answer](SimulatedPayment::Outcome outcome) {
        switch (outcome) {
        case SimulatedPayment::Outcome::Paid:
            return answer(paidStatus, QStringLiteral("simulated payment"));
        case SimulatedPayment::Outcome::Failed:
            return answer(notPaidStatus, QStringLiteral("simulated failure"));
        case SimulatedPayment::Outcome::Cancelled:
            return answer(cancelledStatus, QStringLiteral("simulated cancellation"));
        }
    });
    if (simulated)
        return;
    logUnavailable("Alipay payment");
    // A failed status "4000" with an empty result, the same shape that the simulated sheet's
    // answers have.
    const QVariantMap notPaid{{kResultStatus, QString::fromLatin1(notPaidStatus)},
                              {kMemo, QStringLiteral("Alipay is not available on this computer")},
                              {kResult, QString()}};
    // Answered later, as the phone answers after the payment screen, never inside the call.
    QTimer::singleShot(0, qApp, [bound = BoundCallback<const QVariantMap &>(std::move(callback), context), notPaid] {
        bound(notPaid);
    });
}

void DesktopAlipayClient::endPayment(QObject *context)
{
    SimulatedPayment::dismiss(context);
}

bool DesktopAlipayClient::processOrderWithPaymentResult(const QUrl &url, ResultCallback callback)
{
    return deliverResult(url, kSafePay, callback);
}

bool DesktopAlipayClient::processAuthResult(const QUrl &url, ResultCallback callback)
{
    return deliverResult(url, kPlatformApi, callback);
}

bool DesktopAlipayClient::deliverResult(const QUrl &url, const QString &host, const ResultCallback &callback) const
{
    const auto result = parseResultURL(url, m_scheme, host);
    if (!result)
        return false;
    // A recognised URL returns true even when the callback is empty, so the caller knows the URL
    // was consumed.
    if (callback)
        callback(*result);
    return true;
}

std::optional<QVariantMap> DesktopAlipayClient::parseResultURL(const QUrl &url, const QString &scheme, const QString &host)
{
    // resultStatus must be one to six digits: "9000" passes, while "", "90a0" or "1234567" make
    // the whole URL unrecognised.
    static const QRegularExpression statusShape(QStringLiteral("^[0-9]{1,6}$"));
    const auto f = HandBackUrl::fields(url, scheme, host);
    if (!f || !statusShape.match(f->value(kResultStatus)).hasMatch())
        return std::nullopt;
    return QVariantMap{{kResultStatus, f->value(kResultStatus)}, {kMemo, f->value(kMemo)}, {kResult, f->value(kResult)}};
}

QUrl DesktopAlipayClient::resultURL(const QString &scheme, const QString &host, const QVariantMap &resultDic)
{
    HandBackUrl::Fields fields;
    // Only the three result keys are written, each converted with toString(); any other entry of
    // resultDic is dropped.
    for (const QString &key : {kResultStatus, kMemo, kResult})
        fields.insert(key, resultDic.value(key).toString());
    return HandBackUrl::make(scheme, host, fields);
}
