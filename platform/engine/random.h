// The game's random sources: seeded PCG32 generators, so runs are reproducible for a given seed
// on every platform (standard distributions differ between libraries).
//
// `Random` is the run's own generator: everything that decides what happens in a run draws
// from it (enemy columns, bosses, ...). Looks (particles, twinkles, music picks) draw from
// `Random::Looks()`, seeded from the run's seed, so the frame rate or what is drawn never
// changes what happens.
//
// A run starts with BeginRun(): in the real game (SeedEachRun(true)) that is a fresh seed from
// the clock, logged as "run seed N"; elsewhere (scenarios, tests) the generator goes on from
// the seed it was given, so `seed N` decides every run of a scenario.
#pragma once

#include <cstdint>

namespace engine {

class RandomSource {
public:
    explicit RandomSource(uint64_t seed) { Seed(seed); }
    RandomSource(uint64_t state, uint64_t inc) : state_(state), inc_(inc) {}
    void Seed(uint64_t seed);
    // Integer in [minInclusive, maxExclusive); returns minInclusive for an empty range.
    int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    float Value();  // [0, 1]
    uint32_t Next();
    uint64_t state() const { return state_; }
    uint64_t increment() const { return inc_; }

private:
    uint64_t state_ = 0, inc_ = 1;
};

class Random {
public:
    // Seeds the run's generator, and the looks' generator from the same seed.
    static void InitState(uint64_t seed);
    static uint64_t seed() { return seed_; }
    // The real game gives each run a fresh seed; scenarios and tests keep theirs.
    static void SeedEachRun(bool fresh) { seedEachRun_ = fresh; }
    static bool seedsEachRun() { return seedEachRun_; }
    // Called as a run begins.
    static void BeginRun();
    // The next BeginRun seeds the run with `seed`, whatever SeedEachRun says (a replayed run
    // takes the seed its recording began with).
    static void SeedNextRun(uint64_t seed) {
        nextRunSeed_ = seed;
        nextRunSeeded_ = true;
    }
    static void CancelNextRunSeed() { nextRunSeeded_ = false; }
    // Runs BeginRun has given a seed of their own so far.
    static uint64_t runsSeeded() { return runsSeeded_; }
    // Puts both generators in a state taken before (where a recorded run began).
    static void SetState(uint64_t seed, const RandomSource& run, const RandomSource& looks) {
        seed_ = seed;
        run_ = run;
        looks_ = looks;
    }

    static int Range(int minInclusive, int maxExclusive) {
        return run_.Range(minInclusive, maxExclusive);
    }
    static float Range(float minInclusive, float maxInclusive) {
        return run_.Range(minInclusive, maxInclusive);
    }
    static float Value() { return run_.Value(); }  // [0, 1]
    static uint32_t Next() { return run_.Next(); }

    static const RandomSource& Run() { return run_; }
    static RandomSource& Looks() { return looks_; }

private:
    static inline uint64_t seed_ = 0;
    static inline bool seedEachRun_ = false;
    static inline bool nextRunSeeded_ = false;
    static inline uint64_t nextRunSeed_ = 0;
    static inline uint64_t runsSeeded_ = 0;
    // The state a program starts in before anything seeds it.
    static inline RandomSource run_{0x853c49e6748fea9bULL, 0xda3e39cb94b95bdbULL};
    static inline RandomSource looks_{0x9e3779b97f4a7c15ULL};
};

}  // namespace engine
