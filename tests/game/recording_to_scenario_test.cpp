// A recorded run becomes a scenario that plays it exactly: converted, the scenario passes and
// ends on the run's score, state and state hash; a damaged expectation, or a touch one pixel
// off, fails it.
#include <gtest/gtest.h>

#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/reflect.h"
#include "platform/recording/recorder.h"
#include "platform/replay/replay.h"
#include "platform/replay/to_scenario.h"
#include "platform/scenario/scenario.h"
#include "scenes/scenes.h"

namespace {

struct Played {
    int code = -1;
    std::string out, err;
};

Played Play(const std::string& text) {
    RegisterScenes();
    reflect::ResetSharedFields();
    std::ostringstream out, err;
    scenario::Options options;
    options.out = &out;
    options.err = &err;
    Played p;
    p.code = scenario::RunText(text, "converted.scn", options);
    p.out = out.str();
    p.err = err.str();
    return p;
}

// The scenario's last recorded run.
std::vector<uint8_t> Record(const std::string& text) {
    std::vector<uint8_t> file;
    const int listener = replay::Recorder::Listen(
        [&file](std::span<const uint8_t> bytes) { file.assign(bytes.begin(), bytes.end()); });
    const Played p = Play(text);
    replay::Recorder::StopListening(listener);
    EXPECT_EQ(p.code, scenario::kPassed) << p.err;
    return file;
}

std::string Convert(const std::vector<uint8_t>& file) {
    replay::Conversion c;
    EXPECT_TRUE(replay::ToScenario(file, "run.rec", &c)) << c.why;
    EXPECT_TRUE(c.matched) << c.why;
    EXPECT_TRUE(c.why.empty()) << c.why;
    return c.scenario;
}

// The line that begins with `start`, replaced by `with`.
std::string Replaced(const std::string& text, const std::string& start, const std::string& with) {
    const size_t at = text.find("\n" + start);
    EXPECT_NE(at, std::string::npos) << start;
    if (at == std::string::npos) return text;
    const size_t end = text.find('\n', at + 1);
    return text.substr(0, at + 1) + with + text.substr(end);
}

std::string LineStarting(const std::string& text, const std::string& start) {
    const size_t at = text.find("\n" + start);
    if (at == std::string::npos) return {};
    return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

// The autopilot flies a seeded run on a phone with a notch (the board's codes set, as the
// real game has them); the player pauses and resumes,
// the window loses the focus, the game goes to the background and back, the phone turns on
// its side and back, the screen changes shape, all between frames of several lengths.
constexpr const char* kEventfulRun = R"(prefs clear
prefs set TotalGems int 40
prefs set Volume float 0.35
prefs set Pilot text "Ana \"Ace\" Lee"
seed 31
screen 1080 2340 safe 0 96 0 40
set Autopilot.enabled true
set LeaderboardDatabase.privateCode "boardWriteCode0123456789"
load SampleScene
wait 3
key p
wait 0.5
key p
frame 100 dt 0.02
focus lost
frame 3
focus gained
background
frame 10
foreground
frame 5
key p
wait 1
sideways on
frame 30 dt 0.0333
sideways off
frame 2
key escape
frame
key p
screen 1080 1920
wait 4 dt 0.0125
)";

TEST(RecordingToScenario, AConvertedRunPlaysExactlyToItsEnd) {
    replay::Recorder::SetTicket("ticket-9f8e7d6c");  // the board's ticket for this run
    const std::string scenario = Convert(Record(kEventfulRun));
    // What happened between frames is in the file as the runner's own commands.
    for (const char* line :
         {"\nkey p\n", "\nkey escape\n", "\nfocus lost\n", "\nfocus gained\n", "\nbackground\n",
          "\nforeground\n", "\nsideways on\n", "\nsideways off\n", "\nscreen 1080 1920\n",
          "\nscreen 1080 2340 safe 0 96 0 40\n", "\nprefs set Pilot text \"Ana \\\"Ace\\\" Lee\"\n",
          "\nprefs set Volume float 0.35\n", "\nseed 31\n", "\nset Autopilot.enabled true\n",
          "\nframe 100 dt 0.02\n"})
        EXPECT_NE(scenario.find(line), std::string::npos) << line << scenario.substr(0, 2000);
    // The board's write code and the run's ticket are the player's own, and decide nothing
    // in a run.
    EXPECT_EQ(scenario.find("boardWriteCode"), std::string::npos);
    EXPECT_EQ(scenario.find("9f8e7d6c"), std::string::npos);
    EXPECT_NE(scenario.find("with a run ticket of the online board"), std::string::npos);
    const Played played = Play(scenario);
    EXPECT_EQ(played.code, scenario::kPassed) << played.err;

    const std::string score = LineStarting(scenario, "expect GameManager.score == ");
    const std::string hash = LineStarting(scenario, "expect hash == ");
    ASSERT_FALSE(score.empty());
    ASSERT_FALSE(hash.empty());
    EXPECT_NE(score, "expect GameManager.score == 0");  // the autopilot did shoot
    struct Damage {
        const char* start;
        std::string with;
    } damages[] = {
        {"expect GameManager.score == ", score + "1"},
        {"expect GameManager.PlayerHealth == ", "expect GameManager.PlayerHealth == -1"},
        {"expect Scene.name == ", "expect Scene.name == \"MainMenu\""},
        {"expect hash == ", "expect hash == " + std::to_string(std::stoull(hash.substr(15)) ^ 1)},
    };
    for (const Damage& d : damages) {
        const Played damaged = Play(Replaced(scenario, d.start, d.with));
        EXPECT_EQ(damaged.code, scenario::kExpectFailed) << d.with;
        EXPECT_NE(damaged.err.find("expected"), std::string::npos) << damaged.err;
    }
}

// The player's own finger: drags steer the ship; one that ends, and a new one later, with
// frames of the window's uneven lengths.
constexpr const char* kDraggedRun = R"(prefs clear
seed 12
load SampleScene
frame 20
touch began 540 300
frame dt 0.0161
touch moved 560.25 310
frame 4 dt 0.0172
touch moved 700.5 420.75
frame 30
touch moved 650 400
frame 3 dt 0.015
touch ended 650 400
frame
touch none
frame 40
touch began 300 350
frame
touch moved 210.125 360
frame 60 dt 0.0166
touch cancelled 210.125 360
frame
touch none
wait 3
)";

