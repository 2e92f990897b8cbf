// A store file that cannot be used at start for a reason that may pass (its folder missing, a
// lock held, the file read-only) keeps the session's writes in memory and is tried again at
// later writes, paced; once it opens, those writes are saved into it beside what it held, and
// the notice says that saving works again. A WAL that filled a nearly full disk is cut back so
// that writes go through again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "platform/prefs/sqlite_store.h"
#include "tests/prefs/test_support.h"

namespace prefs {
namespace {

using std::chrono::milliseconds;
using test::LogCapture;
using test::RawDb;
using test::TempFolder;

SqliteOptions Reopening(LogSink log, milliseconds pause) {
    SqliteOptions options = test::Options(std::move(log), milliseconds(50));
    options.reopenPause = pause;
    return options;
}

bool Mentions(const StoreHealth& health, std::string_view text) {
    return health.notice.find(text) != std::string::npos;
}

TEST(StoreReopen, WritesMadeWhileTheFileWasUnusableAreSavedOnceItCanBeUsed) {
    const struct {
        const char* what;
        // Makes the file unusable; returns what makes it usable again.
        std::function<std::function<void()>(const TempFolder&)> block;
    } cases[] = {
        {"the folder's name is taken by a file",
         [](const TempFolder& dir) -> std::function<void()> {
             test::WriteFile(dir / "data", "in the way");
             return [&dir] {
                 std::filesystem::remove(dir / "data");
                 SqliteStore(dir / "data" / "prefs.db").SetInt("TotalStars", 42);
             };
         }},
        {"another program holds the file's lock",
         [](const TempFolder& dir) -> std::function<void()> {
             std::filesystem::create_directory(dir / "data");
             SqliteStore(dir / "data" / "prefs.db").SetInt("TotalStars", 42);
             auto other = std::make_shared<RawDb>(dir / "data" / "prefs.db", 0);
             EXPECT_EQ(other->Exec("PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE; "
                                   "INSERT INTO prefs VALUES ('x', 0, 1)"),
                       SQLITE_OK);
             return [other] { EXPECT_EQ(other->Exec("ROLLBACK"), SQLITE_OK); };
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const auto path = dir / "data" / "prefs.db";
        const std::function<void()> unblock = c.block(dir);
        LogCapture log;
        SqliteStore store(path, Reopening(log.Sink(), milliseconds(0)));
        ASSERT_FALSE(store.IsPersistent());
        const StoreHealth start = store.health();
        EXPECT_TRUE(Mentions(start, "cannot be saved right now")) << start.notice;
        EXPECT_TRUE(log.Has("trying the file again at later writes"))
            << testing::PrintToString(log.lines);

        store.SetInt("TotalGems", 7);
        store.SetString("MISSION1COMPLETED", "COMPLETED");
        store.SetInt("HighScore", 900);
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_EQ(store.UnsavedCount(), 3u);
        EXPECT_EQ(store.health().lastTrouble, start.lastTrouble);  // the same trouble

        unblock();
        store.SetInt("HighScore", 950);
        ASSERT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.UnsavedCount(), 0u);
        const StoreHealth after = store.health();
        EXPECT_FALSE(after.degraded);
        EXPECT_GT(after.lastTrouble, start.lastTrouble);
        EXPECT_EQ(after.notice, "Progress is being saved again.");
        // What the file held shows through where this session wrote nothing.
        EXPECT_EQ(store.GetInt("TotalStars"), 42);
        EXPECT_EQ(store.GetInt("HighScore"), 950);

        RawDb file(path);
        EXPECT_EQ(file.Int("SELECT value FROM prefs WHERE key = 'TotalGems'"), 7);
        EXPECT_EQ(file.Text("SELECT value FROM prefs WHERE key = 'MISSION1COMPLETED'"),
                  "COMPLETED");
        EXPECT_EQ(file.Int("SELECT value FROM prefs WHERE key = 'HighScore'"), 950);
        EXPECT_EQ(file.Int("SELECT value FROM prefs WHERE key = 'TotalStars'"), 42);
    }
}

TEST(StoreReopen, TriesThePausedFileAtMostOncePerPauseAndAgainWhenClosing) {
    TempFolder dir;
    const auto path = dir / "data" / "prefs.db";
    test::WriteFile(dir / "data", "in the way");
    {
        SqliteStore store(path, Reopening(test::Quiet, milliseconds(300)));
        std::filesystem::remove(dir / "data");
        store.SetInt("TotalGems", 1);  // within the pause: stays in memory
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_FALSE(std::filesystem::exists(path));
        std::this_thread::sleep_for(milliseconds(350));
        store.SetInt("TotalGems", 2);
        EXPECT_TRUE(store.IsPersistent());
    }
    {
        // Closing saves without waiting for the pause.
        SqliteStore store(path, Reopening(test::Quiet, std::chrono::hours(1)));
        ASSERT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.GetInt("TotalGems"), 2);
    }
    std::filesystem::rename(path.parent_path(), dir / "moved");
    test::WriteFile(dir / "data", "in the way");
    {
        SqliteStore store(path, Reopening(test::Quiet, std::chrono::hours(1)));
        store.SetInt("TotalStars", 5);
        std::filesystem::remove(dir / "data");
        std::filesystem::rename(dir / "moved", dir / "data");
    }
    SqliteStore store(path);
    EXPECT_EQ(store.GetInt("TotalStars"), 5);
    EXPECT_EQ(store.GetInt("TotalGems"), 2);
}

TEST(StoreReopen, AClearWhileInMemoryEmptiesTheFileOnceItOpens) {
    TempFolder dir;
    const auto path = dir / "prefs.db";
    SqliteStore(path).SetInt("TotalStars", 42);
    RawDb other(path, 0);
    ASSERT_EQ(other.Exec("PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE; "
                         "INSERT INTO prefs VALUES ('x', 0, 1)"),
              SQLITE_OK);
    {
        SqliteStore store(path, Reopening(test::Quiet, milliseconds(0)));
        ASSERT_FALSE(store.IsPersistent());
        store.Clear();
        store.SetInt("TotalGems", 3);
        ASSERT_EQ(other.Exec("ROLLBACK"), SQLITE_OK);
        store.SetInt("TotalGems", 4);
        ASSERT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.Keys(), std::vector<std::string>{"TotalGems"});
    }
    EXPECT_EQ(other.Int("SELECT count(*) FROM prefs"), 1);
    EXPECT_EQ(other.Int("SELECT value FROM prefs WHERE key = 'TotalGems'"), 4);
}

// A file that is not ours is never tried again, however many writes follow.
TEST(StoreReopen, AFileThatIsNotOursStaysAlone) {
    TempFolder dir;
    const auto path = dir / "notes.db";
    test::WriteFile(path, "my own notes");
    SqliteStore store(path, Reopening(test::Quiet, milliseconds(0)));
    store.SetInt("TotalStars", 1);
    store.SetInt("TotalStars", 2);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(store.UnsavedCount(), 0u);
    EXPECT_TRUE(Mentions(store.health(), "cannot be saved this time"));
    EXPECT_EQ(test::ReadFile(path), "my own notes");
}

// Runs `body` in a child process (as an unprivileged user when the tests run as root, so that
// file permissions hold) and returns its exit code; the child says on stderr what failed.
int InChild(const TempFolder& dir, const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0) {
            constexpr uid_t kNobody = 65534;
            if (chown(dir.path().c_str(), kNobody, kNobody) != 0 || setgid(kNobody) != 0 ||
                setuid(kNobody) != 0)
                _exit(90);
        }
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

#define CHILD_CHECK(condition, code)                                              \
    do {                                                                          \
        if (!(condition)) {                                                       \
            std::fprintf(stderr, "failed: %s (line %d)\n", #condition, __LINE__); \
            return code;                                                          \
        }                                                                         \
    } while (false)

TEST(StoreReopen, AFileThatWasReadOnlyAtStartIsSavedIntoOnceWritable) {
    TempFolder dir;
    const auto path = dir / "prefs.db";
    const int code = InChild(dir, [&] {
        SqliteStore(path).SetInt("TotalStars", 42);
        chmod(path.c_str(), 0444);
        SqliteStore store(path, Reopening(test::Quiet, milliseconds(0)));
        CHILD_CHECK(!store.IsPersistent(), 1);
        CHILD_CHECK(Mentions(store.health(), "cannot be saved right now"), 2);
        store.SetInt("TotalGems", 1);
        store.SetInt("TotalGems", 2);
        store.SetInt("HighScore", 300);
        CHILD_CHECK(!store.IsPersistent(), 3);
        chmod(path.c_str(), 0644);
        store.SetInt("TotalGems", 3);
        CHILD_CHECK(store.IsPersistent(), 4);
        CHILD_CHECK(store.health().notice == "Progress is being saved again.", 5);
        RawDb file(path);
        CHILD_CHECK(file.Int("SELECT value FROM prefs WHERE key = 'TotalGems'") == 3, 6);
        CHILD_CHECK(file.Int("SELECT value FROM prefs WHERE key = 'HighScore'") == 300, 7);
        CHILD_CHECK(file.Int("SELECT value FROM prefs WHERE key = 'TotalStars'") == 42, 8);
        return 0;
    });
    EXPECT_EQ(code, 0);
}

// The disk has room for little more than the store: its WAL, which grows with every write
// until a checkpoint, reaches the limit (a file size limit stands in for the full disk).
TEST(StoreReopen, AWalThatFilledTheDiskIsCutBackAndWritesGoOn) {
    TempFolder dir;
    const auto path = dir / "prefs.db";
    const int code = InChild(dir, [&] {
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
        SqliteStore store(path, Reopening(test::Quiet, milliseconds(0)));
        CHILD_CHECK(store.IsPersistent(), 1);
        constexpr rlim_t kRoom = 256 * 1024;
        rlimit limit{kRoom, kRoom};
        CHILD_CHECK(setrlimit(RLIMIT_FSIZE, &limit) == 0, 2);
        // 400 writes of 3 kB each: a dozen times the room, had the WAL kept every one.
        for (int i = 0; i < 400; ++i) {
            store.SetString("Blob",
                            std::string(3000, static_cast<char>('a' + i % 26)) + std::to_string(i));
            CHILD_CHECK(store.UnsavedCount() == 0, 3);
        }
        CHILD_CHECK(!store.health().degraded, 4);
        CHILD_CHECK(std::filesystem::file_size(path.string() + "-wal") <= kRoom, 5);
        RawDb file(path);
        CHILD_CHECK(file.Text("SELECT value FROM prefs WHERE key = 'Blob'").ends_with("399"), 6);
        return 0;
    });
    EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace prefs
