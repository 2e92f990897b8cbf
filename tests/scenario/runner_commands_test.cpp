// The runner's commands: frames and time, touches, operations, templates, the log, the store,
// the seed, exit codes and messages.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "platform/engine/time.h"
#include "tests/scenario/fixture.h"

namespace {

using fixture::Play;

TEST(ScenarioCommands, FramesAndWaitsRunFramesOfTheGivenLength) {
    auto r = Play(R"(
load ScenarioFixture
expect Time.frameCount == 0
expect Ship.updates == 0
frame
expect Time.frameCount == 1
expect Ship.updates == 1
frame 4
expect Time.frameCount == 5
expect Time.time == 0.0833335
frame dt 0.25
expect Time.time == 0.3333335
frame 2 dt 0.1
expect Time.frameCount == 8
set Time.timeScale 0.5
wait 1
expect Time.frameCount == 68
expect Time.time == 1.0333335
wait 1 dt 0.25
expect Time.frameCount == 72
wait 0.3 dt 0.25
expect Time.frameCount == 74
frame 0
expect Time.frameCount == 74
)");
    EXPECT_EQ(r.code, 0) << r.err;
}

// The second load makes new ships, so Ship.updates is back at 0 although a frame ran before it.
// Ship.starts is a shared field, which a load leaves alone, so it adds up over both loads.
TEST(ScenarioCommands, LoadRunsCreationAndStartButNoFrame) {
    auto r = Play(R"(
load ScenarioFixture
expect Ship.updates == 0
expect Time.frameCount == 0
frame
load ScenarioFixture
expect Ship.updates == 0
)");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(fixture::Ship::starts, 2);  // the shown ship, once per load; the ghost never
}

// A touch command sets what the next frame sees, so a check has to come after a frame. Further
// frames without a new command keep the finger down at the same place as Stationary. That holds
// after ended too: the count is still 1 a frame later, and it takes "touch none" to bring it to 0.
// The script says cancelled, while the phase it is compared with is spelled Canceled.
TEST(ScenarioCommands, TouchRestsStationaryWhereItWasAfterAFrame) {
    auto r = Play(R"(
load ScenarioFixture
frame
expect Ship.touches == 0
touch began 100 200
frame
expect Ship.touches == 1
expect Ship.lastPhase == Began
expect Ship.touchX == 100
expect Ship.touchY == 200
frame
expect Ship.lastPhase == Stationary
expect Ship.touchX == 100
touch moved 30 40
frame
expect Ship.lastPhase == Moved
expect Ship.touchY == 40
frame 3
expect Ship.lastPhase == Stationary
touch ended 30 40
frame
expect Ship.lastPhase == Ended
frame
expect Ship.touches == 1
expect Ship.lastPhase == Stationary
touch cancelled 1 2
frame
expect Ship.lastPhase == Canceled
touch stationary 5 6
frame
expect Ship.lastPhase == Stationary
expect Ship.touchX == 5
touch none
frame
expect Ship.touches == 0
)");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Play("touch pressed 1 2\n").code, 2);
    EXPECT_EQ(Play("touch began 1\n").code, 2);
    EXPECT_EQ(Play("touch began x 2\n").code, 2);
}

// Ship.turret.Fire and Turret.Fire reach the same turret by two paths, so its shots go from 1 to
// 2. The quotes keep "gold five" together as one argument.
TEST(ScenarioCommands, CallsOperationsWithArguments) {
    auto r = Play(R"(
load ScenarioFixture
call Ship.Hit
expect Ship.hits == 1
call Ship.Damage 4
expect Ship.hits == 5
call Ship.Tune 0.25 false
expect Ship.speed == 0.25
expect Ship.armed == false
call Ship.Rename "gold five"
expect Ship.callsign == "gold five"
call Ship.SetMood Sleepy
expect Ship.mood == Sleepy
call Ship.turret.Fire
expect Ship.turret.shots == 1
call Turret.Fire
expect Turret.shots == 2
call Ship.panel.text.nothing 1
)");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("test.scn:18: "), std::string::npos) << r.err;

    struct Case {
        const char* line;
        const char* why;
    };
    // Arguments must match the parameter types exactly: 1.5 is not cut down to 1 for an int, and a
    // quoted "4" is text, not a number.
    const Case cases[] = {
        {"call Ship.Damage", "Ship.Damage expects 1 argument(s)"},
        {"call Ship.Damage 1 2", "expects 1 argument(s)"},
        {"call Ship.Damage 1.5", "expected a whole number"},
        {"call Ship.Damage \"4\"", "expected a whole number"},
        {"call Ship.Tune 1 maybe", "expected true or false"},
        {"call Ship.SetMood Furious", "no enumeration value named 'Furious'"},
        {"call Ship.Fly", "Ship has no operation 'Fly'"},
        {"call Ship", "usage: call CLASS.OPERATION"},
        {"call Ship.speed.Fly", "Ship.speed is a number, which has no operations"},
        {"call Ship.nothing.Fly", "refers to no object"},
    };
    for (auto& c : cases) {
        auto run = Play(std::string("load ScenarioFixture\n") + c.line + "\n");
        EXPECT_EQ(run.code, 2) << c.line;
        EXPECT_NE(run.err.find(c.why), std::string::npos) << c.line << "\n  got: " << run.err;
    }
}

// The word after count is a tag, not an object name: the ship is named "Ship" but is counted as
// "Player". The template may come from a field or, as with drops.0, from an entry of a list.
TEST(ScenarioCommands, SpawnsFromTemplateFields) {
    auto r = Play(R"(
load ScenarioFixture
expect count "Bullet" == 0
spawn Ship.bullet 1.5 2
expect count "Bullet" == 1
spawn Ship.drops.0 at Wall
expect count "Bullet" == 2
expect count "Player" == 1
expect count "Player" < 2
frame
expect Turret.shots == 0
)");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Play("load ScenarioFixture\nspawn Ship.missing 0 0\n").code, 2);
    EXPECT_EQ(Play("load ScenarioFixture\nspawn Ship.speed 0 0\n").code, 2);
    // A tag that no shown object carries depends on the state of the scene, so it ends like a
    // failed expectation, with 1. A path that yields no template is a mistake in the script and
    // ends with 2.
    auto none = Play("load ScenarioFixture\nspawn Ship.bullet at Nobody\n");
    EXPECT_EQ(none.code, 1);
    EXPECT_EQ(none.err, "test.scn:2: expected a shown object tagged \"Nobody\" got none\n");
}

TEST(ScenarioCommands, SpawnedObjectsSitAtThePositionOfTheTaggedObject) {
    auto r = Play(R"(
load ScenarioFixture
spawn Ship.bullet at Wall
expect Turret.x == 0
)");
    EXPECT_EQ(r.code, 0) << r.err;
}

// A log check compares whole lines: with "Fire" logged, nolog "Fir" still passes. After "log
// clear" the earlier "Fire" no longer counts.
TEST(ScenarioCommands, LogLinesSinceTheStartOrTheLastClear) {
    auto r = Play(R"(
load ScenarioFixture
expect nolog "Fire"
call Turret.Fire
expect log "Fire"
expect nolog "Fir"
log clear
expect nolog "Fire"
)");
    EXPECT_EQ(r.code, 0) << r.err;
    auto failed =
        Play("load ScenarioFixture\ncall Turret.Fire\nexpect log \"Upload Successfully\"\n");
    EXPECT_EQ(failed.code, 1);
    EXPECT_EQ(failed.err, "test.scn:3: expected log \"Upload Successfully\" got \"Fire\"\n");
    auto nolog = Play("load ScenarioFixture\ncall Turret.Fire\nexpect nolog \"Fire\"\n");
    EXPECT_EQ(nolog.code, 1);
    EXPECT_EQ(nolog.err, "test.scn:3: expected nolog \"Fire\" got \"Fire\"\n");
}

// Setting a key again replaces its type along with its value: Stars goes from the int 120 to the
// text "many" and is then compared as text. The store needs no loaded scene.
TEST(ScenarioCommands, PreferencesAreWrittenComparedAndCleared) {
    auto r = Play(R"(
expect prefs Stars missing
prefs set Stars int 120
prefs set Volume float 0.5
prefs set deviceID text "12 34"
expect prefs Stars present
expect prefs Stars == 120
expect prefs Stars > 100
expect prefs Volume == 0.5
expect prefs deviceID == "12 34"
prefs set Stars text "many"
expect prefs Stars == "many"
prefs clear
expect prefs Stars missing
expect prefs deviceID missing
)");
    EXPECT_EQ(r.code, 0) << r.err;

    auto missing = Play("expect prefs Stars == 0\n");
    EXPECT_EQ(missing.code, 1);  // a missing key fails every comparison
    EXPECT_EQ(missing.err, "test.scn:1: expected prefs Stars == 0 got missing\n");
    // Even != fails on a missing key, so it can't stand in for the check "missing".
    EXPECT_EQ(Play("expect prefs Stars != 0\n").code, 1);
    auto present = Play("prefs set Stars int 1\nexpect prefs Stars missing\n");
    EXPECT_EQ(present.err, "test.scn:2: expected prefs Stars missing got present\n");

    // A value that doesn't fit its type ends with 2, not 1: "lots" can't be compared with a stored
    // int, so the line is a mistake in the script and says nothing about the store.
    EXPECT_EQ(Play("prefs set Stars int 1.5\n").code, 2);
    EXPECT_EQ(Play("prefs set Stars long 1\n").code, 2);
    EXPECT_EQ(Play("prefs set Stars int 1\nexpect prefs Stars == lots\n").code, 2);
    EXPECT_EQ(Play("prefs wipe\n").code, 2);
}

TEST(ScenarioCommands, PreferencesPersistInAStoreFile) {
    auto dir =
        std::filesystem::temp_directory_path() /
        ("scenario_prefs_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // Clears what an interrupted run may have left. The directory doesn't exist when the first
    // Play starts, so storing the value involves creating it too.
    std::filesystem::remove_all(dir);
    std::string path = (dir / "prefs.db").string();
    EXPECT_EQ(Play("prefs set HighScore int 500\n", path).code, 0);
    auto again = Play("expect prefs HighScore == 500\n", path);
    EXPECT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(Play("expect prefs HighScore missing\n").code, 0);  // memory store otherwise
    std::filesystem::remove_all(dir);
}

TEST(ScenarioCommands, SeedTakesEffectAtTheNextLoad) {
    auto rolled = [](const std::string& prelude) {
        auto r = Play(prelude + "load ScenarioFixture\nprint Ship.rolled\n");
        EXPECT_EQ(r.code, 0) << r.err;
        return r.out;
    };
    EXPECT_EQ(rolled("seed 7\n"), rolled("seed 7\n"));
    EXPECT_NE(rolled("seed 7\n"), rolled("seed 8\n"));
    // Only the next load is seeded.
    auto twice = Play(
        "seed 7\nload ScenarioFixture\nprint Ship.rolled\nload ScenarioFixture\n"
        "print Ship.rolled\n");
    // Takes the first printed line with its line break, the same form that rolled returns. What
    // follows it is the roll of the second load, which had no seed command before it.
    auto first = twice.out.substr(0, twice.out.find('\n') + 1);
    EXPECT_EQ(first, rolled("seed 7\n"));
    EXPECT_NE(twice.out.substr(first.size()), first);
    for (const char* bad : {"seed -1\n", "seed 1.5\n", "seed\n", "seed \"7\"\n"})
        EXPECT_EQ(Play(bad).code, 2) << bad;
    // This is 2^64 - 1, the largest unsigned 64-bit number, so a seed can't be read through a
    // signed or floating type.
    EXPECT_EQ(Play("seed 18446744073709551615\n").code, 0);
}

TEST(ScenarioCommands, FailedExpectationsExitWithOneAndShowBothSides) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"expect Ship.hits == 5", "expected Ship.hits == 5 got 0"},
        {"expect Ship.speed < 1", "expected Ship.speed < 1 got 2.5"},
        {"expect Ship.callsign == \"blue\"", "expected Ship.callsign == \"blue\" got \"red\""},
        {"expect Ship.armed == false", "expected Ship.armed == false got true"},
        {"expect Ship.mood != Calm", "expected Ship.mood != Calm got Calm"},
        {"expect Ship.panel.color == 1,1,1,1",
         "expected Ship.panel.color == 1,1,1,1 got 1,0.5,0,1"},
        {"expect count \"Player\" == 2", "expected count \"Player\" == 2 got 1"},
        {"expect Time.frameCount > 0", "expected Time.frameCount > 0 got 0"},
    };
    for (auto& c : cases) {
        auto r = Play(std::string("load ScenarioFixture\n") + c.line + "\nexpect Nobody.x == 1\n");
        EXPECT_EQ(r.code, 1) << c.line;
        EXPECT_EQ(r.err, std::string("test.scn:2: ") + c.message + "\n");
    }
}

