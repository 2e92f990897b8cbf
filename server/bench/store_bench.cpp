// Store-level costs without HTTP. Redis cases run when SERVER_BENCH_REDIS=HOST:PORT is set.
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

std::unique_ptr<Storage> open_store(bool redis) {
    if (!redis) {
        static const std::filesystem::path dir = [] {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "ss-bench-XXXXXX").string();
            if (!mkdtemp(pattern.data())) std::abort();
            return std::filesystem::path(pattern);
        }();
        return std::make_unique<SqliteStore>((dir / "board.sqlite3").string());
    }
    const char* address = std::getenv("SERVER_BENCH_REDIS");
    if (!address) return nullptr;
    const std::string text = address;
    const std::size_t colon = text.rfind(':');
    return std::make_unique<RedisStore>(
        RedisAddress{text.substr(0, colon), std::stoi(text.substr(colon + 1)), 0}, "bench:");
}

// Shared by the threads of one benchmark run; seeded with a board of kEntries.
std::unique_ptr<Storage> g_store;
std::atomic<int> g_counter{0};

void set_up(const benchmark::State& state, bool redis) {
    if (state.thread_index() != 0) return;
    g_store = open_store(redis);
    if (!g_store) return;
    g_store->clear_board();
    for (int i = 0; i < kEntries; ++i) g_store->submit_score("player" + std::to_string(i), i, 0);
}

void BM_SubmitImprovingScore(benchmark::State& state, bool redis) {
    set_up(state, redis);
    if (!g_store) {
        state.SkipWithError("set SERVER_BENCH_REDIS=HOST:PORT to measure Redis");
        return;
    }
    for (auto _ : state) {
        const int n = g_counter.fetch_add(1);
        g_store->submit_score("player" + std::to_string(n % kEntries), 1'000'000 + n, 0);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_TopThousand(benchmark::State& state, bool redis) {
    set_up(state, redis);
    if (!g_store) {
        state.SkipWithError("set SERVER_BENCH_REDIS=HOST:PORT to measure Redis");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(g_store->top_entries(kEntries));
    state.SetItemsProcessed(state.iterations());
}

void BM_DrawAvatar(benchmark::State& state) {
    std::uint64_t id = 123456789012345;
    for (auto _ : state) benchmark::DoNotOptimize(draw_avatar_png(id++));
}

// Many threads show the group commit: one fsync serves every add waiting at that moment.
BENCHMARK_CAPTURE(BM_SubmitImprovingScore, sqlite, false)
    ->Threads(1)
    ->Threads(8)
    ->Threads(64)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SubmitImprovingScore, redis, true)
    ->Threads(1)
    ->Threads(8)
    ->Threads(64)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_TopThousand, sqlite, false)->UseRealTime();
BENCHMARK_CAPTURE(BM_TopThousand, redis, true)->UseRealTime();
BENCHMARK(BM_DrawAvatar);

}  // namespace
}  // namespace online

BENCHMARK_MAIN();
