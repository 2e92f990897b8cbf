#include "platform/prefs/sqlite_store.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

namespace prefs {

namespace {

// One row per key. The type column keeps the written type exact (SQLite itself would happily
// turn a float 3.0 into an integer); floats are stored as REAL so the file stays readable.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

bool IsBusy(int rc) {
    rc &= 0xff;
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

// Codes that mean "this file is not a usable store" rather than "the disk or the lock failed
// right now": only these justify moving the player's file aside.
bool IsDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT || rc == SQLITE_CANTOPEN ||
           rc == SQLITE_FORMAT || rc == SQLITE_ERROR;
}

// SQLite binds a null pointer as NULL, even with length 0; an empty view must stay a text.
void BindText(sqlite3_stmt* s, int index, std::string_view text) {
    sqlite3_bind_text(s, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                      SQLITE_STATIC);
}

// Steps a statement that returns no rows and makes it ready for the next use.
int StepOnce(sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return rc;
}

std::optional<Value> DecodeValue(sqlite3_stmt* s) {
    const int storage = sqlite3_column_type(s, 2);
    switch (static_cast<ValueType>(sqlite3_column_int(s, 1))) {
        case ValueType::Int:
            if (storage == SQLITE_INTEGER) {
                const sqlite3_int64 v = sqlite3_column_int64(s, 2);
                if (v >= std::numeric_limits<int32_t>::min() &&
                    v <= std::numeric_limits<int32_t>::max())
                    return Value(static_cast<int32_t>(v));
            }
            break;
        case ValueType::Float:
            // SQLite stores NaN as NULL.
            if (storage == SQLITE_NULL) return Value(std::numeric_limits<float>::quiet_NaN());
            if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)
                return Value(static_cast<float>(sqlite3_column_double(s, 2)));
            break;
        case ValueType::Text:
            if (storage == SQLITE_TEXT || storage == SQLITE_BLOB) {
                const auto* text = static_cast<const char*>(sqlite3_column_blob(s, 2));
                return Value(std::string(text ? text : "", sqlite3_column_bytes(s, 2)));
            }
            break;
    }
    return std::nullopt;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& p, std::string_view suffix) {
    std::filesystem::path out = p;
    out += suffix;
    return out;
}

}  // namespace

SqliteStore::SqliteStore(std::filesystem::path path, SqliteOptions options)
    : path_(std::move(path)), options_(std::move(options)) {
    if (path_.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(path_.parent_path(), ec);
        if (ec) {
            LogLine("prefs: cannot create the folder " + path_.parent_path().string() + " (" +
                    ec.message() + "); keeping preferences in memory for this run");
            return;
        }
    }

    OpenResult result = OpenDatabase();
    if (result.outcome == OpenOutcome::Damaged && std::filesystem::exists(path_)) {
        CloseDatabase();
        std::filesystem::path movedTo;
        std::string error;
        if (!MoveAside(movedTo, error)) {
            LogLine("prefs: store file " + path_.string() + " is damaged (" + result.reason +
                    ") and could not be moved aside (" + error +
                    "); keeping preferences in memory for this run");
            return;
        }
        LogLine("prefs: store file " + path_.string() + " is damaged (" + result.reason +
                "); moved it to " + movedTo.string() + " and starting with an empty store");
        result = OpenDatabase();
    }
    if (result.outcome == OpenOutcome::Ok) return;

    CloseDatabase();
    if (result.outcome == OpenOutcome::Busy)
        LogLine("prefs: store file " + path_.string() + " is locked by another program (" +
                result.reason + "); leaving it untouched and keeping preferences in memory " +
                "for this run");
    else
        LogLine("prefs: cannot use store file " + path_.string() + " (" + result.reason +
                "); keeping preferences in memory for this run");
}

SqliteStore::~SqliteStore() {
    if (db_ && !unsaved_.empty() && !SaveUnsaved())
        LogLine("prefs: " + std::to_string(unsaved_.size()) + " writes to " + path_.string() +
                " could not be saved (" + LastError() + ")");
    CloseDatabase();
}

SqliteStore::OpenResult SqliteStore::Failure(int rc, std::string_view during) {
    std::string reason = std::string(during) + ": " + LastError();
    if (IsBusy(rc)) return {OpenOutcome::Busy, std::move(reason)};
    if (IsDamage(rc)) return {OpenOutcome::Damaged, std::move(reason)};
    return {OpenOutcome::Unusable, std::move(reason)};
}

int SqliteStore::RunSetup(const char* sql, std::string* firstValue) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &s, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        if (first && firstValue) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            *firstValue = text ? text : "";
        }
        first = false;
    }
    sqlite3_finalize(s);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

