#pragma once

#include <cstdio>
#include <string>

namespace online {

// The verification worker (see verifier_pool.h): reads a recording from `in`, writes its
// report (worker_report.h) to `out`, flying the run with the game's own simulation, which is
// linked into the server's program for this. Returns the process's exit code.
int run_verify_worker(std::FILE* in, std::FILE* out);

}  // namespace online
