// A homing object of a mini-boss template: homing steering toward the ship, no contact
// handling of its own (its tag decides what touching the ship does).
#pragma once

#include "platform/engine/component.h"

namespace physics {
class Rigidbody2D;
}

class MiniBossHoming : public engine::Component {
    COMPONENT(MiniBossHoming)
public:
    static void Reflect(reflect::Builder<MiniBossHoming>& b);

    engine::ComponentRef<physics::Rigidbody2D> rb;
    engine::ObjectRef target;
    float rotateSpeed = 360;
    float speed = 0.1f;

    void Start() override;
    void Update() override;
};
