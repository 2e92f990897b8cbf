// The runs the game keeps: the last twenty and the best, within their bytes, written whole,
// and damaged files passed over with a log line.
#include "platform/runs/run_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/runs/folder_shelf.h"
#include "tests/runs/recordings.h"

namespace {

namespace fs = std::filesystem;
using runs::RunLibrary;

int ScoreOf(const std::vector<uint8_t>& recording) {
    replay::Summary s;
    EXPECT_TRUE(replay::ReadSummary(recording, &s, nullptr));
    return s.score;
}

TEST(RunLibrary, KeepsTheLastTwentyRunsAndTheBestEvenWhenItIsOlder) {
    runs::MemoryShelf shelf;
    RunLibrary library(shelf);
    EXPECT_FALSE(library.HasLastRun());
    EXPECT_FALSE(library.HasBestRun());
    // The third run is the best; twenty-two come after it.
    for (int i = 1; i <= 25; ++i) ASSERT_TRUE(library.Keep(test_runs::Recording(i == 3 ? 900 : i)));

    const std::vector<std::string> names = library.LastRunNames();
    ASSERT_EQ(names.size(), 20u);
    EXPECT_EQ(names.front(), "run-00000006.rec");
    EXPECT_EQ(names.back(), "run-00000025.rec");
    std::vector<uint8_t> recording;
    ASSERT_TRUE(library.LastRun(&recording));
    EXPECT_EQ(ScoreOf(recording), 25);
    ASSERT_TRUE(library.BestRun(&recording));
    EXPECT_EQ(ScoreOf(recording), 900);

    // A tie does not take the best's place; a higher score does.
    ASSERT_TRUE(library.Keep(test_runs::Recording(900, 64)));
    ASSERT_TRUE(library.BestRun(&recording));
    EXPECT_NE(recording.size(), test_runs::Recording(900, 64).size());
    ASSERT_TRUE(library.Keep(test_runs::Recording(901)));
    ASSERT_TRUE(library.BestRun(&recording));
    EXPECT_EQ(ScoreOf(recording), 901);
}

TEST(RunLibrary, TheOldestRunsLeaveToStayWithinTheBytesButTheBestAndTheNewestStay) {
    runs::MemoryShelf shelf;
    const size_t size = test_runs::Recording(0, 1000).size();
    RunLibrary library(shelf, {20, size * 5 + size / 2});        // files differ by a byte or two
    ASSERT_TRUE(library.Keep(test_runs::Recording(500, 1000)));  // the best, kept twice
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(library.Keep(test_runs::Recording(i, 1000)));
    // Five files' worth: the best and the four newest runs.
    EXPECT_EQ(library.LastRunNames().size(), 4u);
    EXPECT_EQ(library.LastRunNames().back(), "run-00000007.rec");
    std::vector<uint8_t> recording;
    ASSERT_TRUE(library.BestRun(&recording));
    EXPECT_EQ(ScoreOf(recording), 500);

    // A run larger than all the room there is stays as the newest, alone beside the best.
    ASSERT_TRUE(library.Keep(test_runs::Recording(7, 8000)));
    EXPECT_EQ(library.LastRunNames(), std::vector<std::string>{"run-00000008.rec"});
    EXPECT_TRUE(library.HasBestRun());
}

TEST(RunLibrary, ADamagedFileIsPassedOverWithOneLogLine) {
    runs::MemoryShelf shelf;
    RunLibrary library(shelf);
    engine::Debug::ClearLines();
    for (int score : {10, 30, 20}) ASSERT_TRUE(library.Keep(test_runs::Recording(score)));
    EXPECT_TRUE(engine::Debug::Lines().empty()) << "no best yet is no damaged best";
    // The newest run cut short, the best overwritten with noise (as a disk might leave them).
    std::vector<uint8_t>& newest = shelf.files()["run-00000003.rec"];
    newest.resize(newest.size() / 2);
    shelf.files()[RunLibrary::kBestName].assign(40, 0x5a);

    std::vector<uint8_t> recording;
    ASSERT_TRUE(library.LastRun(&recording));
    EXPECT_EQ(ScoreOf(recording), 30);  // the run before it
    EXPECT_FALSE(library.HasBestRun());
    EXPECT_TRUE(library.HasLastRun());
    int lines = 0;
    for (const std::string& line : engine::Debug::Lines())
        if (line.rfind("Kept run ", 0) == 0) ++lines;
    EXPECT_EQ(lines, 2) << "one line for each damaged file, however often it is passed over";

    // The next run is measured against the runs that still read: 25 does not beat 30.
    ASSERT_TRUE(library.Keep(test_runs::Recording(25)));
    EXPECT_FALSE(library.HasBestRun());
    ASSERT_TRUE(library.Keep(test_runs::Recording(31)));
    ASSERT_TRUE(library.BestRun(&recording));
    EXPECT_EQ(ScoreOf(recording), 31);
}

TEST(RunLibrary, WhatIsNoRecordingIsNotKept) {
    runs::MemoryShelf shelf;
    RunLibrary library(shelf);
    std::string why;
    const std::vector<uint8_t> noise(100, 7);
    EXPECT_FALSE(library.Keep(noise, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(shelf.Names().empty());

    // Handed over by a run's end: logged, nothing else happens.
    engine::Debug::ClearLines();
    runs::SetCurrent(&library);
    runs::KeepFinishedRun(noise);
    runs::SetCurrent(nullptr);
    EXPECT_TRUE(shelf.Names().empty());
    ASSERT_FALSE(engine::Debug::Lines().empty());
    EXPECT_EQ(engine::Debug::Lines().back().rfind("Run not kept: ", 0), 0u);
    runs::KeepFinishedRun(test_runs::Recording(1));  // no library: nothing kept anywhere
}

// A shelf whose writes of one name fail, as a crash or a full disk midway would leave them.
class FailingShelf final : public runs::Shelf {
public:
    std::string failing;
    runs::MemoryShelf inner;
    std::vector<std::string> Names() const override { return inner.Names(); }
    uint64_t Size(std::string_view name) const override { return inner.Size(name); }
    bool Read(std::string_view name, std::vector<uint8_t>* bytes) const override {
        return inner.Read(name, bytes);
    }
    bool Write(std::string_view name, std::span<const uint8_t> bytes, std::string* why) override {
        if (name == failing) {
            if (why) *why = "the disk is full";
            return false;
        }
        return inner.Write(name, bytes, why);
    }
    void Remove(std::string_view name) override { inner.Remove(name); }
};

TEST(RunLibrary, ABestThatCannotBeWrittenLeavesTheOldBestWhole) {
    FailingShelf shelf;
    RunLibrary library(shelf);
    ASSERT_TRUE(library.Keep(test_runs::Recording(100)));
    shelf.failing = RunLibrary::kBestName;
    std::string why;
    EXPECT_FALSE(library.Keep(test_runs::Recording(200), &why));
    EXPECT_EQ(why, "the disk is full");
    std::vector<uint8_t> recording;
    ASSERT_TRUE(library.BestRun(&recording));
    EXPECT_EQ(ScoreOf(recording), 100);
    ASSERT_TRUE(library.LastRun(&recording));  // the run itself was kept first
    EXPECT_EQ(ScoreOf(recording), 200);
}

class FolderShelfTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::path(::testing::TempDir()) /
                 ("runs-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(FolderShelfTest, RunsLastAcrossProgramRunsAndAnInterruptedWriteLeavesTheOldFile) {
    {
        runs::FolderShelf shelf(folder);  // the folder is made on the first write
        RunLibrary library(shelf);
        ASSERT_TRUE(library.Keep(test_runs::Recording(100)));
        ASSERT_TRUE(library.Keep(test_runs::Recording(50)));
    }
    // A write of a new best that stopped midway: only its temporary file got bytes.
    const std::vector<uint8_t> better = test_runs::Recording(300);
    std::ofstream(folder / "best.rec.tmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(better.data()), 10);

    runs::FolderShelf shelf(folder);
    EXPECT_FALSE(fs::exists(folder / "best.rec.tmp")) << "cleared as the shelf opens";
    EXPECT_EQ(shelf.Names(),
              (std::vector<std::string>{"best.rec", "run-00000001.rec", "run-00000002.rec"}));
    RunLibrary library(shelf);
    std::vector<uint8_t> recording;
    ASSERT_TRUE(library.BestRun(&recording));
    EXPECT_EQ(ScoreOf(recording), 100);
    ASSERT_TRUE(library.LastRun(&recording));
    EXPECT_EQ(ScoreOf(recording), 50);
    ASSERT_TRUE(library.Keep(test_runs::Recording(60)));
    EXPECT_EQ(library.LastRunNames().back(), "run-00000003.rec");
}

TEST_F(FolderShelfTest, AFolderThatCannotBeMadeIsAWriteThatFailsWithWhy) {
    std::ofstream(folder.string()) << "a file where the folder should be";
    runs::FolderShelf shelf(folder);
    RunLibrary library(shelf);
    std::string why;
    EXPECT_FALSE(library.Keep(test_runs::Recording(1), &why));
    EXPECT_NE(why.find("cannot write"), std::string::npos) << why;
    EXPECT_FALSE(library.HasLastRun());
    fs::remove(folder);
}

TEST_F(FolderShelfTest, NamesThatReachOutsideTheFolderAreRefused) {
    runs::FolderShelf shelf(folder / "inner");
    const std::vector<uint8_t> bytes{1, 2, 3};
    for (const char* name : {"../escape.rec", "", ".hidden", "a/b.rec", "x.rec.tmp"}) {
        std::string why;
        EXPECT_FALSE(shelf.Write(name, bytes, &why)) << name;
    }
    EXPECT_FALSE(fs::exists(folder / "escape.rec"));
    EXPECT_TRUE(shelf.Names().empty());
}

}  // namespace
