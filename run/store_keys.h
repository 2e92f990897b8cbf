// The names of the keys the game keeps in the preferences store, in one place: what a key is
// called is part of every installed game's saved progress, so these spellings never change.
// Families of keys made from a number live with their owners: the missions' progress keys in
// missions/mission_catalogue.h, the ships' upgrade levels and costs in hangar/upgrade_table.h.
#pragma once

namespace store_key {

// Balances and lifetime counts (int).
inline constexpr const char* kTotalGems = "TotalGems";
inline constexpr const char* kTotalStars = "TotalStars";
inline constexpr const char* kTotalEnemies = "TotalEnemies";
inline constexpr const char* kTotalMiniBosses = "TotalMiniBosses";
inline constexpr const char* kTotalBosses = "TotalBosses";
inline constexpr const char* kHighScore = "HighScore";
inline constexpr const char* kGamesPlayed = "gameplayed";

// Settings (int, 1 on): music, sound effects, vibration, and the accessibility choices.
inline constexpr const char* kMusicOn = "MusicOn";
inline constexpr const char* kSfxOn = "SFXOn";
inline constexpr const char* kVibrationOn = "VibOn";
inline constexpr const char* kReducedFlashing = "ReducedFlashing";
inline constexpr const char* kBigBullets = "BigBullets";
inline constexpr const char* kSoundSwitchUsed = "SoundSwitchUsed";

// Ships: the chosen one, and ships 2 to 5 once bought (int, 1 bought).
inline constexpr const char* kSelectedPlayer = "SelectedPlayer";
inline constexpr const char* kPlayerUnlocked = "PlayerUnlocked";
inline constexpr const char* kPlayerUnlocked2 = "PlayerUnlocked2";
inline constexpr const char* kPlayerUnlocked3 = "PlayerUnlocked3";
inline constexpr const char* kPlayerUnlocked4 = "PlayerUnlocked4";

// Adverts and rating.
inline constexpr const char* kAdFree = "AdFree";
inline constexpr const char* kTwoGamesAd = "2GamesAd";
inline constexpr const char* kRateCount = "RateCount";
inline constexpr const char* kGameRated = "GameRated";

// The online board and login.
inline constexpr const char* kOnlineScore = "onlinescore";
inline constexpr const char* kDeviceId = "deviceID";
inline constexpr const char* kFacebookLogged = "FBLogged";

// The mission board: where the menu opens, its progress bar and scroll, the mission shown.
inline constexpr const char* kToMissions = "ToMissions";
inline constexpr const char* kBoardProgress = "MProgress";
inline constexpr const char* kBoardScroll = "MPValue";
inline constexpr const char* kPresentMission = "PRESENTMISSION";

}  // namespace store_key
