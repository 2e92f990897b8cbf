// What the SQLite store does beyond the shared rules: skipping unchanged writes, making its
// folders, and staying usable when the file cannot be.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "platform/prefs/sqlite_store.h"
#include "tests/prefs/test_support.h"

namespace prefs {
namespace {

using test::LogCapture;
using test::RawDb;
using test::TempFolder;

// PRAGMA data_version, read by another connection, changes whenever the file is written.
TEST(SqliteStore, UnchangedWriteDoesNotTouchTheFile) {
    TempFolder folder;
    const auto path = folder / "prefs.db";
    SqliteStore store(path);
    store.SetInt("TotalStars", 7);
    store.SetFloat("SpeedPercent", 0.5f);
    // NaN is unequal to itself, so a plain == test for "unchanged" would see a difference on every
    // write. Seeding one here lets the "same NaN" case below catch that.
    store.SetFloat("NaN", std::numeric_limits<float>::quiet_NaN());
    store.SetString("FBLogged", "true");
    store.SetInt("One", 1);

    // It must be a separate connection: data_version does not move for commits made through the
    // connection that asks. It is opened after the seed writes, which are therefore not counted.
    RawDb observer(path);
    struct Case {
        const char* what;
        std::function<void()> write;
        bool changesFile;
    };
    // The cases run in order on one store and build on each other. The unchanged writes come
    // first, while the seeded values still stand: TotalStars is 7 for "same int" and becomes 8 in
    // "new int".
    const Case cases[] = {
        {"same int", [&] { store.SetInt("TotalStars", 7); }, false},
        {"same float", [&] { store.SetFloat("SpeedPercent", 0.5f); }, false},
        {"same NaN", [&] { store.SetFloat("NaN", std::numeric_limits<float>::quiet_NaN()); },
         false},
        {"same text", [&] { store.SetString("FBLogged", "true"); }, false},
        {"new int", [&] { store.SetInt("TotalStars", 8); }, true},
        {"new float", [&] { store.SetFloat("SpeedPercent", 0.75f); }, true},
        {"-0 over +0", [&] { store.SetFloat("SpeedPercent", -0.f); }, true},
        {"new text", [&] { store.SetString("FBLogged", "yes"); }, true},
        {"same number, other type", [&] { store.SetFloat("One", 1.f); }, true},
        {"new key", [&] { store.SetInt("HighScore", 0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read afresh for every case, because the number means something only in comparison with
        // an earlier reading on the same connection.
        const int64_t before = observer.Int("PRAGMA data_version");
        c.write();
        EXPECT_EQ(observer.Int("PRAGMA data_version") != before, c.changesFile);
    }
}

TEST(SqliteStore, CreatesMissingFoldersAndUsesWal) {
    TempFolder folder;
    const auto path = folder / "a" / "b" / "spaceshooter" / "prefs.db";
    {
        // The inner scope closes the store, so the checks below read what reached the disk.
        SqliteStore store(path);
        ASSERT_TRUE(store.IsPersistent());
        store.SetInt("TotalStars", 3);
    }
    ASSERT_TRUE(std::filesystem::exists(path));
    RawDb db(path);
    // WAL mode is recorded in the database file, so a new connection reports it without setting
    // it.
    EXPECT_EQ(db.Text("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(db.Int("SELECT value FROM prefs WHERE key = 'TotalStars'"), 3);
}

TEST(SqliteStore, WithoutAUsableFolderKeepsValuesInMemory) {
    TempFolder folder;
    // A regular file in the folder's place makes the path unusable whatever the user's permissions
    // are, even for root.
    test::WriteFile(folder / "blocker", "a file where the folder should be");
    LogCapture log;
    SqliteStore store(folder / "blocker" / "prefs.db", test::Options(log.Sink()));
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(log.Has("keeping preferences in memory")) << testing::PrintToString(log.lines);
    store.SetInt("TotalGems", 5);
    store.SetInt("TotalGems", 6);
    EXPECT_EQ(store.GetInt("TotalGems"), 6);
    EXPECT_EQ(test::ReadFile(folder / "blocker"), "a file where the folder should be");
}

// Rows the game never writes (edited by hand, or from a newer version) are skipped, the rest load.
TEST(SqliteStore, SkipsRowsItCannotRead) {
    TempFolder folder;
    const auto path = folder / "prefs.db";
    { SqliteStore create(path); }
    {
        RawDb db(path);
        // Three of the five rows are unreadable: type 9 is unknown, 4294967296 is 2^32 and does
        // not fit in an int32, and 'x' is text under the int type. F holds the integer 2 under the
        // float type and still loads, as 2.0.
        ASSERT_EQ(db.Exec("INSERT INTO prefs VALUES ('Good', 0, 42), ('UnknownType', 9, 1), "
                          "('TooBig', 0, 4294967296), ('IntAsText', 0, 'x'), ('F', 1, 2)"),
                  SQLITE_OK);
    }
    LogCapture log;
    SqliteStore store(path, test::Options(log.Sink()));
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"F", "Good"}));
    EXPECT_EQ(store.GetInt("Good"), 42);
    EXPECT_EQ(store.GetFloat("F"), 2.f);
    EXPECT_TRUE(log.Has("ignored 3 unreadable entries")) << testing::PrintToString(log.lines);
}

}  // namespace
}  // namespace prefs