TEST(ScenarioCommands, UnreadableLinesExitWithTwo) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"fly away\n", "test.scn:1: unknown command 'fly'\n"},
        {"# fine\n\nframe 2x\n",
         "test.scn:3: usage: frame [N] [dt S]: N is a whole number, got 2x\n"},
        {"frame dt\n", "test.scn:1: usage: frame [N] [dt S] (S: seconds, 0 to 3600)\n"},
        {"frame 1 dt -1\n", "test.scn:1: usage: frame [N] [dt S] (S: seconds, 0 to 3600)\n"},
        {"wait 1 dt 0\n",
         "test.scn:1: usage: wait S [dt D] (S: 0 to 1000000 seconds, D: above 0, at most 3600)\n"},
        {"load Nowhere\n", "no scene named 'Nowhere'"},
        {"set Ship.hits \"open\n", "test.scn:1: a quoted word is not closed\n"},
        {"screen 0 100\n", "test.scn:1: usage: screen W H"},
        {"expect Ship.hits ==\n", "test.scn:1: usage: expect PATH OP VALUE\n"},
        {"\"frame\"\n", "test.scn:1: a command must not be quoted\n"},
        {"log forget\n", "test.scn:1: usage: log clear\n"},
    };
    for (auto& c : cases) {
        auto r = Play(c.text);
        EXPECT_EQ(r.code, 2) << c.text;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.text << "\n  got: " << r.err;
    }
}

