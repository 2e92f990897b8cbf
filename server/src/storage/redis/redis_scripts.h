#pragma once

namespace online::redis_scripts {

// Board layout: a sorted set scored by the negated score, with members
// "SEQUENCE(16 digits) REACHED_AT(12) FIRST_SEEN(12) NAME" (no separators), so ascending order
// is best score first and, among equal scores, lowest sequence (who got there first), and one
// ZRANGE yields a whole board. Beside it a hash NAME -> "score sequence reached_at first_seen"
// to find a name's entry, and counters for the sequence and the board's version. Each script
// runs atomically in Redis, so any number of server processes can share one board.

// KEYS: board, entries, sequence, version. ARGV: name, score, now, max_entries.
// Returns 1 when the board changed, 0 when the stored score is as good, 2 when a new name on a
// full board does not beat its lowest entry (the last member: lowest score, latest sequence).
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
elseif redis.call('ZCARD', KEYS[1]) >= tonumber(ARGV[4]) then
  local lowest = redis.call('ZRANGE', KEYS[1], -1, -1, 'WITHSCORES')
  if #lowest == 0 or -tonumber(lowest[2]) >= score then return 2 end
  redis.call('ZREM', KEYS[1], lowest[1])
  redis.call('HDEL', KEYS[2], string.sub(lowest[1], 41))
end
local sequence = redis.call('INCR', KEYS[3])
redis.call('ZADD', KEYS[1], -score, member(sequence, now, first_seen, name))
redis.call('HSET', KEYS[2], name, string.format('%d %d %d %d', score, sequence, now, first_seen))
redis.call('INCR', KEYS[4])
return 1
)lua";

// KEYS: board, entries, version, verified runs, their recordings (which go with the board).
inline constexpr const char* kClear = R"lua(
redis.call('DEL', KEYS[1], KEYS[2], KEYS[4], KEYS[5])
redis.call('INCR', KEYS[3])
return 1
)lua";

// KEYS: board, entries, version, verified runs, their recordings. ARGV: name. Returns 1 when
// an entry was removed; the name's verified run goes with it.
inline constexpr const char* kRemove = R"lua(
local name = ARGV[1]
local run_removed = redis.call('HDEL', KEYS[4], name) == 1
redis.call('HDEL', KEYS[5], name)
local current = redis.call('HGET', KEYS[2], name)
if not current then
  if run_removed then redis.call('INCR', KEYS[3]) end
  return 0
end
local _, sequence, reached_at, first_seen = string.match(current, '^(%S+) (%S+) (%S+) (%S+)$')
redis.call('ZREM', KEYS[1], string.format('%016d%012d%012d', tonumber(sequence),
  tonumber(reached_at), tonumber(first_seen)) .. name)
redis.call('HDEL', KEYS[2], name)
redis.call('INCR', KEYS[3])
return 1
)lua";

// KEYS: names hash (name -> id), account hash of the new id, keys hash (name key -> id).
// ARGV: name, id, salt, secret_hash, created_at, name_key (empty for none).
// Returns 'created', 'name_taken' or 'id_taken'.
inline constexpr const char* kCreateAccount = R"lua(
if redis.call('HEXISTS', KEYS[1], ARGV[1]) == 1 then return 'name_taken' end
if ARGV[6] ~= '' and redis.call('HEXISTS', KEYS[3], ARGV[6]) == 1 then return 'name_taken' end
if redis.call('EXISTS', KEYS[2]) == 1 then return 'id_taken' end
redis.call('HSET', KEYS[1], ARGV[1], ARGV[2])
redis.call('HSET', KEYS[2], 'name', ARGV[1], 'salt', ARGV[3], 'secret_hash', ARGV[4],
  'created_at', ARGV[5])
if ARGV[6] ~= '' then
  redis.call('HSET', KEYS[2], 'name_key', ARGV[6])
  redis.call('HSET', KEYS[3], ARGV[6], ARGV[2])
end
return 'created'
)lua";

// Pacing (see pacing/pace_store.h and pace_rules.h for the same steps in C++). Times are the
// servers' clocks in milliseconds, passed in; each key expires once it has nothing left to
// remember, so Redis forgets idle clients by itself.

// KEYS: bucket. ARGV: now, per_second, burst. Returns 1 when a token was taken.
inline constexpr const char* kTakeToken = R"lua(
local now = tonumber(ARGV[1])
local rate = tonumber(ARGV[2])
local burst = tonumber(ARGV[3])
local state = redis.call('HMGET', KEYS[1], 't', 'at')
local tokens = tonumber(state[1])
local at = tonumber(state[2])
if not tokens or not at then tokens = burst; at = now end
if now > at then
  tokens = math.min(burst, tokens + (now - at) * rate / 1000)
  at = now
end
local taken = 0
if tokens >= 1 then tokens = tokens - 1; taken = 1 end
redis.call('HSET', KEYS[1], 't', string.format('%.6f', tokens), 'at', string.format('%d', at))
redis.call('PEXPIRE', KEYS[1], math.max(1, math.ceil((burst - tokens) * 1000 / rate)))
return taken
)lua";

// KEYS: attempts. ARGV: now, attempts, window, pause, longest pause, memory.
// Returns the milliseconds the key stays paused, or 0 when the attempt was counted.
inline constexpr const char* kCountAttempt = R"lua(
local now = tonumber(ARGV[1])
local limit = tonumber(ARGV[2])
local window = tonumber(ARGV[3])
local pause = tonumber(ARGV[4])
local longest = tonumber(ARGV[5])
local memory = tonumber(ARGV[6])
local s = redis.call('HMGET', KEYS[1], 'count', 'since', 'pauses', 'last_pause', 'until')
local count = tonumber(s[1]) or 0
local since = tonumber(s[2]) or 0
local pauses = tonumber(s[3]) or 0
local last_pause = tonumber(s[4]) or 0
local paused_until = tonumber(s[5]) or 0
if paused_until > now then return paused_until - now end
if count > 0 and now - since >= window then count = 0 end
if pauses > 0 and now - last_pause >= memory then pauses = 0 end
if count == 0 then since = now end
count = count + 1
if count >= limit then
  local length = pause
  for _ = 1, pauses do
    if length >= longest then break end
    length = length * 2
  end
  paused_until = now + math.min(length, longest)
  last_pause = now
  pauses = pauses + 1
  count = 0
end
redis.call('HSET', KEYS[1], 'count', count, 'since', string.format('%d', since),
  'pauses', pauses, 'last_pause', string.format('%d', last_pause),
  'until', string.format('%d', paused_until))
local forget = math.max(since + window, paused_until, last_pause + memory) - now
redis.call('PEXPIRE', KEYS[1], math.max(1, forget))
return 0
)lua";

// KEYS: attempts. Takes back one counted attempt.
inline constexpr const char* kUncountAttempt = R"lua(
local count = tonumber(redis.call('HGET', KEYS[1], 'count'))
if count and count > 0 then redis.call('HSET', KEYS[1], 'count', count - 1) end
return 1
)lua";

}  // namespace online::redis_scripts
