#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace online {

// Which Host headers a server that serves the game's page answers. A page from any other
// name could be an attacker's whose DNS name was pointed at this server (DNS rebinding):
// the browser would let that page read the board's codes. Allowed: an IP address literal
// (IPv4, or IPv6 in brackets), "localhost", or a name the operator gave; each with or without
// a port, names in any case and with or without a final dot.
class HostCheck {
public:
    explicit HostCheck(std::vector<std::string> public_names);

    bool allows(std::string_view host_header) const;

private:
    std::vector<std::string> names_;  // lowercase, without a final dot
};

}  // namespace online
