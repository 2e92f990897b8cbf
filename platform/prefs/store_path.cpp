#include "platform/prefs/store_path.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace prefs {

namespace {

// An absolute path from the environment, or empty. The XDG rules say relative ones are ignored.
std::filesystem::path AbsoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return {};
    std::filesystem::path p(value);
    return p.is_absolute() ? p : std::filesystem::path();
}

std::filesystem::path HomeFolder() {
    if (auto home = AbsoluteFromEnv("HOME"); !home.empty()) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}

}  // namespace

std::filesystem::path DefaultStorePath() {
    std::filesystem::path data = AbsoluteFromEnv("XDG_DATA_HOME");
    if (data.empty()) {
        std::filesystem::path home = HomeFolder();
        // Without any home folder, keep the store beside the working directory.
        data = home.empty() ? std::filesystem::path(".") : home / ".local" / "share";
    }
    return data / "spaceshooter" / "prefs.db";
}

}  // namespace prefs
