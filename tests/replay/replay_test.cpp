// A run recorded as it is played replays to the same state, hash after hash, and the same
// score; a recording that was tampered with, cut short, damaged or made by another version is
// caught; and a replay leaves the program's own world, store and values as they were.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/random.h"
#include "platform/engine/reflect.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/prefs/current.h"
#include "platform/prefs/memory_store.h"
#include "platform/recording/recorder.h"
#include "platform/recording/recording.h"
#include "platform/replay/replay.h"
#include "platform/scenario/scenario.h"
#include "scenes/scenes.h"
#include "tests/replay/recorded_runs.h"

namespace {

using recorded_runs::Bytes;
using recorded_runs::Record;
using recorded_runs::Unpacked;

// The autopilot flies; the player pauses, the game goes to the background and comes back,
// loses and regains the focus.
const char* const kFlownRun =
    "seed 27\n"
    "load SampleScene\n"
    "set Autopilot.enabled true\n"
    "wait 12\n"
    "key p\n"
    "wait 1\n"
    "key p\n"
    "background\n"
    "wait 1\n"
    "foreground\n"
    "key escape\n"
    "focus lost\n"
    "wait 0.5\n"
    "focus gained\n"
    "wait 8\n";

// A finger steers the ship: the touches alone decide where it goes.
const char* const kSteeredRun =
    "seed 5\n"
    "load SampleScene\n"
    "touch began 540 500\n"
    "frame 1\n"
    "touch moved 300 600\n"
    "wait 3\n"
    "touch moved 800 400\n"
    "wait 3\n"
    "touch ended 800 400\n"
    "wait 2\n";

// The game's own house advert continues a run that ended at once: the finger presses the
// continue button and the advert's close control, the advert plays out, the ship respawns.
const char* const kContinuedRun =
    "seed 3\n"
    "ad house\n"
    "load SampleScene\n"
    "set GameManager.PlayerHealth 0\n"
    "frame 3\n"
    "touch tap RewardedAdsButton.myButton\n"
    "frame 2\n"
    "touch none\n"
    "touch tap BackControl\n"
    "frame 2\n"
    "touch began 540 880\n"
    "frame\n"
    "touch ended 540 880\n"
    "frame\n"
    "touch none\n"
    "wait 5.5\n"
    "expect GameManager.PlayerHealth == 100\n"
    "wait 2\n";

TEST(Replay, ARecordedRunReplaysWithEveryHashMatchingAndTheSameFigures) {
    const auto files = Record(kFlownRun);
    ASSERT_EQ(files.size(), 1u);
    replay::Summary summary;
    std::string why;
    ASSERT_TRUE(replay::ReadSummary(files[0], &summary, &why)) << why;
    EXPECT_TRUE(summary.complete);
    EXPECT_EQ(summary.ticket, "offline");
    EXPECT_GT(summary.score, 0);  // the autopilot did fight

    const replay::Result r = replay::ReplayHeadless(files[0]);
    EXPECT_EQ(r.outcome, replay::Result::Outcome::Matched) << r.why;
    EXPECT_EQ(r.frames, summary.frames);
    EXPECT_GE(r.hashesStored, summary.frames / replay::kHashEvery);
    EXPECT_GT(r.hashesStored, 10u);
    EXPECT_EQ(r.hashesMatched, r.hashesStored);
    EXPECT_EQ(r.score, summary.score);
    EXPECT_EQ(r.stars, summary.stars);
    EXPECT_EQ(r.gems, summary.gems);
}

// Recordings are kept, uploaded and handed out by the board: the program's settings (the
// board's address and its codes) never go into one, yet the run replays.
TEST(Replay, ARecordingHoldsNoneOfTheBoardsSettings) {
    const std::string code = "Wr1teC0deOfTheBoardWr1teC0deOfTheBoardWr1te";
    const auto files = Record("set LeaderboardDatabase.privateCode \"" + code +
                              "\"\nset LeaderboardDatabase.webURL \"http://board.example/lb/\"\n" +
                              std::string(kFlownRun));
    ASSERT_EQ(files.size(), 1u);
    const replay::Recording rec = Unpacked(files[0]);
    for (const auto* values : {&rec.start.shared, &rec.start.sharedAtFirstFrame})
        for (const replay::SharedValue& v : *values) {
            EXPECT_EQ(v.path.rfind("LeaderboardDatabase.", 0), std::string::npos) << v.path;
            EXPECT_EQ(v.text.find(code), std::string::npos) << v.path;
        }
    EXPECT_EQ(replay::ReplayHeadless(files[0]).outcome, replay::Result::Outcome::Matched);
}

TEST(Replay, ARunContinuedByTheHouseAdvertReplays) {
    const auto files = Record(kContinuedRun);
    ASSERT_EQ(files.size(), 1u);
    const replay::Result r = replay::ReplayHeadless(files[0]);
    EXPECT_EQ(r.outcome, replay::Result::Outcome::Matched) << r.why;
    EXPECT_GT(r.hashesStored, 5u);
}

// The second run begins from what the first left behind (the store, the class-wide values,
// the clock): each replays on its own.
TEST(Replay, TwoRunsOfOneSessionEachReplay) {
    const std::string twice = std::string(kFlownRun) + "load MainMenu\nwait 1\n" + kSteeredRun;
    const auto files = Record(twice);
    ASSERT_EQ(files.size(), 2u);
    for (const Bytes& file : files) {
        const replay::Result r = replay::ReplayHeadless(file);
        EXPECT_EQ(r.outcome, replay::Result::Outcome::Matched) << r.why;
        EXPECT_GT(r.hashesStored, 0u);
    }
}

// Rewrites a recording's stream with the finger 50 pixels to the right from a frame on (the
// ship follows the finger's moves, so one frame's touch alone would be undone by the next).
Bytes WithTouchMoved(const Bytes& file, uint32_t fromFrame) {
    replay::Recording rec = Unpacked(file);
    std::vector<uint8_t> stream;
    replay::StreamWriter w(stream);
    replay::StreamReader r(rec.stream);
    replay::Item item;
    uint32_t frame = 0;
    while (r.Next(item)) {
        if (item.tag == replay::Tag::Frame && ++frame >= fromFrame) item.touch.x += 50;
        w.Write(item);
    }
    rec.stream = std::move(stream);
    return replay::Pack(rec);
}

TEST(Replay, AChangedTouchIsFoundAtTheFirstHashItReaches) {
    const auto files = Record(kSteeredRun);
    ASSERT_EQ(files.size(), 1u);
    ASSERT_EQ(replay::ReplayHeadless(files[0]).outcome, replay::Result::Outcome::Matched);

    const replay::Result r = replay::ReplayHeadless(WithTouchMoved(files[0], 100));
    EXPECT_EQ(r.outcome, replay::Result::Outcome::Differs);
    // The finger rests until its next move (frame 182); the hash after that is the first to
    // differ, and the ones before it still match.
    EXPECT_EQ(r.firstDifferentFrame, 240u);
    EXPECT_EQ(r.hashesMatched, 3u);
    EXPECT_NE(r.why.find("frame 240"), std::string::npos) << r.why;
}

TEST(Replay, BadFilesAreRefusedWithAReason) {
    const auto files = Record(kSteeredRun);
    ASSERT_EQ(files.size(), 1u);
    const Bytes& good = files[0];

    replay::Recording other = Unpacked(good);
    other.start.simulation = "0123456789abcdef";
    Bytes oversize = good;
    oversize[6] = 0, oversize[7] = 0, oversize[8] = 0x90, oversize[9] = 0;  // 9 MB unpacked
    Bytes damaged = good;
    for (size_t i = 20; i < 40 && i < damaged.size(); ++i) damaged[i] ^= 0x5a;
    Bytes garbage(3000);
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 131 + 7);
    Bytes format = good;
    format[4] = 9;

