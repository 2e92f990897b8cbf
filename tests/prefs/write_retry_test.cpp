// A write that fails is kept in memory and tried again with every later write, each on its own:
// one write that keeps failing never holds back the others. The store's health tells the game
// when progress is not all on disk, once per new trouble.
#include <gtest/gtest.h>

#include <string>

#include "platform/prefs/sqlite_store.h"
#include "tests/prefs/test_support.h"

namespace prefs {
namespace {

using test::LogCapture;
using test::RawDb;
using test::TempFolder;

// Another program makes writes of one key fail, as a full disk or a bad sector would for the
// pages it lands on.
void RefuseKey(RawDb& db, const std::string& key) {
    ASSERT_EQ(db.Exec("CREATE TRIGGER refuse_" + key + " BEFORE INSERT ON prefs WHEN NEW.key = '" +
                      key + "' BEGIN SELECT RAISE(ABORT, 'refused'); END"),
              SQLITE_OK);
}

TEST(WriteRetry, AFailingWriteDoesNotHoldBackTheOthers) {
    TempFolder folder;
    const auto path = folder / "prefs.db";
    LogCapture log;
    SqliteStore store(path, test::Options(log.Sink()));
    ASSERT_TRUE(store.IsPersistent());
    EXPECT_FALSE(store.health().degraded);
    EXPECT_EQ(store.health().lastTrouble, 0u);

    RawDb other(path);
    RefuseKey(other, "MISSION1COMPLETED");
    store.SetString("MISSION1COMPLETED", "COMPLETED");
    EXPECT_EQ(store.UnsavedCount(), 1u);
    const StoreHealth failing = store.health();
    EXPECT_TRUE(failing.degraded);
    EXPECT_GT(failing.lastTrouble, 0u);
    EXPECT_EQ(failing.failedSaves, 1);
    EXPECT_NE(failing.notice.find("could not be saved"), std::string::npos) << failing.notice;
    EXPECT_TRUE(log.Has("\"MISSION1COMPLETED\" could not be saved to " + path.string() +
                        " (refused); kept in memory and retried at the next write"))
        << testing::PrintToString(log.lines);

    // Later writes reach the file at once though the failing one is tried (and fails) again;
    // the trouble is the same one, so it is not reported anew.
    store.SetInt("TotalStars", 120);
    store.SetInt("TotalGems", 4);
    EXPECT_EQ(other.Int("SELECT value FROM prefs WHERE key = 'TotalStars'"), 120);
    EXPECT_EQ(other.Int("SELECT value FROM prefs WHERE key = 'TotalGems'"), 4);
    EXPECT_EQ(store.UnsavedCount(), 1u);
    EXPECT_EQ(store.health().lastTrouble, failing.lastTrouble);
    EXPECT_EQ(store.health().failedSaves, 3);
    EXPECT_EQ(log.lines.size(), 1u) << testing::PrintToString(log.lines);

    // Once the cause is gone the next write saves it too.
    ASSERT_EQ(other.Exec("DROP TRIGGER refuse_MISSION1COMPLETED"), SQLITE_OK);
    store.SetInt("TotalGems", 5);
    EXPECT_EQ(store.UnsavedCount(), 0u);
    EXPECT_FALSE(store.health().degraded);
    EXPECT_EQ(other.Text("SELECT value FROM prefs WHERE key = 'MISSION1COMPLETED'"), "COMPLETED");
    EXPECT_TRUE(log.Has("saved 1 delayed write to")) << testing::PrintToString(log.lines);

    // A failure after recovery is a new trouble.
    RefuseKey(other, "HighScore");
    store.SetInt("HighScore", 900);
    EXPECT_GT(store.health().lastTrouble, failing.lastTrouble);
    EXPECT_TRUE(store.health().degraded);
}

// A store with nowhere to write: its trouble is there from the start, for the game to show.
TEST(WriteRetry, AStoreInMemoryReportsItsTroubleFromTheStart) {
    TempFolder folder;
    test::WriteFile(folder / "blocker", "a file where the folder should be");
    SqliteStore store(folder / "blocker" / "prefs.db", test::Options(test::Quiet));
    const StoreHealth health = store.health();
    EXPECT_TRUE(health.degraded);
    EXPECT_GT(health.lastTrouble, 0u);
    EXPECT_FALSE(health.notice.empty());
    store.SetInt("TotalStars", 1);
    EXPECT_EQ(store.health().lastTrouble, health.lastTrouble);
}

}  // namespace
}  // namespace prefs
