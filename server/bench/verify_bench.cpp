// What verifying uploaded runs costs, and what it leaves of the board's speed:
//   BM_VerifyOneRun             one recording flown in a worker process, as an upload is: the
//                               workers' CPU time per verification, verifications per
//                               core-second and the cost per recorded frame (the CPU cap's basis)
//   BM_BoardWhileVerifying      board downloads (1,000 entries, new connection each) timed while
//                               8 uploads are flown at once without pause: p50 and p99
// The runs are flown first by the game's own program, headless (a finger sweeping the ship
// about; SERVER_BENCH_RUN_SECONDS long, 60 by default).
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "http/online_server.h"
#include "loopback_client.h"
#include "platform/recording/recording.h"
#include "runs/verifier_pool.h"
#include "storage/sqlite/sqlite_store.h"

namespace online {
namespace {

// Owns a temporary folder for the life of the object: made in the constructor, deleted with
// everything in it by the destructor.
struct BenchFolder {
    BenchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ss-verify-XXXXXX").string();
        // mkdtemp writes the generated letters over the XXXXXX in place, so pattern holds the
        // folder's real path only after this call.
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~BenchFolder() {
        // With an error_code, remove_all reports a failed deletion there instead of throwing,
        // which in a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

// Made on the first call and kept until the program exits, so the script, the recording and the
// board's database share one folder.
const BenchFolder& folder() {
    static const BenchFolder made;
    return made;
}

// Text that is not a number gives 0, which leaves only the run's opening frame.
double run_seconds() {
    const char* text = std::getenv("SERVER_BENCH_RUN_SECONDS");
    return text ? std::atof(text) : 60.0;
}

// A run flown by the game, the way the server's tests fly theirs.
const std::string& flown_run() {
    // The static's initializer runs once, so the game flies a single time and both benchmarks use
    // the same bytes.
    static const std::string file = [] {
        const std::filesystem::path scenario = folder().path / "run.scn";
        const std::filesystem::path recording = folder().path / "run.rec";
        {
            // The inner block closes the stream, so the whole script is on disk before the game
            // starts reading it.
            std::ofstream out(scenario);
            out << "seed 11\nload SampleScene\ntouch began 540 400\nframe 1\n";
            // Two moves of 30 frames for each second: the default 60 gives 120 moves and 3,600
            // frames after the first one.
            for (int i = 0; i < static_cast<int>(run_seconds() * 2); ++i) {
                // The remainders keep x within 200 to 899 and y within 300 to 799. Move 6, for
                // example, goes to 322 726, as 822 % 700 is 122 and 426 % 500 is 426.
                out << "touch moved " << 200 + (i * 137) % 700 << " " << 300 + (i * 71) % 500
                    << "\nframe 30\n";
            }
        }
        const std::string command = std::string(GAME_EXECUTABLE) + " --scenario " +
                                    scenario.string() + " --record " + recording.string() +
                                    " > /dev/null";
        if (std::system(command.c_str()) != 0) std::abort();
        std::ifstream in(recording, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return file;
}

std::uint32_t frames_of(const std::string& file) {
    replay::Recording recording;
    std::string why;
    replay::UnpackAnyVersion({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()},
                             &recording, &why);
    return recording.end.frames;
}

// The same run as another file (its start time moved), so the board flies every upload.
std::string another_file_of(const std::string& file, std::int64_t n) {
    replay::Recording recording;
    std::string why;
    replay::UnpackAnyVersion({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()},
                             &recording, &why);
    // Moving the start time by a different n gives different packed bytes while the rest of the
    // recording stays as it was.
    recording.start.startedAtUnixMs += n;
    const std::vector<std::uint8_t> packed = replay::Pack(recording);
    return std::string(packed.begin(), packed.end());
}

// User plus system time of child processes that have ended and been waited for. It is a running
// total, so callers take the difference of two readings.
double children_cpu_seconds() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_VerifyOneRun(benchmark::State& state) {
    const std::string& file = flown_run();
    VerifierLimits limits;
    limits.worker_program = SERVER_EXECUTABLE;
    // Read after flown_run(), because the game it launches is a child process too and its time
    // would otherwise count as verification.
    const double cpu_before = children_cpu_seconds();
    for (auto _ : state) {
        const Verification v = fly_in_worker(limits, file, {});
        // The status is tested first, so result is only read for a run that was flown.
        if (v.status != Verification::Status::flown ||
            v.result->outcome != WorkerResult::Outcome::matched) {
            state.SkipWithError(("not verified: " + v.reason).c_str());
            return;
        }
    }
    // Average per verification. At 0.05 s, for example, the counters show 50 ms, 20 verifications
    // per core-second and, over 3,600 frames, about 13.9 us a frame.
    const double cpu =
        (children_cpu_seconds() - cpu_before) / static_cast<double>(state.iterations());
    const std::uint32_t frames = frames_of(file);
    state.counters["frames"] = frames;
    state.counters["worker_cpu_ms"] = cpu * 1e3;
    state.counters["verifications_per_core_s"] = 1.0 / cpu;
    state.counters["cpu_us_per_frame"] = cpu * 1e6 / frames;
}
// Real time is used because the work happens in another process, whose CPU time the benchmark's
// own thread does not show.
BENCHMARK(BM_VerifyOneRun)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_BoardWhileVerifying(benchmark::State& state) {
    constexpr int kVerifying = 8;
    const std::string& file = flown_run();
    auto store = std::make_unique<SqliteStore>((folder().path / "board.sqlite3").string());
    for (int i = 0; i < 1000; ++i) {
        store->submit_score("pilot " + std::to_string(i), 1000 + i, 1'700'000'000, 100'000);
    }
    ServerOptions options;
    options.codes = {std::string(44, 'W'), std::string(24, 'r'), std::string(44, 'A')};
    options.pacing.pace_loopback = false;
    options.verified_adds = true;
    options.verifier.worker_program = SERVER_EXECUTABLE;
    // One worker for each uploader, so all eight uploads can be flown side by side.
    options.verifier.workers = kVerifying;
    options.verifier.queue = kVerifying;
    options.log_sink = [](std::string_view) {};
    OnlineServer server(*store, options);
    // Port 0 lets the system pick a free one. Binding comes before the threads start, since each
    // client needs the returned number.
    const int port = server.bind("127.0.0.1", 0);
    std::thread serving([&] { server.run(); });

    std::atomic<bool> stop{false};
    std::atomic<int> verified{0}, refused{0};
    std::vector<std::thread> uploaders;
    for (int u = 0; u < kVerifying; ++u) {
        // u is copied because the loop changes it; the rest is captured by reference and outlives
        // the threads, which are joined below.
        uploaders.emplace_back([&, u] {
            httplib::Client client("127.0.0.1", port);
            client.set_read_timeout(std::chrono::seconds(60));
            for (std::int64_t n = 0; !stop; ++n) {
                // Each uploader has a range of its own: the second upload of uploader 3 moves the
                // time by 3,000,001. The ranges stay apart below a million uploads each.
                const std::string body = another_file_of(file, u * 1'000'000 + n);
                // Post waits for the answer, so an uploader has one upload under way at a time. No
                // answer at all counts as refused, like any status other than 200.
                const auto answer = client.Post(
                    "/lb/" + options.codes.write_code + "/runs?name=uploader" + std::to_string(u),
                    body, "application/octet-stream");
                (answer && answer->status == 200 ? verified : refused)++;
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // every worker flying
    const std::string request = "GET /lb/" + options.codes.read_code +
                                "/pipe/ HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    std::vector<double> times;
    for (auto _ : state) {
        const double ms = bench::timed_request(port, request);
        if (ms < 0) {
            // Leaves the loop rather than the function: the threads still have to be joined below,
            // as destroying a running std::thread ends the program.
            state.SkipWithError("a board download failed");
            break;
        }
        times.push_back(ms);
        // Only the download is reported as the iteration's time, so the 10 ms pause after it does
        // not count.
        state.SetIterationTime(ms / 1e3);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The uploaders finish their current upload while the server still answers; only then is it
    // stopped, and its thread joined before server and store are destroyed.
    stop = true;
    for (std::thread& uploader : uploaders) uploader.join();
    server.stop();
    serving.join();
    // quantile and back() rely on ascending order. With 500 times, p50 is the element at index 250
    // and p99 the one at 495.
    std::sort(times.begin(), times.end());
    state.counters["p50_ms"] = bench::quantile(times, 0.5);
    state.counters["p99_ms"] = bench::quantile(times, 0.99);
    state.counters["max_ms"] = times.empty() ? 0 : times.back();
    state.counters["verified"] = verified.load();
    state.counters["not_verified"] = refused.load();
}
// The fixed count gives the percentiles 500 samples unless a download fails.
BENCHMARK(BM_BoardWhileVerifying)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(500);

}  // namespace
}  // namespace online

BENCHMARK_MAIN();