TEST(RecordingToScenario, TouchesAreCarriedToTheBitAndAnEndedTouchLeavesTheScreen) {
    const std::string scenario = Convert(Record(kDraggedRun));
    // The runner keeps an ended touch on the screen; the recording's next frame has none.
    EXPECT_NE(scenario.find("touch ended 650 400\nframe dt 0.016667\ntouch none\n"),
              std::string::npos)
        << scenario;
    EXPECT_NE(scenario.find("touch moved 560.25 310\nframe 4 dt 0.0172\n"), std::string::npos)
        << scenario;
    const Played played = Play(scenario);
    EXPECT_EQ(played.code, scenario::kPassed) << played.err;

    // A drag begun a pixel to the side steers the ship elsewhere: the run ends otherwise.
    const Played moved = Play(Replaced(scenario, "touch began 300 350", "touch began 301 350"));
    EXPECT_EQ(moved.code, scenario::kExpectFailed) << moved.err;
}

// The ship left idle is worn down; the player watches the game's own advert to the end and
// flies on: the house adverts are the real game's, so their film and reward come from the
// frames and touches alone.
constexpr const char* kAdvertContinue = R"(prefs clear
seed 3
ad house
load SampleScene
wait 60
frame 3
touch tap RewardedAdsButton.myButton
frame 2
touch none
wait 5.5
wait 1
)";

TEST(RecordingToScenario, AnAdvertContinueIsPlayedByTheRecordedTouches) {
    const std::string scenario = Convert(Record(kAdvertContinue));
    EXPECT_NE(scenario.find("\nad house state false 0 \"\" \"\"\n"), std::string::npos);
    EXPECT_NE(scenario.find("\nexpect GameManager.PlayerHealth == 100\n"), std::string::npos);
    EXPECT_NE(scenario.find("\nexpect GameManager.gameover == false\n"), std::string::npos);
    const Played played = Play(scenario);
    EXPECT_EQ(played.code, scenario::kPassed) << played.err;
}

TEST(RecordingToScenario, AFileThatIsNoPlayableRecordingIsRefusedAndANameStaysAComment) {
    std::vector<uint8_t> file = Record(kDraggedRun);
    // Whatever the recording is called, its name stays inside the header comment.
    replay::Conversion named;
    ASSERT_TRUE(replay::ToScenario(file, "bug\nset GameManager.score 9.rec", &named));
    EXPECT_EQ(named.scenario.find("\nset GameManager.score 9"), std::string::npos);

    ASSERT_GT(file.size(), 40u);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"cut short", std::vector<uint8_t>(file.begin(), file.begin() + file.size() / 2)},
        {"foreign", std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        replay::Conversion out;
        EXPECT_FALSE(replay::ToScenario(c.bytes, "bad.rec", &out)) << c.what;
        EXPECT_FALSE(out.why.empty()) << c.what;
        EXPECT_TRUE(out.scenario.empty()) << c.what;
    }
}

}  // namespace
