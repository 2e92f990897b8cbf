// A digest of everything that decides how a run goes on: the run's random generator, every
// shown body's position, rotation and velocity (their exact bits) and the run's own values
// (score, health, counts), which the run adds through `RunStateValues`. Two runs that agree on
// it after a frame play on alike; it is the check a replay compares every so many frames.
// The looks' generator is left out on purpose: what is drawn must not change it.
#pragma once

#include <bit>
#include <cstdint>

namespace engine {
class World;
}

namespace physics {

// FNV-1a over 64-bit words.
class StateHash {
public:
    void Add(uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h_ ^= (v >> (8 * i)) & 0xffu;
            h_ *= 0x100000001b3ULL;
        }
    }
    void Add(float v) { Add(uint64_t{std::bit_cast<uint32_t>(v)}); }
    void Add(int v) { Add(static_cast<uint64_t>(static_cast<int64_t>(v))); }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 0xcbf29ce484222325ULL;
};

// The run's values, added by the run while one is loaded (null: none).
struct RunStateValues {
    static inline void (*add)(StateHash&) = nullptr;
};

uint64_t RunStateHash(const engine::World& world);

}  // namespace physics
