#include "platform/render/raster_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/software_raster.h"

namespace {

using render::RasterScale;

// Frames that take `ms` at full size and less in proportion to the pixels drawn.
int RunFrames(RasterScale& s, double fullMs, int frames) {
    int changes = 0;
    for (int i = 0; i < frames; ++i) changes += s.Add(fullMs * s.scale() * s.scale());
    return changes;
}

TEST(RasterScale, SlowDrawingStepsDownUntilItFitsAndStaysThere) {
    RasterScale s;
    RunFrames(s, 20, RasterScale::kSettleFrames);
    EXPECT_EQ(s.scale(), 1.f);  // the first frames do not count
    RunFrames(s, 20, 600);
    EXPECT_LT(s.scale(), 1.f);
    EXPECT_LE(20 * s.scale() * s.scale(), RasterScale::kBudgetMs);
    EXPECT_GT(20 * s.scale() * s.scale(), RasterScale::kRoomMs);  // no lower than it must
    const float settled = s.scale();
    EXPECT_EQ(RunFrames(s, 20, 1200), 0);  // and it does not swing
    EXPECT_EQ(s.scale(), settled);
}

TEST(RasterScale, RoomToSpareStepsBackUpToFullSize) {
    RasterScale s;
    RunFrames(s, 40, 600);
    const float low = s.scale();
    ASSERT_LT(low, 0.5f);
    RunFrames(s, 5, 3000);  // the load went away
    EXPECT_EQ(s.scale(), 1.f);
}

TEST(RasterScale, HopelessDrawingStopsAtTheSmallestSize) {
    RasterScale s;
    RunFrames(s, 1000, 600);
    EXPECT_EQ(s.scale(), RasterScale::kMin);
}

TEST(RasterScale, APictureDrawnSmallerCoversTheSamePart) {
    // A list with a rectangle over the left half of a 100 x 60 picture, drawn at half size.
    render::DrawList list;
    list.width = 100;
    list.height = 60;
    list.background = {0, 0, 0, 1};
    render::Rgba8 white{255, 255, 255, 255};
    list.vertices = {
        {0, 0, 0, 0, white}, {50, 0, 0, 0, white}, {50, 60, 0, 0, white}, {0, 60, 0, 0, white}};
    list.AddTriangle(0, 1, 2);
    list.AddTriangle(0, 2, 3);
    std::vector<uint8_t> rgba;
    render::Rasterize(list, nullptr, 0, rgba, true, 0.5f);
    ASSERT_EQ(rgba.size(), 50u * 30u * 4u);
    EXPECT_EQ(render::RasterSize(100, 0.5f), 50);
    EXPECT_EQ(render::RasterSize(60, 0.5f), 30);
    for (int y : {0, 15, 29}) {
        EXPECT_EQ(rgba[(static_cast<size_t>(y) * 50 + 10) * 4], 255) << y;  // inside
        EXPECT_EQ(rgba[(static_cast<size_t>(y) * 50 + 24) * 4], 255) << y;
        EXPECT_EQ(rgba[(static_cast<size_t>(y) * 50 + 25) * 4], 0) << y;  // past the edge
        EXPECT_EQ(rgba[(static_cast<size_t>(y) * 50 + 40) * 4], 0) << y;
    }
}

}  // namespace

namespace {

// A sliver with an edge all but level along a row: drawn where it lies and nowhere beside it,
// whatever order its corners come in.
TEST(SoftwareRaster, AnEdgeAllButLevelAlongARowStaysWithinItsTriangle) {
    const render::Rgba8 white{255, 255, 255, 255};
    // One the menu's cards drew: its long edge differs in height by the last bits of a float
    // from one end to the other, so the row it lies along finds it everywhere but there.
    const render::DrawVertex v[3] = {{286.272339f, 2.00555658f, 0, 0, white},
                                     {286.319458f, 0.994443476f, 0, 0, white},
                                     {21.1175385f, 0.994443536f, 0, 0, white}};
    int corners[3] = {0, 1, 2};
    do {
        render::DrawList list;
        list.width = 300;
        list.height = 4;
        list.background = {0, 0, 0, 1};
        for (int c : corners) list.vertices.push_back(v[c]);
        list.AddTriangle(0, 1, 2);
        std::vector<uint8_t> rgba;
        render::Rasterize(list, nullptr, 0, rgba, true, 1.f);
        ASSERT_EQ(rgba.size(), 300u * 4u * 4u);
        auto lit = [&](int x, int row) {
            return rgba[(static_cast<size_t>(row) * 300 + static_cast<size_t>(x)) * 4] > 0;
        };
        EXPECT_TRUE(lit(280, 1));
        EXPECT_FALSE(lit(100, 0)) << "above it";
        EXPECT_FALSE(lit(100, 3)) << "below it";
        EXPECT_FALSE(lit(295, 1)) << "beside it";
    } while (std::next_permutation(std::begin(corners), std::end(corners)));
}

}  // namespace
