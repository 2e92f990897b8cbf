/*
 * Produces the shell scripts that play the worker and the report text a test uploads as its
 * recording. The constructor writes the scripts into the object's temporary folder, and the echo
 * scripts hand the uploaded text back, so the values in FakeRun decide the verdict the server
 * receives.
 */
#include "support/fake_worker.h"

#include <fstream>
#include <stdexcept>

namespace online::test {

FakeWorkers::FakeWorkers() {
    // At most a report's worth: a worker writes a few short lines.
    write("echo", "exec head -c 4096\n");
    write("slow-echo", "sleep 1\nexec head -c 4096\n");
    // The summary is out before the loop starts, and the loop uses up CPU time instead of
    // sleeping, so a limit on CPU time applies to it.
    write("spinner",
          "printf 'summary 1 0 0 0.000000 0.000000 0 0 6f66666c696e65\\n'\n"
          "while :; do :; done\n");
}

void FakeWorkers::write(const char* name, const std::string& script) const {
    const std::filesystem::path file = dir_.path() / name;
    std::ofstream(file) << "#!/bin/sh\n" << script;
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    if (!std::filesystem::exists(file)) throw std::runtime_error("cannot write " + file.string());
}

std::string fake_recording(const FakeRun& run) {
    WorkerSummary summary;
    summary.seed = run.seed;
    summary.seeded = run.seeded;
    // At 60 frames a second, a 60-second run has 3600 frames and, below, 3600 / 60 = 60 stored
    // hashes.
    summary.frames = static_cast<std::uint32_t>(run.seconds * 60);
    summary.seconds = run.seconds;
    summary.longest_frame = run.longest_frame;
    summary.score = run.score;
    summary.stars = 3;
    summary.ticket = run.ticket;
    WorkerResult result;
    // Text other than "matched" or "differs" falls through to bad.
    result.outcome = run.outcome == "matched"   ? WorkerResult::Outcome::matched
                     : run.outcome == "differs" ? WorkerResult::Outcome::differs
                                                : WorkerResult::Outcome::bad;
    result.frames = summary.frames;
    result.score = run.score;
    result.stars = 3;
    result.hashes_stored = summary.frames / 60;
    result.hashes_matched = run.outcome == "matched" ? result.hashes_stored : 1;
    result.first_different_frame = run.outcome == "differs" ? 120 : 0;
    result.reason = run.outcome == "bad" ? "the recording is damaged" : "";
    // The worker reads the whole file: a tag line after the report changes the file alone.
    return format_summary_line(summary) + format_result_line(result) + run.tag;
}

}  // namespace online::test
