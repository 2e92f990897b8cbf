// The spawner's slots, in one place: five enemy slots, each a countdown that sends its enemy,
// and two pickup slots. The spawner, the director, the tuning and the scene size their tables
// by these. Adding an enemy is a new slot here, its row in scenes/tuning/fight_tuning.h and its
// template in scenes/gameplay/fight_enemies.cpp.
#pragma once

#include <array>
#include <cstddef>

namespace fight_slots {

// Enemy slots: 0 rock (a hazard), 1 chaser, 2 shooting minion, 3 seeker, 4 the pair of a
// raider and a gunship. Slots 0 to 3 count only between fights, slot 4 whenever no boss fight
// is on.
inline constexpr std::size_t kEnemySlots = 5;
inline constexpr std::size_t kPairSlot = 4;
// One template a slot, and one more for the pair's second enemy (the last entry).
inline constexpr std::size_t kEnemyTemplates = kEnemySlots + 1;
// Pickup slots: 0 health, 1 the power shot.
inline constexpr std::size_t kPickupSlots = 2;

// A value for each enemy slot (a reload, a first delay, a switch).
template <class T>
using PerEnemySlot = std::array<T, kEnemySlots>;
template <class T>
using PerPickupSlot = std::array<T, kPickupSlots>;

}  // namespace fight_slots
