#include "core/Money.h"

#include "platform/foundation/Json.h"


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
    const auto digitRun = [&] {
        const int start = i;
        while (i < n && isAsciiDigit(t[i]))
            ++i;
        return i - start;
    };

    // Whole yuan: digits, or one to three digits followed by groups of exactly three after commas.
    // A grouped amount that starts with 0 ("0,500") is more likely a decimal comma than a
    // thousands separator, so it is no amount.
    QString whole;
    const int firstRun = digitRun();
    if (firstRun == 0)
        return std::nullopt;
    whole += QStringView(t).mid(0, firstRun);
    if (i < n && t[i] == QLatin1Char(',')) {
        if (firstRun > 3 || t[0] == QLatin1Char('0'))
            return std::nullopt;
        while (i < n && t[i] == QLatin1Char(',')) {
            ++i;
            const int start = i;
            if (digitRun() != 3)
                return std::nullopt;
            whole += QStringView(t).mid(start, 3);
        }
    }

    // The fraction: a point and at least one digit.
    QStringView fraction;
    if (i < n && t[i] == QLatin1Char('.')) {
        ++i;
        const int start = i;
        const int fractionRun = digitRun();
        if (fractionRun == 0)
            return std::nullopt;
        fraction = QStringView(t).mid(start, fractionRun);
    }
    if (i != n)
        return std::nullopt;

    // More significant whole digits than the largest amount has cannot fit (its 13 are checked
    // exactly below); leading zeros say nothing.
    int firstSignificant = 0;
    while (firstSignificant < whole.size() - 1 && whole[firstSignificant] == QLatin1Char('0'))
        ++firstSignificant;
    constexpr int maxWholeDigits = 13;
    if (whole.size() - firstSignificant > maxWholeDigits)
        return std::nullopt;

    // Whole yuan, the four decimals held, then the next digit, which rounds half up.
    qint64 units = 0;
    for (int position = firstSignificant; position < whole.size(); ++position)
        units = units * 10 + whole[position].digitValue();
    for (int position = 0; position < unitDecimals; ++position)
        units = units * 10 + (position < fraction.size() ? fraction[position].digitValue() : 0);
    if (fraction.size() > unitDecimals && fraction[unitDecimals].digitValue() >= 5)
        ++units;
    if (units > maxYuan * unitsPerYuan)
        return std::nullopt;
    return Money(units);
}

QString Money::textFromJson(const QJsonValue &value)
{
    // A JSON number becomes its plain decimal text: an integer the reader kept as one as is, any
    // other the shortest text that reads back to the same double (12.35, not
    // 12.3499999999999996447), which is what the server wrote. Non-finite numbers give no text.
    return value.isString() || value.isDouble() ? Json::string(value) : QString();
}

std::optional<Money> Money::fromJson(const QJsonValue &value)
{
    return fromString(textFromJson(value));
}

QString Money::displayFromJson(const QJsonValue &value, int decimals)
{
    if (Json::isAbsent(value))
        return Money().format(decimals);
    const std::optional<Money> amount = fromJson(value);
    return amount ? amount->format(decimals) : unreadableText();
}

QString Money::displayFromText(const QString &text, int decimals)
{
    if (text.isEmpty())
        return Money().format(decimals);
    const std::optional<Money> amount = fromString(text);
    return amount ? amount->format(decimals) : unreadableText();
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
