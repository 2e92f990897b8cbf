// The player's accessibility choices, kept in the store under keys of their own (1 on, anything
// else off; a fresh install has both off): calmer flashes and no camera shake, and bullets drawn
// bigger. Drawing only: hit boxes, timings and the game's rules stay the same.
#pragma once

namespace accessibility {

inline constexpr const char* kReducedFlashingKey = "ReducedFlashing";
inline constexpr const char* kBigBulletsKey = "BigBullets";

// How much bigger bullets are drawn when the player asks for it.
inline constexpr float kBigBulletScale = 1.6f;
// What is left of a flash's strength with reduced flashing.
inline constexpr float kReducedFlashShare = 0.3f;

bool ReducedFlashing();
// 1, or kBigBulletScale when bullets are drawn bigger.
float BulletDrawScale();
// A flash's strength after the player's choice: `strength`, or a fraction of it.
float FlashStrength(float strength);

}  // namespace accessibility
