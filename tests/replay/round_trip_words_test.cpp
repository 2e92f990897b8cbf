// The numbers a converted recording writes read back, as the runner reads numbers, to the very
// bits they were recorded with: touch positions, stored floats, the program's clock.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/engine/random.h"
#include "platform/replay/scenario_words.h"
#include "platform/scenario/value.h"

namespace {

// Compares bit patterns rather than values, so -0 and 0 count as different. Bits must be an
// unsigned integer as wide as T, or bit_cast does not compile. A failed ASSERT leaves only this
// helper, so the calling loop goes on to its next value.
template <class T, class Bits>
void ExpectReadsBack(T value, const std::string& word) {
    ASSERT_FALSE(word.empty()) << value;
    EXPECT_EQ(word.find('+'), std::string::npos) << word;  // the runner takes no plus sign
    auto back = scenario::ParseNumber(word);
    ASSERT_TRUE(back) << word;
    EXPECT_EQ(std::bit_cast<Bits>(static_cast<T>(*back)), std::bit_cast<Bits>(value)) << word;
}

TEST(RoundTripWords, FloatsReadBackToTheirBits) {
    // Includes both zeros, subnormals such as 1e-45f, both ends of the finite range, and the two
    // neighbours of 1.
    const float cases[] = {0.f,        -0.f,        540.f,         350.5f, 0.1f,
                           1.f / 3,    0.016667f,   -262.6547f,    1e-45f, FLT_MIN,
                           FLT_MAX,    -FLT_MAX,    16777216.f,    1e20f,  5.877472e-39f,
                           1.0000001f, 0.99999994f, 2.3509887e-38f};
    for (float f : cases) ExpectReadsBack<float, uint32_t>(f, replay::FloatWord(f));
    // The bit check would also accept 540.0, so the exact spelling is pinned here.
    EXPECT_EQ(replay::FloatWord(540.f), "540");
    EXPECT_EQ(replay::FloatWord(-0.f), "-0");

    // Any finite float at all.
    engine::RandomSource bits(99);
    for (int i = 0; i < 200000; ++i) {
        const float f = std::bit_cast<float>(bits.Next());
        if (std::isfinite(f)) ExpectReadsBack<float, uint32_t>(f, replay::FloatWord(f));
    }
}

TEST(RoundTripWords, DoublesReadBackToTheirBits) {
    // 1e300 and 5e-324 lie outside float's range, so a detour through float would show.
    const double cases[] = {0.0, 2.9642620091326535, 1e300, 5e-324, 0.1, 1.0 / 3, -1234.5};
    for (double d : cases) ExpectReadsBack<double, uint64_t>(d, replay::DoubleWord(d));
    engine::RandomSource bits(7);
    for (int i = 0; i < 100000; ++i) {
        // Widened before the shift, because shifting a 32-bit value by 32 is undefined.
        const uint64_t b = (static_cast<uint64_t>(bits.Next()) << 32) | bits.Next();
        const double d = std::bit_cast<double>(b);
        if (std::isfinite(d)) ExpectReadsBack<double, uint64_t>(d, replay::DoubleWord(d));
    }
}

// An empty word means no number, which is why the random loops skip non-finite values.
TEST(RoundTripWords, WhatIsNoNumberHasNoWord) {
    EXPECT_EQ(replay::FloatWord(std::numeric_limits<float>::quiet_NaN()), "");
    EXPECT_EQ(replay::FloatWord(std::numeric_limits<float>::infinity()), "");
    EXPECT_EQ(replay::DoubleWord(-std::numeric_limits<double>::infinity()), "");
}

}  // namespace
