#pragma once

#include <QString>

#include <functional>
#include <memory>

class SqlConnection;

// The serial database queue: one connection that lives on a thread of its own, where every job
// runs, one at a time, while the caller waits for it. The queue opens the connection when it is
// made; when that fails it stays, runs no job, and says why.
class DatabaseQueue
{
public:
    using Job = std::function<void(SqlConnection &)>;
    using TransactionJob = std::function<bool(SqlConnection &)>;

    explicit DatabaseQueue(const QString &path);
    ~DatabaseQueue();
    DatabaseQueue(const DatabaseQueue &) = delete;
    DatabaseQueue &operator=(const DatabaseQueue &) = delete;

    QString path() const;
    bool isOpen() const;
    // Why the connection could not be opened; empty when it is open.
    QString openError() const;

    // Runs job on the queue's thread and returns once it has run (at once, on that thread
    // itself). False, without running it, when the connection is not open.
    bool inDatabase(const Job &job);
    // As inDatabase, inside one transaction: committed when job answers true, rolled back
    // otherwise. True when it was committed; error, when given, says why it was not.
    bool inTransaction(const TransactionJob &job, QString *error = nullptr);

private:
    struct Worker;
    std::unique_ptr<Worker> d;
};
