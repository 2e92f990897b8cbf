/*
 * Keeps the board, accounts, tokens and pacing state in Redis. Public methods turn their arguments
 * into text, send commands through call() or scripts through eval(), and convert the replies,
 * throwing StoreError on answers they cannot use. Updates that span several keys are left to
 * scripts, because Redis runs a script without letting other clients in between. Connections come
 * from a pool guarded by pool_mutex_, so several threads can have commands under way at once.
 * Command lists hold string views, so the strings behind them must stay alive until the call
 * returns.
 */
#include "storage/redis/redis_store.h"

#include <hiredis/hiredis.h>

#include <charconv>

#include "storage/redis/redis_run_scripts.h"
#include "storage/redis/redis_scripts.h"
#include "storage/store_error.h"

namespace online {
namespace {

// The whole text must be one number: "-1500" gives -1500, while "", "12x", "1.5" and values beyond
// 64 bits throw. Accepting just the leading digits would turn damaged data into a plausible score
// or id.
std::int64_t to_int64(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw StoreError("Redis holds a malformed number");
    }
    return value;
}

// Splits "a b c d" into its space-separated parts.
std::vector<std::string_view> words(std::string_view text) {
    // The parts are views into text, so they last only as long as the reply they were cut from.
    // Empty parts are kept: "7 900" gives two parts and "" gives one, so a caller can detect a
    // wrong layout by the count.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// call() hands error replies back like other replies, so methods that use it directly check them
// here before reading a value; eval() does this for its callers.
void throw_if_error(const redisReply& reply) {
    if (is_error(reply)) throw StoreError(std::string("Redis: ").append(reply_text(reply)));
}

}  // namespace

// All key names are built once from key_prefix, which keeps two stores in one database apart:
// "game:" gives "game:board" for the sorted set and "game:account:42" for account 42. Construction
// throws when Redis cannot be reached.
RedisStore::RedisStore(RedisAddress address, std::string key_prefix)
    : address_(std::move(address)),
      board_key_(key_prefix + "board"),
      entries_key_(key_prefix + "board:entries"),
      sequence_key_(key_prefix + "board:sequence"),
      version_key_(key_prefix + "board:version"),
      names_key_(key_prefix + "accounts:by-name"),
      name_keys_key_(key_prefix + "accounts:by-key"),
      account_prefix_(key_prefix + "account:"),
      token_prefix_(key_prefix + "token:"),
      pace_prefix_(key_prefix + "pace:"),
      ticket_prefix_(key_prefix + "run-ticket:"),
      digests_key_(key_prefix + "run-digests"),
      runs_key_(key_prefix + "runs"),
      recordings_key_(key_prefix + "run-recordings"),
      submit_{redis_scripts::kSubmit, {}},
      clear_{redis_scripts::kClear, {}},
      remove_{redis_scripts::kRemove, {}},
      create_account_{redis_scripts::kCreateAccount, {}},
      take_token_{redis_scripts::kTakeToken, {}},
      count_attempt_{redis_scripts::kCountAttempt, {}},
      uncount_attempt_{redis_scripts::kUncountAttempt, {}},
      accept_run_{redis_scripts::kAcceptRun, {}} {
    // Loading the scripts up front checks the server is there and gives their hashes.
    for (Script* script : {&submit_, &clear_, &remove_, &create_account_, &take_token_,
                           &count_attempt_, &uncount_attempt_, &accept_run_}) {
        // SCRIPT LOAD answers with the SHA-1 of the source, which eval() later sends instead of
        // the full text.
        RedisReply reply = call({"SCRIPT", "LOAD", script->source});
        script->sha1 = std::string(reply_text(*reply));
    }
}

RedisStore::~RedisStore() = default;

// Borrows a connection for one command. It leaves idle_ for that time, so two threads never talk
// over the same link and the lock is not held while waiting for the network. The pool grows to as
// many connections as were needed at once.
RedisReply RedisStore::call_once(const std::vector<std::string_view>& arguments) {
    std::unique_ptr<RedisConnection> connection;
    {
        std::lock_guard lock(pool_mutex_);
        if (!idle_.empty()) {
            connection = std::move(idle_.back());
            idle_.pop_back();
        }
    }
    if (!connection) {
        connection =
            std::make_unique<RedisConnection>(address_.host, address_.port, address_.database);
    }
    RedisReply reply = connection->command(arguments);  // a broken link throws and is dropped
    // Only a connection that delivered its reply is put back. One that failed halfway could hand
    // the rest of an old reply to the next command.
    std::lock_guard lock(pool_mutex_);
    idle_.push_back(std::move(connection));
    return reply;
}

// Error replies are returned rather than thrown, because eval() has to see NOSCRIPT. The second
// attempt is not guarded, so its failure reaches the caller.
RedisReply RedisStore::call(const std::vector<std::string_view>& arguments) {
    RedisReply reply;
    try {
        reply = call_once(arguments);
    } catch (const StoreTimeout&) {
        throw;  // Redis is there but stalled; a second wait would only double the delay
    } catch (const StoreError&) {
        // Pooled connections may have gone stale (Redis restarted); try once afresh.
        {
            std::lock_guard lock(pool_mutex_);
            // All idle connections go, not just one, since the others probably date from before
            // the restart too. Those in use by other threads are not in idle_ and are left alone.
            idle_.clear();
        }
        reply = call_once(arguments);
    }
    return reply;
}

// The command is the hash, the number of keys, the keys and then the arguments. Redis uses the
// count to split them into KEYS and ARGV, so the order of both lists is a contract with the script
// source.
RedisReply RedisStore::eval(Script& script, const std::vector<std::string_view>& keys,
                            const std::vector<std::string_view>& arguments) {
    const std::string key_count = std::to_string(keys.size());
    std::vector<std::string_view> command = {"EVALSHA", script.sha1, key_count};
    command.insert(command.end(), keys.begin(), keys.end());
    command.insert(command.end(), arguments.begin(), arguments.end());
    RedisReply reply = call(command);
    // NOSCRIPT means that nothing has run, so repeating the same keys and arguments does not apply
    // a change twice. EVAL also caches the script under its hash, so the next EVALSHA finds it
    // again.
    if (is_error(*reply) && reply_text(*reply).starts_with("NOSCRIPT")) {
        // Redis lost its script cache (restart, SCRIPT FLUSH): send the source once more.
        command[0] = "EVAL";
        command[1] = script.source;
        reply = call(command);
    }
    throw_if_error(*reply);
    return reply;
}

// Whether the score goes in is decided inside the script, as one atomic step. This method only
// translates its number: 1 is improved, 2 is board_full and other integers are kept.
SubmitOutcome RedisStore::submit_score(std::string_view name, std::int32_t score, std::int64_t now,
                                       std::size_t max_entries) {
    const std::string score_text = std::to_string(score);
    const std::string now_text = std::to_string(now);
    const std::string max_text = std::to_string(max_entries);
    RedisReply reply = eval(submit_, {board_key_, entries_key_, sequence_key_, version_key_},
                            {name, score_text, now_text, max_text});
    if (reply->type != REDIS_REPLY_INTEGER) throw StoreError("Redis: unexpected answer to an add");
    if (reply->integer == 1) return SubmitOutcome::improved;
    return reply->integer == 2 ? SubmitOutcome::board_full : SubmitOutcome::kept;
}

// The runs are passed along with the board because mark_verified() takes its proofs from them. The
// reply can be ignored, as eval() has already thrown if the script failed.
void RedisStore::clear_board() {
    eval(clear_, {board_key_, entries_key_, version_key_, runs_key_, recordings_key_}, {});
}

bool RedisStore::remove_entry(std::string_view name) {
    RedisReply reply =
        eval(remove_, {board_key_, entries_key_, version_key_, runs_key_, recordings_key_}, {name});
    return reply->type == REDIS_REPLY_INTEGER && reply->integer == 1;
}

std::uint64_t RedisStore::board_version() {
    RedisReply reply = call({"GET", version_key_});
    throw_if_error(*reply);
    // A board without a version key reads as version 0 instead of failing.
    if (reply->type == REDIS_REPLY_NIL) return 0;
    return static_cast<std::uint64_t>(to_int64(reply_text(*reply)));
}

// A member of the sorted set is 40 digits followed by the name, and its Redis score is the negated
// points. Ascending order therefore puts the highest score first. Equal scores are ordered by the
// bytes of the member, which begins with the sequence, so with full-width digits the lower
// sequence wins.
BoardSnapshot RedisStore::top_entries(std::size_t limit) {
    BoardSnapshot snapshot;
    if (limit == 0) return snapshot;  // ZRANGE 0 -1 would mean "everything"
    // The version is read first: the entries that follow are at least that new, so a cache
    // keyed by it is renewed at the next change and never serves an older board as current.
    snapshot.version = board_version();
    // The last index is inclusive: a limit of 10 asks for 0 to 9.
    const std::string last = std::to_string(limit - 1);
    RedisReply reply = call({"ZRANGE", board_key_, "0", last, "WITHSCORES"});
    if (reply->type != REDIS_REPLY_ARRAY) {
        throw StoreError("Redis: unexpected answer to the board query");
    }
    const redisReply& members = *reply;
    snapshot.entries.reserve(members.elements / 2);
    // These widths must match what is written into the members: the sequence starts at 0,
    // reached_at at 16, first_seen at 28 and the name at 40. A member of exactly 40 characters has
    // no name and is refused below.
    constexpr std::size_t kSequenceDigits = 16;
    constexpr std::size_t kTimeDigits = 12;
    constexpr std::size_t kPrefix = kSequenceDigits + 2 * kTimeDigits;
    // WITHSCORES gives a flat list of member, score, member, score, so one entry takes two
    // elements. A stored score of -1500 becomes 1500 again.
    for (std::size_t i = 0; i + 1 < members.elements; i += 2) {
        const std::string_view member = reply_text(*members.element[i]);
        if (member.size() <= kPrefix) throw StoreError("Redis holds a malformed board entry");
        BoardEntry entry;
        entry.sequence = to_int64(member.substr(0, kSequenceDigits));
        entry.reached_at = to_int64(member.substr(kSequenceDigits, kTimeDigits));
        entry.first_seen = to_int64(member.substr(kSequenceDigits + kTimeDigits, kTimeDigits));
        entry.name = std::string(member.substr(kPrefix));
        entry.score = static_cast<std::int32_t>(-to_int64(reply_text(*members.element[i + 1])));
        snapshot.entries.push_back(std::move(entry));
    }
    mark_verified(snapshot.entries);
    return snapshot;
}

// One HMGET asks for all names. Its answers come in the order of the fields, nil where a name has
// no run, so element i belongs to entry i. The command holds views of the names, so entries must
// not change before the call returns.
void RedisStore::mark_verified(std::vector<BoardEntry>& entries) {
    // HMGET without a field is an error in Redis, so an empty board must stop here.
    if (entries.empty()) return;
    std::vector<std::string_view> command = {"HMGET", runs_key_};
    command.reserve(entries.size() + 2);
    for (const BoardEntry& entry : entries) command.push_back(entry.name);
    RedisReply reply = call(command);
    throw_if_error(*reply);
    if (reply->type != REDIS_REPLY_ARRAY || reply->elements != entries.size()) {
        throw StoreError("Redis: unexpected answer to the runs query");
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (reply->element[i]->type == REDIS_REPLY_NIL) continue;
        VerifiedRun run;
        if (!parse_run_fields(reply_text(*reply->element[i]), run)) {
            throw StoreError("Redis holds a malformed run");
        }
        // A run below the listed score proves nothing about it: with an entry of 1200, a run of
        // 900 leaves the mark unset, while one of 1200 or more sets it.
        if (run.score >= entries[i].score) entries[i].proof = run.proof;
    }
}

// Takes two round trips: the name leads to the id, and the id to the account itself. If the index
// names an account that is not there, the result is empty rather than an error.
std::optional<Account> RedisStore::find_account_by_name(std::string_view display_name) {
    RedisReply reply = call({"HGET", names_key_, display_name});
    throw_if_error(*reply);
    if (reply->type == REDIS_REPLY_NIL) return std::nullopt;
    return find_account_by_id(static_cast<std::uint64_t>(to_int64(reply_text(*reply))));
}

std::optional<Account> RedisStore::find_account_by_id(std::uint64_t id) {
    const std::string key = account_prefix_ + std::to_string(id);
    RedisReply reply =
        call({"HMGET", key, "name", "salt", "secret_hash", "created_at", "name_key"});
    throw_if_error(*reply);
    if (reply->type != REDIS_REPLY_ARRAY || reply->elements != 5) {
        throw StoreError("Redis: unexpected answer to an account query");
    }
    // HMGET answers a missing hash with nil fields, not with an error, so this is where an unknown
    // id is noticed. The fifth field is left out of the test because an account may lack it.
    for (std::size_t i = 0; i < 4; ++i) {
        if (reply->element[i]->type == REDIS_REPLY_NIL) return std::nullopt;
    }
    Account account;
    account.id = id;
    account.display_name = std::string(reply_text(*reply->element[0]));
    account.salt = std::string(reply_text(*reply->element[1]));
    account.secret_hash = std::string(reply_text(*reply->element[2]));
    account.created_at = to_int64(reply_text(*reply->element[3]));
    account.name_key = std::string(reply_text(*reply->element[4]));  // nil for older accounts
    return account;
}

std::optional<Account> RedisStore::find_account_by_key(std::string_view name_key) {
    RedisReply reply = call({"HGET", name_keys_key_, name_key});
    throw_if_error(*reply);
    if (reply->type == REDIS_REPLY_NIL) return std::nullopt;
    return find_account_by_id(static_cast<std::uint64_t>(to_int64(reply_text(*reply))));
}

// One script decides and writes, because with a separate lookup another server could take the name
// between the two steps. An answer that is none of the three words throws, so it cannot pass for a
// created account.
CreateOutcome RedisStore::create_account(const Account& account) {
    const std::string id = std::to_string(account.id);
    const std::string key = account_prefix_ + id;
    const std::string created_at = std::to_string(account.created_at);
    RedisReply reply = eval(create_account_, {names_key_, key, name_keys_key_},
                            {account.display_name, id, account.salt, account.secret_hash,
                             created_at, account.name_key});
    const std::string_view outcome = reply_text(*reply);
    if (outcome == "created") return CreateOutcome::created;
    if (outcome == "name_taken") return CreateOutcome::name_taken;
    if (outcome == "id_taken") return CreateOutcome::id_taken;
    throw StoreError("Redis: unexpected answer to account creation");
}

// User 42 with expires_at 1700003600 is stored as "42 1700003600", and with now at 1700000000 the
// key lives 3600 seconds. SET refuses a lifetime below one second, hence the lower bound of 1; a
// token that has already expired is still turned down by find_token_user().
void RedisStore::save_token(std::string_view token_hash, std::uint64_t user_id,
                            std::int64_t expires_at, std::int64_t now) {
    const std::string key = token_prefix_ + std::string(token_hash);
    const std::string value = std::to_string(user_id) + " " + std::to_string(expires_at);
    // Redis forgets the key on its own; the stored expiry is what the server checks.
    const std::string seconds = std::to_string(std::max<std::int64_t>(1, expires_at - now));
    RedisReply reply = call({"SET", key, value, "EX", seconds});
    throw_if_error(*reply);
}

std::optional<std::uint64_t> RedisStore::find_token_user(std::string_view token_hash,
                                                         std::int64_t now) {
    const std::string key = token_prefix_ + std::string(token_hash);
    RedisReply reply = call({"GET", key});
    throw_if_error(*reply);
    if (reply->type == REDIS_REPLY_NIL) return std::nullopt;
    const std::vector<std::string_view> fields = words(reply_text(*reply));
    // A token counts as expired from the second of expires_at itself. A value without exactly two
    // parts is treated as an unknown token, but a part that is not a number makes to_int64()
    // throw.
    if (fields.size() != 2 || to_int64(fields[1]) <= now) return std::nullopt;
    return static_cast<std::uint64_t>(to_int64(fields[0]));
}

}  // namespace online

