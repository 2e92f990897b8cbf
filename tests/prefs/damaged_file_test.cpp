// A store file that is not a healthy database is moved aside, and the game starts with an
// empty store. A healthy file that is merely locked must never be mistaken for a damaged one.
#include <gtest/gtest.h>

#include <string>

#include "platform/prefs/sqlite_store.h"
#include "tests/prefs/test_support.h"

namespace prefs {
namespace {

using test::LogCapture;
using test::RawDb;
using test::TempFolder;

// A database whose pages after the first are overwritten: the header reads fine, the tables don't.
std::string BrokenDatabase(const TempFolder& folder) {
    const auto path = folder / "scratch.db";
    {
        RawDb db(path);
        db.Exec(
            "PRAGMA journal_mode=DELETE; CREATE TABLE t(x); "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
            "INSERT INTO t SELECT printf('row %d', i) FROM n");
    }
    std::string bytes = test::ReadFile(path);
    for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    std::filesystem::remove(path);
    return bytes;
}

TEST(DamagedStoreFile, IsMovedAsideAndTheStoreStartsEmpty) {
    TempFolder folder;
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"text", "this is not a database\n"},
        {"zeros", std::string(8192, '\0')},
        {"broken pages", BrokenDatabase(folder)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const auto path = dir / "prefs.db";
        // Opening twice in the same second must not overwrite the first moved-aside file.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            test::WriteFile(path, c.bytes);
            // A leftover journal must go with the file, never into the fresh store.
            test::WriteFile(dir / "prefs.db-wal", "stale journal");
            LogCapture log;
            {
                SqliteStore store(path, test::Options(log.Sink()));
                ASSERT_TRUE(store.IsPersistent());
                EXPECT_TRUE(store.Keys().empty());
                ASSERT_EQ(log.lines.size(), 1u);
                EXPECT_NE(log.lines[0].find("is damaged"), std::string::npos) << log.lines[0];
                EXPECT_NE(log.lines[0].find("moved it to"), std::string::npos) << log.lines[0];
                store.SetInt("TotalStars", attempt);
            }
            SqliteStore reopened(path, test::Options(log.Sink()));
            EXPECT_EQ(reopened.GetInt("TotalStars"), attempt);
            EXPECT_EQ(log.lines.size(), 1u) << testing::PrintToString(log.lines);

            auto moved = dir.FilesStartingWith("prefs.db.damaged-");
            std::erase_if(moved, [](const std::string& n) {
                return n.ends_with("-wal") || n.ends_with("-shm");
            });
            ASSERT_EQ(moved.size(), static_cast<size_t>(attempt));
            for (const auto& name : moved) EXPECT_EQ(test::ReadFile(dir / name), c.bytes) << name;
        }
    }
}

TEST(DamagedStoreFile, ALockedFileIsLeftUntouched) {
    TempFolder folder;
    const auto path = folder / "prefs.db";
    RawDb other(path, 0);
    ASSERT_EQ(other.Exec("PRAGMA journal_mode=DELETE; "
                         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT "
                         "NULL, value) WITHOUT ROWID; "
                         "INSERT INTO prefs VALUES ('TotalStars', 0, 42); "
                         "BEGIN EXCLUSIVE; INSERT INTO prefs VALUES ('TotalGems', 0, 9)"),
              SQLITE_OK);
    {
        LogCapture log;
        SqliteStore store(path, test::Options(log.Sink(), std::chrono::milliseconds(50)));
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_TRUE(log.Has("is locked by another program")) << testing::PrintToString(log.lines);
        store.SetInt("TotalStars", 1);  // works, in memory
        EXPECT_EQ(store.GetInt("TotalStars"), 1);
    }
    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
    EXPECT_TRUE(folder.FilesStartingWith("prefs.db.damaged").empty());
    SqliteStore store(path);
    EXPECT_EQ(store.GetInt("TotalStars"), 42);
    EXPECT_EQ(store.GetInt("TotalGems"), 9);
}

}  // namespace
}  // namespace prefs
