#pragma once

#include <QJsonValue>
#include <QString>
#include <QtGlobal>

#include <optional>

// An amount of money in yuan, held exactly as a whole number of ten-thousandths of a yuan.
// Prices come from the server as text or as JSON numbers with two decimals, sometimes more; a
// float would turn 12.35 into 12.3499999 and print it as 12.3, so no float ever holds money.
//
// Reading: one rule for every amount of the shop, whichever screen reads it. An amount is read as
// the server wrote it, or refused:
// - text: optional blanks around it, then digits, optionally grouped by commas in threes
//   ("1,299.00"; a grouped amount does not start with 0), then optionally a point and digits:
//   "128", "12.35", " 99.95 ", "1,000.00". Nothing else is an amount: no sign (the shop's amounts
//   are never negative; a minus would make a charge a credit), no exponent ("1e308"), no currency
//   sign or unit ("\uFFE512", "59.9元"), no bare point (".5", "5."), no other grouping ("1,29.00");
// - a JSON number is read as the decimal the server wrote (its shortest round-trip text), by the
//   same rule: a negative or non-finite number is refused;
// - digits beyond the fourth decimal are rounded half up at the fourth;
// - amounts beyond 10^12 yuan, and anything else (null, bool, object, array, empty or
//   non-numeric text), give no amount.
// A screen that cannot read an amount says so or shows none; it never shows or charges a smaller one.
// Arithmetic saturates at the limits of the underlying integer rather than wrapping around; the
// results of arithmetic may be negative (a red packet larger than the order).
class Money
{
public:
    static constexpr qint64 unitsPerYuan = 10000;
    static constexpr int unitDecimals = 4;
    static constexpr qint64 maxYuan = 1000000000000LL; // 10^12, the largest magnitude read from outside

    constexpr Money() = default;

    static std::optional<Money> fromJson(const QJsonValue &value);
    static std::optional<Money> fromString(const QString &text);
    // The text of an amount field for a model that keeps the server's text: text as is, a number
    // as the decimal the server wrote, anything else (null, bool, object, array) the empty text.
    // fromString(textFromJson(v)) reads what fromJson(v) reads.
    static QString textFromJson(const QJsonValue &value);
    // How a screen shows an amount that it only displays: a missing amount (the key absent or
    // null) as zero, one that cannot be read as "--"; never blank and never a smaller number.
    // `decimals` as for format(); the text overload takes an empty text for a missing amount.
    static QString displayFromJson(const QJsonValue &value, int decimals);
    static QString displayFromText(const QString &text, int decimals);
    static QString unreadableText() { return QStringLiteral("--"); }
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
