// Makes its object follow a target smoothly, each physics step.
#pragma once

#include "platform/engine/component.h"

class FollowPlayer : public engine::Component {
    COMPONENT(FollowPlayer)
public:
    static void Reflect(reflect::Builder<FollowPlayer>& b);

    engine::ObjectRef target;
    engine::Vec3 offset;
    float interpVelocity = 0;
    engine::Vec3 targetPos;

    void Start() override;
    void FixedUpdate() override;
};
