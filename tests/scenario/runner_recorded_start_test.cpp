// The commands a recording converted into a scenario begins and goes on with: the screen's
// margins and the device's pixels, the program's clock, the random generators and the
// adverts as the run found them, the phone turned on its side, and the state hash compared.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "tests/scenario/fixture.h"

namespace {

using fixture::Play;

// The second of the four safe numbers is the top margin and the fourth the bottom one. The device
// part must come after the safe part; the other order is refused below.
TEST(ScenarioRecordedStart, ScreenTakesItsMarginsAndTheDevicesOwnPixels) {
    auto r = Play("screen 1080 2340 safe 0 96.5 0 40 device 2160 4680\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(engine::Screen::height, 2340);
    EXPECT_EQ(engine::Screen::safeTop, 96.5f);
    EXPECT_EQ(engine::Screen::safeBottom, 40.f);
    EXPECT_EQ(engine::Screen::DeviceWidth(), 2160);
    // A screen named by its size alone has no margins and draws at its own pixels.
    r = Play("screen 1080 2340 safe 0 96 0 40 device 2160 4680\nscreen 720 1280\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(engine::Screen::safeTop, 0.f);
    // With no device part the device width falls back to the screen's own, 720, and the 2160 of
    // the line before is forgotten.
    EXPECT_EQ(engine::Screen::DeviceWidth(), 720);

    for (const char* bad :
         {"screen 1080 1920 safe 0 0 0\n", "screen 1080 1920 safe 0 -1 0 0\n",
          "screen 1080 1920 device 0 10\n", "screen 1080 1920 device 10\n",
          "screen 1080 1920 device 10 10 safe 0 0 0 0\n", "screen 1080 1920 wide\n"})
        EXPECT_EQ(Play(bad).code, 2) << bad;
}

// The clock is set before the load, and the load leaves it alone. One frame of 0.25 then takes the
// time from 2.5 to 2.75 and the count from 185 to 186.
TEST(ScenarioRecordedStart, TheProgramsClockIsSetWhereTheRecordedRunFoundIt) {
    auto r = Play(R"(
set Time.time 2.5
set Time.unscaledTime 7.25
set Time.frameCount 185
load ScenarioFixture
frame dt 0.25
expect Time.time == 2.75
expect Time.frameCount == 186
)");
    EXPECT_EQ(r.code, 0) << r.err;
    // 7.25 + 0.25. Quarters are exact in binary, so the doubles can be compared without a
    // tolerance.
    EXPECT_EQ(engine::Time::unscaledTime, 7.5);
    for (const char* bad :
         {"set Time.time -1\n", "set Time.time 2e9\n", "set Time.frameCount 1.5\n",
          "set Time.frameCount -3\n", "set Time.unscaledTime \"1\"\n"})
        EXPECT_EQ(Play(bad).code, 2) << bad;
}

// The command takes the seed, then the state and increment of the run's generator, then those of
// the looks generator. Given the values that InitState(7) leaves, it must lead to the same roll as
// "seed 7".
TEST(ScenarioRecordedStart, RandomPutsBothGeneratorsWhereTheyStood) {
    engine::Random::InitState(7);
    // Both are copied before any Play, because a run moves the generators on.
    const engine::RandomSource run = engine::Random::Run(), looks = engine::Random::Looks();
    const std::string state = std::to_string(run.state()) + " " + std::to_string(run.increment()) +
                              " " + std::to_string(looks.state()) + " " +
                              std::to_string(looks.increment());
    auto seeded = Play("seed 7\nload ScenarioFixture\nprint Ship.rolled\n");
    auto put = Play("random 7 " + state + "\nload ScenarioFixture\nprint Ship.rolled\n");
    EXPECT_EQ(put.code, 0) << put.err;
    EXPECT_EQ(put.out, seeded.out);
    // Shows that the roll depends on the seed at all; with a constant roll the comparison above
    // would prove nothing.
    EXPECT_NE(Play("seed 8\nload ScenarioFixture\nprint Ship.rolled\n").out, seeded.out);

    // Both increments must be odd, so the 2 in the first line and the 6 in the second are refused.
    // The others lack a number, have a negative one or quote one.
    for (const char* bad : {"random 7 1 2 3 5\n", "random 7 1 3 3 6\n", "random 7 1 3 3\n",
                            "random 7 -1 3 3 5\n", "random 7 1 3 3 \"5\"\n"})
        EXPECT_EQ(Play(bad).code, 2) << bad;
}

// finishedResult starts at -1, so the 1 read after the frame can only come from the queued skipped
// report. A finished report needs a result, while a ready report must not have one.
TEST(ScenarioRecordedStart, AdvertsBeginAsTheRecordedRunFoundThem) {
    // The house adverts initialised again report ready every placement named so far.
    auto r = Play(R"(
ad house state false 3 "bonus" ""
load ScenarioFixture
frame
expect Services.lastReady == "bonus"
)");
    EXPECT_EQ(r.code, 0) << r.err;
    // A report waiting to be delivered reaches the listeners at the next frame.
    r = Play(R"(
load ScenarioFixture
ad queue finished "bonus" skipped
expect Services.lastFinished == ""
frame
expect Services.lastFinished == "bonus"
expect Services.finishedResult == 1
)");
    EXPECT_EQ(r.code, 0) << r.err;

    for (const char* bad :
         {"ad house state maybe 0 \"\" \"\"\n", "ad house state true -1 \"\" \"\"\n",
          "ad house state true 0 \"\"\n", "ad queue finished \"bonus\"\n",
          "ad queue ready \"bonus\" skipped\n", "ad queue shown \"bonus\"\n"})
        EXPECT_EQ(Play(bad).code, 2) << bad;
}

// The frame commands are still accepted while the phone is on its side, but the five frames add no
// time: the clock stays at one frame's length and reaches two only after "sideways off". The pause
// is told at once, without waiting for a frame.
TEST(ScenarioRecordedStart, SidewaysStandsTheGameStillBehindAPause) {
    auto r = Play(R"(
load ScenarioFixture
frame
sideways on
expect Ship.told == "pause:1"
frame 5
expect Time.time == 0.016667
sideways off
expect Ship.told == "pause:1 pause:0"
frame
expect Time.time == 0.033334
)");
    EXPECT_EQ(r.code, 0) << r.err;
    for (const char* bad : {"sideways\n", "sideways up\n", "sideways \"on\"\n"})
        EXPECT_EQ(Play(bad).code, 2) << bad;
}

TEST(ScenarioRecordedStart, ExpectHashComparesTheRunsStateHash) {
    auto printed = Play("seed 4\nload ScenarioFixture\nframe 3\nprint hash\n");
    // Must hold before the next line, as substr throws when the output is shorter than 7
    // characters.
    ASSERT_EQ(printed.code, 0) << printed.err;
    // Skips the 7 characters of "hash = " and stops before the line break: for "hash = 42" the
    // break is at 9, so 2 characters are taken.
    const std::string hash = printed.out.substr(7, printed.out.find('\n') - 7);
    const std::string run = "seed 4\nload ScenarioFixture\nframe 3\n";
    EXPECT_EQ(Play(run + "expect hash == " + hash + "\n").code, 0);
    EXPECT_EQ(Play(run + "expect hash != 1\n").code, 0);
    // This line has to fail: the repeated run gives the same hash, and the message shows it on
    // both sides.
    auto differs = Play(run + "expect hash != " + hash + "\n");
    EXPECT_EQ(differs.code, 1);
    EXPECT_NE(differs.err.find("expected hash != " + hash + " got " + hash), std::string::npos)
        << differs.err;
    // Another seed, another run.
    EXPECT_EQ(Play("seed 5\nload ScenarioFixture\nframe 3\nexpect hash == " + hash + "\n").code, 1);

    // A hash is an unsigned 64-bit number that can only be equal or not, so < is refused, and so
    // is 18446744073709551616, which is 2^64 and one too large.
    for (const char* bad : {"expect hash == -1\n", "expect hash < 5\n", "expect hash ==\n",
                            "expect hash == \"5\"\n", "expect hash == 18446744073709551616\n"})
        EXPECT_EQ(Play(bad).code, 2) << bad;
}

}  // namespace
