// Which files the store may move aside, and which it must leave exactly as they are. Only a
// file the game may call its own and that SQLite reports broken is moved aside (the store then
// starts empty); anything else (another program's file, a failure that may pass, a lock) keeps
// the file untouched and the store in memory, with a trouble the game shows.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <string>

#include "platform/prefs/sqlite_store.h"
#include "platform/prefs/store_file.h"
#include "tests/prefs/test_support.h"

namespace prefs {
namespace {

using test::LogCapture;
using test::RawDb;
using test::TempFolder;

const std::string kCreatePrefs =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
    "WITHOUT ROWID";

// A store whose pages after the first are overwritten: the header and the list of tables
// read fine, the rows don't.
std::string BrokenStore(const TempFolder& folder) {
    const auto path = folder / "scratch.db";
    {
        RawDb db(path);
        db.Exec("PRAGMA journal_mode=DELETE; PRAGMA application_id=" +
                std::to_string(kStoreApplicationId) + "; " + kCreatePrefs +
                "; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                "INSERT INTO prefs SELECT printf('key %d', i), 2, printf('row %d', i) FROM n");
    }
    std::string bytes = test::ReadFile(path);
    for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    std::filesystem::remove(path);
    return bytes;
}

SqliteOptions OwnedBy(bool game, LogSink log) {
    SqliteOptions options = test::Options(std::move(log));
    options.gameOwnsFile = game;
    return options;
}

TEST(DamagedStoreFile, IsMovedAsideAndTheStoreStartsEmpty) {
    TempFolder folder;
    const struct {
        const char* what;
        std::string bytes;
        bool gameOwnsFile;  // the default store: even a file without SQLite's header is its own
    } cases[] = {
        {"text in the default store", "this is not a database\n", true},
        {"zeros in the default store", std::string(8192, '\0'), true},
        {"a store with broken pages", BrokenStore(folder), false},
        {"a store with broken pages, default store", BrokenStore(folder), true},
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
                SqliteStore store(path, OwnedBy(c.gameOwnsFile, log.Sink()));
                ASSERT_TRUE(store.IsPersistent());
                EXPECT_TRUE(store.Keys().empty());
                ASSERT_EQ(log.lines.size(), 1u) << testing::PrintToString(log.lines);
                EXPECT_NE(log.lines[0].find("is damaged"), std::string::npos) << log.lines[0];
                EXPECT_NE(log.lines[0].find("moved it to"), std::string::npos) << log.lines[0];
                // The player is told, though the new store saves again.
                const StoreHealth health = store.health();
                EXPECT_GT(health.lastTrouble, 0u);
                EXPECT_FALSE(health.degraded);
                EXPECT_NE(health.notice.find("set aside"), std::string::npos) << health.notice;
                store.SetInt("TotalStars", attempt);
            }
            SqliteStore reopened(path, OwnedBy(c.gameOwnsFile, log.Sink()));
            EXPECT_EQ(reopened.GetInt("TotalStars"), attempt);
            EXPECT_EQ(log.lines.size(), 1u) << testing::PrintToString(log.lines);
            EXPECT_EQ(reopened.health().lastTrouble, 0u);

            auto moved = dir.FilesStartingWith("prefs.db.damaged-");
            std::erase_if(moved, [](const std::string& n) {
                return n.ends_with("-wal") || n.ends_with("-shm");
            });
            ASSERT_EQ(moved.size(), static_cast<size_t>(attempt));
            for (const auto& name : moved) EXPECT_EQ(test::ReadFile(dir / name), c.bytes) << name;
        }
    }
}

// Files that are not the game's: the store runs from memory and the folder stays exactly as it
// was, byte for byte, with no file added.
TEST(DamagedStoreFile, AFileThatIsNotOursIsNeverTouched) {
    const struct {
        const char* what;
        std::string setup;  // SQL run on a fresh database file; empty: `bytes` is the file
        std::string bytes;
        const char* logged;
    } cases[] = {
        {"text the player named", "", "my notes, not a database\n", "not an SQLite database"},
        {"zeros the player named", "", std::string(8192, '\0'), "not an SQLite database"},
        {"another program's tables",
         "PRAGMA journal_mode=DELETE; CREATE TABLE contacts (name TEXT); "
         "INSERT INTO contacts VALUES ('Ada')",
         "", "another program"},
        {"another program's application id",
         "PRAGMA journal_mode=DELETE; PRAGMA application_id=1234; " + kCreatePrefs, "",
         "application id 1234"},
        {"our table name beside other tables",
         "PRAGMA journal_mode=DELETE; " + kCreatePrefs + "; CREATE TABLE extra (x)", "",
         "another program"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const auto path = dir / "prefs.db";
        if (c.setup.empty()) {
            test::WriteFile(path, c.bytes);
        } else {
            RawDb db(path);
            ASSERT_EQ(db.Exec(c.setup), SQLITE_OK);
        }
        const auto before = test::Snapshot(dir);
        LogCapture log;
        {
            SqliteStore store(path, OwnedBy(false, log.Sink()));
            EXPECT_FALSE(store.IsPersistent());
            EXPECT_TRUE(log.Has(c.logged)) << testing::PrintToString(log.lines);
            EXPECT_TRUE(log.Has("leaving it untouched")) << testing::PrintToString(log.lines);
            EXPECT_TRUE(store.health().degraded);
            EXPECT_GT(store.health().lastTrouble, 0u);
            store.SetInt("TotalStars", 5);  // the game goes on, in memory
            EXPECT_EQ(store.GetInt("TotalStars"), 5);
        }
        EXPECT_EQ(test::Snapshot(dir), before);
    }
}

// Another program's database with writes still in its journal, held open by that program: we
// must not even checkpoint its journal into the file.
TEST(DamagedStoreFile, AForeignDatabaseInUseKeepsItsJournal) {
    TempFolder dir;
    const auto path = dir / "prefs.db";
    RawDb owner(path);
    ASSERT_EQ(owner.Exec("PRAGMA journal_mode=WAL; CREATE TABLE notes (t); "
                         "INSERT INTO notes VALUES ('kept in the journal')"),
              SQLITE_OK);
    const std::string mainFile = test::ReadFile(path);
    const std::string journal = test::ReadFile(dir / "prefs.db-wal");
    ASSERT_FALSE(journal.empty());
    {
        SqliteStore store(path, OwnedBy(true, test::Quiet));
        EXPECT_FALSE(store.IsPersistent());
    }
    EXPECT_EQ(test::ReadFile(path), mainFile);
    EXPECT_EQ(test::ReadFile(dir / "prefs.db-wal"), journal);
    EXPECT_TRUE(dir.FilesStartingWith("prefs.db.damaged").empty());
    EXPECT_EQ(owner.Text("SELECT t FROM notes"), "kept in the journal");
}

// A store written before the store marked its files: the table alone, no application id.
TEST(DamagedStoreFile, AnOlderUnmarkedStoreIsOursAndGetsTheMark) {
    TempFolder dir;
    const auto path = dir / "prefs.db";
    {
        RawDb db(path);
        ASSERT_EQ(db.Exec("PRAGMA journal_mode=WAL; " + kCreatePrefs +
                          "; INSERT INTO prefs VALUES ('TotalStars', 0, 250)"),
                  SQLITE_OK);
    }
    EXPECT_EQ(InspectStoreFile(path).kind, StoreFileKind::Store);
    {
        LogCapture log;
        SqliteStore store(path, OwnedBy(false, log.Sink()));
        ASSERT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.GetInt("TotalStars"), 250);
        EXPECT_TRUE(log.lines.empty()) << testing::PrintToString(log.lines);
    }
    RawDb check(path);
    EXPECT_EQ(check.Int("PRAGMA application_id"), kStoreApplicationId);
}

TEST(DamagedStoreFile, ANewStoreIsMarkedAsOurs) {
    TempFolder dir;
    const auto path = dir / "prefs.db";
    { SqliteStore store(path); }
    RawDb check(path);
    EXPECT_EQ(check.Int("PRAGMA application_id"), kStoreApplicationId);
    EXPECT_EQ(InspectStoreFile(path).kind, StoreFileKind::Store);
}

// Without gameOwnsFile the store tells its own file by the default path.
TEST(DamagedStoreFile, TheDefaultStoreFileIsTheGamesOwn) {
    TempFolder dir;
    test::ScopedEnv xdg("XDG_DATA_HOME", dir.path().string());
    const auto path = dir / "spaceshooter" / "prefs.db";
    std::filesystem::create_directories(path.parent_path());
    test::WriteFile(path, "garbage where the store was");
    SqliteStore store(path, test::Options(test::Quiet));
    EXPECT_TRUE(store.IsPersistent());
    bool movedAside = false;
    for (const auto& e : std::filesystem::directory_iterator(path.parent_path()))
        movedAside |= e.path().filename().string().starts_with("prefs.db.damaged-");
    EXPECT_TRUE(movedAside);
}

TEST(DamagedStoreFile, ALockedFileIsLeftUntouched) {
    TempFolder folder;
    const auto path = folder / "prefs.db";
    RawDb other(path, 0);
    ASSERT_EQ(other.Exec("PRAGMA journal_mode=DELETE; " + kCreatePrefs +
                         "; INSERT INTO prefs VALUES ('TotalStars', 0, 42); "
                         "BEGIN EXCLUSIVE; INSERT INTO prefs VALUES ('TotalGems', 0, 9)"),
              SQLITE_OK);
    {
        LogCapture log;
        SqliteStore store(path, test::Options(log.Sink(), std::chrono::milliseconds(50)));
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_TRUE(log.Has("is locked by another program")) << testing::PrintToString(log.lines);
        EXPECT_TRUE(store.health().degraded);
        store.SetInt("TotalStars", 1);  // works, in memory
        EXPECT_EQ(store.GetInt("TotalStars"), 1);
    }
    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
    EXPECT_TRUE(folder.FilesStartingWith("prefs.db.damaged").empty());
    SqliteStore store(path);
    EXPECT_EQ(store.GetInt("TotalStars"), 42);
    EXPECT_EQ(store.GetInt("TotalGems"), 9);
}

// Lowers the process's limit of open files so that no new file can be opened, for one scope.
class NoFreeFileHandles {
public:
    NoFreeFileHandles() {
        getrlimit(RLIMIT_NOFILE, &saved_);
        // The lowest free descriptor: every one below it is taken.
        std::FILE* probe = std::fopen("/dev/null", "r");
        const int lowestFree = probe ? fileno(probe) : 3;
        if (probe) std::fclose(probe);
        rlimit tight = saved_;
        tight.rlim_cur = static_cast<rlim_t>(lowestFree);
        setrlimit(RLIMIT_NOFILE, &tight);
    }
    ~NoFreeFileHandles() { setrlimit(RLIMIT_NOFILE, &saved_); }

private:
    rlimit saved_{};
};

// Failures that may pass keep a healthy store as it is: it is read again at the next start.
TEST(DamagedStoreFile, AFailureThatMayPassLeavesAHealthyStoreAlone) {
    const struct {
        const char* what;
        void (*arrange)(const TempFolder&);
    } cases[] = {
        // SQLite cannot open its journal: SQLITE_CANTOPEN.
        {"the journal's name is taken by a folder",
         [](const TempFolder& dir) {
             std::filesystem::remove(dir / "prefs.db-wal");
             std::filesystem::create_directory(dir / "prefs.db-wal");
         }},
        {"too few file handles", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const auto path = dir / "prefs.db";
        {
            SqliteStore store(path);
            store.SetInt("TotalStars", 700);
        }
        if (c.arrange) c.arrange(dir);
        const auto before = test::Snapshot(dir);
        LogCapture log;
        {
            std::optional<NoFreeFileHandles> limit;
            if (!c.arrange) limit.emplace();
            SqliteStore store(path, test::Options(log.Sink()));
            limit.reset();
            EXPECT_FALSE(store.IsPersistent());
            EXPECT_TRUE(log.Has("leaving it untouched")) << testing::PrintToString(log.lines);
            EXPECT_FALSE(log.Has("damaged")) << testing::PrintToString(log.lines);
            EXPECT_TRUE(store.health().degraded);
            EXPECT_NE(store.health().notice.find("cannot be saved"), std::string::npos);
        }
        EXPECT_EQ(test::Snapshot(dir), before);
        if (!c.arrange) {
            SqliteStore again(path, test::Options(test::Quiet));
            EXPECT_EQ(again.GetInt("TotalStars"), 700);
        }
    }
}

}  // namespace
}  // namespace prefs
