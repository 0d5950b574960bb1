#pragma once

#include <QString>

#include <memory>

class DatabaseQueue;

// Owns the application's local database file and the serial queue every statement runs on.
// The shared manager keeps "zovmarket.sqlite" under caches/<application>/Database; the platform
// may delete it there, and it is then made again, empty. A file that cannot be opened (not a
// database, locked by another writer, a folder that cannot be made) is written to the log and
// leaves the manager closed: its users then work without stored data and try again later.
class DatabaseManager
{
public:
    static constexpr const char *fileName = "zovmarket.sqlite";

    // The shared manager, made (and its database opened) on first use.
    static std::shared_ptr<DatabaseManager> currentManager();
    // Drops the shared manager; the database closes once no user holds it.
    static void releaseManager();
    // caches/<application name>/Database, made when missing.
    static QString databaseDirectory();

    // A manager of its own over the database file at path (tests, tools).
    explicit DatabaseManager(const QString &path);
    ~DatabaseManager();
    DatabaseManager(const DatabaseManager &) = delete;
    DatabaseManager &operator=(const DatabaseManager &) = delete;

    QString writablePath() const { return m_writablePath; }
    // Opens the database when it is closed; true when it is open afterwards.
    bool openDataBase();
    void closeDataBase();
    bool isDatabaseOpened() const { return m_queue != nullptr; }
    // Null while the database is closed.
    std::shared_ptr<DatabaseQueue> databaseQueue() const { return m_queue; }

private:
    QString m_writablePath;
    std::shared_ptr<DatabaseQueue> m_queue;
};
