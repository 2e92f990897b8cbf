// Escaping of a text for a path segment or query value of the online board's addresses.
#pragma once

#include <string>
#include <string_view>

namespace net {

// The text's UTF-8 bytes: a space becomes "+"; bytes below 0x20 or above 0x7E and the
// characters @ & ; : < = > ? " ' / \ ! # % + $ , { } | ^ [ ] ` become "%" and two lowercase
// hex digits; every other byte is kept.
std::string EscapeURL(std::string_view text);

}  // namespace net
