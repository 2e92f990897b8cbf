/*
 * Runs one countdown during play and fires a single bullet with a sound each time it runs out.
 */
#include "fight/minion_shoot.h"

#include "fight/fight_effects.h"
#include "fight/fight_rules.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "run/game_manager.h"

REGISTER_COMPONENT(MinionShoot);

void MinionShoot::Reflect(reflect::Builder<MinionShoot>& b) {
    b.field("firingspeed", &MinionShoot::firingspeed)
        .field("setspeed", &MinionShoot::setspeed)
        .field("bullet", &MinionShoot::bullet)
        .field("firePoint", &MinionShoot::firePoint);
}

void MinionShoot::Update() {
    if (GameManager::gameover) return;
    // The game-over test comes first, so the countdown holds its value meanwhile.
    if (!fight::Countdown(firingspeed, setspeed, engine::Time::deltaTime)) return;
    // The bullet takes its rotation from this object as well as its position.
    const engine::GameObject* at = firePoint ? firePoint.get() : &gameObject();
    engine::Instantiate(bullet, at->position(), at->rotation());
    fight::PlaySound("enemy_shot", 0.35f);
}
