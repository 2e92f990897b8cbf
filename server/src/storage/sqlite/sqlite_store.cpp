/*
 * Keeps the board, accounts and tokens in one SQLite file. Changes run as jobs on the single
 * writer, which owns its own connection, while reads run on the calling thread with a Reader
 * leased from a pool. The write-ahead log lets readers go on during a write. Each board change
 * raises board_state.version, by which a cached board can be recognised as outdated, and
 * board_size must be kept equal to the number of entries by whoever adds or deletes them. Pacing
 * calls bypass the database and go to pacing_.
 */
#include "storage/sqlite/sqlite_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "storage/store_error.h"

namespace online {
namespace {

// Runs at every start, so each statement must do nothing when its table, index or row is already
// there. The CHECK (id = 1) tables hold a single row of counters. board_size is filled by counting
// the entries only when its row is missing; after that the write methods keep it right. The
// board_order index has the same order as the board query, which can then stop after its limit
// without sorting.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS board_entries (
    name        BLOB PRIMARY KEY,
    score       INTEGER NOT NULL,
    sequence    INTEGER NOT NULL,
    reached_at  INTEGER NOT NULL,
    first_seen  INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS board_order ON board_entries (score DESC, sequence ASC);
CREATE TABLE IF NOT EXISTS board_state (
    id            INTEGER PRIMARY KEY CHECK (id = 1),
    version       INTEGER NOT NULL,
    last_sequence INTEGER NOT NULL
);
INSERT OR IGNORE INTO board_state (id, version, last_sequence) VALUES (1, 0, 0);
CREATE TABLE IF NOT EXISTS board_size (
    id       INTEGER PRIMARY KEY CHECK (id = 1),
    entries  INTEGER NOT NULL
);
INSERT OR IGNORE INTO board_size (id, entries) SELECT 1, COUNT(*) FROM board_entries;
CREATE TABLE IF NOT EXISTS accounts (
    id           INTEGER PRIMARY KEY,
    name         BLOB NOT NULL UNIQUE,
    salt         TEXT NOT NULL,
    secret_hash  TEXT NOT NULL,
    created_at   INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS access_tokens (
    token_hash  TEXT PRIMARY KEY,
    user_id     INTEGER NOT NULL,
    expires_at  INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS access_tokens_expiry ON access_tokens (expires_at);
CREATE TABLE IF NOT EXISTS run_tickets (
    token_hash     TEXT PRIMARY KEY,
    seed           INTEGER NOT NULL,
    issued_at_ms   INTEGER NOT NULL,
    expires_at_ms  INTEGER NOT NULL,
    used_by        TEXT
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS run_tickets_expiry ON run_tickets (expires_at_ms);
CREATE TABLE IF NOT EXISTS run_digests (
    digest       TEXT PRIMARY KEY,
    accepted_at  INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS verified_runs (
    name         BLOB NOT NULL UNIQUE,
    score        INTEGER NOT NULL,
    stars        INTEGER NOT NULL,
    offline      INTEGER NOT NULL,
    verified_at  INTEGER NOT NULL,
    recording    BLOB NOT NULL
);
)sql";

// Accounts made before names had look-alike keys keep NULL there; new ones must differ.
constexpr const char* kNameKeyIndex =
    "CREATE UNIQUE INDEX IF NOT EXISTS accounts_by_key ON accounts (name_key) "
    "WHERE name_key IS NOT NULL";

bool has_column(SqliteDatabase& db, const char* table_sql, std::string_view column) {
    SqliteStatement info(db, table_sql);
    while (info.step()) {
        if (info.column_bytes(1) == column) return true;
    }
    return false;
}

// ALTER TABLE fails if the column exists, so it has to be looked up first. The index must come
// second, because it refers to the new column.
void add_name_keys(SqliteDatabase& db) {
    if (!has_column(db, "PRAGMA table_info(accounts)", "name_key")) {
        db.execute("ALTER TABLE accounts ADD COLUMN name_key BLOB");
    }
    db.execute(kNameKeyIndex);
}

// The database holds secret hashes: create it readable by its owner only. SQLite gives its
// -wal and -shm files the same permissions as the main file.
void create_private_file(const std::string& path) {
    // There is no O_TRUNC, so an existing database keeps its contents. The mode applies only when
    // this call creates the file, which is why it has to run before SQLite opens the path.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) throw StoreError("cannot create " + path + ": " + std::strerror(errno));
    ::close(fd);
}

// Columns are read by position, so all account queries of Reader must select them in this order. A
// NULL name_key becomes an empty string.
Account read_account(SqliteStatement& statement) {
    Account account;
    account.id = static_cast<std::uint64_t>(statement.column_int64(0));
    account.display_name = statement.column_bytes(1);
    account.salt = statement.column_bytes(2);
    account.secret_hash = statement.column_bytes(3);
    account.created_at = statement.column_int64(4);
    account.name_key = statement.column_bytes(5);
    return account;
}

}  // namespace

// One read connection with its statements prepared once and reused for each lease. db must stay
// the first member: members are built in order and destroyed in reverse, so the statements are
// prepared on an open connection and finalized before it closes.
struct SqliteStore::Reader {
    explicit Reader(const std::string& path) : db(path) {}

    SqliteDatabase db;
    SqliteStatement begin{db, "BEGIN"};
    SqliteStatement commit{db, "COMMIT"};
    SqliteStatement version{db, "SELECT version FROM board_state WHERE id = 1"};
    // The last column: 0 unverified, 1 verified with a ticket, 2 verified offline.
    SqliteStatement top{db,
                        "SELECT e.name, e.score, e.sequence, e.reached_at, e.first_seen, "
                        "CASE WHEN r.score >= e.score THEN 1 + r.offline ELSE 0 END "
                        "FROM board_entries e LEFT JOIN verified_runs r ON r.name = e.name "
                        "ORDER BY e.score DESC, e.sequence ASC LIMIT ?1"};
    SqliteStatement account_by_name{
        db,
        "SELECT id, name, salt, secret_hash, created_at, name_key FROM accounts WHERE name = ?1"};
    SqliteStatement account_by_id{
        db, "SELECT id, name, salt, secret_hash, created_at, name_key FROM accounts WHERE id = ?1"};
    SqliteStatement account_by_key{db,
                                   "SELECT id, name, salt, secret_hash, created_at, name_key FROM "
                                   "accounts WHERE name_key = ?1"};
    // Expired tokens are filtered out here, so they look the same to the caller as unknown ones.
    SqliteStatement token_user{
        db, "SELECT user_id FROM access_tokens WHERE token_hash = ?1 AND expires_at > ?2"};
};

// The statements for the writer's connection, which they only borrow. They may be used only inside
// writer jobs.
struct SqliteStore::WriteStatements {
    explicit WriteStatements(SqliteDatabase& db) : db(db) {}

    SqliteDatabase& db;
    SqliteStatement current_score{db, "SELECT score FROM board_entries WHERE name = ?1"};
    // Takes the next sequence and raises the version in one update, so a submitted score needs no
    // separate bump_version. RETURNING gives the value after the increment: the first entry gets
    // 1.
    SqliteStatement next_sequence{db,
                                  "UPDATE board_state SET last_sequence = last_sequence + 1, "
                                  "version = version + 1 WHERE id = 1 RETURNING last_sequence"};
    // The time ?4 fills both reached_at and first_seen for a new name. The update branch leaves
    // first_seen out, so it keeps the time of the name's first entry.
    SqliteStatement upsert_entry{
        db,
        "INSERT INTO board_entries (name, score, sequence, reached_at, first_seen) "
        "VALUES (?1, ?2, ?3, ?4, ?4) ON CONFLICT (name) DO UPDATE SET score = excluded.score, "
        "sequence = excluded.sequence, reached_at = excluded.reached_at"};
    SqliteStatement delete_all{db, "DELETE FROM board_entries"};
    SqliteStatement delete_entry{db, "DELETE FROM board_entries WHERE name = ?1"};
    SqliteStatement delete_all_runs{db, "DELETE FROM verified_runs"};
    SqliteStatement delete_run{db, "DELETE FROM verified_runs WHERE name = ?1"};
    SqliteStatement bump_version{db, "UPDATE board_state SET version = version + 1 WHERE id = 1"};
    SqliteStatement board_size{db, "SELECT entries FROM board_size WHERE id = 1"};
    SqliteStatement resize_board{db, "UPDATE board_size SET entries = entries + ?1 WHERE id = 1"};
    SqliteStatement empty_board_size{db, "UPDATE board_size SET entries = 0 WHERE id = 1"};
    // The reverse of the board's order: the lowest score, of those the latest to get there.
    SqliteStatement lowest_entry{
        db, "SELECT name, score FROM board_entries ORDER BY score ASC, sequence DESC LIMIT 1"};
    // DO NOTHING covers a clash of id, name or name_key alike, and create_account() then has to
    // find out which it was.
    SqliteStatement insert_account{
        db,
        "INSERT INTO accounts (id, name, salt, secret_hash, created_at, name_key) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT DO NOTHING"};
    SqliteStatement name_in_use{db, "SELECT 1 FROM accounts WHERE name = ?1 OR name_key = ?2"};
    SqliteStatement drop_expired_tokens{db, "DELETE FROM access_tokens WHERE expires_at <= ?1"};
    SqliteStatement insert_token{
        db,
        "INSERT OR REPLACE INTO access_tokens (token_hash, user_id, expires_at) "
        "VALUES (?1, ?2, ?3)"};
};

// Holds a reader for one scope and returns it to the pool at the end, also when an exception
// passes through. Declare it before any StatementUse on the same reader: locals are destroyed in
// reverse, so the statement is reset before another thread can get the connection.
class SqliteStore::ReaderLease {
public:
    ReaderLease(SqliteStore& store, std::unique_ptr<Reader> reader)
        : store_(store), reader_(std::move(reader)) {}
    ~ReaderLease() { store_.give_back(std::move(reader_)); }
    ReaderLease(const ReaderLease&) = delete;
    ReaderLease& operator=(const ReaderLease&) = delete;

    Reader* operator->() { return reader_.get(); }

private:
    SqliteStore& store_;
    std::unique_ptr<Reader> reader_;
};

// The private file has to exist before SQLite opens it, and the schema has to be complete before
// the writer or a reader prepares statements against it. The setup connection is then handed to
// the writer and must not be used here again.
SqliteStore::SqliteStore(const std::string& path) : path_(path) {
    create_private_file(path);
    auto db = std::make_unique<SqliteDatabase>(path);
    db->execute("PRAGMA journal_mode = WAL");
    // In WAL mode, FULL syncs the log at each commit, so a committed change survives a power
    // failure at the price of slower writes.
    db->execute("PRAGMA synchronous = FULL");
    db->execute(kSchema);
    add_name_keys(*db);
    writer_ = std::make_unique<SqliteWriter>(std::move(db));
}

SqliteStore::~SqliteStore() {
    // The writer thread must stop before the statements it uses go away.
    writer_.reset();
}

// Takes the most recently returned reader, or opens a new one when none is idle. The pool
// therefore grows to the highest number of simultaneous reads.
SqliteStore::ReaderLease SqliteStore::lease_reader() {
    {
        std::lock_guard lock(readers_mutex_);
        if (!idle_readers_.empty()) {
            std::unique_ptr<Reader> reader = std::move(idle_readers_.back());
            idle_readers_.pop_back();
            return ReaderLease(*this, std::move(reader));
        }
    }
    // Opening a file and preparing statements is slow, so it happens after the lock is released.
    return ReaderLease(*this, std::make_unique<Reader>(path_));
}

// The job runs on the calling thread and must not keep the connection after it returns, because
// the lease ends with this call.
void SqliteStore::with_reader(const std::function<void(SqliteDatabase&)>& job) {
    ReaderLease reader = lease_reader();
    job(reader->db);
}

void SqliteStore::give_back(std::unique_ptr<Reader> reader) {
    std::lock_guard lock(readers_mutex_);
    idle_readers_.push_back(std::move(reader));
}

// Built on first use and then kept, so db must be the same connection on every call. No lock
// guards this, which is fine only as long as it is called from writer jobs.
SqliteStore::WriteStatements& SqliteStore::write_statements(SqliteDatabase& db) {
    if (!write_statements_) write_statements_ = std::make_unique<WriteStatements>(db);
    return *write_statements_;
}

// A known name competes with its own score only; a new name must also get a place from
// make_room(). The sequence is drawn after both checks, so a submission that is kept out changes
// neither the version nor the board.
SubmitOutcome SqliteStore::submit_score(std::string_view name, std::int32_t score, std::int64_t now,
                                        std::size_t max_entries) {
    SubmitOutcome outcome = SubmitOutcome::improved;
    writer_->run([&](SqliteDatabase& db) {
        WriteStatements& w = write_statements(db);
        bool known = false;
        {
            StatementUse current(w.current_score);
            known = current->bind_blob(1, name).step();
            // An equal score is kept as it was: drawing a new sequence for it would move the
            // player behind others with the same score.
            if (known && current->column_int64(0) >= score) {
                outcome = SubmitOutcome::kept;
                return;
            }
        }
        if (!known && !make_room(w, score, max_entries)) {
            outcome = SubmitOutcome::board_full;
            return;
        }
        std::int64_t sequence = 0;
        {
            // The first step performs the whole update and delivers the new number. Leaving the
            // block resets the statement before the entry is written.
            StatementUse next(w.next_sequence);
            if (!next->step()) throw StoreError("board_state row is missing");
            sequence = next->column_int64(0);
        }
        StatementUse upsert(w.upsert_entry);
        upsert->bind_blob(1, name).bind(2, score).bind(3, sequence).bind(4, now).run();
    });
    return outcome;
}

// Makes a place for one new name, and counts it, before the caller inserts the row; after true the
// insert must follow, or board_size no longer fits. With a limit of 100, 100 entries and a lowest
// score of 50, a score of 50 is refused, while 51 pushes that entry out. The count then stays the
// same, as one leaves and one comes.
bool SqliteStore::make_room(WriteStatements& w, std::int32_t score, std::size_t max_entries) {
    std::int64_t entries = 0;
    {
        StatementUse size(w.board_size);
        if (!size->step()) throw StoreError("board_size row is missing");
        entries = size->column_int64(0);
    }
    if (entries < static_cast<std::int64_t>(max_entries)) {
        StatementUse(w.resize_board)->bind(1, 1).run();
        return true;
    }
    std::string lowest_name;
    {
        StatementUse lowest(w.lowest_entry);
        // With a limit of 0 and an empty board there is no lowest entry to replace, so the new
        // name is refused.
        if (!lowest->step()) return max_entries > 0;
        if (lowest->column_int64(1) >= score) return false;
        // Copied, because the column's memory is no longer valid once the statement is reset at
        // the end of the block.
        lowest_name = lowest->column_bytes(0);
    }
    StatementUse(w.delete_entry)->bind_blob(1, lowest_name).run();
    // A board that shrank its limit since gives up one entry per new one; it stays at its size.
    return true;
}

// The counter is set to 0 in the same job that deletes the rows. last_sequence goes on counting,
// and run_digests is not touched, so a recording accepted before the clearing is still known
// afterwards.
void SqliteStore::clear_board() {
    writer_->run([&](SqliteDatabase& db) {
        WriteStatements& w = write_statements(db);
        StatementUse(w.delete_all)->run();
        StatementUse(w.delete_all_runs)->run();
        StatementUse(w.empty_board_size)->run();
        StatementUse(w.bump_version)->run();
    });
}

// The return value speaks of the board entry alone. A name that had just a verified run gives
// false, yet its run is deleted and the version raised.
bool SqliteStore::remove_entry(std::string_view name) {
    bool removed = false;
    writer_->run([&](SqliteDatabase& db) {
        WriteStatements& w = write_statements(db);
        StatementUse(w.delete_entry)->bind_blob(1, name).run();
        // changes() reports the latest write only, so it must be read before the next delete runs.
        removed = db.changes() > 0;
        StatementUse(w.delete_run)->bind_blob(1, name).run();
        const bool run_removed = db.changes() > 0;
        // The counter drops only if a row really went; removing an unknown name must leave it as
        // it is.
        if (removed) StatementUse(w.resize_board)->bind(1, -1).run();
        if (removed || run_removed) StatementUse(w.bump_version)->run();
    });
    return removed;
}

std::uint64_t SqliteStore::board_version() {
    ReaderLease reader = lease_reader();
    StatementUse version(reader->version);
    if (!version->step()) throw StoreError("board_state row is missing");
    return static_cast<std::uint64_t>(version->column_int64(0));
}

// A limit of 0 still returns the current version, with no entries.
BoardSnapshot SqliteStore::top_entries(std::size_t limit) {
    ReaderLease reader = lease_reader();
    BoardSnapshot snapshot;
    // One read transaction, so the version belongs to exactly these entries.
    StatementUse(reader->begin)->run();
    try {
        {
            StatementUse version(reader->version);
            if (!version->step()) throw StoreError("board_state row is missing");
            snapshot.version = static_cast<std::uint64_t>(version->column_int64(0));
        }
        StatementUse top(reader->top);
        // The limit is the query's only parameter; the rows arrive in board order, so their
        // position in the vector is their rank.
        top->bind(1, static_cast<std::int64_t>(limit));
        while (top->step()) {
            BoardEntry entry;
            entry.name = top->column_bytes(0);
            entry.score = static_cast<std::int32_t>(top->column_int64(1));
            entry.sequence = top->column_int64(2);
            entry.reached_at = top->column_int64(3);
            entry.first_seen = top->column_int64(4);
            // The query's 0, 1 or 2 is cast directly, so RunProof must keep these numbers. A name
            // without a run has a NULL score in the join, fails the comparison and gets 0.
            entry.proof = static_cast<RunProof>(top->column_int64(5));
            snapshot.entries.push_back(std::move(entry));
        }
    } catch (...) {
        // The reader goes back to the pool, and an open transaction would make its next BEGIN
        // fail. Both statements have been reset by now, since their scopes ended when the
        // exception left the try block.
        reader->db.execute("ROLLBACK");
        throw;
    }
    // The try block has closed the board query, so no statement is still reading when the
    // transaction ends.
    StatementUse(reader->commit)->run();
    return snapshot;
}

std::optional<Account> SqliteStore::find_account_by_name(std::string_view display_name) {
    ReaderLease reader = lease_reader();
    StatementUse query(reader->account_by_name);
    if (!query->bind_blob(1, display_name).step()) return std::nullopt;
    return read_account(*query);
}

// NULL never equals a bound value, so accounts without a key are not found this way.
std::optional<Account> SqliteStore::find_account_by_key(std::string_view name_key) {
    ReaderLease reader = lease_reader();
    StatementUse query(reader->account_by_key);
    if (!query->bind_blob(1, name_key).step()) return std::nullopt;
    return read_account(*query);
}

// Ids are stored as signed numbers, so the cast must match the one in create_account();
// read_account() turns them back.
std::optional<Account> SqliteStore::find_account_by_id(std::uint64_t id) {
    ReaderLease reader = lease_reader();
    StatementUse query(reader->account_by_id);
    if (!query->bind(1, static_cast<std::int64_t>(id)).step()) return std::nullopt;
    return read_account(*query);
}

// The insert is tried first and a clash is examined afterwards, so the usual case needs just one
// statement. Nothing can change between the two, as both run in the same writer job.
CreateOutcome SqliteStore::create_account(const Account& account) {
    CreateOutcome outcome = CreateOutcome::created;
    writer_->run([&](SqliteDatabase& db) {
        WriteStatements& w = write_statements(db);
        {
            StatementUse insert(w.insert_account);
            insert->bind(1, static_cast<std::int64_t>(account.id))
                .bind_blob(2, account.display_name)
                .bind_text(3, account.salt)
                .bind_text(4, account.secret_hash)
                .bind(5, account.created_at);
            // Without a key the column stays NULL, outside the index of keys.
            if (!account.name_key.empty()) insert->bind_blob(6, account.name_key);
            insert->run();
        }
        // This reads the insert's row count: 1 means the account is stored, 0 that some unique
        // value was taken.
        if (db.changes() > 0) return;
        StatementUse name_check(w.name_in_use);
        name_check->bind_blob(1, account.display_name).bind_blob(2, account.name_key);
        // A taken name or name_key is reported ahead of a taken id, even if both clash. With no
        // match on either, only the id can have been the cause. An empty name_key matches no row,
        // because empty keys are stored as NULL.
        outcome = name_check->step() ? CreateOutcome::name_taken : CreateOutcome::id_taken;
    });
    return outcome;
}

// The cleanup removes tokens with expires_at <= now, exactly those that find_token_user() would
// reject at that time. Saving a hash that is already stored replaces its user and expiry.
void SqliteStore::save_token(std::string_view token_hash, std::uint64_t user_id,
                             std::int64_t expires_at, std::int64_t now) {
    writer_->run([&](SqliteDatabase& db) {
        WriteStatements& w = write_statements(db);
        // Logins are rare next to board traffic: a good moment to forget expired tokens.
        StatementUse(w.drop_expired_tokens)->bind(1, now).run();
        StatementUse(w.insert_token)
            ->bind_text(1, token_hash)
            .bind(2, static_cast<std::int64_t>(user_id))
            .bind(3, expires_at)
            .run();
    });
}

// Pacing goes straight to pacing_, as in the next two methods, so frequent checks neither wait for
// the writer nor take a reader.
bool SqliteStore::take_token(std::string_view key, const BucketRule& rule, std::int64_t now_ms) {
    return pacing_.take_token(key, rule, now_ms);
}

std::int64_t SqliteStore::count_attempt(std::string_view key, const AttemptRule& rule,
                                        std::int64_t now_ms) {
    return pacing_.count_attempt(key, rule, now_ms);
}

void SqliteStore::uncount_attempt(std::string_view key, bool forget_all) {
    pacing_.uncount_attempt(key, forget_all);
}

// Reads only, leaving expired rows for save_token() to delete. The user id was stored as a signed
// number and is cast back here.
std::optional<std::uint64_t> SqliteStore::find_token_user(std::string_view token_hash,
                                                          std::int64_t now) {
    ReaderLease reader = lease_reader();
    StatementUse query(reader->token_user);
    if (!query->bind_text(1, token_hash).bind(2, now).step()) return std::nullopt;
    return static_cast<std::uint64_t>(query->column_int64(0));
}

}  // namespace online
