/*
 * Stores, looks up and clears search keywords in the search_history table through the manager's
 * database queue. The three steps of an add run together in inTransaction; every other operation
 * is one statement in inDatabase. Adding, deleting, clearing and reading lists report failures
 * through logFailure, while isContainKeyword answers false without a log line. Both list readers
 * go through newest and differ only in the row limit.
 */
#include "catalogue/SearchHistoryDAO.h"

#include "core/DatabaseManager.h"
#include "core/DatabaseQueue.h"
#include "core/SqlDatabase.h"
#include "platform/foundation/SystemLog.h"

SearchHistoryDAO::SearchHistoryDAO(std::shared_ptr<DatabaseManager> manager) : DAO(std::move(manager)) {}

void SearchHistoryDAO::logFailure(const QString &what, const QString &error) const
{
    // An empty error text, as left when no queue was available, is printed as "closed".
    SystemLog::warning(QStringLiteral("error: search history: %1 failed in %2 (%3)")
                           .arg(what, manager()->writablePath(), error.isEmpty() ? QStringLiteral("closed") : error));
}

bool SearchHistoryDAO::addKeywordToDB(const QString &keyword)
{
    const QString word = normalized(keyword);
    // A null keyword and one of only spaces are refused; "  shoes " is stored as "shoes".
    if (keyword.isNull() || word.isEmpty())
        return false;
    const std::shared_ptr<DatabaseQueue> queue = databaseQueue();
    if (!queue) {
        logFailure(QStringLiteral("storing a keyword"), QString());
        return false;
    }
    QString error;
    // Any step returning false ends the lambda early. The delete comes before the insert so a
    // keyword keeps one row, and the trim comes after it so the new row counts among those kept.
    const bool stored = queue->inTransaction(
        [&word](SqlConnection &db) {
            SqlStatement remove = db.prepare(QStringLiteral("delete from search_history where keywords = ?"));
            if (!remove.bind(1, word) || !remove.run())
                return false;
            SqlStatement insert = db.prepare(QStringLiteral("insert into search_history (keywords) values (?)"));
            if (!insert.bind(1, word) || !insert.run())
                return false;
            // Keeps the rows with the maxStoredKeywords largest keyword_ids. With 100 rows stored,
            // adding a 101st deletes the one with the smallest id.
            SqlStatement trim = db.prepare(QStringLiteral(
                "delete from search_history where keyword_id not in "
                "(select keyword_id from search_history order by keyword_id desc limit ?)"));
            return trim.bind(1, qint64(maxStoredKeywords)) && trim.run();
        },
        &error);
    if (!stored)
        logFailure(QStringLiteral("storing a keyword"), error);
    return stored;
}

bool SearchHistoryDAO::isContainKeyword(const QString &keyword)
{
    if (keyword.isNull())
        return false;
    const std::shared_ptr<DatabaseQueue> queue = databaseQueue();
    bool found = false;
    // With no queue, found stays false, the same answer as a keyword not stored.
    if (queue)
        queue->inDatabase([&](SqlConnection &db) {
            SqlStatement select = db.prepare(QStringLiteral("select keyword_id from search_history where keywords = ?"));
            // Stored when the first step yields a row; a failed bind also counts as not found.
            found = select.bind(1, normalized(keyword)) && select.step() == SqlStatement::Step::Row;
        });
    return found;
}

bool SearchHistoryDAO::deleteKeywordFromDB(const QString &keyword)
{
    if (keyword.isNull())
        return false;
    const std::shared_ptr<DatabaseQueue> queue = databaseQueue();
    bool deleted = false;
    QString error;
    if (queue)
        queue->inDatabase([&](SqlConnection &db) {
            SqlStatement remove = db.prepare(QStringLiteral("delete from search_history where keywords = ?"));
            deleted = remove.bind(1, normalized(keyword)) && remove.run();
            // The error is read from the connection only when the statement failed. With no queue
            // it stays empty and the log says "closed".
            if (!deleted)
                error = db.lastError();
        });
    if (!deleted)
        logFailure(QStringLiteral("deleting a keyword"), error);
    return deleted;
}

bool SearchHistoryDAO::deleteAllSearchKeywordsFromDB()
{
    const std::shared_ptr<DatabaseQueue> queue = databaseQueue();
    bool deleted = false;
    QString error;
    if (queue)
        queue->inDatabase([&](SqlConnection &db) {
            deleted = db.exec(QStringLiteral("delete from search_history"));
            if (!deleted)
                error = db.lastError();
        });
    if (!deleted)
        logFailure(QStringLiteral("clearing the history"), error);
    return deleted;
}

std::optional<QStringList> SearchHistoryDAO::getLastestTwentyKeywords()
{
    return newest(shownKeywords);
}

std::optional<QStringList> SearchHistoryDAO::getAllKeywords()
{
    return newest(maxStoredKeywords);
}

// A list comes back only when stepping reached Done, so an error after some rows discards them
// all. An empty table gives an empty list, not none. Rows whose keywords column is NULL are
// skipped, so the list can be shorter than count. With ids 1, 2 and 3 and a count of 10, it
// returns the words of 3, 2, 1.
std::optional<QStringList> SearchHistoryDAO::newest(int count)
{
    const std::shared_ptr<DatabaseQueue> queue = databaseQueue();
    std::optional<QStringList> words;
    QString error;
    if (queue)
        queue->inDatabase([&](SqlConnection &db) {
            SqlStatement select = db.prepare(
                QStringLiteral("select keywords from search_history order by keyword_id desc limit ?"));
            // A failed bind leaves words empty, so the caller logs the failure.
            if (!select.bind(1, qint64(count))) {
                error = db.lastError();
                return;
            }
            QStringList list;
            SqlStatement::Step step;
            while ((step = select.step()) == SqlStatement::Step::Row) {
                bool isNull = false;
                const QString word = select.columnText(0, &isNull);
                if (!isNull)
                    list.append(word);
            }
            if (step == SqlStatement::Step::Done)
                words = list;
            else
                error = db.lastError();
        });
    if (!words)
        logFailure(QStringLiteral("reading the history"), error);
    return words;
}
