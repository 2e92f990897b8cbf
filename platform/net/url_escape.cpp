/*
 * Escapes text byte by byte for use in a URL.
 */
#include "platform/net/url_escape.h"

namespace net {

namespace {
constexpr std::string_view kReserved = "@&;:<=>?\"'/\\!#%+$,{}|^[]`";
constexpr char kHex[] = "0123456789abcdef";
}  // namespace

std::string EscapeURL(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Unsigned, so that bytes above 0x7F do not turn negative and index outside kHex.
        auto byte = static_cast<unsigned char>(ch);
        if (byte == ' ') {
            out += '+';
        } else if (byte < 0x20 || byte > 0x7E || kReserved.find(ch) != std::string_view::npos) {
            // The high four bits come first: the bytes 0xC3 0xA9 become %c3%a9.
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace net
