/*
 * Runs three independent countdowns every frame and fires the bullets of each one that runs out.
 */
#include "fight/purple_boss.h"

#include "fight/fight_effects.h"
#include "fight/fight_rules.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"

REGISTER_COMPONENT(PurpleBoss);

void PurpleBoss::Reflect(reflect::Builder<PurpleBoss>& b) {
    b.field("firePoint", &PurpleBoss::firePoint)
        .field("firePoint2", &PurpleBoss::firePoint2)
        .field("firePoint3", &PurpleBoss::firePoint3)
        .field("firePoint4", &PurpleBoss::firePoint4)
        .field("firePoint5", &PurpleBoss::firePoint5)
        .field("bullet", &PurpleBoss::bullet)
        .field("firingspeed", &PurpleBoss::firingspeed)
        .field("firingspeed2", &PurpleBoss::firingspeed2)
        .field("firingspeed3", &PurpleBoss::firingspeed3)
        .field("setspeed", &PurpleBoss::setspeed)
        .field("setspeed2", &PurpleBoss::setspeed2)
        .field("setspeed3", &PurpleBoss::setspeed3);
}

void PurpleBoss::Fire(const engine::Template* t, const engine::ObjectRef& at) {
    // An empty fire point is skipped, so the other point on the same timer still fires.
    if (const engine::GameObject* p = at.get())
        engine::Instantiate(t, p->position(), p->rotation());
}

void PurpleBoss::Update() {
    const float dt = engine::Time::deltaTime;
    // Shared by the three timers so that a frame makes at most one shot sound: if all run out
    // together, up to five bullets appear with a single sound.
    bool fired = false;
    if (fight::Countdown(firingspeed, setspeed, dt)) {
        Fire(bullet[0], firePoint);
        Fire(bullet[0], firePoint2);
        fired = true;
    }
    // A separate test rather than an else branch: each countdown must advance every frame, even
    // when another timer has just fired.
    if (fight::Countdown(firingspeed2, setspeed2, dt)) {
        Fire(bullet[0], firePoint3);
        Fire(bullet[0], firePoint4);
        fired = true;
    }
    if (fight::Countdown(firingspeed3, setspeed3, dt)) {
        Fire(bullet[1], firePoint5);
        fired = true;
    }
    if (fired) fight::PlaySound("enemy_shot", 0.45f);
}
