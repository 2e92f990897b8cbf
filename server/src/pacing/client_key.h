#pragma once

#include <string>
#include <string_view>

namespace online {

// The key a client is paced by, from its address as text: an IPv4 address stands for itself
// (also when written as an IPv4-mapped IPv6 address); an IPv6 address stands for its /64
// prefix, the block one household or one machine is given, so hopping through the addresses
// of one's own prefix gains nothing. Anything else (no address, say) is one key for all such
// clients, bounded in length.
std::string client_key(std::string_view address);

// Whether the address is the machine's own (127.0.0.0/8, ::1 or IPv4-mapped 127.x).
bool is_loopback_address(std::string_view address);

}  // namespace online