namespace online {

// The caller supplies the clock, so servers that share this state need clocks that roughly agree.
// Only the integer 1 means yes.
bool RedisStore::take_token(std::string_view key, const BucketRule& rule, std::int64_t now_ms) {
    const std::string full_key = pace_prefix_ + std::string(key);
    const std::string now = std::to_string(now_ms);
    const std::string rate = std::to_string(rule.per_second);
    const std::string burst = std::to_string(rule.burst);
    RedisReply reply = eval(take_token_, {full_key}, {now, rate, burst});
    return reply->type == REDIS_REPLY_INTEGER && reply->integer == 1;
}

// The six arguments are positional and must stay in the order the script reads them. An answer
// that is not an integer throws, since the number itself is the result and there is no sensible
// default.
std::int64_t RedisStore::count_attempt(std::string_view key, const AttemptRule& rule,
                                       std::int64_t now_ms) {
    const std::string full_key = pace_prefix_ + std::string(key);
    const std::string now = std::to_string(now_ms);
    const std::string limit = std::to_string(rule.attempts);
    const std::string window = std::to_string(rule.window_ms);
    const std::string pause = std::to_string(rule.pause_ms);
    const std::string longest = std::to_string(rule.longest_pause_ms);
    const std::string memory = std::to_string(rule.memory_ms);
    RedisReply reply =
        eval(count_attempt_, {full_key}, {now, limit, window, pause, longest, memory});
    if (reply->type != REDIS_REPLY_INTEGER) throw StoreError("Redis: unexpected pacing answer");
    return reply->integer;
}

// Dropping the whole record needs no script: DEL is a single command, and deleting an absent key
// is not an error.
void RedisStore::uncount_attempt(std::string_view key, bool forget_all) {
    const std::string full_key = pace_prefix_ + std::string(key);
    if (forget_all) {
        throw_if_error(*call({"DEL", full_key}));
    } else {
        eval(uncount_attempt_, {full_key}, {});
    }
}

}  // namespace online
