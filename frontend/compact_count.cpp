/*
 * Picks the number of decimals by the size of the count and returns the text in a fixed buffer, by
 * value.
 */
#include "frontend/compact_count.h"

#include <cmath>
#include <cstdio>

CompactCountText CompactCount(float count, bool threeSteps) {
    CompactCountText out{};
    if (!(count > 0)) count = 0;  // negative (or not a number): nothing to show but 0
    if (count < 1000) {
        // Floored first because "%.0f" rounds: 999.6 would otherwise show as 1000 instead of 999.
        std::snprintf(out.text, sizeof out.text, "%.0f", std::floor(count));
    } else if (count <= 10000) {
        // The upper bound is included, so 10000 shows as "10.00K".
        std::snprintf(out.text, sizeof out.text, "%.2fK", static_cast<double>(count) / 1000);
    } else if (count <= 100000 || !threeSteps) {
        std::snprintf(out.text, sizeof out.text, "%.1fK", static_cast<double>(count) / 1000);
    } else {
        std::snprintf(out.text, sizeof out.text, "%.0fK", static_cast<double>(count) / 1000);
    }
    return out;
}
