/*
 * Reduces an address given as text to a pacing key, or tells whether it is the machine's own. Both
 * public functions go through parse, so brackets, zones and IPv4-mapped addresses are treated
 * alike in each. Text that does not parse gives the shared key "unknown" and does not count as
 * loopback.
 */
#include "pacing/client_key.h"

#include <arpa/inet.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <optional>

namespace online {
namespace {

constexpr std::size_t kMaxAddressText = 64;
constexpr std::array<unsigned char, 12> kMappedPrefix = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};

// With v6 false only the first four bytes have a meaning.
struct Parsed {
    bool v6 = false;
    std::array<unsigned char, 16> bytes{};
};

// inet_pton needs a terminated string; a zone ("fe80::1%eth0") is dropped first.
std::optional<Parsed> parse(std::string_view address) {
    if (address.size() >= 2 && address.front() == '[' && address.back() == ']') {
        address = address.substr(1, address.size() - 2);
    }
    address = address.substr(0, address.find('%'));
    // Checked before the copy below: at most 64 bytes go into 65 zeroed ones, so a terminator
    // remains.
    if (address.empty() || address.size() > kMaxAddressText) return std::nullopt;
    char text[kMaxAddressText + 1] = {};
    std::memcpy(text, address.data(), address.size());
    Parsed parsed;
    if (inet_pton(AF_INET, text, parsed.bytes.data()) == 1) return parsed;
    if (inet_pton(AF_INET6, text, parsed.bytes.data()) != 1) return std::nullopt;
    if (std::memcmp(parsed.bytes.data(), kMappedPrefix.data(), kMappedPrefix.size()) == 0) {
        std::memmove(parsed.bytes.data(), parsed.bytes.data() + 12, 4);
        return parsed;
    }
    parsed.v6 = true;
    return parsed;
}

}  // namespace

std::string client_key(std::string_view address) {
    const std::optional<Parsed> parsed = parse(address);
    if (!parsed) return "unknown";
    const auto& b = parsed->bytes;
    std::array<char, 48> text{};
    if (!parsed->v6) {
        std::snprintf(text.data(), text.size(), "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    } else {
        // Each pair of bytes makes one group, 0xfe and 0x80 giving "fe80"; the last eight bytes
        // are left out, so "fe80::1" becomes "fe80:0:0:0::/64".
        std::snprintf(text.data(), text.size(), "%x:%x:%x:%x::/64", b[0] << 8 | b[1],
                      b[2] << 8 | b[3], b[4] << 8 | b[5], b[6] << 8 | b[7]);
    }
    return text.data();
}

bool is_loopback_address(std::string_view address) {
    const std::optional<Parsed> parsed = parse(address);
    if (!parsed) return false;
    // The whole 127 block counts, and mapped addresses arrive here too.
    if (!parsed->v6) return parsed->bytes[0] == 127;
    static constexpr std::array<unsigned char, 16> kLoopback6 = {0, 0, 0, 0, 0, 0, 0, 0,
                                                                 0, 0, 0, 0, 0, 0, 0, 1};
    return parsed->bytes == kLoopback6;
}

}  // namespace online
