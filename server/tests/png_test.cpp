/*
 * Writes pixels as PNG and reads them back with a separate decoder, so that an error in the writer
 * can't cancel itself out. The checksums and the avatars drawn from user ids are tested on their
 * own.
 */
#include <gtest/gtest.h>

#include "image/png_writer.h"
#include "social/avatar.h"
#include "support/png_reader.h"

namespace online {
namespace {

TEST(PngWriter, ChecksumsMatchTheirReferenceValues) {
    EXPECT_EQ(crc32("123456789"), 0xcbf43926u);
    EXPECT_EQ(adler32("Wikipedia"), 0x11e60398u);
    // Adler-32 starts its first sum at 1, so empty input gives 1, not 0.
    EXPECT_EQ(adler32(""), 1u);
}

TEST(PngWriter, ImagesDecodeWithZlibToTheSamePixels) {
    // 200x120 RGB is 72,120 bytes of rows: more than one stored deflate block.
    for (const auto& [width, height] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{200, 120}}) {
        // The values wrap at 256 and repeat only after 256 bytes. A row of the widest image has
        // 600, so neighbouring rows differ and a swapped or shifted row shows up.
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 3));
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<std::uint8_t>(i * 7);
        const test::DecodedPng png = test::decode_png(encode_png_rgb(
            static_cast<std::size_t>(width), static_cast<std::size_t>(height), pixels));
        EXPECT_EQ(png.width, static_cast<std::uint32_t>(width));
        EXPECT_EQ(png.height, static_cast<std::uint32_t>(height));
        EXPECT_EQ(png.pixels, pixels);
    }
    // Four pixels need 12 bytes; one too few must be refused, not read past the end.
    EXPECT_THROW(encode_png_rgb(2, 2, std::vector<std::uint8_t>(11)), std::invalid_argument);
}

TEST(Avatar, DependsOnTheUserIdOnly) {
    EXPECT_EQ(draw_avatar_png(123456789012345), draw_avatar_png(123456789012345));
    // Ids that differ by 1 must already give different images.
    EXPECT_NE(draw_avatar_png(123456789012345), draw_avatar_png(123456789012346));
}

}  // namespace
}  // namespace online
