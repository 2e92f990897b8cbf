// The homing shot: keeps turning toward the ship (homing steering) and drops a star when a
// player bullet hits it. Its tag decides what touching the ship does.
#pragma once

#include "platform/engine/component.h"

namespace physics {
class Rigidbody2D;
}

class Homing : public engine::Component {
    COMPONENT(Homing)
public:
    static void Reflect(reflect::Builder<Homing>& b);

    engine::ComponentRef<physics::Rigidbody2D> rb;
    engine::ObjectRef target;
    float rotateSpeed = 360;  // degrees per second per unit of turn
    float speed = 0.1f;       // world units per second
    const engine::Template* Fx_Destroy = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::GameObject& other) override;
};
