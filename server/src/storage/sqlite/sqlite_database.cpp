/*
 * Wraps the SQLite C interface so that failed opens, prepares, binds and steps become StoreError
 * and handles are released by destructors. A SqliteDatabase must outlive the use of its
 * SqliteStatements, which report errors through its fail(). A statement is bound, stepped and
 * read, then reset before its next use. Parameter indexes start at 1, column indexes at 0.
 */
#include "storage/sqlite/sqlite_database.h"

#include <sqlite3.h>

#include "storage/store_error.h"

namespace online {

SqliteDatabase::SqliteDatabase(const std::string& path) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    // SQLite usually hands out a handle even when opening fails. It holds the message and must be
    // closed here, because a constructor that throws gets no destructor call.
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw StoreError("cannot open " + path + ": " + message);
    }
    sqlite3_extended_result_codes(db_, 1);
    // Another process may hold the file briefly (a backup, a second server); wait, don't fail,
    // yet not so long that a client waits past a few seconds for its answer.
    sqlite3_busy_timeout(db_, 2000);
}

// With close_v2, a connection that still has statements is really closed once the last of them is
// finalized.
SqliteDatabase::~SqliteDatabase() {
    sqlite3_close_v2(db_);
}

void SqliteDatabase::execute(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail("statement failed");
}

std::int64_t SqliteDatabase::changes() const {
    return sqlite3_changes64(db_);
}

// The message belongs to the connection's latest failed call, so call this before using the
// connection again.
void SqliteDatabase::fail(std::string_view what) const {
    throw StoreError("SQLite: " + std::string(what) + ": " + sqlite3_errmsg(db_));
}

SqliteStatement::SqliteStatement(SqliteDatabase& db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v3(db.handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) !=
        SQLITE_OK) {
        db.fail("prepare failed");
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

// Returns the statement itself so that binds can be chained.
SqliteStatement& SqliteStatement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) db_.fail("bind failed");
    return *this;
}

SqliteStatement& SqliteStatement::bind_blob(int index, std::string_view bytes) {
    // A non-null pointer keeps an empty value a zero-length blob rather than NULL.
    static const char kEmpty = 0;
    const char* data = bytes.empty() ? &kEmpty : bytes.data();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may end before the step.
    if (sqlite3_bind_blob64(statement_, index, data, bytes.size(), SQLITE_TRANSIENT) != SQLITE_OK) {
        db_.fail("bind failed");
    }
    return *this;
}

SqliteStatement& SqliteStatement::bind_text(int index, std::string_view text) {
    if (sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8) != SQLITE_OK) {
        db_.fail("bind failed");
    }
    return *this;
}

bool SqliteStatement::step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    db_.fail("step failed");
}

void SqliteStatement::run() {
    while (step()) {
    }
}

std::int64_t SqliteStatement::column_int64(int index) const {
    return sqlite3_column_int64(statement_, index);
}

// NULL and a zero-length blob both come back as an empty string.
std::string SqliteStatement::column_bytes(int index) const {
    const void* data = sqlite3_column_blob(statement_, index);
    const int size = sqlite3_column_bytes(statement_, index);
    return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size))
                : std::string();
}

// The result of sqlite3_reset only repeats an error that step() has already thrown. Bindings are
// cleared too, so a parameter left unbound next time is NULL instead of the previous value.
void SqliteStatement::reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

}  // namespace online
