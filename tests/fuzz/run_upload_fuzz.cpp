// The board's reading of an uploaded run (in its verification worker): any file is either
// refused with a reason or summarised, the summary's report line reads back as it was written,
// and the checks before a flight take any summary.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "runs/run_checks.h"
#include "runs/upload_reader.h"
#include "runs/worker_report.h"

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const std::variant<online::WorkerSummary, std::string> read = online::read_upload(file);
    if (const auto* why = std::get_if<std::string>(&read)) {
        Check(!why->empty());
        std::string line = online::format_bad_line(*why);
        line.pop_back();
        Check(online::parse_bad_line(line).has_value());
        return 0;
    }
    const online::WorkerSummary& summary = std::get<online::WorkerSummary>(read);
    std::string line = online::format_summary_line(summary);
    Check(line.back() == '\n' && line.find('\n') == line.size() - 1);
    line.pop_back();
    const auto back = online::parse_summary_line(line);
    Check(back.has_value());
    Check(back->seed == summary.seed && back->ticket == summary.ticket &&
          back->frames == summary.frames && back->score == summary.score);
    online::StoredTicket ticket{summary.seed, 0, 1, false};
    (void)online::refuse_before_flight(summary, ticket, 0);
    (void)online::refuse_before_flight(summary, std::nullopt, 0);
    return 0;
}
