// Pictures made of pixels, kept by name beside the shape library: a profile photo that came
// over the network, say. A UI image whose picture name is a bitmap's draws the bitmap
// stretched over its rectangle (through the sprite cache, like a shape's picture).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace render {

struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // straight alpha, 4 bytes a pixel, rows top to bottom
};

class Bitmaps {
public:
    // Adds or replaces the bitmap of that name.
    static void Add(std::string name, Bitmap bitmap);
    static void Remove(std::string_view name);
    static const Bitmap* Get(std::string_view name);  // null when unknown
    static size_t count();
    // Counts the changes (pictures painted from bitmaps are dropped when it moves).
    static uint64_t generation();
};

// Decodes a PNG file's bytes. Nothing when the bytes are not a PNG, are damaged, or the
// picture is wider or higher than `maxSide` pixels (checked before anything is decoded).
std::optional<Bitmap> DecodePng(std::string_view bytes, int maxSide);
// The bitmap as a PNG file's bytes (empty if the bitmap is malformed).
std::string EncodePng(const Bitmap& bitmap);

}  // namespace render
