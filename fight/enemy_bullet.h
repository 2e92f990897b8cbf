// An enemy projectile launched once along its facing's down direction and never steered
// again. What it does to the ship comes from its template's tag ("Dodge", "Enemy").
#pragma once

#include "platform/engine/component.h"

namespace physics {
class Rigidbody2D;
}

class EnemyBullet : public engine::Component {
    COMPONENT(EnemyBullet)
public:
    static void Reflect(reflect::Builder<EnemyBullet>& b);

    float speed = 0;  // world units per second
    engine::ComponentRef<physics::Rigidbody2D> objectRigidbody;

    void Start() override;
};
