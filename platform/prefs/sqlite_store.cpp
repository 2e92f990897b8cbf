#include "platform/prefs/sqlite_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/prefs/store_file.h"
#include "platform/prefs/store_path.h"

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

// Short lines for the player (shown by the game over the scene); the log says more.
constexpr const char* kNoticeUnsaved =
    "Progress could not be saved. It is kept and saving is retried.";
constexpr const char* kNoticeInMemory =
    "Progress cannot be saved this time: the save file cannot be used.";
constexpr const char* kNoticeNotYet =
    "Progress cannot be saved right now. It is kept and saving is retried.";
constexpr const char* kNoticeSavedAgain = "Progress is being saved again.";
constexpr const char* kNoticeMovedAside =
    "The save file was damaged and has been set aside. Progress starts anew.";

constexpr std::chrono::milliseconds kOpenRetryPause{100};

bool IsBusy(int rc) {
    rc &= 0xff;
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

// Only SQLite's own verdict that the file is broken justifies moving the player's file aside.
// Everything else (cannot open, too few file handles, a generic error, disk errors) may pass
// and leaves the file alone.
bool IsDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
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
    if (!options_.gameOwnsFile) options_.gameOwnsFile = path_ == DefaultStorePath();
    if (!Attach(true)) Trouble(reopenable_ ? kNoticeNotYet : kNoticeInMemory);
}

// Opens the file, moving a damaged one aside. At start every failure is logged; a later try
// (a write after a failed open) is quiet until it succeeds, and then loads what the file holds
// under this session's writes, which are saved next.
bool SqliteStore::Attach(bool atStart) {
    const OpenResult result = OpenFile(atStart);
    if (result.outcome == OpenOutcome::Ok) {
        reopenable_ = false;
        return true;
    }
    CloseDatabase();
    reopenable_ = result.outcome == OpenOutcome::Busy || result.outcome == OpenOutcome::Unusable;
    nextOpen_ = std::chrono::steady_clock::now() + options_.reopenPause;
    if (!atStart) return false;
    const std::string after = reopenable_
                                  ? "keeping preferences in memory and trying the file again "
                                    "at later writes"
                                  : "keeping preferences in memory for this run";
    switch (result.outcome) {
        case OpenOutcome::Busy:
            LogLine("prefs: store file " + path_.string() + " is locked by another program (" +
                    result.reason + "); leaving it untouched and " + after);
            break;
        case OpenOutcome::NotOurs:
            LogLine("prefs: " + path_.string() + " is " + result.reason +
                    ", not the game's store; leaving it untouched and " + after);
            break;
        case OpenOutcome::Damaged:  // and could not be moved aside
            LogLine("prefs: store file " + path_.string() + " is damaged (" + result.reason +
                    "); " + after);
            break;
        default:
            LogLine("prefs: cannot use store file " + path_.string() + " (" + result.reason +
                    "); leaving it untouched and " + after);
            break;
    }
    return false;
}

SqliteStore::OpenResult SqliteStore::OpenFile(bool atStart) {
    if (path_.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(path_.parent_path(), ec);
        if (ec)
            return {OpenOutcome::Unusable, "cannot create the folder " +
                                               path_.parent_path().string() + ": " + ec.message()};
    }

    // What is there decides what may be done with it, before SQLite writes a byte.
    const StoreFileCheck file = InspectStoreFile(path_);
    const auto open = [&] {
        // A later try must not stall the frame: no pauses, no waiting for a lock.
        return atStart ? OpenWithRetries() : OpenDatabase(std::chrono::milliseconds(0));
    };
    OpenResult result;
    switch (file.kind) {
        case StoreFileKind::Foreign:
            result = {OpenOutcome::NotOurs, file.why};
            break;
        case StoreFileKind::NotDatabase:
            result = {*options_.gameOwnsFile ? OpenOutcome::Damaged : OpenOutcome::NotOurs,
                      file.why};
            break;
        case StoreFileKind::Folder:
        case StoreFileKind::Special:
        case StoreFileKind::Unreadable:
            result = {OpenOutcome::Unusable, file.why};
            break;
        default:
            result = open();
            break;
    }
    if (result.outcome == OpenOutcome::Damaged && std::filesystem::exists(path_)) {
        CloseDatabase();
        std::filesystem::path movedTo;
        std::string error;
        if (!MoveAside(movedTo, error)) {
            result.reason += ") and could not be moved aside (" + error;
            return result;
        }
        LogLine("prefs: store file " + path_.string() + " is damaged (" + result.reason +
                "); moved it to " + movedTo.string() + " and starting with an empty store");
        Trouble(kNoticeMovedAside);
        result = open();
    }
    if (result.outcome == OpenOutcome::Ok && !atStart)
        sqlite3_busy_timeout(db_, static_cast<int>(options_.busyTimeout.count()));
    return result;
}

