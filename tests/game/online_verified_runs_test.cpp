// A run flown with the board's ticket carries its seed and token and replays as recorded (what
// the board checks); WATCH on a board row hands a downloaded run to the replay view, but not a
// run of another simulation version, and the row offers WATCH only where a replay can show.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/reflect.h"
#include "platform/engine/world.h"
#include "platform/net/scripted_http.h"
#include "platform/physics/physics2d.h"
#include "platform/prefs/current.h"
#include "platform/prefs/memory_store.h"
#include "platform/recording/recorder.h"
#include "platform/recording/recording.h"
#include "platform/replay/replay.h"
#include "platform/runs/watch_recording.h"
#include "platform/scenario/scenario.h"
#include "platform/ui/notice_overlay.h"
#include "scenes/scenes.h"
#include "services/facebook_script.h"
#include "services/leaderboard_database.h"
#include "services/user_data.h"
#include "tests/replay/recorded_runs.h"

namespace {

using recorded_runs::Bytes;
using recorded_runs::Record;

const char* const kTicketedRun =
    "prefs clear\n"
    "seed 3\n"
    "set LeaderboardDatabase.webURL \"http://board.test/lb/\"\n"
    "set LeaderboardDatabase.privateCode \"TestBoardWriteCode0123456789abcdefghijklmnop\"\n"
    "prefs set RunTicket text \"5eed5eed\"\n"
    "prefs set RunTicketSeed text \"18446744073709551557\"\n"
    "prefs set RunTicketExpires text \"1704074400\"\n"
    "load SampleScene\n"
    "set Autopilot.enabled true\n"
    "wait 6\n"
    "load SampleScene\n"
    "wait 1\n";

TEST(VerifiedRuns, ATicketedRunFliesTheTicketsSeedAndReplaysAsRecorded) {
    const std::vector<Bytes> files = Record(kTicketedRun);
    ASSERT_EQ(files.size(), 2u);
    replay::Summary first, second;
    ASSERT_TRUE(replay::ReadSummary(files[0], &first, nullptr));
    EXPECT_EQ(first.ticket, "5eed5eed");
    EXPECT_EQ(first.seed, 18446744073709551557ull);
    // The ticket is for one run: the next one is offline (its ticket is not yet in).
    ASSERT_TRUE(replay::ReadSummary(files[1], &second, nullptr));
    EXPECT_EQ(second.ticket, "offline");
    // What the board does with it: fly it again.
    const replay::Result r = replay::ReplayHeadless(files[0]);
    EXPECT_EQ(r.outcome, replay::Result::Outcome::Matched) << r.why;
    EXPECT_EQ(r.score, first.score);
    EXPECT_GT(r.hashesStored, 0u);
    LeaderboardDatabase::webURL.clear();
    LeaderboardDatabase::privateCode.clear();
}

class WatchOnTheBoard : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterScenes();
        reflect::ResetSharedFields();
        recording = Record("prefs clear\nseed 8\nload SampleScene\nwait 2\nload MainMenu\n").at(0);
        LeaderboardDatabase::webURL = "http://board.test/lb/";
        LeaderboardDatabase::publicCode = "0123456789abcdef01234567";
        prefs::SetCurrent(&store);
        net::SetCurrent(&http);
        world.physics = std::make_unique<physics::Physics2D>(world);
        engine::World::current = &world;
    }
    void TearDown() override {
        world.UnloadScene();
        engine::World::current = nullptr;
        net::SetCurrent(nullptr);
        prefs::SetCurrent(nullptr);
        runs::SetRecordingShower(nullptr);
        LeaderboardDatabase::webURL.clear();
        LeaderboardDatabase::publicCode.clear();
    }
    LeaderboardDatabase& Board() {
        if (world.sceneName() != "01_MainMenu") {
            EXPECT_TRUE(world.LoadSceneNow("01_MainMenu"));
        }
        world.Frame(1.f / 60);
        return *LeaderboardDatabase::instance.get();
    }
    // WATCH on the row of `name`, answered with `body`; what the notice then says.
    std::string Watch(const std::string& name, int status, const Bytes& body) {
        Board().WatchRun(name);
        EXPECT_EQ(
            http.TakeSent(),
            std::vector<std::string>{"http://board.test/lb/0123456789abcdef01234567/runs/" + name});
        EXPECT_TRUE(http.ReplyOldestWithStatus(status, std::string(body.begin(), body.end())));
        http.Poll();
        world.Frame(1.f / 60);
        world.Frame(1.f / 60);
        auto* notice = world.Find<ui::NoticeOverlay>();
        return notice ? notice->text : std::string();
    }

    Bytes recording;
    engine::World world;
    prefs::MemoryStore store;
    net::ScriptedHttp http;
    std::optional<Bytes> watched;
};

TEST_F(WatchOnTheBoard, ADownloadedRunPlaysInTheReplayView) {
    runs::SetRecordingShower([this](Bytes r) { watched = std::move(r); });
    EXPECT_EQ(Watch("pilot", 200, recording), "");
    ASSERT_TRUE(watched);
    EXPECT_EQ(*watched, recording);
    // The download may be as large as the board takes, beyond the usual answer's limit.
    ASSERT_FALSE(http.sentRequests().empty());
    EXPECT_GT(http.sentRequests().back().maxResponseBytes, size_t{1} << 20);
}

TEST_F(WatchOnTheBoard, ARunOfAnotherVersionSaysSoAndIsNotPlayed) {
    runs::SetRecordingShower([this](Bytes r) { watched = std::move(r); });
    replay::Recording rec;
    std::string why;
    ASSERT_TRUE(replay::Unpack(recording, &rec, &why)) << why;
    rec.start.simulation = "0123456789abcdef";
    EXPECT_EQ(Watch("pilot", 200, replay::Pack(rec)),
              "This run was flown on another version of the game: it can't be shown here.");
    EXPECT_FALSE(watched);
}

TEST_F(WatchOnTheBoard, RowsOfferWatchOnlyWhereAReplayCanShow) {
    LeaderboardDatabase& board = Board();
    FacebookScript::instance->leaderboardsUI->SetActive(true);
    board.OnHighScoresDownload({{"a", 900, "1", "verified"}});
    world.Frame(1.f / 60);
    ASSERT_EQ(board.playersList.size(), 1u);
    UserData* row = board.playersList[0]->GetComponent<UserData>();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->verifiedMark->gameObject().activeSelf());
    EXPECT_FALSE(row->watchButton->activeSelf());
}

}  // namespace
