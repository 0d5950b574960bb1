#include "core/Money.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

// Symmetric limits, so that negating a saturated amount is always defined.
constexpr qint64 maxUnits = std::numeric_limits<qint64>::max();

qint64 saturate(bool overflowed, qint64 result, bool positiveDirection)
{
    if (overflowed)
        return positiveDirection ? maxUnits : -maxUnits;
    if (result < -maxUnits)
        return -maxUnits;
    return result;
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

qint64 powerOfTen(int exponent)
{
    qint64 result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

// magnitude / divisor, rounded half up.
qint64 roundedQuotient(qint64 magnitude, qint64 divisor)
{
    const qint64 quotient = magnitude / divisor;
    const qint64 remainder = magnitude % divisor;
    return remainder >= divisor - remainder ? quotient + 1 : quotient;
}

} // namespace

std::optional<Money> Money::fromString(const QString &text)
{
    const QString t = text.trimmed();
    const int n = int(t.size());
    int i = 0;
    bool negative = false;
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }

    bool anyDigit = false;
    qint64 whole = 0;
    for (; i < n && isAsciiDigit(t[i]); ++i) {
        anyDigit = true;
        whole = whole * 10 + t[i].digitValue();
        if (whole > maxYuan)
            return std::nullopt; // stop before the integer can overflow
    }

    qint64 fraction = 0;
    int fractionDigits = 0;
    bool roundUp = false;
    if (i < n && t[i] == QLatin1Char('.')) {
        ++i;
        for (; i < n && isAsciiDigit(t[i]); ++i) {
            anyDigit = true;
            if (fractionDigits < unitDecimals)
                fraction = fraction * 10 + t[i].digitValue();
            else if (fractionDigits == unitDecimals)
                roundUp = t[i].digitValue() >= 5;
            ++fractionDigits;
        }
    }
    if (!anyDigit || i != n)
        return std::nullopt;

    for (int k = fractionDigits; k < unitDecimals; ++k)
        fraction *= 10;
    qint64 units = whole * unitsPerYuan + fraction + (roundUp ? 1 : 0);
    if (units > maxYuan * unitsPerYuan)
        return std::nullopt;
    return Money(negative ? -units : units);
}

std::optional<Money> Money::fromJson(const QJsonValue &value)
{
    if (value.isString())
        return fromString(value.toString());
    if (!value.isDouble())
        return std::nullopt;

    const double d = value.toDouble();
    if (!std::isfinite(d) || std::fabs(d) > double(maxYuan))
        return std::nullopt;
    // An integer the JSON reader kept as one is taken as is.
    const qint64 exact = value.toInteger(0);
    if (exact == value.toInteger(1))
        return fromString(QString::number(exact));
    // The shortest text that reads back to the same double is the decimal the server wrote
    // (12.35, not 12.3499999999999996447), in plain notation, which fromString reads exactly.
    return fromString(QString::number(d, 'f', QLocale::FloatingPointShortest));
}

Money Money::fromFen(qint64 fen)
{
    qint64 units = 0;
    const bool overflowed = __builtin_mul_overflow(fen, qint64(100), &units);
    return Money(saturate(overflowed, units, fen > 0));
}

Money Money::fromUnits(qint64 units)
{
    return Money(saturate(false, units, true));
}

QString Money::format(int decimals) const
{
    decimals = qBound(0, decimals, unitDecimals);
    const qint64 magnitude = m_units < 0 ? -m_units : m_units;
    const qint64 scaled = roundedQuotient(magnitude, powerOfTen(unitDecimals - decimals));
    const qint64 scale = powerOfTen(decimals);

    QString text;
    if (m_units < 0 && scaled != 0)
        text += QLatin1Char('-');
    text += QString::number(scaled / scale);
    if (decimals > 0)
        text += QLatin1Char('.') + QString::number(scaled % scale).rightJustified(decimals, QLatin1Char('0'));
    return text;
}

QString Money::yuan(int decimals) const
{
    return QChar(0xFFE5) + format(decimals);
}

qint64 Money::fen() const
{
    const qint64 magnitude = m_units < 0 ? -m_units : m_units;
    const qint64 fen = roundedQuotient(magnitude, unitsPerYuan / 100);
    return m_units < 0 ? -fen : fen;
}

Money Money::operator-() const
{
    return Money(-m_units);
}

Money &Money::operator+=(Money other)
{
    qint64 result = 0;
    const bool overflowed = __builtin_add_overflow(m_units, other.m_units, &result);
    m_units = saturate(overflowed, result, other.m_units > 0);
    return *this;
}

Money &Money::operator-=(Money other)
{
    qint64 result = 0;
    const bool overflowed = __builtin_sub_overflow(m_units, other.m_units, &result);
    m_units = saturate(overflowed, result, other.m_units < 0);
    return *this;
}

Money &Money::operator*=(int quantity)
{
    qint64 result = 0;
    const bool overflowed = __builtin_mul_overflow(m_units, qint64(quantity), &result);
    m_units = saturate(overflowed, result, (m_units > 0) == (quantity > 0));
    return *this;
}
