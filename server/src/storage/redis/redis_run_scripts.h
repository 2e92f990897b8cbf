#pragma once

namespace online::redis_scripts {

// Verified runs (see runs/run_store.h): a ticket is a hash "run-ticket:SHA256" with `seed`,
// `issued`, `expires` (milliseconds) and, once a run was accepted on it, `used_by` (the
// recording's digest); it expires a day after the ticket does. The digests of every accepted
// recording are one set; each name's best verified run is "score stars offline verified_at"
// in one hash and its recording in another, so the board's marks are read without the files.

// KEYS: ticket (unused for an offline run), digests, runs, recordings, board version.
// ARGV: has_ticket (1/0), digest, name, score, stars, offline (1/0), verified_at, recording.
// Returns 'accepted', 'ticket_used', 'already_known' or 'ticket_missing'.
inline constexpr const char* kAcceptRun = R"lua(
local digest = ARGV[2]
if ARGV[1] == '1' then
  local ticket = redis.call('HMGET', KEYS[1], 'seed', 'used_by')
  if not ticket[1] then return 'ticket_missing' end
  if ticket[2] then
    if ticket[2] == digest then return 'accepted' end
    return 'ticket_used'
  end
end
if redis.call('SADD', KEYS[2], digest) == 0 then return 'already_known' end
if ARGV[1] == '1' then redis.call('HSET', KEYS[1], 'used_by', digest) end
local name = ARGV[3]
local score = tonumber(ARGV[4])
local held = redis.call('HGET', KEYS[3], name)
if held and tonumber(string.match(held, '^(%S+)')) >= score then return 'accepted' end
redis.call('HSET', KEYS[3], name, string.format('%d %d %d %d', score, tonumber(ARGV[5]),
  tonumber(ARGV[6]), tonumber(ARGV[7])))
redis.call('HSET', KEYS[4], name, ARGV[8])
redis.call('INCR', KEYS[5])
return 'accepted'
)lua";

}  // namespace online::redis_scripts
