// Two instances of the game on one store file: a write waits for the other's lock, and a
// write that could not get it in time is kept and saved with the next one.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/prefs/sqlite_store.h"
#include "tests/prefs/test_support.h"

namespace prefs {
namespace {

using namespace std::chrono_literals;
using test::LogCapture;
using test::RawDb;
using test::TempFolder;

TEST(StoreLock, AWriteWaitsForAnotherInstanceToFinish) {
    TempFolder folder;
    const auto path = folder / "prefs.db";
    { SqliteStore create(path); }

    RawDb other(path, 0);
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE; INSERT INTO prefs VALUES ('TotalGems', 0, 7)"),
              SQLITE_OK);
    LogCapture log;
    SqliteStore store(path, test::Options(log.Sink(), 30s));
    ASSERT_TRUE(store.IsPersistent());

    std::atomic<bool> writing = false;
    std::thread holder([&] {
        while (!writing) std::this_thread::yield();
        std::this_thread::sleep_for(200ms);  // the write below is blocked on the lock meanwhile
        other.Exec("COMMIT");
    });
    writing = true;
    store.SetInt("HighScore", 1200);
    holder.join();

    EXPECT_EQ(store.UnsavedCount(), 0u);
    EXPECT_TRUE(log.lines.empty()) << testing::PrintToString(log.lines);
    SqliteStore reopened(path);
    EXPECT_EQ(reopened.GetInt("HighScore"), 1200);
    EXPECT_EQ(reopened.GetInt("TotalGems"), 7);
}

TEST(StoreLock, AWriteThatTimedOutIsSavedWithTheNextOne) {
    TempFolder folder;
    const auto path = folder / "prefs.db";
    { SqliteStore create(path); }
    LogCapture log;
    SqliteStore store(path, test::Options(log.Sink(), 20ms));

    RawDb other(path, 0);
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    store.SetInt("TotalStars", 100);
    store.SetString("MISSION1COMPLETED", "COMPLETED");
    EXPECT_EQ(store.UnsavedCount(), 2u);
    EXPECT_EQ(store.GetInt("TotalStars"), 100);  // the game sees its write regardless
    EXPECT_TRUE(log.Has("\"TotalStars\" could not be saved")) << testing::PrintToString(log.lines);
    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);

    store.SetInt("TotalGems", 3);
    EXPECT_EQ(store.UnsavedCount(), 0u);
    EXPECT_TRUE(log.Has("saved 2 delayed writes")) << testing::PrintToString(log.lines);
    RawDb check(path);
    EXPECT_EQ(check.Int("SELECT count(*) FROM prefs"), 3);
    EXPECT_EQ(check.Text("SELECT value FROM prefs WHERE key = 'MISSION1COMPLETED'"), "COMPLETED");
}

// A lock another program keeps (a database tool with a transaction open) must not make every
// write of the game wait its full time: after one write waited in vain, the next ones do not
// wait until one gets through, and then waiting is back.
TEST(StoreLock, AfterAWriteWaitedInVainTheNextOnesDoNotWait) {
    TempFolder folder;
    const auto path = folder / "prefs.db";
    { SqliteStore create(path); }
    SqliteStore store(path, test::Options(test::Quiet, 300ms));
    RawDb other(path, 0);
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    store.SetInt("TotalStars", 100);  // waits 300 ms in vain
    ASSERT_EQ(store.UnsavedCount(), 1u);

    // The lock goes 100 ms from now: a write that waited would get through.
    std::thread holder([&] {
        std::this_thread::sleep_for(100ms);
        other.Exec("COMMIT");
    });
    store.SetInt("TotalGems", 5);
    EXPECT_EQ(store.UnsavedCount(), 2u);
    holder.join();

    store.SetInt("HighScore", 7);  // the lock is gone: everything is saved
    EXPECT_EQ(store.UnsavedCount(), 0u);
    // And a write waits for a short lock again.
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    std::thread shortHolder([&] {
        std::this_thread::sleep_for(50ms);
        other.Exec("COMMIT");
    });
    store.SetInt("HighScore", 8);
    shortHolder.join();
    EXPECT_EQ(store.UnsavedCount(), 0u);
    RawDb check(path);
    EXPECT_EQ(check.Int("SELECT value FROM prefs WHERE key = 'HighScore'"), 8);
    EXPECT_EQ(check.Int("SELECT value FROM prefs WHERE key = 'TotalGems'"), 5);
}

TEST(StoreLock, UnsavedWritesAreSavedWhenTheStoreCloses) {
    TempFolder folder;
    const auto path = folder / "prefs.db";
    { SqliteStore create(path); }
    RawDb other(path, 0);
    {
        SqliteStore store(path, test::Options(test::Quiet, 20ms));
        ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
        store.SetInt("HighScore", 9);
        EXPECT_EQ(store.UnsavedCount(), 1u);
        ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
    }
    EXPECT_EQ(other.Int("SELECT value FROM prefs WHERE key = 'HighScore'"), 9);
}

}  // namespace
}  // namespace prefs
