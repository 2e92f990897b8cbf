#pragma once

#include <array>
#include <string>
#include <string_view>

namespace online {

using Sha256Digest = std::array<unsigned char, 32>;

Sha256Digest sha256(std::string_view data);

// Lowercase hexadecimal form of the digest, as stored for hashed secrets and tokens.
std::string sha256_hex(std::string_view data);

std::string to_hex(std::string_view bytes);

}  // namespace online
