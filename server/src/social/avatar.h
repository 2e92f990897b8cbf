#pragma once

#include <cstdint>
#include <string>

namespace online {

constexpr int kAvatarSize = 128;

// A 128x128 PNG drawn from the user id alone: a mirrored 5x5 pattern in a colour taken from
// a hash of the id, so every player gets the same picture every time.
std::string draw_avatar_png(std::uint64_t user_id);

}  // namespace online
