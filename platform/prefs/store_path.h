// Where the game keeps its preferences: $XDG_DATA_HOME/spaceshooter/prefs.db, or
// ~/.local/share/spaceshooter/prefs.db when XDG_DATA_HOME is unset, empty or relative.
#pragma once

#include <filesystem>

namespace prefs {

std::filesystem::path DefaultStorePath();

}  // namespace prefs
