#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace online {

// Encodes 8-bit RGB pixels (rows top to bottom, 3 bytes per pixel) as a PNG file. The image
// data is stored uncompressed inside the zlib stream: avatars are small and this keeps the
// encoder free of a compression library.
std::string encode_png_rgb(std::size_t width, std::size_t height,
                           std::span<const std::uint8_t> pixels);

std::uint32_t crc32(std::string_view bytes, std::uint32_t crc = 0);
std::uint32_t adler32(std::string_view bytes);

}  // namespace online
