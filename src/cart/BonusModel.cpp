/*
 * Builds red packets from the server's JSON and reads their decimal amount texts as exact Money,
 * deciding whether a stated minimum counts and whether a packet may go on an order of a given
 * goods amount.
 */
#include "cart/BonusModel.h"

#include "platform/foundation/Json.h"

BonusModel BonusModel::fromJson(const QJsonObject &object)
{
    BonusModel bonus;
    bonus.m_ID = Json::string(object, QStringLiteral("id"));
    bonus.m_status = Json::optionalInteger(object, QStringLiteral("status"));
    bonus.m_amount = Json::string(object, QStringLiteral("amount"));
    bonus.m_minamount = Json::string(object, QStringLiteral("minamount"));
    bonus.m_catename = Json::string(object, QStringLiteral("catename"));
    bonus.m_starttime = Json::string(object, QStringLiteral("starttime"));
    bonus.m_endtime = Json::string(object, QStringLiteral("endtime"));
    return bonus;
}

std::optional<Money> BonusModel::amount() const
{
    return Money::fromString(m_amount);
}

std::optional<Money> BonusModel::minimum() const
{
    const std::optional<Money> minimum = Money::fromString(m_minamount);
    // With noMinimumUpToFen at 150, a "minamount" of "1.50" yields no minimum, while "1.51" is
    // kept.
    if (!minimum || *minimum <= Money::fromFen(noMinimumUpToFen))
        return std::nullopt;
    return minimum;
}

bool BonusModel::mayApplyTo(Money goods) const
{
    if (!isUsable() || !amount())
        return false;
    // Blank text states no condition and passes; non-blank text that cannot be read fails below
    // rather than counting as no minimum.
    if (m_minamount.trimmed().isEmpty())
        return true;
    const std::optional<Money> least = Money::fromString(m_minamount);
    return least && (*least <= Money::fromFen(noMinimumUpToFen) || *least <= goods);
}
