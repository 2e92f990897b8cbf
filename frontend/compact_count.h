// The menu's compact count form: 523, 1.23K, 12.3K, 123K. Counts are held as floats for
// display; a negative count (only a damaged store holds one) shows as 0.
#pragma once

#include <string_view>

struct CompactCountText {
    char text[32];
    std::string_view view() const { return text; }
};

// Up to 1000: the number itself; up to 10000: thousands with two decimals and "K"; up to
// 100000: one decimal; above: no decimals. With `threeSteps` false (the gems balance) every
// count above 10000 keeps one decimal. A count of exactly 1000 shows as "1.00K".
CompactCountText CompactCount(float count, bool threeSteps = true);
