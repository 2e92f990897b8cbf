/*
 * Update runs one countdown per slot, and each that runs out calls Spawn with the slot's template
 * and rightmost column. Fights hold back the enemy slots, while pickups keep coming.
 */
#include "fight/enemy.h"

#include "fight/boss_fight.h"
#include "fight/fight_rules.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "run/game_manager.h"

REGISTER_COMPONENT(Enemy);

void Enemy::Reflect(reflect::Builder<Enemy>& b) {
    b.field("enemyTemplates", &Enemy::enemyTemplates)
        .field("SpawnSpeed", &Enemy::SpawnSpeed)
        .field("SetSpawnSpeed", &Enemy::SetSpawnSpeed)
        .field("powerups", &Enemy::powerups)
        .field("powerupspeed", &Enemy::powerupspeed)
        .field("HealthPowerUP", &Enemy::HealthPowerUP)
        .field("PowerupShoot", &Enemy::PowerupShoot);
}

void Enemy::Spawn(const engine::Template* t, int columnMax) {
    // A slot without a template makes nothing, though its countdown has already reloaded.
    if (!t) return;
    // The range excludes its upper end, hence the + 1: slot 0, with a maximum of 3, picks from the
    // six columns -2 to 3.
    int x = engine::Random::Range(kColumnMin, columnMax + 1);
    engine::Instantiate(t, {static_cast<float>(x), kSpawnY, kSpawnZ}, gameObject().rotation());
}

void Enemy::Update() {
    if (GameManager::gameover) return;
    const float dt = engine::Time::deltaTime;
    const bool between = fight::BetweenFights();
    using fight_slots::kEnemySlots, fight_slots::kPairSlot;
    for (size_t k = 0; k < kPairSlot; ++k)
        if (fight::Countdown(SpawnSpeed[k], SetSpawnSpeed[k], dt, between))
            Spawn(enemyTemplates[k], kColumnMax[k]);
    // One countdown makes both objects of the pair. Each draws its own column, so the two can land
    // on the same one.
    if (fight::Countdown(SpawnSpeed[kPairSlot], SetSpawnSpeed[kPairSlot], dt,
                         BossFight::bossIsdead)) {
        Spawn(enemyTemplates[kPairSlot], kColumnMax[kPairSlot]);
        Spawn(enemyTemplates[kPairSlot + 1], kColumnMax[kPairSlot]);
    }
    // No fight condition is passed here. The pickup columns follow the enemy ones in kColumnMax
    // and run from -2 to 1.
    if (fight::Countdown(powerups[0], powerupspeed[0], dt))
        Spawn(HealthPowerUP, kColumnMax[kEnemySlots]);
    if (fight::Countdown(powerups[1], powerupspeed[1], dt))
        Spawn(PowerupShoot, kColumnMax[kEnemySlots + 1]);
}
