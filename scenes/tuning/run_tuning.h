// Tuning values and settings of the run's interface: the store page, the advert countdown,
// the interface's colours and its texts.
#pragma once

#include "platform/engine/math.h"

namespace run_tuning {

// The game's page in the app store, opened by the rate-us panel.
inline constexpr const char* kStorePageAddress =
    "https://play.google.com/store/apps/details?id=com.studio.spaceshooter";

// Seconds of game time between due interstitials, and the reload value.
inline constexpr float kAdTime = 180;
inline constexpr float kSetAdTime = 180;

// Volume of the run's music player.
inline constexpr float kMusicVolume = 0.6f;

// Colours of the interface.
inline constexpr engine::Color kTextWhite{0.96f, 0.97f, 1.0f, 1};
inline constexpr engine::Color kTextMuted{0.62f, 0.70f, 0.86f, 1};
inline constexpr engine::Color kGold{1.0f, 0.82f, 0.25f, 1};
inline constexpr engine::Color kCyan{0.35f, 0.90f, 1.0f, 1};
inline constexpr engine::Color kWarningRed{1.0f, 0.33f, 0.30f, 1};
inline constexpr engine::Color kSuccessGreen{0.45f, 0.95f, 0.55f, 1};
inline constexpr engine::Color kDimBackdrop{0.01f, 0.02f, 0.06f, 0.62f};
// The continue offer's shade over the game-over screen: lighter, the screen is dimmed already.
inline constexpr engine::Color kOfferShade{1, 1, 1, 0.6f};

// Depth in canvas units of the band at the top of the 1080x1920 canvas that the heads-up
// display takes (scores, health, the encounters' bars). The ship is kept below it and the
// mini-bosses and bosses hold station below it.
inline constexpr float kHudBand = 345;

// The heads-up display's plate: a dark band under it, so that nothing flying shows through.
inline constexpr engine::Color kHudPlate{0.02f, 0.03f, 0.08f, 0.88f};
inline constexpr engine::Color kHudPlateEdge{0.35f, 0.55f, 1.0f, 0.35f};

// The run's start: the mission's card and the hint sit in the lower half of the play field,
// clear of where the first enemies come in, and fade out after a few seconds.
inline constexpr float kStartCardY = 195;  // centre above the bottom edge, canvas units
inline constexpr float kHintY = 640;
inline constexpr float kStartFadeDelay = 3;
inline constexpr float kStartFadeSeconds = 0.6f;

// The encounters' announcements ("MINI BOSS INCOMING", the boss warning): centred at this
// share of the canvas height, in the lower half of the play field, below every encounter.
inline constexpr float kAnnouncementY = 0.36f;
inline constexpr float kAnnouncementHeight = 160;

// What a hit and a big kill look like: the strength and fade of the red knock at the
// screen's edges and of the white flash.
inline constexpr float kHitKnockStrength = 0.85f, kHitKnockSeconds = 0.35f;
inline constexpr float kKillFlashStrength = 0.6f, kKillFlashSeconds = 0.45f;

// Seconds a shown panel takes to pop in, and the low-health warning's pulse.
inline constexpr float kPopInSeconds = 0.18f;
inline constexpr float kBlinkPeriodSeconds = 0.7f;
// With calm flashes the warning only breathes between this alpha and full.
inline constexpr float kCalmBlinkMinAlpha = 0.7f;
// The low-health alarm sounds at most this often (real seconds).
inline constexpr float kAlarmRepeatSeconds = 3;

// Texts of the interface (the ones the run controller writes itself live with it).
inline constexpr const char* kTutorialText = "DRAG TO MOVE YOUR SHIP";
inline constexpr const char* kTutorialSubText = "IT FIRES BY ITSELF";
inline constexpr const char* kBestLabel = "BEST";
inline constexpr const char* kNewHighScorePopup = "NEW HIGH SCORE!";
inline constexpr const char* kGameOverTitle = "GAME OVER";
inline constexpr const char* kScoreLabel = "SCORE";
inline constexpr const char* kNewBestText = "NEW BEST SCORE!";
inline constexpr const char* kRestartLabel = "RESTART";
inline constexpr const char* kHomeLabel = "HOME";
inline constexpr const char* kContinueTitle = "CONTINUE?";
inline constexpr const char* kContinueLine = "Carry on from where you blew up";
inline constexpr const char* kPayGemsLabel = "5";
inline constexpr const char* kPayGemsCaption = "CONTINUE";
inline constexpr const char* kWatchVideoLabel = "WATCH VIDEO";
inline constexpr const char* kNotEnoughGems = "Not Enough Gems";
inline constexpr const char* kRateTitle = "ENJOYING THE GAME?";
inline constexpr const char* kRateLine = "Rate us on the store - it helps a lot!";
inline constexpr const char* kRateNowLabel = "RATE NOW";
inline constexpr const char* kRateLaterLabel = "LATER";
inline constexpr const char* kPausedTitle = "PAUSED";
inline constexpr const char* kResumeLabel = "RESUME";
inline constexpr const char* kChallengeDoneLabel = "CHALLENGE COMPLETED";
inline constexpr const char* kMissionDoneTitle = "MISSION COMPLETE";
inline constexpr const char* kMissionDoneLine = "All three challenges done!";
inline constexpr const char* kToMissionsLabel = "MISSIONS";
inline constexpr const char* kKeepPlayingLabel = "PLAY ON";

}  // namespace run_tuning
