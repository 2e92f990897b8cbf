// Reading login names: whatever a player types, a name that is accepted is normalised UTF-8 of
// 1 to 32 characters without control characters or outer spaces, and reading it again gives
// the same name and key (a stored name finds its own account).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "social/login_name.h"

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

std::size_t code_points(std::string_view utf8) {
    std::size_t count = 0;
    for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view typed(reinterpret_cast<const char*>(data), size);
    const auto read = online::read_login_name(typed);
    const auto* name = std::get_if<online::LoginName>(&read);
    if (!name) {
        Check(!std::get<online::LoginNameProblem>(read).reason.empty());
        return 0;
    }
    const std::string& display = name->display;
    Check(online::valid_utf8(display) && !name->key.empty());
    Check(code_points(display) >= 1 && code_points(display) <= 32);
    Check(display.front() != ' ' && display.back() != ' ');
    Check(display.find("  ") == std::string::npos);
    for (const char c : display) Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
    const auto again = online::read_login_name(display);
    const auto* same = std::get_if<online::LoginName>(&again);
    Check(same && same->display == display && same->key == name->key);
    return 0;
}
