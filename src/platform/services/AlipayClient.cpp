/*
 * Routes Alipay hand-back URLs to the payment or authorisation reader by host, and checks whether
 * a text has the shape of a signed order string.
 */
#include "platform/services/AlipayClient.h"

#include <QSet>

#include <algorithm>

bool AlipayClient::handleOpenURL(const QUrl &url, ResultCallback callback)
{
    // Host matching ignores case, so "SafePay" and "safepay" both count as a payment result; any
    // other host is left unhandled with false.
    if (url.host().compare(QLatin1String("safepay"), Qt::CaseInsensitive) == 0)
        return processOrderWithPaymentResult(url, std::move(callback));
    if (url.host().compare(QLatin1String("platformapi"), Qt::CaseInsensitive) == 0)
        return processAuthResult(url, std::move(callback));
    return false;
}

bool AlipayClient::isOrderString(const QString &text)
{
    const auto isKeyCharacter = [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
               || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
    };
    if (text.isEmpty())
        return false;
    QSet<QStringView> keys;
    bool isSigned = false;
    for (const QStringView field : QStringView(text).split(QLatin1Char('&'))) {
        const qsizetype eq = field.indexOf(QLatin1Char('='));
        // Rejects a field with no "=" (eq -1, which a trailing "&" also produces as an empty
        // field) or with an empty key (eq 0); only the first "=" splits, so a value may hold more.
        if (eq <= 0)
            return false;
        const QStringView key = field.left(eq);
        const QStringView value = field.mid(eq + 1);
        if (keys.contains(key) || !std::all_of(key.begin(), key.end(), isKeyCharacter))
            return false;
        keys.insert(key);
        for (const QChar c : value)
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                return false;
        // The signature comes bare ("sign=abc") or quoted ("sign=\"abc\""); either way not empty.
        if (key == QLatin1String("sign") && !value.isEmpty() && value != QLatin1String("\"\""))
            isSigned = true;
    }
    return isSigned;
}
