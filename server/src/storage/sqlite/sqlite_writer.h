#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "storage/sqlite/sqlite_database.h"

namespace online {

// The one thread that writes to the database. Callers hand it a job and wait; it runs all
// jobs waiting at that moment in a single transaction and a single fsync ("group commit"),
// so that every acknowledged write is on disk and many clients still get a fast answer.
class SqliteWriter {
public:
    using Job = std::function<void(SqliteDatabase&)>;

    explicit SqliteWriter(std::unique_ptr<SqliteDatabase> db);
    ~SqliteWriter();
    SqliteWriter(const SqliteWriter&) = delete;
    SqliteWriter& operator=(const SqliteWriter&) = delete;

    // Runs `job` inside a write transaction and returns once that transaction is durable;
    // rethrows what the job threw (its changes alone are then undone) or a commit failure.
    // A job the writer has not begun within kStartWithin is dropped with a StoreTimeout.
    void run(Job job);

    static constexpr std::chrono::milliseconds kStartWithin{1000};

private:
    struct Pending {
        Job job;
        std::exception_ptr error;
        bool done = false;
    };

    void loop();
    void commit_batch(std::deque<Pending*>& batch);

    std::unique_ptr<SqliteDatabase> db_;
    // Prepared once: a batch runs these for every job.
    SqliteStatement begin_{*db_, "BEGIN IMMEDIATE"};
    SqliteStatement commit_{*db_, "COMMIT"};
    SqliteStatement savepoint_{*db_, "SAVEPOINT job"};
    SqliteStatement release_{*db_, "RELEASE job"};
    SqliteStatement rollback_to_{*db_, "ROLLBACK TO job"};
    std::mutex mutex_;
    std::condition_variable work_ready_;
    std::condition_variable work_done_;
    std::deque<Pending*> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace online
