/*
 * Draws a player's picture purely from a hash of the user id, with no stored state. The first
 * bytes of the digest choose hue and saturation, the next three choose the cells of the pattern,
 * and the resulting pixel buffer goes to the PNG encoder. Changing how digest bytes are used, or
 * the text that is hashed, changes the picture of existing players.
 */
#include "social/avatar.h"

#include <array>
#include <cmath>
#include <vector>

#include "crypto/sha256.h"
#include "image/png_writer.h"

namespace online {
namespace {

constexpr int kGridCells = 5;
constexpr int kCellPixels = 20;
// Centres the pattern: (128 - 5 * 20) / 2 leaves 14 pixels on every side.
constexpr int kMargin = (kAvatarSize - kGridCells * kCellPixels) / 2;

struct Rgb {
    std::uint8_t r, g, b;
};

// Expects a hue from 0 up to but not including 360, and the other two from 0 to 1. For hue 120,
// saturation 0.6 and lightness 0.5 the chroma is 0.6 and m is 0.2, which gives (51, 204, 51).
Rgb from_hsl(double hue_degrees, double saturation, double lightness) {
    const double chroma = (1.0 - std::fabs(2.0 * lightness - 1.0)) * saturation;
    const double h = hue_degrees / 60.0;
    const double x = chroma * (1.0 - std::fabs(std::fmod(h, 2.0) - 1.0));
    double r = 0, g = 0, b = 0;
    if (h < 1) {
        r = chroma, g = x;
    } else if (h < 2) {
        r = x, g = chroma;
    } else if (h < 3) {
        g = chroma, b = x;
    } else if (h < 4) {
        g = x, b = chroma;
    } else if (h < 5) {
        r = x, b = chroma;
    } else {
        r = chroma, b = x;
    }
    const double m = lightness - chroma / 2.0;
    const auto channel = [m](double v) {
        return static_cast<std::uint8_t>(std::lround((v + m) * 255.0));
    };
    return {channel(r), channel(g), channel(b)};
}

}  // namespace

std::string draw_avatar_png(std::uint64_t user_id) {
    const Sha256Digest digest = sha256("avatar:" + std::to_string(user_id));
    // Two bytes scaled to a full turn, always below 360: bytes 0x80 and 0x00 give 180 degrees.
    const double hue = ((digest[0] << 8) | digest[1]) * 360.0 / 65536.0;
    const double saturation = 0.45 + digest[2] / 255.0 * 0.3;
    const Rgb ink = from_hsl(hue, saturation, 0.5);
    const Rgb paper = from_hsl(hue, saturation, 0.93);

    // Three columns of bits, mirrored into five, so the pattern looks like a face or badge.
    std::array<std::array<bool, kGridCells>, kGridCells> filled{};
    // Only the low 15 of these 24 bits are used, three for each of the five rows.
    const std::uint32_t bits = (digest[3] << 16) | (digest[4] << 8) | digest[5];
    int count = 0;
    for (int row = 0; row < kGridCells; ++row) {
        for (int column = 0; column < 3; ++column) {
            const bool on = (bits >> (row * 3 + column)) & 1;
            filled[row][column] = on;
            filled[row][kGridCells - 1 - column] = on;
            count += on ? 1 : 0;
        }
    }
    // With no bit set the picture would be a blank square, so the middle column is filled instead.
    if (count == 0) {
        for (int row = 0; row < kGridCells; ++row) filled[row][2] = true;
    }

    std::vector<std::uint8_t> pixels(kAvatarSize * kAvatarSize * 3);
    for (int y = 0; y < kAvatarSize; ++y) {
        for (int x = 0; x < kAvatarSize; ++x) {
            const int cx = (x - kMargin) / kCellPixels;
            const int cy = (y - kMargin) / kCellPixels;
            // The margin tests are needed because integer division rounds toward zero: x = 13
            // gives cell 0, not -1. On the far side x = 114 gives cell 5, which the upper bound
            // rejects before `filled` is indexed.
            const bool inside = x >= kMargin && y >= kMargin && cx < kGridCells && cy < kGridCells;
            const Rgb colour = inside && filled[cy][cx] ? ink : paper;
            std::uint8_t* pixel = &pixels[(y * kAvatarSize + x) * 3];
            pixel[0] = colour.r;
            pixel[1] = colour.g;
            pixel[2] = colour.b;
        }
    }
    return encode_png_rgb(kAvatarSize, kAvatarSize, pixels);
}

}  // namespace online
