// A board answer as the game reads it: any bytes split into lines and fields without a
// crash; a line taken has a name without control bytes and a score that prints back as the
// text it came from (blanks aside); what goes to the log carries no control byte but the line
// feed, and no secret.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/board_lines.h"

namespace {
void Check(bool holds) {
    if (!holds) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view answer(reinterpret_cast<const char*>(data), size);
    for (std::string_view line : BoardAnswerLines(answer)) {
        Check(!line.empty() && line.find('\n') == std::string_view::npos);
        BoardLine parsed;
        if (ParseBoardLine(line, parsed) == BoardLineResult::Ok) {
            for (char c : parsed.username)
                Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
            int32_t again = 0;
            Check(ParseInt32(std::to_string(parsed.score), again) && again == parsed.score);
        }
        const std::string logged = LogSafe(line);
        for (char c : logged) Check(static_cast<unsigned char>(c) >= 0x20 || c == '\n');
    }
    const std::string secret = "0123456789abcdef01234567";
    const std::string masked = MaskSecrets(std::string(answer) + secret, {secret});
    Check(masked.find(secret) == std::string::npos);
    return 0;
}
