// Store-level costs without HTTP: group commit, board query, avatar drawing.
// The Redis cases are registered when SERVER_BENCH_REDIS=HOST:PORT names a Redis to use.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "social/avatar.h"
#include "storage/redis/redis_store.h"
#include "storage/sqlite/sqlite_store.h"

namespace online {
namespace {

constexpr int kEntries = 1000;

// The SQLite file lives in a folder of its own, removed when the program ends.
struct BenchFolder {
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ss-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

std::unique_ptr<Storage> open_store(bool redis) {
    if (!redis) {
        static const BenchFolder folder;
        return std::make_unique<SqliteStore>((folder.path / "board.sqlite3").string());
    }
    const std::string address = std::getenv("SERVER_BENCH_REDIS");
    const std::size_t colon = address.rfind(':');
    return std::make_unique<RedisStore>(
        RedisAddress{address.substr(0, colon), std::stoi(address.substr(colon + 1)), 0}, "bench:");
}

// Shared by the threads of one run. Thread 0 sets it up before the loop; the loop starts
// only once every thread has reached it, so the others never see it unset.
std::unique_ptr<Storage> g_store;
std::atomic<int> g_counter{0};

void set_up(const benchmark::State& state, bool redis) {
    if (state.thread_index() != 0) return;
    g_store = open_store(redis);
    g_store->clear_board();
    for (int i = 0; i < kEntries; ++i)
        g_store->submit_score("player" + std::to_string(i), i, 0, kEntries);
}

void tear_down(const benchmark::State& state) {
    if (state.thread_index() == 0) g_store.reset();
}

void submit_improving_score(benchmark::State& state, bool redis) {
    set_up(state, redis);
    for (auto _ : state) {
        const int n = g_counter.fetch_add(1);
        g_store->submit_score("player" + std::to_string(n % kEntries), 1'000'000 + n, 0, kEntries);
    }
    state.SetItemsProcessed(state.iterations());
    tear_down(state);
}

void top_thousand(benchmark::State& state, bool redis) {
    set_up(state, redis);
    for (auto _ : state) benchmark::DoNotOptimize(g_store->top_entries(kEntries));
    state.SetItemsProcessed(state.iterations());
    tear_down(state);
}

void draw_avatar(benchmark::State& state) {
    std::uint64_t id = 123456789012345;
    for (auto _ : state) benchmark::DoNotOptimize(draw_avatar_png(id++));
}

void register_store(const char* name, bool redis) {
    // Many threads show the group commit: one fsync serves every add waiting at that moment.
    benchmark::RegisterBenchmark((std::string("SubmitImprovingScore/") + name).c_str(),
                                 submit_improving_score, redis)
        ->Threads(1)
        ->Threads(8)
        ->Threads(64)
        ->UseRealTime();
    benchmark::RegisterBenchmark((std::string("TopThousand/") + name).c_str(), top_thousand, redis)
        ->UseRealTime();
}

}  // namespace
}  // namespace online

int main(int argc, char** argv) {
    online::register_store("sqlite", false);
    if (std::getenv("SERVER_BENCH_REDIS")) online::register_store("redis", true);
    benchmark::RegisterBenchmark("DrawAvatar", online::draw_avatar);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
