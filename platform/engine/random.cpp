/*
 * Steps a 64-bit PCG32 state and maps its 32-bit outputs to ints and floats. Two such generators,
 * one for a run's events and one for its looks, are seeded together from one number. They are
 * shared statics, so an extra draw from either shifts all its later results.
 */
#include "platform/engine/random.h"

#include <chrono>
#include <string>

#include "platform/engine/log.h"

namespace engine {

namespace {
// The looks' seed: a different stream from the same seed (a splitmix64 step).
uint64_t LooksSeed(uint64_t seed) {
    uint64_t z = seed + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
}  // namespace

void RandomSource::Seed(uint64_t seed) {
    state_ = 0;
    // Forced odd, which the generator needs to pass through all 2^64 states before repeating.
    inc_ = (seed << 1u) | 1u;
    Next();
    state_ += seed ^ 0x853c49e6748fea9bULL;
    Next();
}

uint32_t RandomSource::Next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask covers rot 0, where a shift by 32 would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int RandomSource::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, since a span from INT_MIN to INT_MAX overflows int. With span 6,
    // a draw of 0x80000000 gives r = 3.
    auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift keeps the result unbiased enough for game use and avoids modulo bias
    // for small spans.
    uint64_t r = (static_cast<uint64_t>(Next()) * span) >> 32u;
    return static_cast<int>(minInclusive + static_cast<int64_t>(r));
}

float RandomSource::Value() {
    return static_cast<float>(Next()) / 4294967295.0f;
}

float RandomSource::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

void Random::InitState(uint64_t seed) {
    seed_ = seed;
    run_.Seed(seed);
    looks_.Seed(LooksSeed(seed));
}

void Random::BeginRun() {
    if (nextRunSeeded_) {
        // Cleared so the given seed serves one run only.
        nextRunSeeded_ = false;
        InitState(nextRunSeed_);
        ++runsSeeded_;
        return;
    }
    if (!seedEachRun_) return;
    ++runsSeeded_;
    auto now = std::chrono::system_clock::now().time_since_epoch();
    InitState(LooksSeed(
        static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count())));
    Debug::Log("run seed " + std::to_string(seed_));
}

}  // namespace engine
