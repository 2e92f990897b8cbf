// Texts, colours and sizes of the online board's scene "01_MainMenu".
#pragma once

#include "platform/engine/math.h"

namespace online_tuning {

// Colours are red, green, blue and alpha from 0 to 1. An alpha below 1 lets the picture behind
// show: kShade at 0.78 leaves 22 percent of it, kKeyboardBack at 0.97 almost nothing.
inline constexpr engine::Color kTextWhite{0.96f, 0.97f, 1.0f, 1};
inline constexpr engine::Color kTextMuted{0.62f, 0.70f, 0.86f, 1};
inline constexpr engine::Color kGold{1.0f, 0.82f, 0.25f, 1};
inline constexpr engine::Color kCyan{0.35f, 0.90f, 1.0f, 1};
inline constexpr engine::Color kWarningRed{1.0f, 0.40f, 0.36f, 1};
inline constexpr engine::Color kShade{0.01f, 0.02f, 0.06f, 0.78f};
inline constexpr engine::Color kKeyboardBack{0.03f, 0.05f, 0.12f, 0.97f};
// The row template's own colours (the first three rows turn them white).
inline constexpr engine::Color kRowName{0.80f, 0.86f, 0.98f, 1};
// The same numbers as kGold but a separate constant, so a change to one does not carry over to the
// other.
inline constexpr engine::Color kRowScore{1.0f, 0.82f, 0.25f, 1};

// The board's rows: height and gap in canvas units.
inline constexpr float kRowHeight = 118;
// Ten rows take 10 * 118 + 9 * 12 = 1288 units, which fits the list's 1400 with its padding of 5,
// so ten entries need no scrolling. The row pictures are drawn for 940 x 118 with the numbers
// written out in online_art.cpp; a new row height has to be entered there too, or the corners
// stretch.
inline constexpr float kRowGap = 12;

// Set on the music source before the stored settings are applied to it.
inline constexpr float kMusicVolume = 0.35f;

// The scene's texts.
inline constexpr const char* kTitle = "LEADERBOARD";
inline constexpr const char* kSubtitle = "Fly for a place in the top ten";
inline constexpr const char* kBestLabel = "YOUR BEST";
inline constexpr const char* kBestHint = "Log in to put your best score on the board";
inline constexpr const char* kLoginLabel = "LOG IN";
inline constexpr const char* kLoggedInLabel = "LOGGED IN AS";
inline constexpr const char* kBoardLabel = "TOP PILOTS";
inline constexpr const char* kHomeLabel = "HOME";
inline constexpr const char* kBoardTitle = "TOP PILOTS";
inline constexpr const char* kConnecting = "CONNECTING";
inline constexpr const char* kOfflineTitle = "BOARD OFFLINE";
inline constexpr const char* kOfflineLine =
    "The board can't be reached right now.\nIt keeps trying by itself.";
// Meant for the same labels as the offline pair, so it should keep the same shape: a short title
// and a text broken by hand into two lines for a box of 760 x 130.
inline constexpr const char* kRefusedTitle = "BOARD REFUSED";
inline constexpr const char* kRefusedLine =
    "The server refused the game's codes\n(wrong codes in settings.conf).";
inline constexpr const char* kEmptyTitle = "NO SCORES YET";
inline constexpr const char* kEmptyLine =
    "Fly a run: your best goes up\nthe next time you open the board.";
inline constexpr const char* kEmptyLineLoggedOut =
    "Log in and fly: your best goes up\nthe next time you open the board.";
inline constexpr const char* kRowNameStandIn = "Pilot";
inline constexpr engine::Color kVerifiedGreen{0.35f, 0.95f, 0.62f, 1};
inline constexpr const char* kWatchLabel = "WATCH";
// This text and the next three go to LeaderboardDatabase: three concern watching a run, while
// kScoreNeedsRun concerns sending up the player's own score.
inline constexpr const char* kNoRunToWatch = "The board keeps no run of this pilot to watch.";
inline constexpr const char* kOtherVersionRun =
    "This run was flown on another version of the game: it can't be shown here.";
inline constexpr const char* kScoreNeedsRun =
    "The board takes only scores it has seen flown: your next best run goes up with its score.";
inline constexpr const char* kRunNotDownloaded = "The run couldn't be fetched: try again later.";
inline constexpr const char* kDialogTitle = "YOUR PILOT NAME";
inline constexpr const char* kDialogLine = "Other pilots see it next to your score";
inline constexpr const char* kNamePlaceholder = "Type a name";
// The dialog's problem texts have a single line of 880 x 60 units at size 38, so they must stay
// short and without line breaks.
inline constexpr const char* kEmptyName = "Type a name first";
inline constexpr const char* kNameTaken = "That name is taken: try another one";
inline constexpr const char* kNameRefused = "That name can't be used: try another one";
// Stands among the dialog's texts but goes to FacebookScript, for the board button on the front
// screen.
inline constexpr const char* kBoardNeedsLogin = "The board needs a login first.";
inline constexpr const char* kUnreachable = "The server can't be reached: try again later";
inline constexpr const char* kTooManyTries = "Too many tries: wait a minute, then try again";
inline constexpr const char* kLoggingIn = "LOGGING IN...";
inline constexpr const char* kCancelLabel = "CANCEL";
inline constexpr const char* kOkLabel = "OK";

// The on-screen keyboard, row by row (the last row: shift, letters, backspace).
inline constexpr const char* kKeyRows[] = {"1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
// Keys like a phone's own: at least 32 x 44 CSS pixels on a 360-pixel phone (a third of a pixel
// a unit), 4 pixels apart.
inline constexpr float kKeyWidth = 96, kKeyHeight = 132, kKeyPitch = 108, kKeyRowPitch = 144;

}  // namespace online_tuning
