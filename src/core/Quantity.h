#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// How many pieces of a goods line the server holds: a small positive whole number, read strictly,
// so that a count it cannot stand for never reaches a total, a badge or a request.
class Quantity
{
public:
    // More than a member can choose on a goods page at once, and what the count box still shows.
    static constexpr int maximum = 9999;

    // Optional blanks around ASCII digits whose value is 1 to maximum ("3", " 12 ", "03");
    // anything else is unreadable: empty, "0", a sign, a point ("3.0"), trailing text ("2件"),
    // "abc", or a number beyond maximum.
    static std::optional<int> fromString(const QString &text);

    // The most a count badge shows: a larger count, however large, shows this.
    static constexpr int badgeMaximum = 99;
    // The text of a count badge (the cart's, on the tab and the goods page): a whole number of at least
    // one, given as a number or as numeric text, in decimal, capped at badgeMaximum; empty,
    // which hides the badge, for anything else (0, a negative or fractional number, "abc",
    // "12abc", null, an object).
    static QString badgeText(const QVariant &count);
};
