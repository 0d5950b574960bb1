/*
 * Runs every database statement on one worker thread that owns the connection. Callers hand a job
 * to sync, which queues it, wakes the worker and blocks until the job has run. The constructor
 * opens the connection this way, and the destructor closes it this way before stopping the thread.
 * Transactions wrap a job in begin, commit and rollback on that same thread.
 */
#include "core/DatabaseQueue.h"

#include "core/SqlDatabase.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

struct DatabaseQueue::Worker
{
    QString path;
    SqlConnection connection; // touched on `thread` only
    bool open = false;
    QString openError;

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool stopping = false;
    std::thread thread;

    void loop()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return stopping || !jobs.empty(); });
                // The queue is empty here only once stopping is set, so jobs queued before the
                // stop still run first.
                if (jobs.empty())
                    return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            job();
        }
    }

    // Runs f on the queue's thread and waits for it.
    void sync(const std::function<void()> &f)
    {
        // A job that calls sync from the worker itself runs at once, because queuing it would wait
        // forever on its own thread.
        if (std::this_thread::get_id() == thread.get_id()) {
            f();
            return;
        }
        std::promise<void> done;
        std::future<void> finished = done.get_future();
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Capturing by reference works because sync does not return until the job has run.
            jobs.emplace_back([&f, &done] {
                f();
                done.set_value();
            });
        }
        wake.notify_one();
        finished.wait();
    }
};

DatabaseQueue::DatabaseQueue(const QString &path) : d(std::make_unique<Worker>())
{
    d->path = path;
    d->thread = std::thread([w = d.get()] { w->loop(); });
    d->sync([w = d.get()] {
        w->open = w->connection.open(w->path);
        if (!w->open)
            w->openError = w->connection.lastError();
    });
}

DatabaseQueue::~DatabaseQueue()
{
    d->sync([w = d.get()] { w->connection.close(); });
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->stopping = true;
    }
    d->wake.notify_one();
    d->thread.join();
}

QString DatabaseQueue::path() const
{
    return d->path;
}

bool DatabaseQueue::isOpen() const
{
    return d->open;
}

QString DatabaseQueue::openError() const
{
    return d->openError;
}

bool DatabaseQueue::inDatabase(const Job &job)
{
    if (!d->open || !job)
        return false;
    d->sync([this, &job] { job(d->connection); });
    return true;
}

bool DatabaseQueue::inTransaction(const TransactionJob &job, QString *error)
{
    bool committed = false;
    // This starts as the open error, so a queue that never opened reports that reason; inDatabase
    // then runs nothing.
    QString why = d->openError;
    inDatabase([&job, &committed, &why](SqlConnection &db) {
        if (!db.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
            why = db.lastError();
            return;
        }
        if (job(db) && db.exec(QStringLiteral("COMMIT"))) {
            committed = true;
            return;
        }
        why = db.lastError();
        // The rollback runs after lastError is read, so the reason given is the failed statement's
        // and not the rollback's.
        db.exec(QStringLiteral("ROLLBACK"));
    });
    if (error)
        *error = committed ? QString() : why;
    return committed;
}
