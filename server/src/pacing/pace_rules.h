#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "pacing/pace_store.h"

namespace online {

// The arithmetic of the rules, for stores that keep their state in this process. (The Redis
// store runs the same steps in its scripts.)

inline double refilled_tokens(double tokens, std::int64_t elapsed_ms, const BucketRule& rule) {
    return std::min(rule.burst, tokens + static_cast<double>(elapsed_ms) * rule.per_second / 1000);
}

inline std::int64_t milliseconds_to_fill(double tokens, const BucketRule& rule) {
    return static_cast<std::int64_t>(std::ceil((rule.burst - tokens) * 1000 / rule.per_second));
}

// The pause after `earlier` pauses: the first one, doubled for each earlier one, at most the
// longest.
inline std::int64_t pause_after(int earlier, const AttemptRule& rule) {
    std::int64_t pause = rule.pause_ms;
    for (int i = 0; i < earlier && pause < rule.longest_pause_ms; ++i) pause *= 2;
    return std::min(pause, rule.longest_pause_ms);
}

}  // namespace online
