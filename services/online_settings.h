// The online board's settings in the game's settings file: `webURL` (the board service's
// address, "http://HOST:PORT/lb/"), `privateCode` (its write code: 44 letters and digits) and
// `publicCode` (its read code: 24 lowercase hexadecimal digits). The file is written at the
// first start with the local server's address and freshly made codes, which scripts/play hands
// to the `spaceshooter-online` it starts; pointing the game at a server elsewhere means putting
// that server's address and codes there.
#pragma once

#include <map>
#include <string>
#include <vector>

struct OnlineSettings {
    std::string webURL, privateCode, publicCode;
};

// The address written at the first start: the server scripts/play starts on this machine.
inline constexpr const char* kLocalBoardAddress = "http://127.0.0.1:8080/lb/";

bool IsBoardAddress(const std::string& url);  // http(s)://, no blanks or controls, ends in "/"
bool IsWriteCode(const std::string& code);    // 44 ASCII letters and digits
bool IsReadCode(const std::string& code);     // 24 lowercase hexadecimal digits

// The local address and two new random codes.
OnlineSettings FreshOnlineSettings();
// The settings file's text for these settings, with comments.
std::string FormatOnlineSettings(const OnlineSettings& settings);
// The three values from a settings file; a value of the wrong form is left empty and noted
// (the board then stays offline rather than sending a malformed address).
OnlineSettings ReadOnlineSettings(const std::map<std::string, std::string>& values,
                                  std::vector<std::string>* notes);
// The social service of the same server: the board address without its last "lb/".
std::string SocialServiceAddress(const std::string& webURL);

// Puts the settings into LeaderboardDatabase's class-wide settings. (Loading them from the
// settings file: services/online_settings_file.h, for the builds that have a file system.)
void ApplyOnlineSettings(const OnlineSettings& settings);
