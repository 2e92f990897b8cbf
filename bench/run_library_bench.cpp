// Keeping a finished run, as the window does when a run's scene goes: the recording is read
// once (its score against the best), then written whole, beside the store on disk or in
// memory. A five-minute run (18,000 frames of a wandering finger).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/runs/folder_shelf.h"
#include "platform/runs/run_library.h"
#include "tests/runs/recordings.h"

namespace {

const std::vector<uint8_t>& FiveMinuteRun() {
    static const std::vector<uint8_t> run = test_runs::Recording(100, 18000);
    return run;
}

void BM_KeepARunInMemory(benchmark::State& state) {
    runs::MemoryShelf shelf;
    runs::RunLibrary library(shelf);
    for (auto _ : state) benchmark::DoNotOptimize(library.Keep(FiveMinuteRun()));
    state.counters["file_bytes"] = static_cast<double>(FiveMinuteRun().size());
}
BENCHMARK(BM_KeepARunInMemory)->Unit(benchmark::kMillisecond);

// On disk: two whole writes, each reaching the disk before its rename (the new best too).
void BM_KeepARunOnDisk(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("run_library_bench_" + std::to_string(getpid()));
    // Each run scores more than the one before: the best is written every time.
    std::vector<std::vector<uint8_t>> better;
    for (int score = 1; score <= 20; ++score) better.push_back(test_runs::Recording(score, 18000));
    {
        runs::FolderShelf shelf(folder);
        runs::RunLibrary library(shelf);
        size_t next = 0;
        for (auto _ : state) benchmark::DoNotOptimize(library.Keep(better[next++ % better.size()]));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_KeepARunOnDisk)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