SqliteStore::OpenResult SqliteStore::OpenDatabase() {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) return Failure(rc, "open");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, static_cast<int>(options_.busyTimeout.count()));

    // Reading the schema first tells a file that is not a database from one that is.
    std::string check;
    if ((rc = RunSetup("PRAGMA quick_check", &check)) != SQLITE_OK)
        return Failure(rc, "quick_check");
    if (check != "ok") return {OpenOutcome::Damaged, "quick_check: " + check};

    std::string mode;
    if ((rc = RunSetup("PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK)
        return Failure(rc, "journal_mode");
    bool wal = mode == "wal";
    if (!wal)
        LogLine("prefs: " + path_.string() + " cannot use a WAL journal (got \"" + mode +
                "\"); every write waits for the disk instead");
    // In WAL mode NORMAL keeps committed writes safe from a killed process; FULL adds a disk
    // flush per write so they also survive a power cut. Without WAL only FULL is safe.
    const bool full = !wal || options_.durability == Durability::PowerLoss;
    if ((rc = RunSetup(full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL", nullptr)) !=
        SQLITE_OK)
        return Failure(rc, "synchronous");

    if ((rc = RunSetup(kCreateTable, nullptr)) != SQLITE_OK) return Failure(rc, "create table");
    struct Prepared {
        const char* sql;
        sqlite3_stmt** stmt;
    };
    for (Prepared p : {Prepared{kUpsert, &upsert_}, Prepared{kDeleteAll, &deleteAll_},
                       Prepared{"BEGIN IMMEDIATE", &begin_}, Prepared{"COMMIT", &commit_},
                       Prepared{"ROLLBACK", &rollback_}}) {
        if ((rc = sqlite3_prepare_v2(db_, p.sql, -1, p.stmt, nullptr)) != SQLITE_OK)
            return Failure(rc, "prepare");
    }
    return LoadValues();
}

SqliteStore::OpenResult SqliteStore::LoadValues() {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &s, nullptr);
    if (rc != SQLITE_OK) return Failure(rc, "prepare");
    int skipped = 0;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const auto* key = static_cast<const char*>(sqlite3_column_blob(s, 0));
        std::string_view keyView(key ? key : "", sqlite3_column_bytes(s, 0));
        if (std::optional<Value> v = DecodeValue(s))
            table_.PutValue(keyView, std::move(*v));
        else
            ++skipped;
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) {
        table_.Clear();
        return Failure(rc, "read");
    }
    if (skipped > 0)
        LogLine("prefs: ignored " + std::to_string(skipped) + " unreadable entries in " +
                path_.string());
    return {OpenOutcome::Ok, {}};
}

void SqliteStore::CloseDatabase() {
    for (sqlite3_stmt** s : {&upsert_, &deleteAll_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

// Renames the file (and its WAL and shared-memory files, so a stale WAL can never be replayed
// into the fresh store) to "<name>.damaged-YYYYMMDD-HHMMSS[-N]".
bool SqliteStore::MoveAside(std::filesystem::path& movedTo, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path base = WithSuffix(path_, ".damaged-" + Timestamp());
    movedTo = base;
    std::error_code ec;
    for (int n = 2; fs::exists(movedTo, ec) || fs::exists(WithSuffix(movedTo, "-wal"), ec); ++n) {
        movedTo = WithSuffix(base, "-");
        movedTo += std::to_string(n);
    }
    fs::rename(path_, movedTo, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (std::string_view suffix : {"-wal", "-shm"}) {
        const fs::path side = WithSuffix(path_, suffix);
        if (!fs::exists(side, ec)) continue;
        fs::rename(side, WithSuffix(movedTo, suffix), ec);
        if (ec && !fs::remove(side, ec)) {
            error = "cannot move " + side.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

void SqliteStore::SetInt(std::string_view key, int32_t v) {
    if (table_.PutInt(key, v)) Save(key);
}

void SqliteStore::SetFloat(std::string_view key, float v) {
    if (table_.PutFloat(key, v)) Save(key);
}

void SqliteStore::SetString(std::string_view key, std::string_view v) {
    if (table_.PutText(key, v)) Save(key);
}

void SqliteStore::Clear() {
    table_.Clear();
    unsaved_.clear();
    if (db_ && StepOnce(deleteAll_) != SQLITE_DONE)
        LogLine("prefs: could not clear " + path_.string() + " (" + LastError() + ")");
}

int SqliteStore::WriteRow(std::string_view key) {
    const Value* v = table_.Find(key);
    if (!v) return SQLITE_DONE;  // cleared since
    BindText(upsert_, 1, key);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(TypeOfValue(*v)));
    if (const auto* i = std::get_if<int32_t>(v))
        sqlite3_bind_int(upsert_, 3, *i);
    else if (const auto* f = std::get_if<float>(v))
        sqlite3_bind_double(upsert_, 3, *f);
    else
        BindText(upsert_, 3, std::get<std::string>(*v));
    return StepOnce(upsert_);
}

// One write is one autocommit statement: it has reached the WAL when the call returns.
void SqliteStore::Save(std::string_view key) {
    if (!db_) return;
    if (unsaved_.empty()) {
        if (WriteRow(key) == SQLITE_DONE) return;
        unsaved_.emplace(key);
        LogLine("prefs: could not save \"" + std::string(key) + "\" to " + path_.string() + " (" +
                LastError() + "); will try again at the next write");
        return;
    }
    unsaved_.emplace(key);
    SaveUnsaved();
}

// Saves every write still pending in one transaction; on failure they stay pending.
bool SqliteStore::SaveUnsaved() {
    bool ok = StepOnce(begin_) == SQLITE_DONE;
    for (auto it = unsaved_.begin(); ok && it != unsaved_.end(); ++it)
        ok = WriteRow(*it) == SQLITE_DONE;
    if (ok) ok = StepOnce(commit_) == SQLITE_DONE;
    if (!ok) {
        if (!sqlite3_get_autocommit(db_)) StepOnce(rollback_);
        return false;
    }
    LogLine("prefs: saved " + std::to_string(unsaved_.size()) + " delayed writes to " +
            path_.string());
    unsaved_.clear();
    return true;
}

std::string SqliteStore::LastError() const {
    return db_ ? sqlite3_errmsg(db_) : "out of memory";
}

void SqliteStore::LogLine(const std::string& line) const {
    if (options_.log)
        options_.log(line);
    else
        Log(line);
}

}  // namespace prefs
