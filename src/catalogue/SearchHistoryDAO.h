#pragma once

#include "core/DAO.h"

#include <QString>
#include <QStringList>

#include <optional>

// The keywords the member has searched, kept in the table "search_history" of the local
// database, one row per keyword, the newest with the largest keyword_id. A keyword is stored
// trimmed; a blank one is not stored. Keywords compare exactly (case and all). Every keyword
// goes to SQLite as a bound value. When the database cannot be used, every operation fails
// (false, or no list) with a log line and changes nothing.
class SearchHistoryDAO : public DAO
{
public:
    // Rows kept; adding a keyword beyond them drops the oldest.
    static constexpr int maxStoredKeywords = 100;
    // Keywords the search screen shows.
    static constexpr int shownKeywords = 10;

    explicit SearchHistoryDAO(std::shared_ptr<DatabaseManager> manager = nullptr);

    // Stores keyword as the newest; one already stored moves to the top. Its removal, its insert
    // and the trimming to maxStoredKeywords are one transaction, so a failure loses nothing.
    // False for a null or blank keyword and when the database failed.
    bool addKeywordToDB(const QString &keyword);
    // Whether keyword (trimmed) is stored.
    bool isContainKeyword(const QString &keyword);
    // True when the statement ran, also when nothing matched; false for a null keyword.
    bool deleteKeywordFromDB(const QString &keyword);
    bool deleteAllSearchKeywordsFromDB();
    // The newest shownKeywords keywords, newest first; none when the database failed.
    std::optional<QStringList> getLastestTwentyKeywords();
    // The newest maxStoredKeywords keywords, newest first.
    std::optional<QStringList> getAllKeywords();

    // How a keyword is stored and searched: trimmed of white space at both ends.
    static QString normalized(const QString &keyword) { return keyword.trimmed(); }

private:
    std::optional<QStringList> newest(int count);
    void logFailure(const QString &what, const QString &error) const;
};
