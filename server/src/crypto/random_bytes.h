#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace online {

// Bytes from the kernel's random source; throws when it cannot deliver.
std::string random_bytes(std::size_t count);

// Uniformly drawn characters of `alphabet` (rejection sampling, no modulo bias).
std::string random_text(std::size_t length, std::string_view alphabet);

}  // namespace online