TEST(ScenarioCommands, StopsAtTheFirstFailure) {
    auto r = Play("load ScenarioFixture\nexpect Ship.hits == 1\ncall Ship.Hit\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(fixture::Ship::lives, 3);
    // Ship.hits belongs to one ship and can't be read through the class. Ship.lives is shared and
    // keeps its last value after the run: 1 from before the failure, not 9 from the line after it.
    auto after =
        Play("load ScenarioFixture\nset Ship.lives 1\nexpect Ship.hits == 1\nset Ship.lives 9\n");
    EXPECT_EQ(after.code, 1);
    EXPECT_EQ(fixture::Ship::lives, 1);
}

// The ship hears of changes only, so a repeated command adds nothing, and background adds just
// pause:1 because the focus was already lost. The scene also holds a hidden ghost Ship, yet each
// notice appears once, so the ghost isn't told.
TEST(ScenarioCommands, FocusAndBackgroundAreToldOnceEachAsTheBackendsTellThem) {
    auto r = Play(R"(
load ScenarioFixture
frame
focus lost
focus lost
expect Ship.told == "focus:0"
background
background
expect Ship.told == "focus:0 pause:1"
# Back from the background: the focus first, then the return, as a phone tells it.
foreground
expect Ship.told == "focus:0 pause:1 focus:1 pause:0"
focus gained
foreground
expect Ship.told == "focus:0 pause:1 focus:1 pause:0"
)");
    EXPECT_EQ(r.code, 0) << r.err;
    // The end of the scenario is the program's end: told once, last.
    EXPECT_EQ(fixture::Ship::told, "focus:0 pause:1 focus:1 pause:0 quit");

    for (const char* bad :
         {"focus\n", "focus away\n", "focus \"lost\"\n", "background now\n", "foreground 1\n"})
        EXPECT_EQ(Play(bad).code, 2) << bad;
}

// The scripts end in three ways: after the last line, at a failed expectation and at an unknown
// command. The text must be exactly "quit", which also needs the shared fields reset between runs;
// otherwise the second pass would read "quit quit".
TEST(ScenarioCommands, TheGameIsToldOfTheEndHoweverTheScenarioEnds) {
    for (const char* text :
         {"load ScenarioFixture\nframe\n", "load ScenarioFixture\nexpect Ship.hits == 1\nframe\n",
          "load ScenarioFixture\nfly away\n"}) {
        Play(text);
        EXPECT_EQ(fixture::Ship::told, "quit") << text;
    }
}

// No signal is raised here; the function just returns its number. It is asked before each frame,
// so once frame 3 has run the fourth doesn't begin, out of the 6000 or so that "wait 100" stands
// for.
TEST(ScenarioCommands, AStopSignalEndsTheScenarioWhereItIs) {
    // SIGTERM arrives while the third frame of the wait has run.
    auto r = fixture::PlayStopping("load ScenarioFixture\nwait 100\nset Ship.lives 9\n",
                                   [] { return engine::Time::frameCount >= 3 ? SIGTERM : 0; });
    // 128 plus the signal number is the exit code shells report for a program ended by a signal,
    // 143 for SIGTERM as 15.
    EXPECT_EQ(r.code, 128 + SIGTERM);
    EXPECT_EQ(r.err, "test.scn:2: stopped by SIGTERM; the lines after it did not run\n");
    EXPECT_EQ(engine::Time::frameCount, 3);
    EXPECT_EQ(fixture::Ship::lives, 3);
    EXPECT_EQ(fixture::Ship::told, "quit");

    // Between lines too: a scenario without frames stops after the line it was on.
    r = fixture::PlayStopping("set Ship.lives 5\nset Ship.lives 9\n", [] { return SIGINT; });
    EXPECT_EQ(r.code, 128 + SIGINT);
    EXPECT_EQ(r.err, "test.scn:1: stopped by SIGINT; the lines after it did not run\n");
    EXPECT_EQ(fixture::Ship::lives, 5);
}

TEST(ScenarioCommands, RunsFiles) {
    auto path = std::filesystem::temp_directory_path() / "scenario_runfile_test.scn";
    {
        // The inner block closes the stream, which writes out the text before RunFile opens the
        // file.
        std::ofstream out(path);
        out << "load ScenarioFixture\nexpect Ship.hits == 2\n";
    }
    // RunFile is called directly here, so the fixture scene has to be registered and the shared
    // fields reset beforehand.
    fixture::Prepare();
    std::ostringstream out, err;
    scenario::Options options;
    options.out = &out;
    options.err = &err;
    EXPECT_EQ(scenario::RunFile(path.string(), options), 1);
    EXPECT_EQ(err.str(), path.string() + ":2: expected Ship.hits == 2 got 0\n");
    std::filesystem::remove(path);
    std::ostringstream err2;
    options.err = &err2;
    // With the file gone there is no line to blame, so the message carries the path alone. The
    // separate err2 keeps the first run's message out of the comparison.
    EXPECT_EQ(scenario::RunFile(path.string(), options), 2);
    EXPECT_EQ(err2.str(), path.string() + ": cannot read the scenario file\n");
}

}  // namespace
