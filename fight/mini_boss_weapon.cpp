/*
 * Runs two independent countdowns each frame, firing from a gun's own point when its countdown
 * runs out, and freezes both during game over.
 */
#include "fight/mini_boss_weapon.h"

#include "fight/fight_effects.h"
#include "fight/fight_rules.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "run/game_manager.h"

REGISTER_COMPONENT(MiniBossWeapon);

void MiniBossWeapon::Reflect(reflect::Builder<MiniBossWeapon>& b) {
    b.field("firePoint", &MiniBossWeapon::firePoint)
        .field("firePoint2", &MiniBossWeapon::firePoint2)
        .field("bullet", &MiniBossWeapon::bullet)
        .field("firingspeed", &MiniBossWeapon::firingspeed)
        .field("setspeed", &MiniBossWeapon::setspeed);
}

void MiniBossWeapon::Start() {
    // A missing child leaves the configured fire point in place.
    if (auto* c = gameObject().child(0)) firePoint = c->ref();
    if (auto* c = gameObject().child(1)) firePoint2 = c->ref();
}

void MiniBossWeapon::Update() {
    if (GameManager::gameover) return;
    const float dt = engine::Time::deltaTime;
    const engine::ObjectRef* points[2] = {&firePoint, &firePoint2};
    for (int gun = 0; gun < 2; ++gun) {
        firingspeed[gun] -= dt;
        if (firingspeed[gun] > 0) continue;
        if (const engine::GameObject* at = points[gun]->get())
            engine::Instantiate(bullet, at->position(), at->rotation());
        // The reload value replaces the countdown instead of being added to it, so overshoot is
        // dropped: 0.01 left and a step of 0.02 give -0.01, then 1 rather than 0.99.
        firingspeed[gun] = setspeed[gun];
        fight::PlaySound("enemy_shot", 0.4f);
    }
}
