#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace online {

// An IP address literal in its one canonical text form: IPv4 dotted ("192.0.2.7"), IPv6 as
// inet_ntop writes it ("2001:db8::1"), an IPv4-mapped IPv6 address as the IPv4 address it
// maps. Nothing for anything else (names, ports, brackets, zone ids).
std::optional<std::string> canonical_ip(std::string_view text);

// What counts as one client when its connections are counted: an IPv4 address, or the /64
// network of an IPv6 address ("2001:db8:1:2::/64"), as one subscriber is given a whole /64.
// `address` is canonical (see canonical_ip); anything else is returned as it is.
std::string address_group(std::string_view address);

// The client an X-Forwarded-For header names last: the hop the operator's proxy appended
// (the ones before it were sent by the client and prove nothing). `header` is every value of
// the header joined by ", " in the order they came. Takes "1.2.3.4", "1.2.3.4:5678",
// "2001:db8::1" and "[2001:db8::1]:5678"; nothing when the last hop is not an IP address.
std::optional<std::string> last_forwarded_for(std::string_view header);

}  // namespace online
