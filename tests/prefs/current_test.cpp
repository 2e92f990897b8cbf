/*
 * Checks that an installed store replaces the built-in one, and that passing null brings that back
 * with its values.
 */
#include "platform/prefs/current.h"

#include <gtest/gtest.h>

#include "platform/prefs/memory_store.h"

namespace prefs {
namespace {

TEST(CurrentStore, IsTheInstalledStoreUntilReset) {
    Store& builtIn = Current();
    builtIn.SetInt("TotalStars", 1);

    MemoryStore mine;
    SetCurrent(&mine);
    EXPECT_EQ(&Current(), &mine);
    EXPECT_FALSE(Current().HasKey("TotalStars"));

    // Comes before mine is destroyed, so Current never refers to a dead store.
    SetCurrent(nullptr);
    EXPECT_EQ(&Current(), &builtIn);
    EXPECT_EQ(Current().GetInt("TotalStars"), 1);
    builtIn.Clear();
}

}  // namespace
}  // namespace prefs
