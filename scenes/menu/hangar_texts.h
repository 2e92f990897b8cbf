// Texts of the hangar screen (the components' own messages live with them).
#pragma once

namespace hangar_texts {

inline constexpr const char* kTitle = "HANGAR";
inline constexpr const char* kEquip = "EQUIP";
inline constexpr const char* kEquipped = "EQUIPPED";
inline constexpr const char* kUnlock = "UNLOCK";
inline constexpr const char* kLocked = "LOCKED";
inline constexpr const char* kUpgrades = "UPGRADES";
inline constexpr const char* kHealth = "HEALTH";
inline constexpr const char* kFireRate = "FIRE RATE";
inline constexpr const char* kDamage = "DAMAGE";
inline constexpr const char* kUnlockToUpgrade = "Unlock this ship to upgrade it";
inline constexpr const char* kShipOf = "SHIP %d OF 5";
// The test credits: no payment happens anywhere in this edition.
inline constexpr const char* kFreeStars = "FREE +%d";
inline constexpr const char* kFreeGems = "FREE +1000";
inline constexpr const char* kFreeNote = "Free in this edition: nothing is ever paid";

// What each ship does in a run, one line under its name.
inline constexpr const char* kRoles[5] = {
    "Twin guns - a power shot adds a nose gun and a fan",
    "Three-way spread - power opens wings of fire",
    "One heavy shell - power adds two side cannons",
    "Twin needles, fastest fire - power adds four more",
    "Three broad guns - power adds a wide fan",
};

// The upgrade help panel.
inline constexpr const char* kInfoTitle = "UPGRADES";
// clang-format off
inline constexpr const char* kInfoLines[] = {
    "Every ship has three upgrade tracks:",
    "health, fire rate and damage.",
    "A track has five steps. The first costs",
    "100 stars, and each next one twice as much.",
    "Upgrade one track, then the other two:",
    "after all three, every track opens again.",
    "A track at its top shows Max.",
    "Your runs fly the upgraded ship.",
};
// clang-format on

}  // namespace hangar_texts
