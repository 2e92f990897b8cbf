#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "pacing/memory_pace_store.h"
#include "storage/sqlite/sqlite_writer.h"
#include "storage/storage.h"

namespace online {

// The embedded backend: one SQLite file in WAL mode. Reads run on pooled connections in
// parallel; every write goes through the group-committing writer with synchronous=FULL, so an
// acknowledged request survives a crash or restart of the server and of the machine.
class SqliteStore final : public Storage {
public:
    explicit SqliteStore(const std::string& path);
    ~SqliteStore() override;

    SubmitOutcome submit_score(std::string_view name, std::int32_t score, std::int64_t now,
                               std::size_t max_entries) override;
    void clear_board() override;
    bool remove_entry(std::string_view name) override;
    std::uint64_t board_version() override;
    BoardSnapshot top_entries(std::size_t limit) override;

    std::optional<Account> find_account_by_name(std::string_view display_name) override;
    std::optional<Account> find_account_by_id(std::uint64_t id) override;
    std::optional<Account> find_account_by_key(std::string_view name_key) override;
    CreateOutcome create_account(const Account& account) override;
    void save_token(std::string_view token_hash, std::uint64_t user_id, std::int64_t expires_at,
                    std::int64_t now) override;
    std::optional<std::uint64_t> find_token_user(std::string_view token_hash,
                                                 std::int64_t now) override;

    // Pacing lives in this process: one server serves one SQLite file.
    bool take_token(std::string_view key, const BucketRule& rule, std::int64_t now_ms) override;
    std::int64_t count_attempt(std::string_view key, const AttemptRule& rule,
                               std::int64_t now_ms) override;
    void uncount_attempt(std::string_view key, bool forget_all) override;

    // Tickets, recording digests and verified runs (sqlite_run_store.cpp).
    void save_ticket(std::string_view token_hash, const StoredTicket& ticket,
                     std::int64_t now_ms) override;
    std::optional<StoredTicket> find_ticket(std::string_view token_hash) override;
    bool knows_recording(std::string_view digest) override;
    AcceptOutcome accept_run(std::string_view token_hash, std::string_view digest,
                             std::string_view name, const VerifiedRun& run) override;
    std::optional<VerifiedRun> verified_run(std::string_view name, bool with_recording) override;

private:
    struct Reader;
    struct WriteStatements;
    class ReaderLease;

    ReaderLease lease_reader();
    // Runs `job` on a pooled read connection (statements prepared by the job).
    void with_reader(const std::function<void(SqliteDatabase&)>& job);
    void give_back(std::unique_ptr<Reader> reader);
    WriteStatements& write_statements(SqliteDatabase& db);
    // On the writer thread, for a new name: whether it may join the board, making room when
    // the board is full and the score beats its lowest entry.
    bool make_room(WriteStatements& w, std::int32_t score, std::size_t max_entries);

    const std::string path_;
    std::mutex readers_mutex_;
    std::vector<std::unique_ptr<Reader>> idle_readers_;
    // Touched only on the writer thread.
    std::unique_ptr<WriteStatements> write_statements_;
    std::unique_ptr<SqliteWriter> writer_;
    MemoryPaceStore pacing_;
};

}  // namespace online
