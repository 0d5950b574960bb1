#include "core/Money.h"

#include <QRegularExpression>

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

    // The significant digits, leading zeros dropped, and how many of them stand before the point.
    QString digits;
    qint64 wholeDigits = 0;
    bool anyDigit = false;
    bool pointSeen = false;
    for (; i < n; ++i) {
        if (isAsciiDigit(t[i])) {
            anyDigit = true;
            if (digits.isEmpty() && t[i] == QLatin1Char('0')) {
                if (pointSeen)
                    --wholeDigits; // a zero right after the point moves the first digit further down
                continue;
            }
            digits += t[i];
            if (!pointSeen)
                ++wholeDigits;
        } else if (t[i] == QLatin1Char('.') && !pointSeen) {
            pointSeen = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return std::nullopt;

    // An exponent ("1e-7", "2.5E3") moves the point. Its magnitude is capped well beyond any
    // amount that could pass the bounds below, so a long run of exponent digits cannot overflow.
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
            negativeExponent = t[i] == QLatin1Char('-');
            ++i;
        }
        constexpr qint64 exponentCap = 1000000;
        qint64 exponent = 0;
        bool anyExponentDigit = false;
        for (; i < n && isAsciiDigit(t[i]); ++i) {
            anyExponentDigit = true;
            exponent = qMin(exponentCap, exponent * 10 + t[i].digitValue());
        }
        if (!anyExponentDigit)
            return std::nullopt;
        wholeDigits += negativeExponent ? -exponent : exponent;
    }
    if (i != n)
        return std::nullopt;
    if (digits.isEmpty())
        return Money();

    // More whole digits than the largest amount has cannot fit (its 13 are checked exactly below).
    constexpr int maxWholeDigits = 13;
    if (wholeDigits > maxWholeDigits)
        return std::nullopt;

    // Whole yuan, the four decimals held, then the next digit, which rounds half away from zero.
    const auto digitAt = [&](qint64 position) {
        return position >= 0 && position < digits.size() ? digits[position].digitValue() : 0;
    };
    qint64 units = 0;
    for (qint64 position = 0; position < wholeDigits + unitDecimals; ++position)
        units = units * 10 + digitAt(position);
    if (digitAt(wholeDigits + unitDecimals) >= 5)
        ++units;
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

Money Money::fromLeadingText(const QString &text)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch match = leading.match(text);
    if (!match.hasMatch())
        return Money();
    return fromString(match.captured(0)).value_or(Money());
}