// Tries the file again for the writes kept in memory. `paced`: only when the pause after the
// last try is over (closing the store does not wait for it).
bool SqliteStore::Reopen(bool paced) {
    if (db_ || !reopenable_ || (unsaved_.empty() && !clearPending_)) return false;
    if (paced && std::chrono::steady_clock::now() < nextOpen_) return false;
    ValueTable session = std::move(table_);
    table_ = ValueTable();
    if (!Attach(false)) {
        table_ = std::move(session);
        return false;
    }
    if (clearPending_) {
        table_.Clear();
        if (StepOnce(deleteAll_) != SQLITE_DONE)
            LogLine("prefs: could not clear " + path_.string() + " (" + LastError() + ")");
        clearPending_ = false;
    }
    for (const std::string& key : unsaved_)
        if (const Value* v = session.Find(key)) table_.PutValue(key, *v);
    LogLine("prefs: store file " + path_.string() + " can be used again; saving " +
            std::to_string(unsaved_.size()) + " changes of this session into it");
    failing_ = true;  // SaveUnsaved reports the recovery, or the trouble that remains
    savedLate_ = 0;
    return true;
}

SqliteStore::~SqliteStore() {
    SetLockedOut(false);  // the last chance to save: worth the wait
    Reopen(false);
    if (db_ && !unsaved_.empty() && !SaveUnsaved())
        LogLine("prefs: " + std::to_string(unsaved_.size()) + " writes could not be saved to " +
                path_.string() + " before closing (" + LastError() + ")");
    CloseDatabase();
}

StoreHealth SqliteStore::health() const {
    StoreHealth h;
    h.lastTrouble = lastTrouble_;
    h.degraded = !db_ || !unsaved_.empty();
    h.failedSaves = failedSaves_;
    h.notice = notice_;
    return h;
}

void SqliteStore::Trouble(std::string notice) {
    lastTrouble_ = NextTroubleNumber();
    notice_ = std::move(notice);
}

SqliteStore::OpenResult SqliteStore::Failure(int rc, std::string_view during) {
    std::string reason = std::string(during) + ": " + LastError();
    if (IsBusy(rc)) return {OpenOutcome::Busy, std::move(reason)};
    if (IsDamage(rc)) return {OpenOutcome::Damaged, std::move(reason)};
    return {OpenOutcome::Unusable, std::move(reason)};
}

// A failure that may pass (too few file handles, a file being replaced) is tried again after a
// short pause; a lock has already been waited for, and a verdict on the file is final.
SqliteStore::OpenResult SqliteStore::OpenWithRetries() {
    OpenResult result = OpenDatabase(options_.busyTimeout);
    for (int attempt = 1;
         result.outcome == OpenOutcome::Unusable && attempt < std::max(1, options_.openAttempts);
         ++attempt) {
        CloseDatabase();
        std::this_thread::sleep_for(kOpenRetryPause * attempt);
        result = OpenDatabase(options_.busyTimeout);
    }
    return result;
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

SqliteStore::OpenResult SqliteStore::OpenDatabase(std::chrono::milliseconds lockWait) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) return Failure(rc, "open");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, static_cast<int>(lockWait.count()));
    lockedOut_ = false;
    // SQLite falls back to reading a file it may not write: every write would fail.
    if (sqlite3_db_readonly(db_, "main") == 1)
        return {OpenOutcome::Unusable, "the file is read-only"};

    // Until the file is known to be ours, closing must not even checkpoint its journal.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (OpenResult owned = CheckOwnership(); owned.outcome != OpenOutcome::Ok) return owned;
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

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

    struct Prepared {
        const char* sql;
        sqlite3_stmt** stmt;
    };
    for (Prepared p : {Prepared{kUpsert, &upsert_}, Prepared{kDeleteAll, &deleteAll_}}) {
        if ((rc = sqlite3_prepare_v2(db_, p.sql, -1, p.stmt, nullptr)) != SQLITE_OK)
            return Failure(rc, "prepare");
    }
    return LoadValues();
}

