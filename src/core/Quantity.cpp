/*
 * Reads quantities strictly from text, and turns a count of a number or text type into a badge's
 * capped text.
 */
#include "core/Quantity.h"

#include <cmath>

std::optional<int> Quantity::fromString(const QString &text)
{
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return std::nullopt;
    int value = 0;
    for (const QChar c : digits) {
        // Only ASCII digits pass: a sign, a point or a blank inside ("1 2") ends the read.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + c.digitValue();
        // Stopping here keeps a long run of digits from overflowing.
        if (value > maximum)
            return std::nullopt;
    }
    // Zeros alone, as "0" or "000", are refused, while leading zeros before a digit are kept ("03"
    // gives 3).
    if (value < 1)
        return std::nullopt;
    return value;
}

QString Quantity::badgeText(const QVariant &count)
{
    double value = 0;
    bool read = false;
    switch (count.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        value = count.toDouble(&read);
        break;
    case QMetaType::QString:
        // Blanks around are ignored, as a number written as text reads elsewhere.
        value = count.toString().trimmed().toDouble(&read);
        break;
    default:
        break;
    }
    // The count must be finite, whole and at least 1: 2.5, 0, -3 and NaN give empty text.
    if (!read || !std::isfinite(value) || value < 1 || std::floor(value) != value)
        return QString();
    // Anything above 99, even 1e12, shows as "99".
    return value > badgeMaximum ? QString::number(badgeMaximum) : QString::number(int(value));
}
