/*
 * Keeps token buckets and attempt counts in two hash maps behind one mutex, which the public
 * methods hold for their whole run. take_token and count_attempt first let sweep drop entries
 * whose stored expiry has passed, then find or create the key's entry and bring it up to now_ms.
 * The expiry they store with it is what later sweeps go by.
 */
#include "pacing/memory_pace_store.h"

#include <algorithm>
#include <cmath>

#include "pacing/pace_rules.h"

namespace online {

bool MemoryPaceStore::take_token(std::string_view key, const BucketRule& rule,
                                 std::int64_t now_ms) {
    std::lock_guard lock(mutex_);
    // Sweeping comes before the lookup, because erasing afterwards could remove the entry that
    // `bucket` refers to.
    sweep(now_ms);
    auto [it, fresh] = buckets_.try_emplace(std::string(key));
    Bucket& bucket = it->second;
    if (fresh) bucket = {rule.burst, now_ms, now_ms};
    // A clock that steps back adds nothing and takes nothing away.
    if (now_ms > bucket.at) {
        bucket.tokens = refilled_tokens(bucket.tokens, now_ms - bucket.at, rule);
        bucket.at = now_ms;
    }
    const bool taken = bucket.tokens >= 1;
    if (taken) bucket.tokens -= 1;
    // With a burst of 20 at one token a second, a bucket left at 19 is full again 1000 ms after
    // `at`.
    bucket.full_at = bucket.at + milliseconds_to_fill(bucket.tokens, rule);
    return taken;
}

std::int64_t MemoryPaceStore::count_attempt(std::string_view key, const AttemptRule& rule,
                                            std::int64_t now_ms) {
    std::lock_guard lock(mutex_);
    sweep(now_ms);
    Attempts& a = attempts_[std::string(key)];
    // Returning before anything is changed means that trying during a pause does not lengthen it.
    if (a.paused_until > now_ms) return a.paused_until - now_ms;
    if (a.count > 0 && now_ms - a.since >= rule.window_ms) a.count = 0;
    if (a.pauses > 0 && now_ms - a.last_pause >= rule.memory_ms) a.pauses = 0;
    if (a.count == 0) a.since = now_ms;
    ++a.count;
    // With `attempts` at 5 the fifth attempt still returns 0 and starts the pause; the sixth is
    // the first to be held back.
    if (a.count >= rule.attempts) {
        a.paused_until = now_ms + pause_after(a.pauses, rule);
        a.last_pause = now_ms;
        ++a.pauses;
        a.count = 0;
    }
    a.forget_at =
        std::max({a.since + rule.window_ms, a.paused_until, a.last_pause + rule.memory_ms});
    return 0;
}

void MemoryPaceStore::uncount_attempt(std::string_view key, bool forget_all) {
    std::lock_guard lock(mutex_);
    const auto found = attempts_.find(std::string(key));
    if (found == attempts_.end()) return;
    if (forget_all) {
        attempts_.erase(found);
    } else if (found->second.count > 0) {
        --found->second.count;
    }
}

void MemoryPaceStore::sweep(std::int64_t now_ms) {
    if (buckets_.size() + attempts_.size() <= sweep_above_) return;
    std::erase_if(buckets_, [&](const auto& entry) { return entry.second.full_at <= now_ms; });
    std::erase_if(attempts_, [&](const auto& entry) { return entry.second.forget_at <= now_ms; });
    // Sweeping again only once the tables have doubled keeps the cost per request constant.
    sweep_above_ = std::max<std::size_t>(1024, 2 * (buckets_.size() + attempts_.size()));
}

}  // namespace online
