#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace online {

// One SQLite connection. Not shared between threads at the same time: the store gives every
// thread its own connection (readers from a pool, the single writer on its own thread).
class SqliteDatabase {
public:
    explicit SqliteDatabase(const std::string& path);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    sqlite3* handle() const { return db_; }
    void execute(const char* sql);
    std::int64_t changes() const;
    [[noreturn]] void fail(std::string_view what) const;

private:
    sqlite3* db_ = nullptr;
};

// A prepared statement. Values are only ever bound, never pasted into SQL text.
class SqliteStatement {
public:
    SqliteStatement(SqliteDatabase& db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& bind(int index, std::int64_t value);
    SqliteStatement& bind_blob(int index, std::string_view bytes);
    SqliteStatement& bind_text(int index, std::string_view text);

    // True while there is a row to read; false once the statement is done.
    bool step();
    // Steps to completion, for statements that return no rows.
    void run();

    std::int64_t column_int64(int index) const;
    std::string column_bytes(int index) const;

    // Ends the statement's use, releasing any read snapshot it holds.
    void reset();

private:
    SqliteDatabase& db_;
    sqlite3_stmt* statement_ = nullptr;
};

// Resets a statement when leaving the scope, even when a step throws.
class StatementUse {
public:
    explicit StatementUse(SqliteStatement& statement) : statement_(statement) {}
    ~StatementUse() { statement_.reset(); }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    SqliteStatement* operator->() { return &statement_; }
    SqliteStatement& operator*() { return statement_; }

private:
    SqliteStatement& statement_;
};

}  // namespace online
