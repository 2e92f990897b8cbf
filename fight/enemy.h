// The enemy spawner: five enemy slots and two pickup slots, each a countdown that creates its
// object(s) just above the top of the view at a random column and reloads. Enemy slots 0 to 3
// count only between fights, slot 4 whenever no boss fight is on; the pickup slots always.
// Nothing counts during game over.
#pragma once

#include <array>

#include "fight/fight_slots.h"
#include "platform/engine/component.h"

class Enemy : public engine::Component {
    COMPONENT(Enemy)
public:
    static void Reflect(reflect::Builder<Enemy>& b);

    // One entry a slot (fight_slots.h); the pair's slot has the last two.
    std::array<const engine::Template*, fight_slots::kEnemyTemplates> enemyTemplates{};
    fight_slots::PerEnemySlot<float> SpawnSpeed{};     // countdowns; configured: first delays
    fight_slots::PerEnemySlot<float> SetSpawnSpeed{};  // reload values
    fight_slots::PerPickupSlot<float> powerups{};  // pickup countdowns; configured: first delays
    fight_slots::PerPickupSlot<float> powerupspeed{};  // pickup reload values
    const engine::Template* HealthPowerUP = nullptr;   // pickup slot 0
    const engine::Template* PowerupShoot = nullptr;    // pickup slot 1 (tag "Powerup")

    // The columns of each slot, ends included: enemy slots 0 to 4, then pickups 0 and 1.
    static constexpr int kColumnMin = -2;
    static constexpr std::array<int, fight_slots::kEnemySlots + fight_slots::kPickupSlots>
        kColumnMax{3, 2, 2, 1, 1, 1, 1};
    static constexpr float kSpawnY = 5, kSpawnZ = 5;

    void Update() override;

private:
    void Spawn(const engine::Template* t, int columnMax);
};
