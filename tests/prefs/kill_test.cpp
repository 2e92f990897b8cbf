// The crash promise, for real: a child process writes as fast as it can and reports each write
// that returned; it is killed at a varying moment, and every reported write must be in the
// reopened store, intact, in a database that passes integrity_check.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/prefs/sqlite_store.h"
#include "tests/prefs/test_support.h"

namespace prefs {
namespace {

constexpr int kSlots = 32;

struct Report {
    int32_t step;
    int32_t isCounter;  // 0: the text of step's slot, 1: the counter
};

std::string SlotKey(int32_t step) {
    return "blob" + std::to_string(step % kSlots);
}

// Sizes from a few bytes to several pages, so writes span pages and checkpoints happen.
std::string Blob(int32_t step) {
    std::string text = "step=" + std::to_string(step) + ";";
    text.append(static_cast<size_t>(step) * 131 % 9000, static_cast<char>('a' + step % 26));
    return text;
}

int32_t StepOf(const std::string& blob) {
    return blob.starts_with("step=") ? std::atoi(blob.c_str() + 5) : -1;
}

[[noreturn]] void WriteUntilKilled(const std::filesystem::path& path, int reportFd) {
    SqliteStore store(path, test::Options(test::Quiet));
    if (!store.IsPersistent()) _exit(3);
    for (int32_t step = store.GetInt("counter") + 1;; ++step) {
        store.SetString(SlotKey(step), Blob(step));
        Report r{step, 0};
        if (write(reportFd, &r, sizeof r) != sizeof r) _exit(4);
        store.SetInt("counter", step);
        r.isCounter = 1;
        if (write(reportFd, &r, sizeof r) != sizeof r) _exit(4);
    }
}

// Reads whole reports until `count` have arrived (or, with count < 0, until end of file).
void ReadReports(int fd, std::vector<Report>& out, long count) {
    std::array<char, 4096> buffer;
    std::string pending;
    while (count < 0 || static_cast<long>(out.size()) < count) {
        ssize_t n = read(fd, buffer.data(), buffer.size() - buffer.size() % sizeof(Report));
        if (n <= 0) break;
        pending.append(buffer.data(), static_cast<size_t>(n));
        size_t whole = pending.size() / sizeof(Report) * sizeof(Report);
        for (size_t i = 0; i < whole; i += sizeof(Report)) {
            Report r;
            std::memcpy(&r, pending.data() + i, sizeof r);
            out.push_back(r);
        }
        pending.erase(0, whole);
    }
}

// Reports to wait for before each kill; the first rounds die while opening or just after.
// PREFS_KILL_TRIALS=N (the soak run) kills N times instead, each at a random moment in the
// first 10,000 writes (two reports a write), from PREFS_KILL_SEED or a seed that is printed.
std::vector<long> KillPoints() {
    const char* trials = std::getenv("PREFS_KILL_TRIALS");
    if (!trials) return {0L, 1L, 57L, 400L, 1500L, 4000L};
    const char* seedText = std::getenv("PREFS_KILL_SEED");
    const unsigned seed =
        seedText ? static_cast<unsigned>(std::atol(seedText)) : std::random_device{}();
    std::printf("store kill test: %s trials, seed %u\n", trials, seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> moment(0, 2 * 10000);
    std::vector<long> points(static_cast<size_t>(std::max(1L, std::atol(trials))));
    for (long& p : points) p = moment(random);
    return points;
}

TEST(StoreKill, NoReturnedWriteIsLostAndTheStoreStaysHealthy) {
    test::TempFolder folder;
    const auto path = folder / "prefs.db";
    for (long killAfter : KillPoints()) {
        SCOPED_TRACE("killed after " + std::to_string(killAfter) + " reports");
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteUntilKilled(path, fds[1]);
        }
        close(fds[1]);
        std::vector<Report> reports;
        ReadReports(fds[0], reports, killAfter);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself, status " << status;
        ReadReports(fds[0], reports, -1);  // what it reported before dying
        close(fds[0]);

        {
            test::RawDb db(path);
            EXPECT_EQ(db.Text("PRAGMA integrity_check"), "ok");
        }

        int32_t lastCounter = -1;
        std::map<std::string, int32_t> lastBlob;
        for (const Report& r : reports) {
            if (r.isCounter)
                lastCounter = r.step;
            else
                lastBlob[SlotKey(r.step)] = r.step;
        }
        test::LogCapture log;
        SqliteStore store(path, test::Options(log.Sink()));
        ASSERT_TRUE(store.IsPersistent());
        EXPECT_TRUE(log.lines.empty()) << testing::PrintToString(log.lines);
        if (lastCounter >= 0) {
            // One more write may have returned without being reported.
            const int32_t counter = store.GetInt("counter");
            EXPECT_TRUE(counter == lastCounter || counter == lastCounter + 1) << counter;
        }
        for (const auto& [key, step] : lastBlob) {
            const std::string blob = store.GetString(key);
            const int32_t stored = StepOf(blob);
            EXPECT_GE(stored, step) << key;
            EXPECT_EQ(SlotKey(stored), key);
            EXPECT_EQ(blob, Blob(stored)) << key << " is torn";
        }
    }
}

}  // namespace
}  // namespace prefs
