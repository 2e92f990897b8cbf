#pragma once

namespace online::redis_scripts {

// Board layout: a sorted set of members "SEQUENCE(16 digits)NAME" scored by the negated
// score, so ascending order is best score first and, among equal scores, lowest sequence
// (who got there first); a hash NAME -> "score sequence reached_at first_seen"; counters for
// the sequence and for the board's version. Each script runs atomically in Redis, so any
// number of server processes can share one board.

// KEYS: board, entries, sequence, version. ARGV: name, score, now. Returns 1 when changed.
inline constexpr const char* kSubmit = R"lua(
local score = tonumber(ARGV[2])
local first_seen = ARGV[3]
local current = redis.call('HGET', KEYS[2], ARGV[1])
if current then
  local old_score, old_sequence, _, old_first = string.match(current, '^(%S+) (%S+) (%S+) (%S+)$')
  if tonumber(old_score) >= score then return 0 end
  redis.call('ZREM', KEYS[1], string.format('%016d', tonumber(old_sequence)) .. ARGV[1])
  first_seen = old_first
end
local sequence = redis.call('INCR', KEYS[3])
redis.call('ZADD', KEYS[1], -score, string.format('%016d', sequence) .. ARGV[1])
redis.call('HSET', KEYS[2], ARGV[1],
  ARGV[2] .. ' ' .. string.format('%d', sequence) .. ' ' .. ARGV[3] .. ' ' .. first_seen)
redis.call('INCR', KEYS[4])
return 1
)lua";

// KEYS: board, entries, version. ARGV: limit (at least 1).
// Returns the version, then for each entry its name and its hash value.
inline constexpr const char* kTop = R"lua(
local members = redis.call('ZRANGE', KEYS[1], 0, tonumber(ARGV[1]) - 1)
local out = {redis.call('GET', KEYS[3]) or '0'}
for _, member in ipairs(members) do
  local name = string.sub(member, 17)
  out[#out + 1] = name
  out[#out + 1] = redis.call('HGET', KEYS[2], name) or ''
end
return out
)lua";

// KEYS: board, entries, version.
inline constexpr const char* kClear = R"lua(
redis.call('DEL', KEYS[1], KEYS[2])
redis.call('INCR', KEYS[3])
return 1
)lua";

// KEYS: board, entries, version. ARGV: name. Returns 1 when an entry was removed.
inline constexpr const char* kRemove = R"lua(
local current = redis.call('HGET', KEYS[2], ARGV[1])
if not current then return 0 end
local sequence = string.match(current, '^%S+ (%S+) ')
redis.call('ZREM', KEYS[1], string.format('%016d', tonumber(sequence)) .. ARGV[1])
redis.call('HDEL', KEYS[2], ARGV[1])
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
