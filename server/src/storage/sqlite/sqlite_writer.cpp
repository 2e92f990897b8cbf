#include "storage/sqlite/sqlite_writer.h"

#include <algorithm>
#include <utility>

#include "storage/store_error.h"

namespace online {

// thread_ is the last member, so the connection, statements and mutex exist before loop starts.
SqliteWriter::SqliteWriter(std::unique_ptr<SqliteDatabase> db)
    : db_(std::move(db)), thread_([this] { loop(); }) {}

SqliteWriter::~SqliteWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_ready_.notify_one();
    thread_.join();
}

void SqliteWriter::run(Job job) {
    Pending pending{std::move(job), nullptr, false};
    std::unique_lock lock(mutex_);
    if (stopping_) throw StoreError("the database is closing");
    queue_.push_back(&pending);
    work_ready_.notify_one();
    if (!work_done_.wait_for(lock, kStartWithin, [&] { return pending.done; })) {
        // Not begun yet: the writer is held up (the file locked by another process). The client
        // is better told at once than after the lock's whole wait, maybe twice over.
        if (const auto queued = std::find(queue_.begin(), queue_.end(), &pending);
            queued != queue_.end()) {
            queue_.erase(queued);
            throw StoreTimeout("SQLite: the database stayed busy; the write was not begun");
        }
        work_done_.wait(lock, [&] { return pending.done; });
    }
    if (pending.error) std::rethrow_exception(pending.error);
}

void SqliteWriter::loop() {
    std::unique_lock lock(mutex_);
    while (true) {
        work_ready_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        // Pending work is finished even when stopping, so no caller waits forever.
        if (queue_.empty()) return;
        std::deque<Pending*> batch;
        batch.swap(queue_);
        lock.unlock();
        commit_batch(batch);
        lock.lock();
        for (Pending* pending : batch) pending->done = true;
        work_done_.notify_all();
    }
}

void SqliteWriter::commit_batch(std::deque<Pending*>& batch) {
    try {
        StatementUse(begin_)->run();
    } catch (...) {
        for (Pending* pending : batch) pending->error = std::current_exception();
        return;
    }
    for (Pending* pending : batch) {
        // A savepoint per job: one failing job must not undo its neighbours' writes.
        try {
            StatementUse(savepoint_)->run();
            try {
                pending->job(*db_);
            } catch (...) {
                pending->error = std::current_exception();
                // ROLLBACK TO undoes the job's changes but leaves the savepoint open, so the
                // RELEASE below is needed here too.
                StatementUse(rollback_to_)->run();
            }
            StatementUse(release_)->run();
        } catch (...) {
            if (!pending->error) pending->error = std::current_exception();
        }
    }
    try {
        StatementUse(commit_)->run();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        try {
            db_->execute("ROLLBACK");
        } catch (...) {
            // The transaction is already gone; nothing more to undo.
        }
        // Replaces errors of single jobs as well, because the commit failed for the whole batch.
        for (Pending* pending : batch) pending->error = error;
    }
}

}  // namespace online
