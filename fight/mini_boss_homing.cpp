/*
 * Looks up the ship once at the start, then hands that same target and the cached rigid body to
 * the shared homing steering every frame.
 */
#include "fight/mini_boss_homing.h"

#include "fight/fight_rules.h"
#include "fight/homing_steering.h"
#include "platform/engine/game_object.h"
#include "platform/physics/rigidbody2d.h"
#include "run/game_manager.h"

REGISTER_COMPONENT(MiniBossHoming);

void MiniBossHoming::Reflect(reflect::Builder<MiniBossHoming>& b) {
    b.field("rb", &MiniBossHoming::rb)
        .field("target", &MiniBossHoming::target)
        .field("rotateSpeed", &MiniBossHoming::rotateSpeed)
        .field("speed", &MiniBossHoming::speed);
}

void MiniBossHoming::Start() {
    rb = gameObject().GetComponent<physics::Rigidbody2D>();
    // An object that starts during game over keeps whatever target it was configured with.
    if (!GameManager::gameover) target = fight::FindShip();
}

void MiniBossHoming::Update() {
    fight::SteerHoming(gameObject(), rb.get(), target, rotateSpeed, speed);
}
