#pragma once

#include <QJsonValue>
#include <QString>
#include <QVariant>

// Text helpers shared by the screens and models.
class StringExtension
{
public:
    // Text for display from a value of a server reply: empty for a missing value, a JSON null,
    // empty text and the placeholder texts "<null>" and "(null)" that some replies carry;
    // a number as its decimal text (0 -> "0", 12.5 -> "12.5"); true/false as "1"/"0";
    // any other text unchanged. Objects and arrays give the empty text: they have no display form.
    static QString stringUtils(const QJsonValue &value);
    static QString stringUtils(const QVariant &value);
    static QString stringUtils(const QString &text);

    // A mainland mobile number: exactly 11 ASCII digits starting 13x, 15x (x not 4) or 18x.
    // No spaces, signs or country prefix; full-width digits are refused.
    static bool validateMobile(const QString &text);
};
