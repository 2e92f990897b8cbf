#pragma once

#include <string>
#include <string_view>

namespace online {

// The board's two codes: the write code (44 letters and digits) authorises add and the
// maintenance requests, the read code (24 lowercase hex digits) authorises pipe.
struct BoardCodes {
    std::string write_code;
    std::string read_code;
};

bool is_valid_write_code(std::string_view code);
bool is_valid_read_code(std::string_view code);

std::string generate_write_code();
std::string generate_read_code();

}  // namespace online
