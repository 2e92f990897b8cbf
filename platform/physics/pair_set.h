// A set of unordered pairs of small numbers (the slots of two bodies), so that the broadphase's
// pairs can be told from contacts that exist already with one look instead of a walk along a
// body's contacts. Open addressing; grows, never shrinks, so a world that has settled does not
// allocate.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace physics {

class PairSet {
public:
    bool Contains(int32_t a, int32_t b) const {
        const uint64_t key = Key(a, b);
        for (size_t i = Home(key);; i = (i + 1) & mask_) {
            if (slots_[i] == key) return true;
            if (slots_[i] == kEmpty) return false;
        }
    }
    void Insert(int32_t a, int32_t b) {
        if (2 * (size_ + 1) > slots_.size()) Grow();
        Place(Key(a, b));
        ++size_;
    }
    void Erase(int32_t a, int32_t b) {
        const uint64_t key = Key(a, b);
        size_t i = Home(key);
        while (slots_[i] != key) {
            if (slots_[i] == kEmpty) return;
            i = (i + 1) & mask_;
        }
        // Later keys of the same run move up into the hole, so that no look stops short.
        for (size_t j = (i + 1) & mask_; slots_[j] != kEmpty; j = (j + 1) & mask_) {
            const size_t home = Home(slots_[j]);
            // Keys whose home lies cyclically in (i, j] stay where they are.
            const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
            if (stays) continue;
            slots_[i] = slots_[j];
            i = j;
        }
        slots_[i] = kEmpty;
        --size_;
    }
    // Room for this many pairs without growing.
    void Reserve(size_t pairs) {
        while (2 * pairs > slots_.size()) Grow();
    }
    void Clear() {
        std::fill(slots_.begin(), slots_.end(), kEmpty);
        size_ = 0;
    }

private:
    static constexpr uint64_t kEmpty = ~uint64_t{0};
    static uint64_t Key(int32_t a, int32_t b) {
        if (a > b) std::swap(a, b);
        return uint64_t{static_cast<uint32_t>(a)} << 32 | static_cast<uint32_t>(b);
    }
    size_t Home(uint64_t key) const {
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask_;
    }
    void Place(uint64_t key) {
        size_t i = Home(key);
        while (slots_[i] != kEmpty) i = (i + 1) & mask_;
        slots_[i] = key;
    }
    void Grow() {
        std::vector<uint64_t> old = std::move(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, kEmpty);
        mask_ = slots_.size() - 1;
        for (uint64_t key : old)
            if (key != kEmpty) Place(key);
    }

    std::vector<uint64_t> slots_ = std::vector<uint64_t>(64, kEmpty);
    size_t mask_ = 63;
    size_t size_ = 0;
};

}  // namespace physics
