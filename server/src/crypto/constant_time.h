#pragma once

#include <string_view>

namespace online {

// Compares a received secret with the expected one. The running time depends only on the
// length of `expected`, never on where (or whether) the two differ.
bool constant_time_equal(std::string_view received, std::string_view expected);

}  // namespace online
