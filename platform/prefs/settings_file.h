// The game's settings file, beside the preferences store ($XDG_DATA_HOME/spaceshooter/
// settings.conf): `key = value` lines, `#` starts a comment line. It may hold codes, so it is
// created readable by its owner only, and made so when found readable by others.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace prefs {

std::filesystem::path DefaultSettingsPath();

struct SettingsFile {
    std::map<std::string, std::string> values;
    std::vector<std::string> notes;  // what went wrong or was done, for the user
    bool created = false;            // written with the defaults just now
};

// Reads the settings file; when there is none yet, first writes `defaults()` to it.
SettingsFile LoadSettingsFile(const std::filesystem::path& path,
                              const std::function<std::string()>& defaults);

// The `key = value` lines of a settings text (blanks around key and value dropped); a line
// that is neither blank, a comment nor `key = value` is noted and left out.
std::map<std::string, std::string> ParseSettings(std::string_view text,
                                                 std::vector<std::string>* notes);

}  // namespace prefs
