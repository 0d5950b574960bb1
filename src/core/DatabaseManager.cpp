/*
 * Keeps one process-wide manager behind a mutex and places its database file under the cache
 * directory. Opening builds a queue and keeps it only when its connection opened. A failure
 * therefore leaves the manager closed, and the next openDataBase tries again.
 */
#include "core/DatabaseManager.h"

#include "core/DatabaseQueue.h"
#include "platform/foundation/SystemLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <mutex>

namespace {
std::mutex &sharedLock()
{
    static std::mutex lock;
    return lock;
}

std::shared_ptr<DatabaseManager> &shared()
{
    static std::shared_ptr<DatabaseManager> manager;
    return manager;
}
} // namespace

std::shared_ptr<DatabaseManager> DatabaseManager::currentManager()
{
    std::lock_guard<std::mutex> lock(sharedLock());
    // The manager is made under the lock, so two first callers get the same manager.
    if (!shared())
        shared() = std::make_shared<DatabaseManager>(
            QDir(databaseDirectory()).filePath(QString::fromLatin1(fileName)));
    return shared();
}

void DatabaseManager::releaseManager()
{
    std::shared_ptr<DatabaseManager> going;
    {
        std::lock_guard<std::mutex> lock(sharedLock());
        // The manager is swapped out under the lock but dropped after the lock is released.
        // Closing the database and joining its thread, when this was the last holder, never hold
        // up callers of currentManager.
        going.swap(shared());
    }
}

QString DatabaseManager::databaseDirectory()
{
    // Looked up once per process; made again when the platform has cleared it.
    static const QString directory =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QLatin1Char('/')
        + QCoreApplication::applicationName() + QStringLiteral("/Database");
    QDir().mkpath(directory);
    return directory;
}

DatabaseManager::DatabaseManager(const QString &path) : m_writablePath(path)
{
    openDataBase();
}

DatabaseManager::~DatabaseManager()
{
    closeDataBase();
}

bool DatabaseManager::openDataBase()
{
    if (m_queue)
        return true;
    auto queue = std::make_shared<DatabaseQueue>(m_writablePath);
    if (!queue->isOpen()) {
        SystemLog::warning(QStringLiteral("error: the local database %1 cannot be opened (%2); search history is off")
                               .arg(m_writablePath, queue->openError()));
        // The failed queue is destroyed on return, which leaves m_queue null.
        return false;
    }
    m_queue = std::move(queue);
    return true;
}

void DatabaseManager::closeDataBase()
{
    m_queue.reset();
}
