// Numbers outside what a value can mean are refused with exit 2 and FILE:LINE:, never run,
// converted out of range or passed on to the engine; the edges of each range still work.
#include <gtest/gtest.h>

#include "tests/scenario/fixture.h"

namespace {

using fixture::Play;

TEST(ScenarioRanges, NumbersOutsideTheirRangeAreRefused) {
    // The values go just past a limit or far past it: -2147483649 is one below the smallest 32-bit
    // integer, 1e39 is above the largest float and 1e999 above the largest double. Two numbers can
    // also be too much together: waiting 1000000 seconds in steps of 0.000001 would take 1e12
    // frames.
    const char* lines[] = {
        "set Time.timeScale 1e8",
        "set Time.timeScale -1",
        "set Time.fixedDeltaTime 0.0000001",
        "set Time.fixedDeltaTime 2",
        "set Screen.width 1e20",
        "set Screen.height 0",
        "set Application.targetFrameRate 3000000000",
        "set Ship.hits 1e20",
        "set Ship.hits -2147483649",
        "set Ship.speed 1e39",
        "set Ship.speed 1e999",
        "set Ship.mood 1e20",
        "set Ship.x 1e308",
        "set Ship.y -1000001",
        "set Ship.panel.x 2e6",
        "call Ship.Damage 1e20",
        "call Ship.Tune 1e300 true",
        "call Ship.SetMood 3000000000",
        "spawn Ship.bullet 1e308 0",
        "spawn Ship.bullet 0 -1e7",
        "touch began 1e30 5",
        "frame 3 dt 1e38",
        "frame dt 3601",
        "frame 100000001",
        "wait 1e9",
        "wait 1e308",
        "wait 1000000 dt 0.000001",
        "wait 1 dt 3601",
        "wait 1 dt 0",
        "clock advance 1e308",
        "clock advance -1e12",
        "clock advance 252000000000",
        "expect Ship.color == 1e39,0,0,1",
    };
    for (const char* line : lines) {
        auto r = Play(std::string("load ScenarioFixture\n") + line + "\nframe\n");
        EXPECT_EQ(r.code, 2) << line << "\n  got: " << r.err;
        EXPECT_EQ(r.err.rfind("test.scn:2: ", 0), 0u) << line << "\n  got: " << r.err;
    }
}

// The final count is 1 + 1 + 2 + 1000000 = 1000004 frames. The clock is set after them because
// frames move it too; adding 86399 seconds then reaches 23:59:59 on the last day of 9999.
TEST(ScenarioRanges, TheEdgesOfEachRangeAreTaken) {
    auto r = Play(R"(
load ScenarioFixture
set Time.timeScale 100
set Time.timeScale 0
set Time.fixedDeltaTime 0.001
set Time.fixedDeltaTime 1
set Screen.width 100000
set Application.targetFrameRate -1
set Ship.hits -2147483648
expect Ship.hits == -2147483648
set Ship.hits 2147483647
set Ship.speed 3e38
set Ship.x 1000000
set Ship.y -1000000
expect Ship.x == 1000000
spawn Ship.bullet -1000000 1000000
frame dt 3600
frame dt 0
frame 2 dt 0.000001
wait 1000000 dt 1
clock set 9999-12-31T00:00:00
clock advance 86399
prefs set volume float 1e39
expect prefs volume > 3e38
expect Time.frameCount == 1000004
)");
    EXPECT_EQ(r.code, 0) << r.err;
}

TEST(ScenarioRanges, ClockStaysWithinItsYears) {
    auto r = Play(R"(
load ScenarioFixture
clock set 0001-01-01T00:00:10
clock advance -10
clock advance -1
)");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err.rfind("test.scn:5: ", 0), 0u) << r.err;
}

}  // namespace
