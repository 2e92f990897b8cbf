/*
 * Draws all numbers from one shared 64-bit state, which Next advances by a multiply and an add
 * before the old value is scrambled into 32 bits. Integer and float requests use one draw apiece,
 * so changing the order or number of calls changes the rest of a seeded run; an empty integer
 * range uses none.
 */
#include "platform/engine/random.h"

namespace engine {

void Random::InitState(uint64_t seed) {
    state_ = 0;
    // Setting the low bit keeps the increment odd, which the generator needs for its full period.
    inc_ = (seed << 1u) | 1u;
    Next();
    state_ += seed ^ 0x853c49e6748fea9bULL;
    Next();
}

uint32_t Random::Next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a left shift of 32, undefined for 32 bits, into 0 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift keeps the result unbiased enough for game use and avoids modulo bias
    // for small spans.
    uint64_t r = (static_cast<uint64_t>(Next()) * span) >> 32u;
    return static_cast<int>(minInclusive + static_cast<int64_t>(r));
}

float Random::Value() {
    // As floats, both the divisor and the largest draw round to 2^32, so the result can be exactly
    // 1.
    return static_cast<float>(Next()) / 4294967295.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
