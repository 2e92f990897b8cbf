#pragma once

#include <filesystem>
#include <string>

#include "runs/worker_report.h"
#include "support/temp_dir.h"

namespace online::test {

// Stand-ins for the verification worker, as shell scripts in a folder of their own: they let
// the tests drive the server's side of a verification (tickets, checks, queue, limits) with
// any report they like, without flying a run.
class FakeWorkers {
public:
    FakeWorkers();

    // Writes back what it is sent: the "recording" a test uploads is the report itself.
    std::string echo() const { return path("echo"); }
    // The same, after a pause of `seconds` (a slow flight, to fill the queue).
    std::string slow_echo() const { return path("slow-echo"); }
    // Reports a summary of 0 frames and then spins: the CPU-time cap must end it.
    std::string spinner() const { return path("spinner"); }

private:
    std::string path(const char* name) const { return (dir_.path() / name).string(); }
    void write(const char* name, const std::string& script) const;
    TempDir dir_;
};

// The report a worker would write for a run of `seconds` on `ticket` (the token as the game
// got it, or "offline") that matched all its hashes with `score` and 3 stars.
struct FakeRun {
    std::uint64_t seed = 0;
    bool seeded = true;  // the run began from its seed
    std::string ticket = "offline";
    double seconds = 60;
    double longest_frame = 1.0 / 60;
    std::int32_t score = 1200;
    std::string outcome = "matched";  // or "differs", "bad"
    std::string tag;                  // makes the file (and its digest) differ from others
};
std::string fake_recording(const FakeRun& run);

}  // namespace online::test
