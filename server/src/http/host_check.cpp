/*
 * Decides whether a Host header names this server. The operator's names are normalised once at
 * construction, and each header is normalised the same way before the two are compared. A
 * bracketed address, then a port, then a bare address or name are taken apart in that order, and a
 * value that fits none of these forms is refused.
 */
#include "http/host_check.h"

#include <algorithm>

#include "http/client_address.h"

namespace online {
namespace {

std::string lowercase_name(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    if (!out.empty() && out.back() == '.') out.pop_back();
    return out;
}

bool is_port(std::string_view text) {
    // An empty port is refused, so "localhost:" does not pass although "localhost" does.
    if (text.empty() || text.size() > 5) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

HostCheck::HostCheck(std::vector<std::string> public_names) {
    for (const std::string& name : public_names) names_.push_back(lowercase_name(name));
}

bool HostCheck::allows(std::string_view host) const {
    if (host.starts_with('[')) {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos) return false;
        const std::string_view rest = host.substr(close + 1);
        if (!rest.empty() && !(rest.front() == ':' && is_port(rest.substr(1)))) return false;
        const std::string_view address = host.substr(1, close - 1);
        // Only IPv6 belongs in brackets.
        return address.find(':') != std::string_view::npos && canonical_ip(address).has_value();
    }
    if (const std::size_t colon = host.rfind(':'); colon != std::string_view::npos) {
        if (!is_port(host.substr(colon + 1))) return false;
        host = host.substr(0, colon);
    }
    // A colon left after the port was cut means an IPv6 address without brackets: "::1" loses "1"
    // as its port, leaves ":" and is refused.
    if (host.empty() || host.find(':') != std::string_view::npos) return false;
    if (canonical_ip(host)) return true;
    const std::string name = lowercase_name(host);
    if (name == "localhost") return true;
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

}  // namespace online