    struct Case {
        const char* name;
        Bytes file;
        const char* says;
    } cases[] = {
        {"empty", {}, "not a recording"},
        {"garbage", garbage, "not a recording"},
        {"a picture", {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13}, "not a recording"},
        {"cut short", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
         "cut short"},
        {"cut in its prefix", Bytes(good.begin(), good.begin() + 7), "cut short"},
        {"damaged", damaged, "damaged"},
        {"oversize", oversize, "too large"},
        {"another format", format, "format 9"},
        {"another version", replay::Pack(other), "another version of the game"},
    };
    for (const Case& c : cases) {
        replay::Summary summary;
        std::string why;
        EXPECT_FALSE(replay::ReadSummary(c.file, &summary, &why)) << c.name;
        EXPECT_NE(why.find(c.says), std::string::npos) << c.name << ": " << why;
        const replay::Result r = replay::ReplayHeadless(c.file);
        EXPECT_EQ(r.outcome, replay::Result::Outcome::BadFile) << c.name;
        EXPECT_EQ(r.why, why) << c.name;
    }
}

// The window's menu opens a player in the middle of a session: when it goes, the session's
// world, store and values are as they were.
TEST(Replay, APlayerGivesBackTheWorldStoreAndValuesItFound) {
    const auto files = Record(kSteeredRun);
    ASSERT_EQ(files.size(), 1u);

    engine::World session;
    engine::World::current = &session;
    prefs::MemoryStore store;
    store.SetInt("kept", 7);
    prefs::SetCurrent(&store);
    engine::Random::InitState(99);
    const uint64_t randomState = engine::Random::Run().state();
    engine::Time::time = 12.5;
    engine::Time::timeScale = 0;
    engine::Screen::width = 720;
    {
        std::string why;
        auto player = replay::Player::Open(files[0], &why);
        ASSERT_TRUE(player) << why;
        EXPECT_NE(engine::World::current, &session);
        EXPECT_NE(&prefs::Current(), &store);
        for (int i = 0; i < 200 && player->Step(nullptr); ++i) {
        }
        EXPECT_EQ(player->frame(), 200u);
        EXPECT_TRUE(player->matching());
        EXPECT_GT(player->FrameSeconds(0), 0.f);
    }
    EXPECT_EQ(engine::World::current, &session);
    EXPECT_EQ(&prefs::Current(), &store);
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"kept"});
    EXPECT_EQ(engine::Random::Run().state(), randomState);
    EXPECT_EQ(engine::Time::time, 12.5);
    EXPECT_EQ(engine::Time::timeScale, 0.f);
    EXPECT_EQ(engine::Screen::width, 720);
    prefs::SetCurrent(nullptr);
    engine::World::current = nullptr;
    engine::Time::timeScale = 1;
    engine::Screen::width = 1080;
}

}  // namespace
