#pragma once

#include "platform/services/AlipayClient.h"

#include <optional>

// Alipay on a desktop: there is no Alipay application or payment page to hand an order to, so
// it reports itself not available and payOrder() answers, after the caller has returned, with
// "resultStatus" "4000" (not paid). With the sandbox's simulated payment switched on
// (SimulatedPayment) it is available and its sheet ends the payment: "9000" paid, "4000"
// failed, "6001" cancelled.
// Hand-back URLs are read in this format (the scheme is the application's own, fixed at
// construction):
//
//   <scheme>://safepay/?resultStatus=<digits>[&memo=<text>][&result=<text>]       payment
//   <scheme>://platformapi/?resultStatus=<digits>[&memo=<text>][&result=<text>]   authorisation
class DesktopAlipayClient : public AlipayClient
{
public:
    static constexpr const char *defaultScheme = "zovmarket";
    static constexpr const char *notPaidStatus = "4000";
    static constexpr const char *paidStatus = "9000";
    static constexpr const char *cancelledStatus = "6001";

    explicit DesktopAlipayClient(const QString &appScheme = QString::fromLatin1(defaultScheme));

    bool isAvailable() const override;
    void payOrder(const QString &orderString, const QString &fromScheme, ResultCallback callback,
                  QObject *context = nullptr) override;
    void endPayment(QObject *context) override;
    bool processOrderWithPaymentResult(const QUrl &url, ResultCallback callback) override;
    bool processAuthResult(const QUrl &url, ResultCallback callback) override;

    // The result dictionary `url` carries when its scheme is `scheme` and its host `host`.
    static std::optional<QVariantMap> parseResultURL(const QUrl &url, const QString &scheme, const QString &host);
    static QUrl resultURL(const QString &scheme, const QString &host, const QVariantMap &resultDic);

protected:
    bool deliverResult(const QUrl &url, const QString &host, const ResultCallback &callback) const;

private:
    QString m_scheme;
};
