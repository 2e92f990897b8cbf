// Recordings for the run library's tests, of a given score and about a given size.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace test_runs {

inline std::vector<uint8_t> Recording(int score, size_t pad = 0) {
    std::vector<uint8_t> bytes(8 + pad, 0);
    std::memcpy(bytes.data(), "FAKE", 4);
    std::memcpy(bytes.data() + 4, &score, 4);
    return bytes;
}

}  // namespace test_runs
