// The game's escaping of board names and the server's decoding: every text survives the
// round trip byte for byte, and the escaped form holds only characters an address may carry.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "board/name_codec.h"
#include "http/target.h"
#include "platform/net/url_escape.h"

namespace {
void Check(bool holds) {
    if (!holds) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string escaped = net::EscapeURL(text);
    for (char c : escaped) {
        const auto byte = static_cast<unsigned char>(c);
        Check(byte > 0x20 && byte < 0x7F && c != '/' && c != '?' && c != '#' && c != '&');
    }
    auto decoded = online::unescape_name(escaped);
    Check(decoded && *decoded == text);
    auto again = online::percent_decode(escaped);
    Check(again && *again == text);
    // Decoding what the fuzzer wrote directly never reads past the end.
    (void)online::unescape_name(text);
    (void)online::percent_decode(text);
    return 0;
}
