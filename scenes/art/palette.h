// The colours the player must tell apart at a glance, in one place: the ship's health bar
// against the encounters' bars, the ship's own shots against enemy shots, and the pickups among
// themselves. Each pair keeps a clear distance for every eye, colour-blind ones included (the
// palette test simulates protanopia, deuteranopia and tritanopia). Shapes differ too: own shots
// are needles, enemy shots orbs, spiked stars and diamonds, every pickup its own silhouette.
#pragma once

#include <vector>

#include "platform/engine/math.h"

namespace palette {

// Bars of the heads-up display.
inline constexpr engine::Color kHealthBar{0.35f, 0.95f, 0.55f, 1};
inline constexpr engine::Color kMiniBossBar{0.85f, 0.30f, 0.05f, 1};
inline constexpr engine::Color kBossBar{0.80f, 0.15f, 0.55f, 1};

// Enemy shots: saturated, mid-light bodies (own shots are pale, almost white needles).
inline constexpr engine::Color kEnemyPellet{0.95f, 0.20f, 0.25f, 1};
inline constexpr engine::Color kEnemyBolt{1.00f, 0.45f, 0.05f, 1};
inline constexpr engine::Color kEnemyPlasma{0.85f, 0.15f, 0.70f, 1};
inline constexpr engine::Color kEnemyMissile{0.65f, 0.20f, 0.95f, 1};

// Pickups' main colours.
inline constexpr engine::Color kStarPickup{1.00f, 0.85f, 0.20f, 1};
inline constexpr engine::Color kGemPickup{0.10f, 0.75f, 0.95f, 1};
inline constexpr engine::Color kHealthPickup{0.90f, 1.00f, 0.92f, 1};  // a white disc
inline constexpr engine::Color kPowerPickup{0.12f, 0.20f, 0.55f, 1};   // a deep blue plate

// How far an own shot's body is paled from its ship's colour toward white.
inline constexpr float kOwnShotPaling = 0.75f;
engine::Color OwnShot(engine::Color shipColor);

struct MustDiffer {
    const char* first;
    const char* second;
    engine::Color a, b;
};
// Every pair of the above that must be told apart.
std::vector<MustDiffer> PairsToTellApart();

}  // namespace palette
