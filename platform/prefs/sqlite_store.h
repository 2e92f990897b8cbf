// The store on disk: an SQLite database (WAL journal) with every value also held in memory,
// so reads never touch the disk and a write only touches it when the value changes.
//
// Only a file the game may call its own is ever written or moved: the store marks its file
// with an application id (see store_file.h) and leaves any other file alone. A store file
// that SQLite reports corrupt or not a database is moved aside and the store starts empty (a
// file without SQLite's header only at the game's default path: anywhere else it may be the
// player's). Anything else that stops the file being used (no folder, another program's
// database, a lock held too long, too few file handles, disk errors) leaves the file
// untouched and the store in memory. A cause that may pass (a lock, a read-only file or folder,
// a missing folder) is looked at again at later writes, paced, and once the file can be used
// the writes of this session are saved into it. Either way the game keeps running, a log line
// says what happened, and health() tells the game, which shows the player a notice (and
// another one when saving works again).
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/prefs/log.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/value_table.h"

struct sqlite3;
struct sqlite3_stmt;

namespace prefs {

// What a write that has returned is safe against.
enum class Durability {
    // The game being killed at any moment: the write is in the WAL file, and the operating
    // system finishes writing it even if the process dies. A power cut may lose the last
    // writes (never corrupting the store). No disk flush per write.
    ProcessKill,
    // A power cut as well: every write waits for the disk to flush (much slower).
    PowerLoss,
};

struct SqliteOptions {
    Durability durability = Durability::ProcessKill;
    // How long opening or writing waits for another instance of the game that holds the lock.
    std::chrono::milliseconds busyTimeout{2000};
    // Where this store's log lines go; empty means prefs::Log.
    LogSink log;
    // Whether the game made this file, so that a file without SQLite's header there is its own
    // damaged store rather than something the player keeps. Unset: only the default store
    // file (DefaultStorePath()).
    std::optional<bool> gameOwnsFile;
    // How often a failing open is tried (a short pause between) before the store runs from
    // memory; waiting for a lock is busyTimeout's part.
    int openAttempts = 3;
    // After a failed open, how long later writes keep to memory before the file is tried
    // again (a try does not wait for a lock, so it never stalls the game for long).
    std::chrono::milliseconds reopenPause{std::chrono::seconds(5)};
};

class SqliteStore final : public Store {
public:
    // Opens (or creates, with its folders) the store file at `path`. Never throws for a bad file.
    explicit SqliteStore(std::filesystem::path path, SqliteOptions options = {});
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int32_t GetInt(std::string_view key, int32_t def = 0) const override {
        return table_.GetInt(key, def);
    }
    float GetFloat(std::string_view key, float def = 0.f) const override {
        return table_.GetFloat(key, def);
    }
    std::string GetString(std::string_view key, std::string_view def = {}) const override {
        return table_.GetString(key, def);
    }
    void SetInt(std::string_view key, int32_t v) override;
    void SetFloat(std::string_view key, float v) override;
    void SetString(std::string_view key, std::string_view v) override;
    bool HasKey(std::string_view key) const override { return table_.Find(key) != nullptr; }
    std::optional<ValueType> TypeOf(std::string_view key) const override {
        return table_.TypeOf(key);
    }
    void Clear() override;
    std::vector<std::string> Keys() const override { return table_.SortedKeys(); }

    // False when no store file could be used and values live in memory for this run only.
    bool IsPersistent() const { return db_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }
    // Writes that could not reach the file yet (it could not be opened, it stayed locked, or
    // the disk failed). Every later write, and closing the store, tries them again one by one.
    size_t UnsavedCount() const { return unsaved_.size(); }
    StoreHealth health() const override;

private:
    enum class OpenOutcome { Ok, Busy, Damaged, NotOurs, Unusable };
    struct OpenResult {
        OpenOutcome outcome;
        std::string reason;
    };

    bool Attach(bool atStart);
    OpenResult OpenFile(bool atStart);
    bool Reopen(bool paced);
    OpenResult OpenWithRetries();
    OpenResult OpenDatabase(std::chrono::milliseconds lockWait);
    OpenResult CheckOwnership();
    OpenResult Failure(int rc, std::string_view during);
    int RunSetup(const char* sql, std::string* firstValue);
    OpenResult LoadValues();
    void CloseDatabase();
    bool MoveAside(std::filesystem::path& movedTo, std::string& error);

    void Trouble(std::string notice);

    void Save(std::string_view key);
    bool SaveUnsaved(std::string_view fresh = {});
    int WriteRow(std::string_view key);
    int WriteRowMakingRoom(std::string_view key, bool& madeRoom);
    std::string LastError() const;
    void LogLine(const std::string& line) const;

    std::filesystem::path path_;
    SqliteOptions options_;
    ValueTable table_;
    std::set<std::string, std::less<>> unsaved_;
    bool failing_ = false;  // writes are pending since the last one that failed
    // The file could not be opened for a reason that may pass: writes try it again, from
    // nextOpen_ on.
    bool reopenable_ = false;
    std::chrono::steady_clock::time_point nextOpen_;
    bool clearPending_ = false;  // cleared while in memory: the file is emptied once opened
    int savedLate_ = 0;          // pending writes saved since then
    // A write waited all of busyTimeout for a lock another program holds: until a write gets
    // through, the next ones try without waiting, or every write would stall the game as long.
    bool lockedOut_ = false;
    void SetLockedOut(bool lockedOut);
    uint64_t lastTrouble_ = 0;
    int failedSaves_ = 0;
    std::string notice_;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace prefs
