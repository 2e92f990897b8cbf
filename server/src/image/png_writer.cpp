/*
 * Builds a PNG in memory from raw RGB bytes without compressing them. The pixels are first laid
 * out as rows with a leading filter byte, then wrapped in a zlib stream, then placed in a chunk
 * between the header and the end marker. Two checksums are involved: Adler-32 closes the zlib
 * stream and CRC-32 closes each chunk.
 */
#include "image/png_writer.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace online {
namespace {

// Precomputes the effect of eight shift steps for each byte value, so crc32 needs one lookup per
// input byte. The constant is the bit-reversed CRC-32 polynomial, which matches the right shifts.
constexpr std::array<std::uint32_t, 256> make_crc_table() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = make_crc_table();

void put_u32_be(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value >> 24));
    out.push_back(static_cast<char>(value >> 16));
    out.push_back(static_cast<char>(value >> 8));
    out.push_back(static_cast<char>(value));
}

void put_chunk(std::string& out, std::string_view type, std::string_view data) {
    put_u32_be(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t type_start = out.size();
    out.append(type);
    out.append(data);
    // The CRC covers the chunk type and data, not the length.
    put_u32_be(out, crc32(std::string_view(out).substr(type_start)));
}

// A zlib stream of "stored" (uncompressed) deflate blocks of at most 65535 bytes each.
std::string zlib_stored(std::string_view data) {
    constexpr std::size_t kMaxBlock = 65535;
    std::string out;
    // Each block costs five bytes of framing; the 16 spare bytes cover the last block's framing,
    // the two header bytes and the four checksum bytes.
    out.reserve(data.size() + data.size() / kMaxBlock * 5 + 16);
    out.push_back(static_cast<char>(0x78));  // deflate, 32 KiB window
    out.push_back(static_cast<char>(0x01));  // no dictionary, check bits make 0x7801 % 31 == 0
    std::size_t offset = 0;
    // The body runs at least once, so empty data still gets the final block a stream needs. For
    // 70000 bytes it writes a block of 65535 and a last one of 4465.
    do {
        const std::size_t length = std::min(kMaxBlock, data.size() - offset);
        const bool last = offset + length == data.size();
        out.push_back(static_cast<char>(last ? 1 : 0));  // BFINAL, BTYPE 00
        // The length and its complement go low byte first, unlike the big-endian numbers elsewhere
        // in the file.
        out.push_back(static_cast<char>(length & 0xff));
        out.push_back(static_cast<char>(length >> 8));
        out.push_back(static_cast<char>(~length & 0xff));
        out.push_back(static_cast<char>((~length >> 8) & 0xff));
        out.append(data.substr(offset, length));
        offset += length;
    } while (offset < data.size());
    put_u32_be(out, adler32(data));
    return out;
}

}  // namespace

// Passing an earlier result as `crc` continues that checksum over more bytes, because the first
// inversion undoes the last one of the earlier call.
std::uint32_t crc32(std::string_view bytes, std::uint32_t crc) {
    crc = ~crc;
    for (const char c : bytes)
        crc = kCrcTable[(crc ^ static_cast<std::uint8_t>(c)) & 0xff] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t adler32(std::string_view bytes) {
    // The largest prime below 65536, so both sums fit in 16 bits and can be packed into one
    // result.
    constexpr std::uint32_t kModulus = 65521;
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const char c : bytes) {
        a = (a + static_cast<std::uint8_t>(c)) % kModulus;
        b = (b + a) % kModulus;
    }
    return (b << 16) | a;
}

std::string encode_png_rgb(std::size_t width, std::size_t height,
                           std::span<const std::uint8_t> pixels) {
    // The row loop below reads the buffer without further checks and relies on this exact size.
    if (width == 0 || height == 0 || pixels.size() != width * height * 3) {
        throw std::invalid_argument("pixel buffer does not match the image size");
    }
    // Every row starts with its filter type; 0 means the row is stored as is.
    std::string raw;
    // A row of 128 pixels takes 385 bytes: 384 for colour and one for the filter type.
    raw.reserve(height * (width * 3 + 1));
    for (std::size_t y = 0; y < height; ++y) {
        raw.push_back('\0');
        const auto* row = reinterpret_cast<const char*>(pixels.data() + y * width * 3);
        raw.append(row, width * 3);
    }

    std::string header;
    put_u32_be(header, static_cast<std::uint32_t>(width));
    put_u32_be(header, static_cast<std::uint32_t>(height));
    header.push_back(8);  // bits per channel
    header.push_back(2);  // colour type: RGB
    header.push_back(0);  // compression: deflate
    header.push_back(0);  // filter method
    header.push_back(0);  // no interlace

    std::string png = "\x89PNG\r\n\x1a\n";
    put_chunk(png, "IHDR", header);
    put_chunk(png, "IDAT", zlib_stored(raw));
    put_chunk(png, "IEND", {});
    return png;
}

}  // namespace online
