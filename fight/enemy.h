// The enemy spawner: five enemy slots and two pickup slots, each a countdown that creates its
// object(s) just above the top of the view at a random column and reloads. Enemy slots 0 to 3
// count only between fights, slot 4 whenever no boss fight is on; the pickup slots always.
// Nothing counts during game over.
#pragma once

#include <array>

#include "platform/engine/component.h"

class Enemy : public engine::Component {
    COMPONENT(Enemy)
public:
    static void Reflect(reflect::Builder<Enemy>& b);

    // Entries 0 to 3 belong to enemy slots 0 to 3, entries 4 and 5 both to slot 4.
    std::array<const engine::Template*, 6> enemyTemplates{};
    std::array<float, 5> SpawnSpeed{};     // countdowns; configured values are first delays
    std::array<float, 5> SetSpawnSpeed{};  // reload values
    std::array<float, 2> powerups{};       // pickup countdowns; configured: first delays
    std::array<float, 2> powerupspeed{};   // pickup reload values
    const engine::Template* HealthPowerUP = nullptr;  // pickup slot 0
    const engine::Template* PowerupShoot = nullptr;   // pickup slot 1 (tag "Powerup")

    // The columns of each slot, ends included: enemy slots 0 to 4, then pickups 0 and 1.
    static constexpr int kColumnMin = -2;
    static constexpr std::array<int, 7> kColumnMax{3, 2, 2, 1, 1, 1, 1};
    static constexpr float kSpawnY = 5, kSpawnZ = 5;

    void Update() override;

private:
    void Spawn(const engine::Template* t, int columnMax);
};
