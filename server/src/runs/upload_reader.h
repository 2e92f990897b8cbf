#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "runs/worker_report.h"

namespace online {

// What an uploaded recording says of its run, read with the game's own reader without flying
// it: its summary, or why the file is refused (truncated, damaged, foreign, oversize, another
// simulation version). Runs in the verification worker, never in the server itself.
std::variant<WorkerSummary, std::string> read_upload(std::string_view recording);

}  // namespace online
