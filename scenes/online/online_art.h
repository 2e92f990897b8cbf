// Pictures of the online board's scene in the shape library: board rows and their highlight,
// the photo stand-in, the verified mark and the WATCH button of a row, the close control, the
// login dialog's field and the on-screen keys.
// Registered once at start-up. Panels and buttons of the run's interface are reused.
#pragma once

namespace online_art {

inline constexpr const char* kBoardCard = "online_board_card";    // 1010 x 1700
inline constexpr const char* kRow = "online_row";                 // 940 x 118
inline constexpr const char* kRowHighlight = "online_row_glow";   // 940 x 118, white (tinted)
inline constexpr const char* kPhotoStandIn = "online_photo";      // square
inline constexpr const char* kPhotoFrame = "online_photo_frame";  // square, over the photo
inline constexpr const char* kClose = "online_close";             // round
inline constexpr const char* kField = "online_field";             // 820 x 130
inline constexpr const char* kKey = "online_key";                 // 98 x 118
inline constexpr const char* kKeyWide = "online_key_wide";        // 200 x 118
inline constexpr const char* kKeySpace = "online_key_space";      // 500 x 118
inline constexpr const char* kBackspaceIcon = "online_backspace";
inline constexpr const char* kShiftIcon = "online_shift";
inline constexpr const char* kPersonIcon = "online_person";
inline constexpr const char* kDot = "circle";
inline constexpr const char* kVerifiedMark = "online_verified";  // round, a tick on a badge
inline constexpr const char* kWatchButton = "online_watch";      // 130 x 80

}  // namespace online_art

void RegisterOnlineArt();
