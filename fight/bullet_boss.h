// A homing boss bullet: homing steering toward the ship; every new touch of a ship costs it
// 5 health. It is not removed by its own contact (its tag and the play-area edge decide).
#pragma once

#include "platform/engine/component.h"

namespace physics {
class Rigidbody2D;
}

class Bullet_Boss : public engine::Component {
    COMPONENT(Bullet_Boss)
public:
    static void Reflect(reflect::Builder<Bullet_Boss>& b);

    static constexpr float kDamage = 5;

    const engine::Template* bulletcollision = nullptr;
    engine::ComponentRef<physics::Rigidbody2D> rb;
    engine::ObjectRef target;
    float rotateSpeed = 360;
    float speed = 0.1f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::GameObject& other) override;
};
