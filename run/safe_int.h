// Integer steps on values that come from the preferences store. Stored values can hold
// anything (the game never checks what another program or an old version wrote), so counters
// and balances saturate at the ends of the 32-bit range instead of overflowing.
#pragma once

#include <cstdint>
#include <limits>

inline int SaturatingAdd(int a, int b) {
    int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}
