#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>

// The client of the Alipay payment service. A result reaches the application as a dictionary
// whose "resultStatus" holds the outcome as text ("9000": paid), with "memo" and "result".
class AlipayClient
{
public:
    using ResultCallback = std::function<void(const QVariantMap &resultDic)>;

    virtual ~AlipayClient() = default;

    // Whether a payment can be made here at all; the cashier asks before it fetches payment data.
    virtual bool isAvailable() const { return true; }

    // Whether `text` has the shape of an order string the library pays: "key=value" fields
    // joined by "&", keys of letters, digits and "_", each key once, no control characters, and
    // a non-empty signature "sign". Anything else (a sentence, an object's text) is no order.
    static bool isOrderString(const QString &text);

    // Pays `orderString` (from the API server); `fromScheme` is this application's URL scheme,
    // by which the Alipay application returns. The callback is dropped once `context` is gone.
    virtual void payOrder(const QString &orderString, const QString &fromScheme, ResultCallback callback,
                          QObject *context = nullptr) = 0;
    // Closes the payment screen that payOrder() showed for `context`, without an answer: the
    // order was paid another way. A payment in the Alipay application itself cannot be closed.
    virtual void endPayment(QObject *context) { Q_UNUSED(context) }
    // The payment result carried by a hand-back URL of host "safepay"; true when it was one.
    virtual bool processOrderWithPaymentResult(const QUrl &url, ResultCallback callback) = 0;
    // The authorisation result carried by a hand-back URL of host "platformapi".
    virtual bool processAuthResult(const QUrl &url, ResultCallback callback) = 0;
    // Either of the two above, chosen by the URL's host.
    bool handleOpenURL(const QUrl &url, ResultCallback callback);
};
