#include "platform/render/draw_list.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/render/texture_atlas.h"

namespace {

using render::DrawList;
using render::DrawVertex;

TEST(DrawList, ClippedQuadKeepsItsTextureMapping) {
    DrawList list;
    list.SetClip({10, 0, 20, 100});
    list.AddQuadUV(0, 0, 40, 10, 0, 0, 1, 1, {255, 255, 255, 255});
    ASSERT_EQ(list.vertices.size(), 4u);
    // x 10..20 of 0..40: u 0.25..0.5.
    EXPECT_FLOAT_EQ(list.vertices[0].x, 10);
    EXPECT_FLOAT_EQ(list.vertices[0].u, 0.25f);
    EXPECT_FLOAT_EQ(list.vertices[1].x, 20);
    EXPECT_FLOAT_EQ(list.vertices[1].u, 0.5f);
    // Wholly outside: nothing at all.
    list.AddRect(30, 0, 40, 10, {255, 0, 0, 255});
    EXPECT_EQ(list.vertices.size(), 4u);
    EXPECT_EQ(list.triangleCount(), 2u);
}

TEST(DrawList, PolygonsAreCutByHalfPlanesAndTheClip) {
    DrawList list;
    DrawVertex q[4] = {{0, 0, 0, 0, {}}, {10, 0, 1, 0, {}}, {10, 10, 1, 1, {}}, {0, 10, 0, 1, {}}};
    const float keepLeftHalf[1][3] = {{-1, 0, 5}};  // -x + 5 >= 0
    list.AddClippedPolygon(q, 4, keepLeftHalf, 1);
    float maxX = 0, maxU = 0;
    for (const auto& v : list.vertices) {
        maxX = std::max(maxX, v.x);
        maxU = std::max(maxU, v.u);
    }
    EXPECT_FLOAT_EQ(maxX, 5);
    EXPECT_FLOAT_EQ(maxU, 0.5f);
    EXPECT_EQ(list.triangleCount(), 2u);
}

TEST(DrawList, PremultipliedColoursCarryGlowAsZeroAlpha) {
    render::Rgba8 half = render::Premultiply({1, 0.5f, 0, 0.5f}, false);
    EXPECT_EQ(half.r, 128);
    EXPECT_EQ(half.g, 64);
    EXPECT_EQ(half.a, 128);
    render::Rgba8 glow = render::Premultiply({1, 0.5f, 0, 0.5f}, true);
    EXPECT_EQ(glow.r, 128);
    EXPECT_EQ(glow.a, 0);
}

TEST(TextureAtlas, FillsUpThenStartsOverLargerAtTheNextFrame) {
    render::TextureAtlas atlas(64, 128);
    uint64_t generation = atlas.generation();
    int x, y, placed = 0;
    while (atlas.Allocate(20, 20, x, y)) {
        EXPECT_LE(x + 20, atlas.size());
        EXPECT_LE(y + 20, atlas.size());
        ++placed;
    }
    EXPECT_GT(placed, 0);
    EXPECT_TRUE(atlas.full());
    atlas.BeginFrame();  // refilled soon after the start: it grows
    EXPECT_EQ(atlas.size(), 128);
    EXPECT_FALSE(atlas.full());
    EXPECT_GT(atlas.generation(), generation);
    // The opaque block untextured geometry samples survives every reset.
    const uint8_t* solid = atlas.pixels();
    EXPECT_EQ(solid[0], 255);
    EXPECT_EQ(solid[3], 255);
    EXPECT_TRUE(atlas.dirty());
}

// Only the rows the shelves reach are written and handed to the texture: a new shelf's rows
// as a whole (clear texels around its pictures included), and an emptied atlas clears what
// it used, so nothing of the pictures before shows at the edge of the pictures after.
TEST(TextureAtlas, TouchesOnlyTheRowsItsShelvesReach) {
    render::TextureAtlas atlas(64, 64);
    EXPECT_TRUE(atlas.dirty());
    EXPECT_EQ(atlas.dirtyEnd(), atlas.usedRows());
    EXPECT_LT(atlas.usedRows(), 8);
    atlas.ClearDirty();

    int x, y;
    ASSERT_TRUE(atlas.Allocate(10, 10, x, y));
    EXPECT_EQ(atlas.dirtyBegin(), y);
    EXPECT_EQ(atlas.dirtyEnd(), y + 11);  // the clear row below the picture too
    EXPECT_EQ(atlas.usedRows(), y + 11);
    atlas.ClearDirty();
    int x2, y2;
    ASSERT_TRUE(atlas.Allocate(10, 10, x2, y2));  // on the same shelf: nothing new to upload
    EXPECT_EQ(y2, y);
    EXPECT_FALSE(atlas.dirty());

    // Paint, fill up, empty: the painted texels are clear again.
    for (int r = 0; r < 10; ++r) std::memset(atlas.texel(x, y + r), 200, 10 * 4);
    while (atlas.Allocate(20, 20, x2, y2)) {
    }
    ASSERT_TRUE(atlas.full());
    atlas.ClearDirty();
    atlas.BeginFrame();
    EXPECT_EQ(atlas.size(), 64);  // at its largest already
    EXPECT_EQ(atlas.texel(x + 5, y + 5)[0], 0);
    EXPECT_EQ(atlas.texel(x + 5, y + 5)[3], 0);
    EXPECT_EQ(atlas.pixels()[0], 255);  // the opaque block is back
    EXPECT_EQ(atlas.dirtyBegin(), 0);
    EXPECT_EQ(atlas.dirtyEnd(), atlas.usedRows());
}

TEST(TextureAtlas, PicturesOfOneHeightShareAShelf) {
    render::TextureAtlas atlas(256);
    int x1, y1, x2, y2, x3, y3;
    ASSERT_TRUE(atlas.Allocate(30, 60, x1, y1));
    ASSERT_TRUE(atlas.Allocate(10, 10, x2, y2));  // short: a shelf of its own
    ASSERT_TRUE(atlas.Allocate(30, 58, x3, y3));  // back beside the first
    EXPECT_EQ(y3, y1);
    EXPECT_GT(x3, x1);
    EXPECT_NE(y2, y1);
}

}  // namespace
