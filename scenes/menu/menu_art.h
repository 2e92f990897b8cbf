// Pictures of the main menu in the shape library: cards and buttons drawn for the size they are
// used at (so their corners stay round), and the menu's icons. The run's pictures (star, gem,
// trophy, check, play...) are shared through run_art.h.
#pragma once

#include <string>

#include "platform/engine/math.h"
#include "platform/ui/widgets.h"
#include "scenes/art/run_art.h"

namespace menu_art {

// Colour families of cards and buttons.
enum class Tone { Navy, Glass, Blue, Green, Gold, Grey, Red, Purple };

// A rounded card of `size` (canvas units) in a tone: a rim and a fill; registered once per size.
std::string Card(engine::Vec2 size, Tone tone = Tone::Navy);
// Makes `image` a card of `size`: the picture of Card() for sizes a picture cache holds, and
// for larger ones a plain rounded panel in the tone's face colour (drawn as a few big
// rectangles, which a software renderer fills far faster than a large shape's outline).
void StyleCard(ui::Image& image, engine::Vec2 size, Tone tone = Tone::Navy);
// A raised button face of `size`: rim, face and a shine on its upper half.
std::string ButtonFace(engine::Vec2 size, Tone tone);
// A pill (fully rounded ends) of `size`, as behind the balances.
std::string Pill(engine::Vec2 size, Tone tone);

// Icons, drawn in the unit square; most are white so an image's colour can tint them.
inline constexpr const char* kStar = run_art::kStar;
inline constexpr const char* kGem = run_art::kGem;
inline constexpr const char* kTrophy = run_art::kTrophy;
inline constexpr const char* kCheck = run_art::kCheck;
inline constexpr const char* kPlay = run_art::kPlayIcon;
inline constexpr const char* kMenu = "menu_icon_menu";         // three bars
inline constexpr const char* kBack = "menu_icon_back";         // arrow to the left
inline constexpr const char* kClose = "menu_icon_close";       // a cross
inline constexpr const char* kPlus = "menu_icon_plus";         // a plus in a green disc
inline constexpr const char* kGear = "menu_icon_gear";         // settings
inline constexpr const char* kChart = "menu_icon_chart";       // statistics
inline constexpr const char* kHelp = "menu_icon_help";         // a question mark
inline constexpr const char* kPodium = "menu_icon_podium";     // online board
inline constexpr const char* kFlag = "menu_icon_flag";         // missions
inline constexpr const char* kWrench = "menu_icon_wrench";     // hangar
inline constexpr const char* kCart = "menu_icon_cart";         // shop
inline constexpr const char* kLock = "menu_icon_lock";         // a padlock
inline constexpr const char* kVideo = "menu_icon_video";       // a film frame with a triangle
inline constexpr const char* kNote = "menu_icon_note";         // music
inline constexpr const char* kSpeaker = "menu_icon_speaker";   // sound effects
inline constexpr const char* kVibrate = "menu_icon_vibrate";   // vibration
inline constexpr const char* kEye = "menu_icon_eye";           // calm flashes
inline constexpr const char* kBigShot = "menu_icon_big_shot";  // big bullets
inline constexpr const char* kSkull = "menu_icon_skull";       // enemies destroyed
inline constexpr const char* kSwitchOn = "menu_switch_on";     // 220 x 100: a lit switch
inline constexpr const char* kSwitchOff = "menu_switch_off";   // 220 x 100: a dark switch
inline constexpr const char* kBarBack = "menu_bar_back";       // 600 x 36: progress bar trough
inline constexpr const char* kGlow = "menu_glow";              // soft halo behind the ship
inline constexpr const char* kTitle = "menu_title_swoosh";     // 900 x 80 underline of the title
inline constexpr const char* kShade = run_art::kDim;           // full-screen shade of modals

// Colours of the menu's texts and accents.
inline constexpr engine::Color kWhite{0.96f, 0.97f, 1.0f, 1};
inline constexpr engine::Color kMuted{0.62f, 0.70f, 0.86f, 1};
inline constexpr engine::Color kFaint{0.42f, 0.48f, 0.62f, 1};
inline constexpr engine::Color kGold{1.0f, 0.82f, 0.25f, 1};
inline constexpr engine::Color kCyan{0.35f, 0.90f, 1.0f, 1};
inline constexpr engine::Color kGreen{0.45f, 0.95f, 0.55f, 1};
inline constexpr engine::Color kRed{1.0f, 0.38f, 0.34f, 1};

}  // namespace menu_art

void RegisterMenuArt();
