#pragma once

#include <string>
#include <string_view>

namespace online {

// The board's codes. Every game client holds the write code (44 letters and digits), which
// authorises add, and the read code (24 lowercase hex digits), which authorises pipe. Clearing
// the board and deleting entries need the administration code, of the write code's form, which
// only the operator holds: no client and no page is ever given it.
struct BoardCodes {
    std::string write_code;
    std::string read_code;
    std::string admin_code;
};

bool is_valid_write_code(std::string_view code);
bool is_valid_read_code(std::string_view code);
inline bool is_valid_admin_code(std::string_view code) {
    return is_valid_write_code(code);
}

std::string generate_write_code();
std::string generate_read_code();
inline std::string generate_admin_code() {
    return generate_write_code();
}

}  // namespace online
