#pragma once

#include "cart/AreaModel.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

// The area lists of the area picker, level by level (0 provinces, 1 cities of a province,
// 2 districts of a city, 3 streets of a district), and which "/area/childs" replies may still
// fill them. A request for a level replaces every request still out for that level and the levels
// below it, so a reply from a chain the member has since changed (another province, another city)
// is dropped, and each list names the parent it belongs to.
class AreaLevels
{
public:
    static constexpr int levelCount = 4;
    static constexpr int regionLevels = 3;

    struct Ticket {
        int level = -1;
        quint64 generation = 0;
        QString parentID;
    };
    // A list as the picker shows it: the parent it was asked for and its entries.
    struct Column {
        QString parentID;
        QList<AreaModel> areas;
    };

    // A request for `level` under `parentID` is about to be sent.
    Ticket begin(int level, const QString &parentID);
    // Whether the ticket's reply (or failure) may still be taken.
    bool isCurrent(const Ticket &ticket) const;
    // Stores a current reply's list as its level's and drops the lists below it; false, changing
    // nothing, for a stale ticket.
    bool accept(const Ticket &ticket, const QList<AreaModel> &areas);
    // A current request failed: its level and the levels below hold nothing, so no list of the
    // place chosen before stays under the new choice; false, changing nothing, for a stale ticket.
    bool fail(const Ticket &ticket);
    // Whether the last request for `level` failed and none has been sent for it since: the entry
    // it was asked for, chosen again, asks again.
    bool failed(int level) const;

    bool has(int level) const;
    Column column(int level) const;
    // How many levels hold a list.
    int levelsHeld() const;
    // Drops every list; requests still out stay current.
    void clear();

    // Province, city and district at the rows of three shown columns, when each row exists and
    // each list is the children of the entry chosen in the column before; nothing otherwise.
    static std::optional<std::array<AreaModel, regionLevels>> region(const QList<Column> &columns, const QList<int> &rows);
    // The street at row of a shown street column, when that list is the district's.
    static std::optional<AreaModel> street(const Column &column, int row, const QString &districtID);

private:
    void dropFrom(int level);

    std::array<std::optional<Column>, levelCount> m_levels;
    std::array<quint64, levelCount> m_generation{};
    std::array<bool, levelCount> m_failed{};
};
