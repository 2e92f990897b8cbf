/*
 * Sets the body's velocity once, in Start, from the speed held at that moment; an object without a
 * body is left as it is.
 */
#include "fight/enemy_bullet.h"

#include "platform/engine/game_object.h"
#include "platform/physics/rigidbody2d.h"

REGISTER_COMPONENT(EnemyBullet);

void EnemyBullet::Reflect(reflect::Builder<EnemyBullet>& b) {
    b.field("speed", &EnemyBullet::speed).field("objectRigidbody", &EnemyBullet::objectRigidbody);
}

void EnemyBullet::Start() {
    objectRigidbody = gameObject().GetComponent<physics::Rigidbody2D>();
    if (auto* rb = objectRigidbody.get()) rb->SetVelocity(-gameObject().up() * speed);
}
