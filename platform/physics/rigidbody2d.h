// A 2D physics body on a game object. Moving things are dynamic bodies with gravity scale 0
// and trigger colliders: Box2D only makes contacts where at least one body is dynamic.
#pragma once

#include "platform/engine/component.h"

namespace physics {

enum class BodyType { Dynamic, Kinematic, Static };

class Rigidbody2D : public engine::Component {
    COMPONENT(Rigidbody2D)
public:
    static void Reflect(reflect::Builder<Rigidbody2D>& b);

    BodyType bodyType = BodyType::Dynamic;
    float gravityScale = 1;

    engine::Vec2 velocity() const;
    void SetVelocity(engine::Vec2 v);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    // Moves the body to `p` in the next physics step.
    void MovePosition(engine::Vec2 p);
    engine::Vec2 position() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Used by the physics system.
    bool hasMoveTarget = false;
    engine::Vec2 moveTarget;

private:
    engine::Vec2 pendingVelocity_;  // kept while the body does not exist yet
    float pendingAngular_ = 0;
};

}  // namespace physics
