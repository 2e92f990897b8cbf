#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace online::test {

struct DecodedPng {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bit_depth = 0;
    int colour_type = 0;
    std::vector<std::uint8_t> pixels;  // RGB rows, filter bytes removed
};

// Reads an 8-bit RGB PNG with zlib; fails the current test (and returns nothing useful)
// when a signature, CRC, zlib check or filter byte is wrong.
DecodedPng decode_png(const std::string& file);

}  // namespace online::test
