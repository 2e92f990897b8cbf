/*
 * Steps its object straight toward a target that Start looks up once, and reacts to player
 * bullets. Update moves through the body when the object has one and sets the position directly
 * otherwise. The trigger handler plays the hit's effect and sound and switches the bullet off, but
 * leaves this object in place.
 */
#include "fight/enemy_ai.h"

#include "fight/fight_effects.h"
#include "fight/fight_rules.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/physics/rigidbody2d.h"
#include "run/game_manager.h"

REGISTER_COMPONENT(EnemyAI);

void EnemyAI::Reflect(reflect::Builder<EnemyAI>& b) {
    b.field("target", &EnemyAI::target)
        .field("speed", &EnemyAI::speed)
        .field("Fx_Destroy", &EnemyAI::Fx_Destroy);
}

void EnemyAI::Start() {
    // Skipping the lookup leaves the target empty, and Update then returns early.
    if (GameManager::gameover) return;
    target = fight::FindShip();
}

void EnemyAI::Update() {
    if (GameManager::gameover) return;
    const engine::GameObject* t = target.get();
    if (!t) return;
    engine::Vec3 here = gameObject().position();
    engine::Vec3 there = t->position();
    if ((there - here).Length() < 1e-5f) return;  // already there
    // MoveTowards stops at its goal: at speed 3 and a frame of 0.02 s the step is at most 0.06
    // units, and a shorter gap ends exactly on the target.
    engine::Vec2 next = engine::MoveTowards(here.xy(), there.xy(), speed * engine::Time::deltaTime);
    if (auto* rb = gameObject().GetComponent<physics::Rigidbody2D>())
        rb->MovePosition(next);
    else
        gameObject().SetPosition({next, here.z});
}

void EnemyAI::OnTriggerEnter2D(engine::GameObject& other) {
    if (!fight::IsPlayerBullet(other.tag)) return;
    fight::SpawnEffect(Fx_Destroy, gameObject(), 0.5f);
    fight::PlaySound("explosion", 0.7f);
    other.SetActive(false);  // back to its pool; the bullet's side destroys this enemy
}
