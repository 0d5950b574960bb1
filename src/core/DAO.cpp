/*
 * Gives each data-access object a queue onto the application database, and makes the schema. A DAO
 * given no manager of its own uses the shared one, so all such DAOs share its queue.
 */
#include "core/DAO.h"

#include "core/DatabaseManager.h"
#include "core/DatabaseQueue.h"
#include "core/SqlDatabase.h"
#include "platform/foundation/SystemLog.h"

DAO::DAO(std::shared_ptr<DatabaseManager> manager)
    : m_manager(manager ? std::move(manager) : DatabaseManager::currentManager())
{
}

DAO::~DAO() = default;

std::shared_ptr<DatabaseQueue> DAO::databaseQueue()
{
    // Tables are made only when this call has to open the database again. An already open database
    // is used as it is.
    if (m_manager->isDatabaseOpened())
        return m_manager->databaseQueue();
    if (m_manager->openDataBase())
        createTablesNeeded(*m_manager);
    return m_manager->databaseQueue();
}

bool DAO::createTablesNeeded(DatabaseManager &manager)
{
    const std::shared_ptr<DatabaseQueue> queue = manager.databaseQueue();
    if (!queue)
        return false;
    QString error;
    const bool made = queue->inTransaction(
        [](SqlConnection &db) {
            // IF NOT EXISTS leaves an existing table and its rows alone. The UNIQUE keywords
            // column refuses a second row with the same text.
            return db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS search_history "
                                          "(keyword_id integer PRIMARY KEY NOT NULL, keywords text UNIQUE)"));
        },
        &error);
    if (!made)
        SystemLog::warning(QStringLiteral("error: the tables of %1 cannot be made (%2)").arg(manager.writablePath(), error));
    return made;
}

bool DAO::createTablesNeeded()
{
    return createTablesNeeded(*DatabaseManager::currentManager());
}
