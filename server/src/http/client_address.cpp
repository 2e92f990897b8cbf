/*
 * Reduces textual client addresses to one spelling, so that the same client compares equal however
 * it was written. last_forwarded_for takes the final hop of a forwarding header, strips brackets
 * and port and leaves validation to canonical_ip; address_group widens an IPv6 address to its /64
 * network.
 */
#include "http/client_address.h"

#include <arpa/inet.h>

#include <array>
#include <cstring>

namespace online {
namespace {

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Checks a port's form only: one to five digits, the width of 65535. Its value does not matter,
// since the port is dropped.
bool all_digits(std::string_view text) {
    if (text.empty() || text.size() > 5) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> canonical_ip(std::string_view text) {
    // inet_pton needs a terminated string; no address literal is longer than this.
    std::array<char, INET6_ADDRSTRLEN + 1> buffer{};
    // Rejecting a text as long as the buffer leaves at least one of its zero bytes in place as the
    // terminator.
    if (text.empty() || text.size() >= buffer.size()) return std::nullopt;
    std::memcpy(buffer.data(), text.data(), text.size());
    std::array<char, INET6_ADDRSTRLEN> out{};
    in_addr v4{};
    if (::inet_pton(AF_INET, buffer.data(), &v4) == 1) {
        return std::string(::inet_ntop(AF_INET, &v4, out.data(), out.size()));
    }
    in6_addr v6{};
    if (::inet_pton(AF_INET6, buffer.data(), &v6) != 1) return std::nullopt;
    // An IPv4 address mapped into IPv6 sits in the last four of the 16 bytes; unwrapping it gives
    // the same text as the plain IPv4 form.
    if (IN6_IS_ADDR_V4MAPPED(&v6)) {
        std::memcpy(&v4, v6.s6_addr + 12, sizeof v4);
        return std::string(::inet_ntop(AF_INET, &v4, out.data(), out.size()));
    }
    return std::string(::inet_ntop(AF_INET6, &v6, out.data(), out.size()));
}

std::string address_group(std::string_view address) {
    std::array<char, INET6_ADDRSTRLEN + 1> buffer{};
    in6_addr v6{};
    if (address.find(':') == std::string_view::npos || address.size() >= buffer.size()) {
        return std::string(address);
    }
    std::memcpy(buffer.data(), address.data(), address.size());
    if (::inet_pton(AF_INET6, buffer.data(), &v6) != 1) return std::string(address);
    // Clears the low 64 bits, so hosts that share the upper 64 get one key. Texts that are not
    // IPv6 were returned unchanged above.
    std::memset(v6.s6_addr + 8, 0, 8);
    std::array<char, INET6_ADDRSTRLEN> out{};
    return std::string(::inet_ntop(AF_INET6, &v6, out.data(), out.size())) + "/64";
}

std::optional<std::string> last_forwarded_for(std::string_view header) {
    // Proxies append to this header, so the last hop is the one the nearest proxy wrote; earlier
    // ones may come from the client.
    const std::size_t comma = header.rfind(',');
    std::string_view hop =
        trim(comma == std::string_view::npos ? header : header.substr(comma + 1));
    if (hop.starts_with('[')) {
        const std::size_t close = hop.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        const std::string_view rest = hop.substr(close + 1);
        if (!rest.empty() && !(rest.front() == ':' && all_digits(rest.substr(1)))) {
            return std::nullopt;
        }
        // The opening bracket takes index 0, so a closing one at index 4 leaves 3 characters
        // between them.
        return canonical_ip(hop.substr(1, close - 1));
    }
    // One colon is an IPv4 address with a port; more are an IPv6 address.
    if (const std::size_t colon = hop.find(':');
        colon != std::string_view::npos && hop.find(':', colon + 1) == std::string_view::npos) {
        if (!all_digits(hop.substr(colon + 1))) return std::nullopt;
        hop = hop.substr(0, colon);
    }
    return canonical_ip(hop);
}

}  // namespace online
