// Pictures of pixels: PNG bytes in and out, and drawn through the sprite cache.
#include <gtest/gtest.h>

#include "platform/render/bitmaps.h"
#include "platform/render/sprite_cache.h"
#include "platform/render/texture_atlas.h"

namespace {

// Fills a w by h picture, row by row from y = 0, with a checkerboard of 8-pixel cells. Its sharp
// edges and differing channels would show up swapped colours or shifted rows after a round trip.
render::Bitmap Checker(int w, int h) {
    render::Bitmap b;
    b.width = w;
    b.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The parity of the cell's column plus row picks the colour: pixel (8, 0) gives 1 + 0,
            // so red 255 and blue 0, while (8, 8) gives 2, so red 0 and blue 255.
            const uint8_t v = ((x / 8 + y / 8) & 1) ? 255 : 0;
            b.rgba.insert(b.rgba.end(), {v, 40, static_cast<uint8_t>(255 - v), 255});
        }
    return b;
}

TEST(Bitmaps, PngRoundTripAndRefusals) {
    const render::Bitmap original = Checker(128, 128);
    const std::string png = render::EncodePng(original);
    ASSERT_FALSE(png.empty());
    auto decoded = render::DecodePng(png, 128);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 128);
    EXPECT_EQ(decoded->height, 128);
    EXPECT_EQ(decoded->rgba, original.rgba);

    EXPECT_FALSE(render::DecodePng(png, 127));  // larger than allowed: not even decoded
    EXPECT_FALSE(render::DecodePng("", 128));
    EXPECT_FALSE(render::DecodePng("not a picture at all", 128));
    EXPECT_FALSE(render::DecodePng(png.substr(0, png.size() / 2), 128));  // cut short
    std::string damaged = png;
    // A PNG's signature and header chunk take its first 33 bytes, so flipping from byte 60 leaves
    // the stated size at 128 x 128. That is why a picture that still decodes must have 128 * 128 *
    // 4 bytes.
    for (size_t i = 60; i < damaged.size(); i += 7) damaged[i] = static_cast<char>(~damaged[i]);
    auto garbled = render::DecodePng(damaged, 128);  // either refused or a picture: no crash
    if (garbled) {
        EXPECT_EQ(garbled->rgba.size(), 128u * 128u * 4u);
    }
    EXPECT_TRUE(render::EncodePng(render::Bitmap{}).empty());
}

TEST(Bitmaps, DrawnThroughTheSpriteCacheAndGoneWhenRemoved) {
    render::TextureAtlas atlas(512, 512);
    render::SpriteCache cache(atlas);
    render::Bitmaps::Add("test.photo", Checker(128, 128));
    atlas.BeginFrame();
    cache.BeginFrame();
    const render::CachedPicture* pic = cache.Get("test.photo", 100, 100);
    ASSERT_NE(pic, nullptr);
    EXPECT_LT(pic->u0, pic->u1);
    // The same pointer and a paint count of 1 together show that the second request is answered
    // from the cache within the frame.
    EXPECT_EQ(cache.Get("test.photo", 100, 100), pic);  // painted once
    EXPECT_EQ(cache.paintedThisFrame(), 1);
    EXPECT_EQ(cache.Get("test.photo", 100, 100, true), nullptr);  // no silhouette of a photo

    render::Bitmaps::Remove("test.photo");
    atlas.BeginFrame();
    cache.BeginFrame();
    EXPECT_EQ(cache.Get("test.photo", 100, 100), nullptr);
    EXPECT_EQ(render::Bitmaps::Get("test.photo"), nullptr);
}

}  // namespace
