/*
 * Holds one list per area level with a generation counter and a failed flag for each level. begin
 * issues a ticket for a request. accept or fail then applies the reply only while that ticket's
 * generation is still the latest for its level. region and street check that the shown lists chain
 * parent to child before a choice is taken.
 */
#include "cart/AreaLevels.h"

AreaLevels::Ticket AreaLevels::begin(int level, const QString &parentID)
{
    // An out-of-range level gets a default ticket with level -1, which isCurrent always rejects.
    if (level < 0 || level >= levelCount)
        return {};
    // The lists below a level belong to its entries: asking it again outdates what is still
    // out for them too.
    for (int l = level; l < levelCount; ++l) {
        // For example, begin(1, id) raises the generations of levels 1, 2 and 3. A level-2 ticket
        // issued earlier then no longer matches, so its reply is ignored.
        ++m_generation[size_t(l)];
        m_failed[size_t(l)] = false;
    }
    return {level, m_generation[size_t(level)], parentID};
}

bool AreaLevels::isCurrent(const Ticket &ticket) const
{
    return ticket.level >= 0 && ticket.level < levelCount && ticket.generation == m_generation[size_t(ticket.level)];
}

bool AreaLevels::accept(const Ticket &ticket, const QList<AreaModel> &areas)
{
    if (!isCurrent(ticket))
        return false;
    // The list is stored under the parent the ticket was issued for, not under whatever is chosen
    // now.
    m_levels[size_t(ticket.level)] = Column{ticket.parentID, areas};
    // The lists below were the children of the entries just replaced: none of them is shown
    // under the new list (an empty list ends its chain with the columns below it empty).
    dropFrom(ticket.level + 1);
    return true;
}

bool AreaLevels::fail(const Ticket &ticket)
{
    if (!isCurrent(ticket))
        return false;
    // Unlike accept, a failure also empties its own level, because that level's old list belongs
    // to an earlier parent.
    dropFrom(ticket.level);
    m_failed[size_t(ticket.level)] = true;
    return true;
}

bool AreaLevels::failed(int level) const
{
    return level >= 0 && level < levelCount && m_failed[size_t(level)];
}

void AreaLevels::dropFrom(int level)
{
    // accept at level 3 calls dropFrom(4), so the loop does not run and nothing is dropped.
    for (int l = qMax(0, level); l < levelCount; ++l)
        m_levels[size_t(l)].reset();
}

bool AreaLevels::has(int level) const
{
    return level >= 0 && level < levelCount && m_levels[size_t(level)].has_value();
}

AreaLevels::Column AreaLevels::column(int level) const
{
    return has(level) ? *m_levels[size_t(level)] : Column();
}

int AreaLevels::levelsHeld() const
{
    int held = 0;
    for (const auto &level : m_levels)
        held += level.has_value() ? 1 : 0;
    return held;
}

void AreaLevels::clear()
{
    dropFrom(0);
}

std::optional<std::array<AreaModel, AreaLevels::regionLevels>> AreaLevels::region(const QList<Column> &columns,
                                                                                 const QList<int> &rows)
{
    // Fewer than three columns or rows means no full region.
    if (columns.size() < regionLevels || rows.size() < regionLevels)
        return std::nullopt;
    std::array<AreaModel, regionLevels> chosen;
    for (int c = 0; c < regionLevels; ++c) {
        const Column &column = columns.at(c);
        const int row = rows.at(c);
        if (row < 0 || row >= column.areas.size())
            return std::nullopt;
        // Only the city and district columns are checked against the entry chosen before them. For
        // rows [2,0,1], the city column's parentID must equal the ID of province row 2.
        if (c > 0 && column.parentID != chosen[size_t(c - 1)].ID())
            return std::nullopt;
        chosen[size_t(c)] = column.areas.at(row);
    }
    return chosen;
}

std::optional<AreaModel> AreaLevels::street(const Column &column, int row, const QString &districtID)
{
    // A column loaded for another district, or a row outside it, yields nothing.
    if (column.parentID != districtID || row < 0 || row >= column.areas.size())
        return std::nullopt;
    return column.areas.at(row);
}
