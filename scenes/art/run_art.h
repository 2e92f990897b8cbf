// Pictures of the run's interface in the shape library: panels, buttons, the health bar, icons
// and the low-health vignette. Registered once at start-up.
#pragma once

namespace run_art {

// Rounded panels and buttons are drawn for the aspect ratio they are used at, so their corners
// stay round when stretched over their rectangle.
inline constexpr const char* kCard = "run_card";               // 860 x 700 and alike
inline constexpr const char* kTallCard = "run_card_tall";      // 900 x 1100
inline constexpr const char* kBanner = "run_banner";           // 900 x 170
inline constexpr const char* kHint = "run_hint";               // 760 x 180
inline constexpr const char* kNotice = "run_notice";           // 760 x 130, red rim
inline constexpr const char* kButton = "run_button";           // 400 x 150, green
inline constexpr const char* kButtonBlue = "run_button_blue";  // 400 x 150
inline constexpr const char* kButtonGold = "run_button_gold";  // 400 x 150
inline constexpr const char* kButtonGrey = "run_button_grey";  // 400 x 150
inline constexpr const char* kBarFrame = "run_bar_frame";      // 560 x 48
inline constexpr const char* kBarFill = "run_bar_fill";        // 540 x 32
inline constexpr const char* kDim = "run_dim";                 // full screen shade
inline constexpr const char* kPlate = "run_plate";             // a plain white rectangle
inline constexpr const char* kFlash = "run_flash";             // full screen, white
inline constexpr const char* kVignette = "run_vignette";       // full screen red edges
inline constexpr const char* kStar = "run_star";
inline constexpr const char* kGem = "run_gem";
inline constexpr const char* kHeart = "run_heart";
inline constexpr const char* kPauseButton = "run_pause";
inline constexpr const char* kPlayIcon = "run_play";
inline constexpr const char* kRestartIcon = "run_restart";
inline constexpr const char* kHomeIcon = "run_home";
inline constexpr const char* kTrophy = "run_trophy";
inline constexpr const char* kBullet = "run_bullet";
inline constexpr const char* kCheck = "run_check";

}  // namespace run_art

void RegisterRunArt();
