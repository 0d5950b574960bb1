#pragma once

#include <QJsonValue>
#include <QString>
#include <QtGlobal>

#include <optional>

// An amount of money in yuan, held exactly as a whole number of ten-thousandths of a yuan.
// Prices come from the server as text or as JSON numbers with two decimals, sometimes more; a
// float would turn 12.35 into 12.3499999 and print it as 12.3, so no float ever holds money.
//
// Reading (fromString, fromJson):
// - decimal text: optional blanks around it, an optional sign, digits with an optional decimal
//   point ("128", "12.35", " 99.95 ", "-3.5", "+7", ".5", "5."), optionally followed by an
//   exponent ("1e-7", "2.5E3", "4e+1"); no thousands separators, no currency sign;
// - a JSON number is read as the decimal the server wrote: its shortest round-trip text;
// - digits beyond the fourth decimal are rounded half away from zero at the fourth;
// - amounts beyond 10^12 yuan either way, and anything else (null, bool, object, array, empty or
//   non-numeric text, NaN, infinity), give no amount.
// Arithmetic saturates at the limits of the underlying integer rather than wrapping around.
class Money
{
public:
    static constexpr qint64 unitsPerYuan = 10000;
    static constexpr int unitDecimals = 4;
    static constexpr qint64 maxYuan = 1000000000000LL; // 10^12, the largest magnitude read from outside

    constexpr Money() = default;

    static std::optional<Money> fromJson(const QJsonValue &value);
    static std::optional<Money> fromString(const QString &text);
    // The amount at the start of a text, as a screen reads an amount text that may carry more
    // ("12.50", "12.5元" -> 12.5); zero when the text does not start with one.
    static Money fromLeadingText(const QString &text);
    static Money fromFen(qint64 fen);
    static Money fromUnits(qint64 units);
    static Money zero() { return Money(); }

    // The amount with `decimals` digits after the point (0 to 4; outside that range clamped),
    // rounded half away from zero: 99.95 -> "100.0", 0.05 -> "0.1", -0.05 -> "-0.1". An amount
    // that rounds to zero prints without a sign.
    QString format(int decimals) const;
    // "￥" (U+FFE5) followed by format(decimals).
    QString yuan(int decimals) const;

    // Whole yuan, the fraction cut toward zero (39.9 -> 39, -39.9 -> -39).
    qint64 wholeYuan() const { return m_units / unitsPerYuan; }
    // Whole fen, rounded half away from zero.
    qint64 fen() const;
    qint64 units() const { return m_units; }
    bool isZero() const { return m_units == 0; }

    Money operator-() const;
    Money &operator+=(Money other);
    Money &operator-=(Money other);
    Money &operator*=(int quantity);
    friend Money operator+(Money a, Money b) { return a += b; }
    friend Money operator-(Money a, Money b) { return a -= b; }
    friend Money operator*(Money a, int quantity) { return a *= quantity; }
    friend Money operator*(int quantity, Money a) { return a *= quantity; }

    friend bool operator==(Money a, Money b) { return a.m_units == b.m_units; }
    friend bool operator!=(Money a, Money b) { return a.m_units != b.m_units; }
    friend bool operator<(Money a, Money b) { return a.m_units < b.m_units; }
    friend bool operator<=(Money a, Money b) { return a.m_units <= b.m_units; }
    friend bool operator>(Money a, Money b) { return a.m_units > b.m_units; }
    friend bool operator>=(Money a, Money b) { return a.m_units >= b.m_units; }

private:
    constexpr explicit Money(qint64 units) : m_units(units) {}

    qint64 m_units = 0;
};
