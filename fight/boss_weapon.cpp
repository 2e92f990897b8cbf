/*
 * Fires a boss's guns on four independent countdowns. Start binds the fire points to the object's
 * children, and Update runs the countdowns and calls Fire for each gun that is due. A gun may have
 * one fire point or two, but the sound is shared by all of them.
 */
#include "fight/boss_weapon.h"

#include "fight/fight_effects.h"
#include "fight/fight_rules.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "run/game_manager.h"

REGISTER_COMPONENT(BossWeapon);

void BossWeapon::Reflect(reflect::Builder<BossWeapon>& b) {
    b.field("firePoint", &BossWeapon::firePoint)
        .field("firePoint2", &BossWeapon::firePoint2)
        .field("firePoint3", &BossWeapon::firePoint3)
        .field("firePoint4", &BossWeapon::firePoint4)
        .field("firePoint5", &BossWeapon::firePoint5)
        .field("firePoint6", &BossWeapon::firePoint6)
        .field("bullet", &BossWeapon::bullet)
        .field("firingspeed", &BossWeapon::firingspeed)
        .field("firingspeed1", &BossWeapon::firingspeed1)
        .field("firingspeed2", &BossWeapon::firingspeed2)
        .field("firingspeed3", &BossWeapon::firingspeed3)
        .field("setspeed", &BossWeapon::setspeed)
        .field("setspeed1", &BossWeapon::setspeed1)
        .field("setspeed2", &BossWeapon::setspeed2)
        .field("setspeed3", &BossWeapon::setspeed3);
}

void BossWeapon::Start() {
    // The order of this list ties child 0 to firePoint, child 1 to firePoint2 and so on, so
    // reordering the children changes which gun fires from where.
    engine::ObjectRef* points[6] = {&firePoint,  &firePoint2, &firePoint3,
                                    &firePoint4, &firePoint5, &firePoint6};
    // With fewer than six children, the remaining fire points keep the value they had.
    for (size_t i = 0; i < 6; ++i)
        if (auto* c = gameObject().child(i)) *points[i] = c->ref();
}

// The bullet takes the fire point's rotation as well as its position, so turning the point aims
// the gun. An empty reference fires nothing.
void BossWeapon::Fire(const engine::Template* t, const engine::ObjectRef& at) {
    if (const engine::GameObject* p = at.get())
        engine::Instantiate(t, p->position(), p->rotation());
}

void BossWeapon::Update() {
    // Returning before the countdowns freezes them, so they go on from the same values if play
    // resumes.
    if (GameManager::gameover) return;
    const float dt = engine::Time::deltaTime;
    bool fired = false;
    if (fight::Countdown(firingspeed, setspeed, dt)) {
        Fire(bullet[0], firePoint);
        fired = true;
    }
    if (fight::Countdown(firingspeed1, setspeed1, dt)) {
        Fire(bullet[1], firePoint2);
        fired = true;
    }
    // One countdown serves both points, so this pair always fires in the same frame.
    if (fight::Countdown(firingspeed2, setspeed2, dt)) {
        Fire(bullet[2], firePoint3);
        Fire(bullet[2], firePoint4);
        fired = true;
    }
    if (fight::Countdown(firingspeed3, setspeed3, dt)) {
        Fire(bullet[3], firePoint5);
        Fire(bullet[3], firePoint6);
        fired = true;
    }
    // Played once a frame however many guns fired; in the first frame all four do, and their
    // sounds would otherwise pile up.
    if (fired) fight::PlaySound("enemy_shot", 0.45f);
}
