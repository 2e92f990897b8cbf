#pragma once

#include <cstddef>

namespace online {

// The largest recording the board takes as an upload (a 5-minute run is 75 to 135 KB).
inline constexpr std::size_t kMostUploadBytes = 4 * 1024 * 1024;

}  // namespace online
