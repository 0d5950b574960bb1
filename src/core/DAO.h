#pragma once

#include <memory>

class DatabaseManager;
class DatabaseQueue;

// The base of the data-access objects: the database they work on, and the schema.
class DAO
{
public:
    // Works on manager's database, the shared one when null.
    explicit DAO(std::shared_ptr<DatabaseManager> manager = nullptr);
    virtual ~DAO();

    // The queue to run statements on: the open database's, else the database opened again (and
    // its tables made); null when it still cannot be opened.
    std::shared_ptr<DatabaseQueue> databaseQueue();
    std::shared_ptr<DatabaseManager> manager() const { return m_manager; }

    // Makes the tables that do not exist yet, in one transaction; rows already stored stay.
    // False (and a log line) when the database is closed or the statement failed.
    static bool createTablesNeeded(DatabaseManager &manager);
    static bool createTablesNeeded();

private:
    std::shared_ptr<DatabaseManager> m_manager;
};