// Our store, an empty database (made ours: marked, with its table, in one transaction) or an
// older store (marked now); anything else is not ours to write.
SqliteStore::OpenResult SqliteStore::CheckOwnership() {
    StoreFileCheck file;
    int rc = ClassifyDatabase(db_, file);
    if (rc != SQLITE_OK) return Failure(rc, "reading the file");
    if (file.kind == StoreFileKind::Foreign) return {OpenOutcome::NotOurs, file.why};
    const std::string mark = "PRAGMA application_id = " + std::to_string(kStoreApplicationId);
    if (file.kind == StoreFileKind::Empty) {
        const std::string create = "BEGIN IMMEDIATE; " + mark + "; " + kCreateTable + "; COMMIT";
        if ((rc = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
            OpenResult failed = Failure(rc, "create table");
            if (!sqlite3_get_autocommit(db_))
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return failed;
        }
        return {OpenOutcome::Ok, {}};
    }
    std::string id;
    if ((rc = RunSetup("PRAGMA application_id", &id)) != SQLITE_OK)
        return Failure(rc, "application_id");
    if (id != std::to_string(kStoreApplicationId) &&
        (rc = RunSetup(mark.c_str(), nullptr)) != SQLITE_OK)
        return Failure(rc, "application_id");
    if ((rc = RunSetup(kCreateTable, nullptr)) != SQLITE_OK) return Failure(rc, "create table");
    return {OpenOutcome::Ok, {}};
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
    for (sqlite3_stmt** s : {&upsert_, &deleteAll_}) {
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
    failing_ = false;
    savedLate_ = 0;
    clearPending_ = !db_ && reopenable_;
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
    if (!db_ && !reopenable_) return;  // in memory for good
    const bool fresh = unsaved_.emplace(key).second;
    if (!db_ && !Reopen(true)) return;
    SaveUnsaved(fresh ? key : std::string_view());
}

// A write the disk refused may only need room: a WAL that grew to fill a nearly full disk is
// copied into the database and cut back to nothing, and the write is tried once more.
int SqliteStore::WriteRowMakingRoom(std::string_view key, bool& madeRoom) {
    const int rc = WriteRow(key);
    const int primary = rc & 0xff;
    if (madeRoom || (primary != SQLITE_FULL && primary != SQLITE_IOERR)) return rc;
    madeRoom = true;
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) !=
        SQLITE_OK)
        return rc;
    return WriteRow(key);
}

// Writes every pending key, each in a statement of its own, so that one write that keeps
// failing cannot hold back the others. A held lock stops the round: every other write would
// wait as long for it. True when nothing is left pending. `fresh` names a write that has not
// failed before.
bool SqliteStore::SaveUnsaved(std::string_view fresh) {
    std::string failedKey, failure;
    bool madeRoom = false;  // one checkpoint a round: a write that still fails is not the WAL's
    for (auto it = unsaved_.begin(); it != unsaved_.end();) {
        const int rc = WriteRowMakingRoom(*it, madeRoom);
        if (rc == SQLITE_DONE) {
            if (*it != fresh) ++savedLate_;
            it = unsaved_.erase(it);
            continue;
        }
        ++failedSaves_;
        if (failedKey.empty()) {
            failedKey = *it;
            failure = LastError();
        }
        if (IsBusy(rc)) {
            SetLockedOut(true);
            break;
        }
        ++it;
    }
    if (unsaved_.empty()) {
        SetLockedOut(false);
        if (failing_) {
            LogLine("prefs: saved " + std::to_string(savedLate_) +
                    (savedLate_ == 1 ? " delayed write to " : " delayed writes to ") +
                    path_.string());
            Trouble(kNoticeSavedAgain);
        }
        failing_ = false;
        savedLate_ = 0;
        return true;
    }
    if (!failing_) {
        failing_ = true;
        LogLine("prefs: \"" + failedKey + "\" could not be saved to " + path_.string() + " (" +
                failure + "); kept in memory and retried at the next write");
        Trouble(kNoticeUnsaved);
    }
    return false;
}

void SqliteStore::SetLockedOut(bool lockedOut) {
    if (!db_ || lockedOut == lockedOut_) return;
    lockedOut_ = lockedOut;
    sqlite3_busy_timeout(db_, lockedOut ? 0 : static_cast<int>(options_.busyTimeout.count()));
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
