#include "core/Quantity.h"

std::optional<int> Quantity::fromString(const QString &text)
{
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return std::nullopt;
    int value = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + c.digitValue();
        // Stopping here keeps a long run of digits from overflowing.
        if (value > maximum)
            return std::nullopt;
    }
    if (value < 1)
        return std::nullopt;
    return value;
}
