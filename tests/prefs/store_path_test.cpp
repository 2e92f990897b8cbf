/*
 * Checks which path DefaultStorePath() derives from XDG_DATA_HOME and HOME, and that it still
 * finds one when both are unset. The variables belong to the whole process, so ScopedEnv sets them
 * per case and restores them afterwards.
 */
#include "platform/prefs/store_path.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/prefs/test_support.h"

namespace prefs {
namespace {

using test::ScopedEnv;

TEST(DefaultStorePath, FollowsTheXdgDataFolder) {
    const struct {
        // nullopt unsets the variable while "" sets it to nothing; both must fall back to HOME.
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string expected;
    } cases[] = {
        {"/data", "/home/pilot", "/data/spaceshooter/prefs.db"},
        {std::nullopt, "/home/pilot", "/home/pilot/.local/share/spaceshooter/prefs.db"},
        {"", "/home/pilot", "/home/pilot/.local/share/spaceshooter/prefs.db"},
        // The XDG rules say a relative path is invalid and must be ignored.
        {"relative/dir", "/home/pilot", "/home/pilot/.local/share/spaceshooter/prefs.db"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DefaultStorePath(), std::filesystem::path(c.expected));
    }
}

TEST(DefaultStorePath, WithoutHomeUsesTheAccountsHomeFolder) {
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    ScopedEnv home("HOME", std::nullopt);
    const std::filesystem::path p = DefaultStorePath();
    // The account's home differs between machines, so just the last two parts of the path are
    // compared.
    EXPECT_EQ(p.filename(), "prefs.db");
    EXPECT_EQ(p.parent_path().filename(), "spaceshooter");
}

}  // namespace
}  // namespace prefs
