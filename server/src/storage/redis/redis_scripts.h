#pragma once

namespace online::redis_scripts {

// Board layout: a sorted set scored by the negated score, with members
// "SEQUENCE(16 digits) REACHED_AT(12) FIRST_SEEN(12) NAME" (no separators), so ascending order
// is best score first and, among equal scores, lowest sequence (who got there first), and one
// ZRANGE yields a whole board. Beside it a hash NAME -> "score sequence reached_at first_seen"
// to find a name's entry, and counters for the sequence and the board's version. Each script
// runs atomically in Redis, so any number of server processes can share one board.

// KEYS: board, entries, sequence, version. ARGV: name, score, now. Returns 1 when changed.
inline constexpr const char* kSubmit = R"lua(
local function member(sequence, reached_at, first_seen, name)
  return string.format('%016d%012d%012d', sequence, reached_at, first_seen) .. name
end
local name = ARGV[1]
local score = tonumber(ARGV[2])
local now = tonumber(ARGV[3])
local first_seen = now
local current = redis.call('HGET', KEYS[2], name)
if current then
  local old_score, old_sequence, old_reached, old_first =
    string.match(current, '^(%S+) (%S+) (%S+) (%S+)$')
  if tonumber(old_score) >= score then return 0 end
  redis.call('ZREM', KEYS[1],
    member(tonumber(old_sequence), tonumber(old_reached), tonumber(old_first), name))
  first_seen = tonumber(old_first)
end
local sequence = redis.call('INCR', KEYS[3])
redis.call('ZADD', KEYS[1], -score, member(sequence, now, first_seen, name))
redis.call('HSET', KEYS[2], name, string.format('%d %d %d %d', score, sequence, now, first_seen))
redis.call('INCR', KEYS[4])
return 1
)lua";

// KEYS: board, entries, version.
inline constexpr const char* kClear = R"lua(
redis.call('DEL', KEYS[1], KEYS[2])
redis.call('INCR', KEYS[3])
return 1
)lua";

// KEYS: board, entries, version. ARGV: name. Returns 1 when an entry was removed.
inline constexpr const char* kRemove = R"lua(
local name = ARGV[1]
local current = redis.call('HGET', KEYS[2], name)
if not current then return 0 end
local _, sequence, reached_at, first_seen = string.match(current, '^(%S+) (%S+) (%S+) (%S+)$')
redis.call('ZREM', KEYS[1], string.format('%016d%012d%012d', tonumber(sequence),
  tonumber(reached_at), tonumber(first_seen)) .. name)
redis.call('HDEL', KEYS[2], name)
redis.call('INCR', KEYS[3])
return 1
)lua";

// KEYS: names hash (name -> id), account hash of the new id.
// ARGV: name, id, salt, secret_hash, created_at. Returns 'created', 'name_taken' or 'id_taken'.
inline constexpr const char* kCreateAccount = R"lua(
if redis.call('HEXISTS', KEYS[1], ARGV[1]) == 1 then return 'name_taken' end
if redis.call('EXISTS', KEYS[2]) == 1 then return 'id_taken' end
redis.call('HSET', KEYS[1], ARGV[1], ARGV[2])
redis.call('HSET', KEYS[2], 'name', ARGV[1], 'salt', ARGV[3], 'secret_hash', ARGV[4],
  'created_at', ARGV[5])
return 'created'
)lua";

}  // namespace online::redis_scripts
