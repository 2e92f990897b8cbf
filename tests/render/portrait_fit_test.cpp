#include "platform/render/portrait_fit.h"

#include <gtest/gtest.h>

namespace {

using render::FitPortrait;

// The desktop window is made floor(h * 9 / 16) wide (or, on a narrow desktop, floor(w * 16 / 9)
// high): every such window is filled, with no bar to draw.
TEST(PortraitFit, WindowsOfTheGamesOwnSizeAreFilledWithoutBars) {
    for (int h = 320; h <= 2400; ++h) {
        auto r = FitPortrait(h * 9 / 16, h);
        ASSERT_EQ(r.w, h * 9 / 16) << h;
        ASSERT_EQ(r.h, h) << h;
        ASSERT_EQ(r.x, 0) << h;
        ASSERT_EQ(r.y, 0) << h;
    }
    for (int w = 180; w <= 1400; ++w) {
        auto r = FitPortrait(w, w * 16 / 9);
        ASSERT_EQ(r.w, w) << w;
        ASSERT_EQ(r.h, w * 16 / 9) << w;
    }
}

TEST(PortraitFit, OtherShapesGetCentredBars) {
    struct Case {
        int ow, oh, x, y, w, h;
    } cases[] = {
        {1920, 1080, 656, 0, 607, 1080},  // landscape: bars left and right
        {500, 2000, 0, 556, 500, 888},    // tall: bars above and below
        {541, 960, 0, 0, 541, 960},       // a pixel too wide: stretched over it
        {540, 962, 0, 0, 540, 962},       // two too tall: stretched
        {540, 966, 0, 3, 540, 960},       // more: bars
        {0, 960, 0, 0, 0, 0},
        {540, -1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        auto r = FitPortrait(c.ow, c.oh);
        EXPECT_EQ(r.x, c.x) << c.ow << "x" << c.oh;
        EXPECT_EQ(r.y, c.y) << c.ow << "x" << c.oh;
        EXPECT_EQ(r.w, c.w) << c.ow << "x" << c.oh;
        EXPECT_EQ(r.h, c.h) << c.ow << "x" << c.oh;
    }
}

}  // namespace
