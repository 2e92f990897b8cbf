#include "platform/render/drawing_ratio.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using render::DrawingRatio;

// A page whose frames wait on filling pixels: `fullFillMs` at the device's own ratio, less in
// proportion to the pixels drawn, never sooner than a 60 Hz display's next frame; the game's
// own work takes `workMs` of each frame. Returns the number of changes.
int RunFrames(DrawingRatio& d, double device, double fullFillMs, int frames, double workMs = 1) {
    int changes = 0;
    for (int i = 0; i < frames; ++i) {
        const double share = d.ratio() / device;
        const double frameMs = std::max(1000.0 / 60, fullFillMs * share * share);
        changes += d.Add(frameMs, workMs);
    }
    return changes;
}

TEST(DrawingRatio, LateFramesStepDownToTheFirstRatioOnTimeAndStayThere) {
    DrawingRatio d;
    d.SetDeviceRatio(2.625);
    RunFrames(d, 2.625, 40, DrawingRatio::kSettleFrames);
    EXPECT_EQ(d.ratio(), 2.625);  // the first frames do not count
    RunFrames(d, 2.625, 40, 1000);
    const double settled = d.ratio();
    EXPECT_LT(settled, 2.625);
    EXPECT_GE(settled, DrawingRatio::kLowest);
    const double share = settled / 2.625;
    EXPECT_LE(40 * share * share, DrawingRatio::kOnTimeMs);
    // One step higher was late: after one try of it the ratio holds, with one more try a
    // minute.
    EXPECT_GT(40 * (share / DrawingRatio::kStep) * (share / DrawingRatio::kStep),
              DrawingRatio::kOnTimeMs);
    RunFrames(d, 2.625, 40, 3000);
    EXPECT_EQ(d.ratio(), settled);
    EXPECT_LE(RunFrames(d, 2.625, 40, DrawingRatio::kRetryFrames), 2);
    EXPECT_EQ(d.ratio(), settled);
}

TEST(DrawingRatio, NeverBelowOneAndAHalfOrTheDevicesOwnRatio) {
    const struct { double device, lowest; } cases[] = {{3, 1.5}, {2, 1.5}, {1.25, 1.25}, {1, 1}};
    for (const auto& c : cases) {
        DrawingRatio d;
        d.SetDeviceRatio(c.device);
        RunFrames(d, c.device, 200, 3000);  // hopeless: every frame is late
        EXPECT_DOUBLE_EQ(d.ratio(), c.lowest) << c.device;
    }
}

TEST(DrawingRatio, FramesLateFromTheGamesOwnWorkKeepTheRatio) {
    DrawingRatio d;
    d.SetDeviceRatio(2.625);
    EXPECT_EQ(RunFrames(d, 2.625, 30, 2000, 25), 0);  // 25 of 30 ms are the game's own work
    EXPECT_EQ(d.ratio(), 2.625);
}

TEST(DrawingRatio, AStepThatBringsFramesNoSoonerIsTakenBack) {
    // A browser that holds frames to 30 a second to save power, whatever is drawn.
    DrawingRatio d;
    d.SetDeviceRatio(2.625);
    int changes = 0, lowFrames = 0;
    for (int i = 0; i < 2 * DrawingRatio::kRetryFrames; ++i) {
        changes += d.Add(1000.0 / 30, 1);
        lowFrames += d.ratio() < 2.625;
    }
    EXPECT_EQ(d.ratio(), 2.625);
    EXPECT_LE(changes, 6);  // one step down and back, about once a minute
    EXPECT_LT(lowFrames, 2 * DrawingRatio::kRetryFrames / 20);
}

TEST(DrawingRatio, TheDevicesOwnRatioComesBackWhenTheLoadGoes) {
    DrawingRatio d;
    d.SetDeviceRatio(3);
    RunFrames(d, 3, 60, 2000);
    ASSERT_LT(d.ratio(), 2);
    RunFrames(d, 3, 5, 2 * DrawingRatio::kRetryFrames);
    EXPECT_EQ(d.ratio(), 3);
}

TEST(DrawingRatio, PausesAndANewDeviceStartOver) {
    DrawingRatio d;
    d.SetDeviceRatio(2);
    for (int i = 0; i < 500; ++i) EXPECT_FALSE(d.Add(2000, 1));  // a page in the background
    EXPECT_EQ(d.ratio(), 2);
    RunFrames(d, 2, 60, 1000);
    ASSERT_LT(d.ratio(), 2);
    d.SetDeviceRatio(3);  // moved to another screen
    EXPECT_EQ(d.ratio(), 3);
}

}  // namespace
