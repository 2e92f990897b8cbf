// Texts and timings of the main menu.
#pragma once

namespace menu_texts {

// Being `inline constexpr`, these can sit in a header that several source files include, with one
// shared object for each constant.
inline constexpr const char* kTitle = "SPACE SHOOTER";
inline constexpr const char* kSubtitle = "DEFEND THE OUTER RIM";
inline constexpr const char* kBest = "BEST";
inline constexpr const char* kPlay = "PLAY";
inline constexpr const char* kMissions = "MISSIONS";
inline constexpr const char* kHangar = "HANGAR";
inline constexpr const char* kShop = "SHOP";
// This text, kStatistics and kHelp each appear twice: as an entry of the sliding menu and as the
// title of the panel it opens. A change shows in both, so it has to fit the entry as well as the
// title.
inline constexpr const char* kSettings = "SETTINGS";
inline constexpr const char* kStatistics = "STATISTICS";
inline constexpr const char* kHelp = "HOW TO PLAY";
inline constexpr const char* kBoard = "ONLINE BOARD";
inline constexpr const char* kMenu = "MENU";

// Settings.
inline constexpr const char* kMusic = "MUSIC";
inline constexpr const char* kEffects = "SOUND EFFECTS";
inline constexpr const char* kVibration = "VIBRATION";
inline constexpr const char* kSettingsNote = "Settings are kept on this device.";
inline constexpr const char* kAccessibility = "ACCESSIBILITY";
inline constexpr const char* kReducedFlashing = "CALM FLASHES";
// Second lines such as this are drawn at the least font size in a box 380 wide and 84 high beside
// the switch, so they have to stay short.
inline constexpr const char* kReducedFlashingLine = "softer flashes, no shake";
inline constexpr const char* kBigBullets = "BIG BULLETS";
inline constexpr const char* kBigBulletsLine = "bigger shots, same hit box";
inline constexpr const char* kSoundIsOff = "Sound is off";
inline constexpr const char* kTurnOn = "TURN ON";

// Statistics.
inline constexpr const char* kEnemiesDestroyed = "ENEMIES DESTROYED";
inline constexpr const char* kMiniBossesDestroyed = "MINI-BOSSES DESTROYED";
inline constexpr const char* kBossesDefeated = "BOSSES DEFEATED";
inline constexpr const char* kWatchBestRun = "WATCH BEST RUN";
inline constexpr const char* kWatchLastRun = "WATCH LAST RUN";

// Help: one line per point.
inline constexpr const char* kHelpLines[] = {
    "Drag anywhere to steer. Your ship fires by itself.",
    "Shoot enemies for points. Dodge rocks and enemy fire.",
    "Fly into stars and gems to collect them.",
    "Health packs heal you; power-ups give a triple shot.",
    "Mini-bosses and bosses arrive as you go: beat them!",
    "Missions pay stars or gems once all three challenges are done.",
};

// Mission board.
inline constexpr const char* kMissionsTitle = "MISSIONS";
// Unlike the panel titles, the board's heading above has its own constant, so it can change
// without changing the sliding menu's entry.
inline constexpr const char* kStartMission = "PLAY MISSION";
inline constexpr const char* kFreePlay = "FREE PLAY";
inline constexpr const char* kClaim = "CLAIM";
inline constexpr const char* kClaimed = "REWARD CLAIMED";
inline constexpr const char* kSkip = "SKIP";
inline constexpr const char* kLocked = "Complete the previous mission to unlock it";
inline constexpr const char* kMissionComplete = "MISSION COMPLETE!";
inline constexpr const char* kRewardHint = "Complete all three challenges to earn the reward";
inline constexpr const char* kDone = "DONE";

// Seconds: screens slide in, modal cards pop in; the fade panel fades out.
inline constexpr float kScreenSlideSeconds = 0.2f;
inline constexpr float kPopSeconds = 0.18f;
// Passed to the MenuFadeOut of the panel that covers the scene at the start; a longer time keeps
// the menu hidden for longer.
inline constexpr float kFadeSeconds = 0.28f;
// The length of both drawer clips, so opening and closing take the same time.
inline constexpr float kDrawerSeconds = 0.22f;

}  // namespace menu_texts
