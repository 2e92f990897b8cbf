/*
 * Steers by rewriting a body's angular and linear velocity on each call, with the sine of the
 * angle between nose and target as the turn.
 */
#include "fight/homing_steering.h"

#include "platform/engine/game_object.h"
#include "platform/physics/rigidbody2d.h"
#include "run/game_manager.h"

namespace fight {

float HomingTurn(engine::Vec2 nose, engine::Vec2 direction) {
    return engine::Cross(engine::Vec3(direction), engine::Vec3(nose)).z;
}

void SteerHoming(const engine::GameObject& self, physics::Rigidbody2D* rb,
                 const engine::ObjectRef& target, float rotateSpeed, float speed) {
    if (GameManager::gameover || !rb) return;
    const engine::GameObject* t = target.get();
    if (!t) return;
    engine::Vec2 nose = -self.up();
    engine::Vec2 direction = (t->position().xy() - rb->position()).Normalized();
    // With the nose at (0, -1) and the target due right, the turn is -1; negated, it spins the
    // body counterclockwise at rotateSpeed, swinging the nose right.
    rb->SetAngularVelocity(-HomingTurn(nose, direction) * rotateSpeed);
    rb->SetVelocity(nose * speed);
}

}  // namespace fight
