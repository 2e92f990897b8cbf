// Pictures of the hangar screen, in the shape library: the carousel's arrows, the track icons,
// the bar fill and the pedestal under the ship.
#pragma once

namespace hangar_art {

inline constexpr const char* kArrowLeft = "hangar_arrow_left";
inline constexpr const char* kArrowRight = "hangar_arrow_right";
inline constexpr const char* kRate = "hangar_icon_rate";      // stacked chevrons
inline constexpr const char* kDamage = "hangar_icon_damage";  // a burst
inline constexpr const char* kBarFill = "hangar_bar_fill";    // 560 x 30, white (tinted)
inline constexpr const char* kPedestal = "hangar_pedestal";   // 560 x 120, a lit platform
inline constexpr const char* kDot = "hangar_dot";

void Register();

}  // namespace hangar_art
