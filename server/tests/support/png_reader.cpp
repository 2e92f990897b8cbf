/*
 * Decodes a PNG into plain pixel bytes and reports each broken rule as a test failure. It walks
 * the chunks, checks their CRCs, takes the dimensions from IHDR, joins the IDAT data and inflates
 * it in one go. The EXPECT checks do not stop the function, so decoding carries on after a failed
 * one.
 */
#include "support/png_reader.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace online::test {
namespace {

// PNG integers are big-endian. The cast to an unsigned byte comes first because a negative char
// would otherwise spread its sign over the higher bits.
std::uint32_t read_u32(const std::string& bytes, std::size_t at) {
    return (std::uint32_t(std::uint8_t(bytes[at])) << 24) |
           (std::uint32_t(std::uint8_t(bytes[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(bytes[at + 2])) << 8) |
           std::uint32_t(std::uint8_t(bytes[at + 3]));
}

}  // namespace

DecodedPng decode_png(const std::string& file) {
    DecodedPng png;
    EXPECT_EQ(file.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    std::string compressed;
    std::size_t at = 8;
    bool ended = false;
    // 12 is the size of an empty chunk: 4 bytes each for length, type and CRC.
    while (at + 12 <= file.size()) {
        const std::uint32_t length = read_u32(file, at);
        const std::string type = file.substr(at + 4, 4);
        const std::string data = file.substr(at + 8, length);
        const std::uint32_t stored_crc = read_u32(file, at + 8 + length);
        // The CRC covers the type and the data but not the length field.
        const std::string covered = file.substr(at + 4, 4 + length);
        const auto crc = static_cast<std::uint32_t>(::crc32(
            0, reinterpret_cast<const Bytef*>(covered.data()), static_cast<uInt>(covered.size())));
        EXPECT_EQ(crc, stored_crc) << "bad CRC in chunk " << type;
        if (type == "IHDR") {
            png.width = read_u32(data, 0);
            png.height = read_u32(data, 4);
            png.bit_depth = std::uint8_t(data[8]);
            png.colour_type = std::uint8_t(data[9]);
        } else if (type == "IDAT") {
            compressed += data;
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    EXPECT_TRUE(ended) << "no IEND chunk";
    EXPECT_EQ(at, file.size()) << "bytes after the last chunk";

    // Three bytes per pixel plus the filter byte that leads each row: a 2 by 2 image has rows of 7
    // bytes and inflates to 14.
    const std::size_t row_bytes = png.width * 3 + 1;
    std::vector<std::uint8_t> raw(row_bytes * png.height);
    uLongf raw_size = static_cast<uLongf>(raw.size());
    const int result =
        ::uncompress(raw.data(), &raw_size, reinterpret_cast<const Bytef*>(compressed.data()),
                     static_cast<uLong>(compressed.size()));
    EXPECT_EQ(result, Z_OK) << "zlib refused the image data";
    EXPECT_EQ(raw_size, raw.size());
    for (std::uint32_t y = 0; y < png.height && result == Z_OK; ++y) {
        EXPECT_EQ(raw[y * row_bytes], 0) << "row " << y << " uses a filter";
        png.pixels.insert(png.pixels.end(), raw.begin() + y * row_bytes + 1,
                          raw.begin() + (y + 1) * row_bytes);
    }
    return png;
}

}  // namespace online::test
