#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "runs/worker_report.h"

namespace online {

// How runs are flown again. The simulation keeps its state in the program's globals, so each
// verification runs in a worker process of its own: the server's own program started with
// --verify-worker, the recording on its standard input, its report (worker_report.h) on its
// standard output. The worker runs at a lower priority, with a memory cap and a CPU-time cap
// of twice what a run of its length costs (plus a floor); a bounded number fly at once and a
// bounded number wait, so uploads never take the board's time.
struct VerifierLimits {
    std::string worker_program;  // the server's own executable
    int workers = 2;             // verifications at the same time
    std::size_t queue = 16;      // verifications waiting for a worker; beyond that: busy
    // What flying one recorded frame costs, the worker's start included (43 us measured in
    // Release by bench/verify_bench.cpp), and the CPU time any worker may take besides.
    double cpu_seconds_per_frame = 45e-6;
    double cpu_floor_seconds = 1;
    std::size_t memory_bytes = std::size_t{1} << 30;  // the worker's address space
    int nice = 10;                                    // added to the worker's niceness
};

// The CPU seconds a worker may use for a run of `frames` frames (whole seconds, as the
// kernel's limit counts them).
long cpu_cap_seconds(const VerifierLimits& limits, std::uint32_t frames);

struct Verification {
    enum class Status {
        flown,    // summary and result hold what the worker reported
        refused,  // `reason` says why the run is not verified (before or during flight)
        busy,     // every worker is busy and the queue is full: try again later
        failed,   // the worker did not finish in time or misbehaved (`reason`)
    };
    Status status = Status::failed;
    std::optional<WorkerSummary> summary;
    std::optional<WorkerResult> result;
    std::string reason;
};

class VerifierPool {
public:
    // Given what the file says of its run, why it must not be flown (nullopt: fly it).
    using EarlyCheck = std::function<std::optional<std::string>(const WorkerSummary&)>;

    explicit VerifierPool(VerifierLimits limits);
    ~VerifierPool();
    VerifierPool(const VerifierPool&) = delete;
    VerifierPool& operator=(const VerifierPool&) = delete;

    // Flies `recording` in a worker and waits for the outcome; `busy` at once when the queue
    // is full. Throws when no worker can be started. Safe to call from many threads.
    Verification verify(std::shared_ptr<const std::string> recording, EarlyCheck check);

    const VerifierLimits& limits() const { return limits_; }

private:
    struct Job;
    void serve();

    const VerifierLimits limits_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::shared_ptr<Job>> waiting_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// Flies one recording in a worker process now, on the calling thread; throws when the worker
// cannot be started.
Verification fly_in_worker(const VerifierLimits& limits, const std::string& recording,
                           const VerifierPool::EarlyCheck& check);

}  // namespace online
