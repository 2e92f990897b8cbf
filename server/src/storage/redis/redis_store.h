#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "storage/redis/redis_connection.h"
#include "storage/storage.h"

namespace online {

struct RedisAddress {
    std::string host;
    int port = 6379;
    int database = 0;
};

// The shared backend: the board in a Redis sorted set, the accounts in Redis hashes, tokens
// as expiring keys. All keys start with `key_prefix`.
class RedisStore final : public Storage {
public:
    RedisStore(RedisAddress address, std::string key_prefix);
    ~RedisStore() override;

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

    // Pacing state in Redis, so that every server on this Redis paces a client together.
    bool take_token(std::string_view key, const BucketRule& rule, std::int64_t now_ms) override;
    std::int64_t count_attempt(std::string_view key, const AttemptRule& rule,
                               std::int64_t now_ms) override;
    void uncount_attempt(std::string_view key, bool forget_all) override;

    // Tickets, recording digests and verified runs (redis_run_store.cpp).
    void save_ticket(std::string_view token_hash, const StoredTicket& ticket,
                     std::int64_t now_ms) override;
    std::optional<StoredTicket> find_ticket(std::string_view token_hash) override;
    bool knows_recording(std::string_view digest) override;
    AcceptOutcome accept_run(std::string_view token_hash, std::string_view digest,
                             std::string_view name, const VerifiedRun& run) override;
    std::optional<VerifiedRun> verified_run(std::string_view name, bool with_recording) override;

private:
    struct Script {
        const char* source;
        std::string sha1;
    };

    // Runs one command, retrying once on a fresh connection when the link fails (every
    // command here may safely run twice). Redis error replies throw StoreError.
    RedisReply call(const std::vector<std::string_view>& arguments);
    RedisReply eval(Script& script, const std::vector<std::string_view>& keys,
                    const std::vector<std::string_view>& arguments);
    RedisReply call_once(const std::vector<std::string_view>& arguments);
    // "score stars offline verified_at", as the runs hash holds them.
    static bool parse_run_fields(std::string_view text, VerifiedRun& run);
    // Marks the entries whose name holds a verified run reaching their score.
    void mark_verified(std::vector<BoardEntry>& entries);

    const RedisAddress address_;
    const std::string board_key_, entries_key_, sequence_key_, version_key_;
    const std::string names_key_, name_keys_key_, account_prefix_, token_prefix_, pace_prefix_;
    const std::string ticket_prefix_, digests_key_, runs_key_, recordings_key_;
    std::mutex pool_mutex_;
    std::vector<std::unique_ptr<RedisConnection>> idle_;
    Script submit_, clear_, remove_, create_account_, take_token_, count_attempt_, uncount_attempt_,
        accept_run_;
};

}  // namespace online
