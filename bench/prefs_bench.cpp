// Preferences store: the cost of one write and one read on the SQLite store.
//
// Writes run one per repetition, so the statistics (median, p99, max) are those of single
// writes, checkpoints included. Values alternate so every write really reaches the file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/sqlite_store.h"

namespace {

using prefs::Durability;
using prefs::SqliteStore;

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size())));
    return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}
double P99(const std::vector<double>& v) {
    return Percentile(v, 0.99);
}
double Max(const std::vector<double>& v) {
    return Percentile(v, 1.0);
}

// One store file per durability, in a scratch folder removed at exit. The disk is the one
// holding the temporary folder (TMPDIR), which should be the disk of the user's data folder.
class Stores {
public:
    static SqliteStore& Get(Durability d) {
        static Stores stores;
        auto& slot = stores.stores_[static_cast<int>(d)];
        if (!slot) {
            prefs::SqliteOptions options;
            options.durability = d;
            slot = std::make_unique<SqliteStore>(
                stores.folder_ / (d == Durability::PowerLoss ? "full.db" : "normal.db"), options);
            // A realistic amount of progress: a few hundred keys.
            for (int mission = 1; mission <= 25; ++mission)
                for (int challenge = 1; challenge <= 3; ++challenge) {
                    const std::string m = std::to_string(mission), c = std::to_string(challenge);
                    slot->SetInt("M" + m + "CHALLENGE" + c, mission * challenge);
                    slot->SetString("M" + m + "C_CHALLENGE" + c, "COMPLETED");
                }
            slot->SetInt("HighScore", 0);
            slot->SetString("deviceID", "3f2a9c4e-5b1d-4e7a-9c0f-1a2b3c4d5e6f");
        }
        return *slot;
    }

private:
    Stores() {
        std::string pattern = std::filesystem::temp_directory_path() / "prefs-bench-XXXXXX";
        folder_ = mkdtemp(pattern.data()) ? pattern : ".";
    }
    ~Stores() {
        for (auto& s : stores_) s.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    std::filesystem::path folder_;
    std::unique_ptr<SqliteStore> stores_[2];
};

void BM_WriteInt(benchmark::State& state, Durability d) {
    SqliteStore& store = Stores::Get(d);
    static int32_t value[2] = {0, 0};
    int32_t& v = value[static_cast<int>(d)];
    for (auto _ : state) store.SetInt("HighScore", v ^= 1);
    if (store.UnsavedCount() != 0) state.SkipWithError("a write did not reach the file");
}
BENCHMARK_CAPTURE(BM_WriteInt, process_kill_safe, Durability::ProcessKill)
    ->Iterations(1)
    ->Repetitions(5000)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("p99", P99)
    ->ComputeStatistics("max", Max)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WriteInt, power_loss_safe, Durability::PowerLoss)
    ->Iterations(1)
    ->Repetitions(500)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("p99", P99)
    ->ComputeStatistics("max", Max)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// Writing the value a key already holds: answered from memory, no disk.
void BM_WriteUnchanged(benchmark::State& state) {
    SqliteStore& store = Stores::Get(Durability::ProcessKill);
    store.SetInt("TotalStars", 5000);
    for (auto _ : state) store.SetInt("TotalStars", 5000);
}
BENCHMARK(BM_WriteUnchanged)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_ReadInt(benchmark::State& state) {
    SqliteStore& store = Stores::Get(Durability::ProcessKill);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("M12CHALLENGE3"));
}
BENCHMARK(BM_ReadInt)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("p99", P99)
    ->ComputeStatistics("max", Max);

void BM_ReadString(benchmark::State& state) {
    SqliteStore& store = Stores::Get(Durability::ProcessKill);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetString("deviceID"));
}
BENCHMARK(BM_ReadString)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
