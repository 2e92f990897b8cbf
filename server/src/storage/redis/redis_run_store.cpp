// The Redis store's tickets, recording digests and verified runs (layout in redis_run_scripts.h).
#include <hiredis/hiredis.h>

#include <charconv>

#include "storage/redis/redis_store.h"
#include "storage/store_error.h"

namespace online {
namespace {

constexpr std::int64_t kForgetTicketsAfterMs = 24 * 3600 * 1000;

// Reads a whole field as a signed 64-bit number. Empty text, trailing characters and overflow all
// throw, so damaged data is not mistaken for zero.
std::int64_t number(const redisReply& reply) {
    const std::string_view text = reply_text(reply);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw StoreError("Redis holds a malformed run field");
    }
    return value;
}

void throw_if_error(const redisReply& reply) {
    if (is_error(reply)) throw StoreError(std::string("Redis: ").append(reply_text(reply)));
}

}  // namespace

// Stores the ticket as a hash under the hash of its token, without `used_by`; that field is
// written only by the accepting script.
void RedisStore::save_ticket(std::string_view token_hash, const StoredTicket& ticket,
                             std::int64_t now_ms) {
    const std::string key = ticket_prefix_ + std::string(token_hash);
    const std::string seed = std::to_string(ticket.seed);
    const std::string issued = std::to_string(ticket.issued_at_ms);
    const std::string expires = std::to_string(ticket.expires_at_ms);
    throw_if_error(*call({"HSET", key, "seed", seed, "issued", issued, "expires", expires}));
    // Redis wants a duration, not a moment: with an expiry 600,000 ms ahead the key lives 600,000
    // + 86,400,000 = 87,000,000 ms. The floor of 1 matters because PEXPIRE deletes a key at once
    // when given zero or less.
    const std::string keep_ms = std::to_string(
        std::max<std::int64_t>(1, ticket.expires_at_ms + kForgetTicketsAfterMs - now_ms));
    throw_if_error(*call({"PEXPIRE", key, keep_ms}));
}

// A ticket past its expiry is still returned while Redis keeps the key, so the caller must compare
// expires_at_ms itself.
std::optional<StoredTicket> RedisStore::find_ticket(std::string_view token_hash) {
    const std::string key = ticket_prefix_ + std::string(token_hash);
    RedisReply reply = call({"HMGET", key, "seed", "issued", "expires", "used_by"});
    throw_if_error(*reply);
    if (reply->type != REDIS_REPLY_ARRAY || reply->elements != 4) {
        throw StoreError("Redis: unexpected answer to a ticket query");
    }
    // HMGET answers a missing key with nil for each field, so this is how an unknown ticket shows.
    // The fourth field is left out because nil there just means not yet used.
    for (std::size_t i = 0; i < 3; ++i) {
        if (reply->element[i]->type == REDIS_REPLY_NIL) return std::nullopt;
    }
    StoredTicket ticket;
    const std::string_view seed = reply_text(*reply->element[0]);
    // Parsed straight into the member, whose own type sets the accepted range, rather than through
    // number(), which is limited to signed 64 bits.
    const auto [end, error] = std::from_chars(seed.data(), seed.data() + seed.size(), ticket.seed);
    if (error != std::errc() || end != seed.data() + seed.size()) {
        throw StoreError("Redis holds a malformed ticket");
    }
    ticket.issued_at_ms = number(*reply->element[1]);
    ticket.expires_at_ms = number(*reply->element[2]);
    ticket.used = reply->element[3]->type != REDIS_REPLY_NIL;
    return ticket;
}

bool RedisStore::knows_recording(std::string_view digest) {
    RedisReply reply = call({"SISMEMBER", digests_key_, digest});
    throw_if_error(*reply);
    return reply->type == REDIS_REPLY_INTEGER && reply->integer == 1;
}

// The checks and writes happen in a single script, so two servers cannot both spend one ticket or
// record one digest twice. An empty token_hash means a run without a ticket: the script gets "0"
// and leaves the ticket key alone.
AcceptOutcome RedisStore::accept_run(std::string_view token_hash, std::string_view digest,
                                     std::string_view name, const VerifiedRun& run) {
    const std::string ticket_key = ticket_prefix_ + std::string(token_hash);
    const std::string score = std::to_string(run.score);
    const std::string stars = std::to_string(run.stars);
    const std::string verified_at = std::to_string(run.verified_at);
    // Both lists are positional and must match the KEYS and ARGV order of kAcceptRun. The stored
    // offline flag comes from run.proof, not from the empty token.
    RedisReply reply =
        eval(accept_run_, {ticket_key, digests_key_, runs_key_, recordings_key_, version_key_},
             {token_hash.empty() ? "0" : "1", digest, name, score, stars,
              run.proof == RunProof::offline ? "1" : "0", verified_at, run.recording});
    const std::string_view outcome = reply_text(*reply);
    // Accepted does not mean that the run became the name's best. With 500 held, a run of 400
    // still records its digest and uses its ticket, but the held run stays. Sending the same
    // recording again on the same ticket is accepted too.
    if (outcome == "accepted") return AcceptOutcome::accepted;
    if (outcome == "ticket_used") return AcceptOutcome::ticket_used;
    if (outcome == "already_known") return AcceptOutcome::already_known;
    if (outcome == "ticket_missing") return AcceptOutcome::ticket_missing;
    throw StoreError("Redis: unexpected answer to a run's acceptance");
}

// Empty means that the name has no run; a stored run that cannot be parsed throws instead. The
// recording is fetched only on request, so callers that need just the marks are spared the file.
std::optional<VerifiedRun> RedisStore::verified_run(std::string_view name, bool with_recording) {
    RedisReply reply = call({"HGET", runs_key_, name});
    throw_if_error(*reply);
    if (reply->type == REDIS_REPLY_NIL) return std::nullopt;
    VerifiedRun run;
    if (!parse_run_fields(reply_text(*reply), run)) throw StoreError("Redis holds a malformed run");
    if (with_recording) {
        RedisReply file = call({"HGET", recordings_key_, name});
        throw_if_error(*file);
        if (file->type == REDIS_REPLY_NIL) return std::nullopt;  // removed meanwhile
        run.recording = std::string(reply_text(*file));
    }
    return run;
}

// Reads the line written by kAcceptRun: "1200 3 0 1700000000" is score 1200, 3 stars, proven by
// ticket, verified at 1700000000. `run` is assigned only after the whole text has parsed, so a
// false result leaves it unchanged.
bool RedisStore::parse_run_fields(std::string_view text, VerifiedRun& run) {
    std::int64_t values[4] = {};
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    for (std::int64_t& value : values) {
        while (at < end && *at == ' ') ++at;
        // from_chars does not skip spaces, hence the loop before it. With fewer than four numbers
        // it meets an empty range and reports an error.
        const auto [next, error] = std::from_chars(at, end, value);
        if (error != std::errc()) return false;
        at = next;
    }
    // Anything after the fourth number, even a space, makes the line malformed.
    if (at != end) return false;
    run.score = static_cast<std::int32_t>(values[0]);
    run.stars = static_cast<std::int32_t>(values[1]);
    run.proof = values[2] != 0 ? RunProof::offline : RunProof::ticket;
    run.verified_at = values[3];
    return true;
}

}  // namespace online
