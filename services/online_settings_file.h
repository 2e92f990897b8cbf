// Loading the online board's settings from the game's settings file, once at program start
// (writing fresh settings at the first start), into LeaderboardDatabase's class-wide settings.
// Header only: the desktop's main and the tests use it; the browser build has no settings file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/prefs/settings_file.h"
#include "services/online_settings.h"

// Notes on what went wrong or was done go to `notes`; they never hold a code.
inline OnlineSettings LoadOnlineSettings(const std::filesystem::path& file,
                                         std::vector<std::string>* notes) {
    prefs::SettingsFile settings =
        prefs::LoadSettingsFile(file, [] { return FormatOnlineSettings(FreshOnlineSettings()); });
    if (notes) notes->insert(notes->end(), settings.notes.begin(), settings.notes.end());
    OnlineSettings s = ReadOnlineSettings(settings.values, notes);
    ApplyOnlineSettings(s);
    return s;
}
