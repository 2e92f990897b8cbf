#pragma once

#include <string>
#include <string_view>

namespace online::test {

// Escapes a board user name the way the game does before it puts it into a request path:
// space -> "+"; bytes outside 0x20..0x7E and the characters @&;:<=>?"'/\!#%+$,{}|^[]`
// -> "%" and two lowercase hex digits; everything else unchanged.
inline std::string game_escape(std::string_view name) {
    constexpr std::string_view kReserved = "@&;:<=>?\"'/\\!#%+$,{}|^[]`";
    constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == ' ') {
            out.push_back('+');
        } else if (byte < 0x20 || byte > 0x7e || kReserved.find(c) != std::string_view::npos) {
            out.push_back('%');
            out.push_back(kDigits[byte >> 4]);
            out.push_back(kDigits[byte & 0x0f]);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace online::test
